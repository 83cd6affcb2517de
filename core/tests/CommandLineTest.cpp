/*
 * Parses command line texts and compares the plain arguments and the option values found with
 * expected lists. A parser must be told its option names before it parses; each case gets a new
 * one, so no result leaks into the next. Lookups return false for something not there, and the
 * helpers turn that into the end of a list or a marker text. The separate static splitter shares
 * the quoting and brace rules but knows no options or comments.
 */
#include "core/CommandLine.h"

#include "core/MsgExcept.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Qel::CommandLine;
using Qel::StrAsc;

namespace
{
   // The names are in mixed case, while the tests also use other spellings, because options are
   // matched without regard to case.
   CommandLine make_parser()
   {
      CommandLine rtn;
      for(char const *name : { "Server", "WorkDir", "User", "Password", "write-strings" })
         rtn.add_expected_option(name);
      return rtn;
   }

   // Arguments are numbered from 0 without gaps, so the first index that get_argument refuses ends
   // the list.
   std::vector<std::string> arguments(CommandLine const &cl)
   {
      std::vector<std::string> rtn;
      StrAsc value;
      for(std::uint32_t i = 0; cl.get_argument(value, i); ++i)
         rtn.push_back(value.c_str());
      return rtn;
   }

   // The marker keeps an option that wasn't given apart from one given without a value, which
   // returns an empty string.
   std::string option(CommandLine const &cl, char const *name)
   {
      StrAsc value;
      if(!cl.get_option_value(name, value))
         return "<absent>";
      return value.c_str();
   }
}

TEST(CommandLine, ArgumentsAndOptions)
{
   struct Case
   {
      char const *text;
      std::vector<std::string> arguments;
      char const *server;
      char const *password;
   };
   // A value has to follow the name directly after "=" or ":", so "--server localhost" gives an
   // empty value and a separate argument. Only the first such sign splits: "--server=a=b:c" yields
   // "a=b:c". Braces lose their outer pair alone, quotes join with the text next to them, and "#"
   // starts a comment only at the beginning of a word. When an option is repeated the last value
   // wins, and a bare "--" is dropped.
   Case const cases[] = {
      { "prog --Server=host:6789", { "prog" }, "host:6789", "<absent>" },
      { "prog --server:\"my host\"", { "prog" }, "my host", "<absent>" },
      { "--server localhost", { "localhost" }, "", "<absent>" },
      { "{a {b c} d}", { "a {b c} d" }, "<absent>", "<absent>" },
      { "\"a b\"c", { "a bc" }, "<absent>", "<absent>" },
      { "-x - y -", { "-x", "-", "y" }, "<absent>", "<absent>" },
      { "a#b # comment\nc", { "a#b", "c" }, "<absent>", "<absent>" },
      { "", {}, "<absent>", "<absent>" },
      { "\"\"", { "" }, "<absent>", "<absent>" },
      { "--password=x --PASSWORD=y", {}, "<absent>", "y" },
      { "--Password", {}, "<absent>", "" },
      { "a --", { "a" }, "<absent>", "<absent>" },
      { "--server={\"a b\"} x", { "x" }, "\"a b\"", "<absent>" },
      { "\"{\" \"}\"", { "{", "}" }, "<absent>", "<absent>" },
      { "--server=a=b:c", {}, "a=b:c", "<absent>" },
      { "--server=", {}, "", "<absent>" },
   };
   for(auto const &c : cases)
   {
      CommandLine cl = make_parser();
      cl.parse_command_line(c.text);
      EXPECT_EQ(arguments(cl), c.arguments) << c.text;
      EXPECT_EQ(option(cl, "server"), c.server) << c.text;
      EXPECT_EQ(option(cl, "Password"), c.password) << c.text;
   }
}

