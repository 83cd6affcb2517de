/*
 * Checks the launcher record, a 1040-byte file in the runtime directory, in two respects: which
 * byte each field lands on, and how long the file exists. The file appears when a Record is
 * constructed and goes when it is destroyed. The fixture points XDG_RUNTIME_DIR at a scratch
 * directory, so the tests stay out of the real one and a launcher started from here inherits the
 * setting.
 */
#include "tools/launchersim/Record.h"

#include "testsupport/BuildPaths.h"
#include "testsupport/CommandOutput.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

using launchersim::Record;
using launchersim::RecordContents;
using tdwlsim::Bytes;

namespace
{
   // The order of the members matters: runtime takes its value from scratch, so scratch must be
   // constructed first, and it is destroyed last.
   struct LauncherRecord: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      testsupport::EnvGuard runtime{"XDG_RUNTIME_DIR", scratch.str().c_str()};
   };
}

TEST_F(LauncherRecord, LaysTheFieldsOutWhereTheProgramsReadThem)
{
   RecordContents contents;
   contents.working_directory = "/w";
   contents.host = "h";
   contents.server_port = 0x01020304;
   contents.launcher_port = 8005;
   contents.application_directory = std::string(300, 'a');
   contents.owner = "";
   contents.mode = 0x102;
   Bytes const record = Record::layout(contents);
   ASSERT_EQ(record.size(), 1040u);
   // A text is a length byte and its characters, so "/w" becomes 2, '/', 'w'. Each text has 256
   // bytes to itself, hence the offsets 0, 256, 520 and 776.
   EXPECT_EQ((Bytes(record.begin(), record.begin() + 3)), (Bytes{2, '/', 'w'}));
   EXPECT_EQ((Bytes(record.begin() + 256, record.begin() + 258)), (Bytes{1, 'h'}));
   // Numbers are four bytes, lowest first: 0x01020304 gives 4, 3, 2, 1, and 8005, which is 0x1F45,
   // gives 0x45, 0x1F, 0, 0.
   EXPECT_EQ((Bytes(record.begin() + 512, record.begin() + 520)), (Bytes{4, 3, 2, 1, 0x45, 0x1F, 0, 0}));
   EXPECT_EQ(record[520], 255) << "a text is cut to 255 bytes";
   EXPECT_EQ(record[776], 0);
   EXPECT_EQ(record[1032], 1);
   EXPECT_EQ((Bytes(record.begin() + 1036, record.end())), (Bytes{2, 1, 0, 0}));
}

TEST_F(LauncherRecord, IsPublishedPrivateAndRemovedAtTheEnd)
{
   std::filesystem::path const file = Record::path();
   EXPECT_EQ(file, scratch / "Tidewell_3.2");
   {
      Record const record(RecordContents{});
      struct stat info{};
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      // The mask drops the file type bits that st_mode also holds.
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      EXPECT_EQ(info.st_size, 1040);
   }
   EXPECT_FALSE(std::filesystem::exists(file));

   // One published over a record left behind: the end of the old one
   // leaves the new one.
   auto old = std::make_unique<Record>(RecordContents{});
   auto newer = std::make_unique<Record>(RecordContents{});
   old.reset();
   EXPECT_TRUE(std::filesystem::exists(file));
   newer.reset();
   EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LauncherRecord, TheProgramPublishesItWhileItRuns)
{
   // The inner shell expands the variable and counts the bytes while the launcher, its parent, is
   // still running.
   std::string const command = testsupport::beside_test_program(LAUNCHERSIM_PROGRAM_REL)
      + " --record --run sh -c 'wc -c < \"$XDG_RUNTIME_DIR/Tidewell_3.2\"' < /dev/null 2>&1";
   std::string const output = testsupport::run_command(command).output;
   EXPECT_NE(output.find("launcher record at " + Record::path() + "\n"), std::string::npos) << output;
   EXPECT_NE(output.find("1040\n"), std::string::npos) << output;
   EXPECT_FALSE(std::filesystem::exists(Record::path())) << "removed at exit";
}
