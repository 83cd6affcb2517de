/*
 * Feeds command lines to StartOptions::parse and checks the fields it fills, then checks the usage
 * text and the zoom helpers. Parsing reports a bad line through its error text, which stays empty
 * when the line is accepted. The zoom helpers work on factors, where 1.0 is 100%, and return no
 * value when there is no further step or the text is not a zoom.
 */
#include "zarvelgraph/app/logic/StartOptions.h"
#include "zarvelgraph/app/logic/ZoomSteps.h"

#include <gtest/gtest.h>

#include <sstream>

using ZarvelGraph::StartOptions;
using Qel::StrAsc;

TEST(StartOptions, LoginsAndNames)
{
   struct Case
   {
      char const *line;
      bool login;
      char const *server;
      char const *user;
      char const *password;
   };
   // A server, a user or a password is enough to count as a login, and the server falls back to
   // localhost; a work directory alone is not. Option names match in any case, a value may follow
   // = or :, and double quotes keep a blank inside it.
   Case const cases[] = {
      {"", false, "localhost", "", ""},
      {"--server=srv:6790", true, "srv:6790", "", ""},
      {"--User=admin", true, "localhost", "admin", ""},
      {"--Server=localhost:7001 --User=admin --Password=admin", true, "localhost:7001", "admin", "admin"},
      {"--WorkDir=/anywhere", false, "localhost", "", ""},
      {"--PASSWORD:\"a b\"", true, "localhost", "", "a b"},
   };
   for(Case const &c: cases)
   {
      auto const options = StartOptions::parse(c.line);
      EXPECT_EQ(options.error, StrAsc()) << c.line;
      EXPECT_EQ(options.login_given, c.login) << c.line;
      EXPECT_EQ(options.server, StrAsc(c.server)) << c.line;
      EXPECT_EQ(options.user_name, StrAsc(c.user)) << c.line;
      EXPECT_EQ(options.password, StrAsc(c.password)) << c.line;
      EXPECT_FALSE(options.help || options.write_strings) << c.line;
   }
}

TEST(StartOptions, WriteStringsWinsOverALogin)
{
   auto const options = StartOptions::parse("--Server=srv --write-strings=/tmp/out");
   EXPECT_TRUE(options.write_strings);
   EXPECT_EQ(options.strings_dir, StrAsc("/tmp/out"));
   // The same kind of server option alone would count as a login; asking for the strings
   // suppresses that.
   EXPECT_FALSE(options.login_given);
}

TEST(StartOptions, BadLinesGiveTheReason)
{
   EXPECT_EQ(StartOptions::parse("--Colour=red").error, StrAsc("Unrecognised command line option"));
   auto const unmatched = StartOptions::parse("--Server=\"open");
   EXPECT_NE(unmatched.error, StrAsc());
   // A line that fails to parse gives no login, even though it names a server.
   EXPECT_FALSE(unmatched.login_given);
   EXPECT_TRUE(StartOptions::parse("--help").help);
}

TEST(StartOptions, UsageNamesEveryOptionAndWarnsOfThePassword)
{
   std::ostringstream out;
   ZarvelGraph::write_usage(out);
   for(char const *name: {"--Server", "--User", "--Password", "--WorkDir", "--write-strings", "--help"})
      EXPECT_NE(out.str().find(name), std::string::npos) << name;
   // The check hangs on this literal phrase, so rewording the warning breaks it.
   EXPECT_NE(out.str().find("process list"), std::string::npos);
}

TEST(ZoomSteps, StepsStopAtTheEnds)
{
   struct Case
   {
      double from;
      std::optional<double> in;
      std::optional<double> out;
   };
   // The starting zoom need not be a step itself: 1.1 goes up to 1.25 and down to 1.0. Beyond the
   // ends only the way back is open, so 100.0 drops to 64.0 and 0.1 rises to 0.25.
   Case const cases[] = {
      {64.0, std::nullopt, 32.0},
      {0.25, 0.5, std::nullopt},
      {1.1, 1.25, 1.0},
      {100.0, std::nullopt, 64.0},
      {0.1, 0.25, std::nullopt},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(ZarvelGraph::zoom_in_from(c.from), c.in) << c.from;
      EXPECT_EQ(ZarvelGraph::zoom_out_from(c.from), c.out) << c.from;
   }
}

TEST(ZoomSteps, TextsReadWholeOrNotAtAll)
{
   for(char const *text: {"150%", "150", "1.5e2", " 150%"})
      EXPECT_EQ(ZarvelGraph::zoom_from_text(text), 1.5) << text;
   // 1e999 is beyond the range of a double and nan is not a usable factor, so both are refused
   // like text with stray characters.
   for(char const *text: {"abc", "", "%", "150x%", "1e999", "nan"})
      EXPECT_EQ(ZarvelGraph::zoom_from_text(text), std::nullopt) << text;
   // 1.234 is 123.4%, shown as a whole percentage.
   EXPECT_EQ(ZarvelGraph::zoom_text(1.234), StrAsc("123%"));
   EXPECT_EQ(ZarvelGraph::zoom_text(0.25), StrAsc("25%"));
}