TEST(CommandLine, WideTextAndUtf8Values)
{
   CommandLine cl = make_parser();
   // The value can be read back as wide text or as UTF-8, where the letter U+00F6 becomes the
   // bytes C3 B6.
   cl.parse_command_line(L"prog --User=J\u00f6rg");
   Qel::StrUni wide;
   ASSERT_TRUE(cl.get_option_value("user", wide));
   EXPECT_EQ(std::wstring(wide.c_str()), L"J\u00f6rg");
   EXPECT_EQ(option(cl, "User"), "J\xC3\xB6rg");
   // a second parse replaces what the first one found
   cl.parse_command_line("other");
   EXPECT_EQ(arguments(cl), std::vector<std::string>{ "other" });
   EXPECT_EQ(option(cl, "User"), "<absent>");
   // A failed lookup leaves the caller's string alone, so a default can be put there beforehand.
   StrAsc untouched("keep");
   EXPECT_FALSE(cl.get_option_value("User", untouched));
   EXPECT_STREQ(untouched.c_str(), "keep");
}

TEST(CommandLine, Errors)
{
   // Arguments completed before the error stay readable after the exception. In "a {b}}" only "a"
   // is kept, as the faulty word is never finished.
   struct Case { char const *text; char const *message; std::vector<std::string> kept; };
   Case const cases[] = {
      { "a {", "Unmatched braces in input", { "a" } },
      { "a }", "Unmatched braces in input", { "a" } },
      { "a {b}}", "Unmatched braces in input", { "a" } },
      { "a \"", "Unmatched quotation marks in input", { "a" } },
      { "--server=\"x", "Unmatched quotation marks in input", {} },
   };
   for(auto const &c : cases)
   {
      CommandLine cl = make_parser();
      try
      {
         cl.parse_command_line(c.text);
         ADD_FAILURE() << c.text;
      }
      catch(Qel::MsgExcept const &e)
      {
         EXPECT_STREQ(e.what(), c.message) << c.text;
      }
      EXPECT_EQ(arguments(cl), c.kept) << c.text;
   }

   // The exception carries the bare name without dashes or value. Parsing stops there, so "rest"
   // is never stored, while "prog" before it is.
   for(char const *text : { "prog --colour=1", "prog --colour", "prog --colour rest" })
   {
      CommandLine cl = make_parser();
      try
      {
         cl.parse_command_line(text);
         ADD_FAILURE() << text;
      }
      catch(CommandLine::ExcUnknownOption const &e)
      {
         EXPECT_STREQ(e.what(), "Unrecognised command line option");
         EXPECT_STREQ(e.get_option_name().c_str(), "colour");
      }
      EXPECT_EQ(arguments(cl), std::vector<std::string>{ "prog" });
   }
}

TEST(CommandLine, ExpectedOptionsIgnoreCase)
{
   // Registering a name twice in different case is harmless, and a third spelling still finds the
   // option.
   CommandLine cl;
   cl.add_expected_option("Server");
   cl.add_expected_option("SERVER");
   cl.parse_command_line("--sErVeR=a");
   EXPECT_EQ(option(cl, "SERVER"), "a");
}

TEST(CommandLine, SplitArgumentsKeepsOptionsAndCommentsAsArguments)
{
   // No option names are needed here, since "--x" and "#1" come back as ordinary words. Quotes
   // inside braces are kept, a quoted empty string counts as an argument, and blank text gives
   // none. Results are UTF-8.
   struct Case
   {
      wchar_t const *text;
      std::vector<std::string> expected;
   };
   for(auto const &c: {
          Case{L"{say \"hi\" now} --x #1", {"say \"hi\" now", "--x", "#1"}},
          Case{L"  -  --Server=host  a#b ", {"-", "--Server=host", "a#b"}},
          Case{L"\"a b\"c {a {b c} d}", {"a bc", "a {b c} d"}},
          Case{L"\"\" x", {"", "x"}},
          Case{L"\t\n", {}},
          Case{L"", {}},
          Case{L"caf\u00e9 \"{x\"", {"caf\xc3\xa9", "{x"}},
       })
   {
      std::vector<std::string> got;
      for(auto const &argument: CommandLine::split_arguments(c.text))
         got.push_back(argument.c_str());
      EXPECT_EQ(got, c.expected) << Qel::StrUni(c.text).to_utf8().c_str();
   }
   for(auto const *bad: {L"{a", L"a}", L"\"a", L"{\"}\" b"})
      EXPECT_THROW(CommandLine::split_arguments(bad), Qel::MsgExcept) << Qel::StrUni(bad).to_utf8().c_str();
}
