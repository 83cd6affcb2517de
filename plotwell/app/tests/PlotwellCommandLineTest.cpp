/*
 * Checks the way of start parameters from the command line to an instance that is already running.
 * ReadPlotwellCommandLine sorts them into files, help or an error; PlanForwarding makes the files
 * absolute and packs them, quoted, into entries of limited size; ForwardToFirstInstance hands the
 * entries to the first instance's block and reports what did not get there. Joining and splitting
 * must mirror each other, since the later instance writes the text that the first one takes apart.
 * The forwarding tests need the first TAppMutex to exist before the later one, as the first to be
 * made owns the block.
 */
#include "plotwell/app/ForwardedParams.h"
#include "plotwell/app/PlotwellCommandLine.h"

#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using Strings = std::vector<std::string>;

   // One command line and all that reading it must give. Files holds what was collected before
   // reading stopped, so it can be filled even beside Help or an Error.
   struct TReadCase
   {
      Strings Parameters;
      bool Help;
      Strings Files;
      std::string Error;
   };

   TEST(PlotwellCommandLineTest, OptionsFilesAndTheEndOfOptions)
   {
      // Reading goes left to right and stops at the first help option or error. After "-h" the
      // bogus option is not reported, whereas "--bogus" ahead of "--help" wins, and "b.dat" behind
      // an unknown option is not collected. Once "--" is met everything is a file, even a second
      // "--".
      TReadCase const cases[] = {
         {{}, false, {}, ""},
         {{"a.dat", "with blank.dat", ""}, false, {"a.dat", "with blank.dat", ""}, ""},
         {{"--help"}, true, {}, ""},
         {{"a.dat", "-h", "--bogus"}, true, {"a.dat"}, ""},
         {{"--workdir=/w", "a.dat", "-WorkDir=/v", "--WORKDIR="}, false, {"a.dat"}, ""},
         // the plain forms name the work folder and are files as well
         {{"workdir=/w", "/WORKDIR=/v"}, false, {"workdir=/w", "/WORKDIR=/v"}, ""},
         {{"--", "--help", "-x", "--"}, false, {"--help", "-x", "--"}, ""},
         {{"a.dat", "--bogus", "b.dat"}, false, {"a.dat"}, "plotwell: unknown option --bogus (see --help)"},
         {{"-"}, false, {}, "plotwell: unknown option - (see --help)"},
         {{"-help"}, false, {}, "plotwell: unknown option -help (see --help)"},
         {{"--workdir"}, false, {}, "plotwell: --workdir needs its folder: --workdir=DIR (see --help)"},
         {{"--bogus", "--help"}, false, {}, "plotwell: unknown option --bogus (see --help)"},
      };
      for(TReadCase const &c: cases)
      {
         SCOPED_TRACE(testing::PrintToString(c.Parameters));
         TPlotwellCommandLine const read = ReadPlotwellCommandLine(c.Parameters);
         EXPECT_EQ(read.Help, c.Help);
         EXPECT_EQ(read.Files, c.Files);
         EXPECT_EQ(read.Error, c.Error);
      }
   }

   TEST(PlotwellCommandLineTest, UsageNamesEveryOption)
   {
      std::string const usage = PlotwellUsage();
      for(char const *option: {"--workdir=DIR", "-workdir=DIR", "workdir=DIR", "/workdir=DIR", "--help", "-h", "--"})
         EXPECT_NE(usage.find(option), std::string::npos) << option;
   }

   TEST(ForwardedParamsTest, JoinedParametersSplitBackWhole)
   {
      // No parameters and one empty parameter must stay apart: the first joins to an empty text,
      // the second to a pair of quotes. Blanks at the ends and multibyte names have to come back
      // byte for byte.
      for(Strings const &params: {Strings{}, Strings{""}, Strings{"a.dat"}, Strings{"/x y/z.dat", "b"},
                                  Strings{"", "x", ""}, Strings{"  lead and trail  "}, Strings{"caf\xC3\xA9 \xE6\xB0\xB4.dat"}})
      {
         SCOPED_TRACE(testing::PrintToString(params));
         EXPECT_EQ(SplitForwardedParams(JoinForwardedParams(params)), params);
      }
      // Names stand quoted with nothing between them, as the closing quote already ends each one.
      EXPECT_EQ(JoinForwardedParams({"a b", "c"}), "\"a b\"\"c\"");
   }

   TEST(ForwardedParamsTest, TheSplitterReadsTextsOfOtherShapesAsItsRulesSay)
   {
      struct TCase
      {
         char const *Text;
         Strings Names;
      };
      // A name comes out only when it is ended: an unclosed quote gives none. Four quotes in a row
      // are two empty names, not an escaped quote, so the format has no way to carry a quote
      // inside a name.
      TCase const cases[] = {
         {"", {}},
         // the first unquoted word ends at a blank that follows the start
         {"a b", {"b"}},
         {"\"a\" \"b\"", {"a", "b"}},
         // a second blank ends an empty name
         {"\"a\"  \"b\"", {"a", "", "b"}},
         {"x\"a\"", {"xa"}},
         {"\"open", {}},
         {"\"a\"tail", {"a"}},
         {"\"\"\"\"", {"", ""}},
      };
      for(TCase const &c: cases)
         EXPECT_EQ(SplitForwardedParams(c.Text), c.Names) << c.Text;
   }

   TEST(ForwardedParamsTest, PlansEntriesOfWholeAbsolutePaths)
   {
      EXPECT_EQ(PlanForwarding({}, "/w").Entries, Strings{""}) << "nothing to open still comes forward";

      TForwardPlan const relative = PlanForwarding({"rel.dat", "/abs.dat", "", "sub/x.dat"}, "/home/u");
      // An empty parameter keeps its place as an empty pair of quotes and is not joined to the
      // folder.
      EXPECT_EQ(relative.Entries, Strings{"\"/home/u/rel.dat\"\"/abs.dat\"\"\"\"/home/u/sub/x.dat\""});
      EXPECT_TRUE(relative.Refused.empty());
      // The root folder already ends in a slash, so no second one is put in.
      EXPECT_EQ(PlanForwarding({"a"}, "/").Entries, Strings{"\"/a\""});

      // 200-byte paths fill an entry each; 100-byte ones go two to an entry
      std::string const long200 = "/" + std::string(199, 'p');
      // With its quotes each path takes 202 bytes, and two would need 404, more than the 255 an
      // entry holds.
      EXPECT_EQ(PlanForwarding({long200, long200, long200}, "/w").Entries,
         (Strings{"\"" + long200 + "\"", "\"" + long200 + "\"", "\"" + long200 + "\""}));
      std::string const long100 = "/" + std::string(99, 'q');
      // Quoted, each path takes 102 bytes: two make 204 and a third would make 306, so five paths
      // pack as 2, 2 and 1.
      TForwardPlan const packed = PlanForwarding(Strings(5, long100), "/w");
      ASSERT_EQ(packed.Entries.size(), 3u);
      EXPECT_EQ(packed.Entries[0], JoinForwardedParams({long100, long100}));
      EXPECT_EQ(packed.Entries[2], JoinForwardedParams({long100}));
      for(std::string const &entry: packed.Entries)
         EXPECT_LE(entry.size(), ForwardTextLimit);
   }

   TEST(ForwardedParamsTest, RefusesWhatAnEntryCannotCarryAndForwardsTheRest)
   {
      // The slash counts towards the limit, so this is exactly 253 bytes and fills an entry of 255
      // once quoted; one byte more is refused.
      std::string const longest = "/" + std::string(ForwardPathLimit - 1, 'l');
      // The literals are split before "e.dat" because e is a hex digit and would otherwise be read
      // as part of the escape.
      TForwardPlan const plan =
         PlanForwarding({"/a.dat", longest + "x", "/say \"hi\".dat", longest, "rel.dat", "/Gr\xFC\xDF" "e.dat",
                           "/cut\xC3.dat", "/Gr\xC3\xBC\xC3\x9F" "e.dat"},
            "/w");
      // The order of the files is kept: "rel.dat" would still fit beside "/a.dat", but the full
      // entry between them has closed the first one.
      EXPECT_EQ(plan.Entries, (Strings{"\"/a.dat\"", "\"" + longest + "\"", "\"/w/rel.dat\"\"/Gr\xC3\xBC\xC3\x9F" "e.dat\""}));
      EXPECT_EQ(plan.Entries[1].size(), ForwardTextLimit);
      EXPECT_EQ(plan.Refused, (std::vector<TRefusedFile>{{longest + "x", "its path is longer than 253 bytes"},
                                 {"/say \"hi\".dat", "its name holds a double quote"},
                                 {"/Gr\xFC\xDF" "e.dat", "its name is not UTF-8"}, {"/cut\xC3.dat", "its name is not UTF-8"}}));
      // made absolute, a short relative name can be too long
      EXPECT_EQ(PlanForwarding({std::string(251, 'r')}, "/w").Refused.size(), 1u);
      EXPECT_TRUE(PlanForwarding({std::string(250, 'r')}, "/w").Refused.empty());
      // An empty folder stands for one that could not be read. It costs only the relative names,
      // as an absolute path does not need it.
      TForwardPlan const noFolder = PlanForwarding({"rel.dat", "/abs.dat"}, "");
      EXPECT_EQ(noFolder.Entries, Strings{"\"/abs.dat\""});
      EXPECT_EQ(noFolder.Refused, (std::vector<TRefusedFile>{{"rel.dat", "the current folder cannot be read"}}));
      // Even with every file refused, the one empty entry remains, so the running instance is
      // still called forward.
      TForwardPlan const allRefused = PlanForwarding({"rel.dat"}, "");
      EXPECT_EQ(allRefused.Entries, Strings{""});
   }

   // Two guards of one name in a runtime folder of the test's own: the
   // first owns the block, the second is the later instance.
   struct ForwardToFirstInstanceTest: ::testing::Test
   {
      // Set up before the test body makes its guards and listener, and outlives them.
      testsupport::plotwell::TraceChannels channels;
      std::string const name = "plotwell-forward-test";
      std::ostringstream errors;
   };

   TEST_F(ForwardToFirstInstanceTest, EveryEntryArrivesAndItsTraceIsWritten)
   {
      // The listener must be up before anything is forwarded, or there would be nobody to receive
      // the trace line.
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      TAppMutex first(name);
      ASSERT_TRUE(first.MapOwner()) << first.MapError();
      TAppMutex later(name);
      ASSERT_FALSE(later.MapOwner());
      // Quoted, this path takes 252 bytes, so it cannot share an entry with the 10 bytes of
      // "/w/a.dat", and two entries must arrive.
      std::string const long250 = "/" + std::string(249, 'p');
      EXPECT_EQ(ForwardToFirstInstance(later, {"a.dat", long250}, "/w", errors), 0);
      EXPECT_EQ(errors.str(), "");
      std::vector<TForwardedParams> const taken = first.GetForwardParameterList();
      ASSERT_EQ(taken.size(), 2u);
      EXPECT_EQ(taken[0].Text, "\"/w/a.dat\"");
      EXPECT_EQ(taken[1].Text, "\"" + long250 + "\"");

      Strings lines;
      // A wait of zero takes only what is already there, so the loop ends at the first empty
      // receive instead of blocking.
      while(std::optional<std::string> line = listener.Receive(std::chrono::milliseconds(0)))
         lines.push_back(*line);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "        Parameters: \"/w/a.dat\""), lines.end())
         << testing::PrintToString(lines);
   }

   TEST_F(ForwardToFirstInstanceTest, WhatIsNotTakenOrRefusedIsSaidAndEndsWithOne)
   {
      TAppMutex first(name);
      ASSERT_TRUE(first.MapOwner());
      // Fills the block to its limit, so that the next entry finds no room.
      for(int i = 0; i < ForwardEntryLimit; ++i)
         ASSERT_TRUE(first.ForwardParams("\"waiting.dat\""));
      TAppMutex later(name);
      EXPECT_EQ(ForwardToFirstInstance(later, {"a.dat", "/q\"uote", "/b.dat"}, "/w", errors), ExitNotForwarded);
      // Refused names come first, each with its reason. The other two files shared one entry, yet
      // each gets its own line, by its absolute path.
      EXPECT_EQ(errors.str(),
         "plotwell: cannot hand /q\"uote to the running Plotwell: its name holds a double quote\n"
         "plotwell: the running Plotwell did not take /w/a.dat\n"
         "plotwell: the running Plotwell did not take /b.dat\n");

      // A fresh stream, since errors still holds the text of the first call.
      std::ostringstream forward;
      EXPECT_EQ(ForwardToFirstInstance(later, {}, "/w", forward), ExitNotForwarded);
      EXPECT_EQ(forward.str(), "plotwell: the running Plotwell did not take the call to come forward\n");
   }

   TEST_F(ForwardToFirstInstanceTest, WithoutABlockTheReasonIsSaid)
   {
      // A folder takes the name of the block's file, so the guard made next comes up without a
      // map.
      std::filesystem::create_directory(channels.scratch / (name + ".map"));
      TAppMutex later(name);
      ASSERT_FALSE(later.HasMap());
      EXPECT_EQ(ForwardToFirstInstance(later, {"a.dat"}, "/w", errors), ExitNotForwarded);
      // Without a block there is one message for the whole call, not one per file, and it carries
      // the guard's own reason.
      EXPECT_EQ(errors.str(), "plotwell: cannot reach the running Plotwell (" + later.MapError() + ")\n");
      EXPECT_NE(later.MapError(), "");
   }
}
