/*
 * Checks where reports are written, what header each one gets and how long the names may be. The
 * report file name and version info are process-wide settings, so each test sets the name it needs
 * and the fixture clears the version afterwards. Files are written below a scratch directory and
 * read back as text.
 */
#include "messaging/ReportFile.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using testsupport::EnvGuard;
using testsupport::read_file;

namespace
{
   // Moves on by one character after each match, so overlapping occurrences are counted too.
   std::size_t count_of(std::string const &text, std::string const &part)
   {
      std::size_t rtn = 0;
      for(auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
         ++rtn;
      return rtn;
   }

   class ReportFileTest: public ::testing::Test
   {
   protected:
      // The version would otherwise stay set and appear in the headers of later tests.
      void TearDown() override
      { Qel::set_version_info(""); }
      testsupport::ScratchDir scratch;
      // Must stay below scratch: members are initialised in the order of declaration, and this one
      // reads it.
      std::filesystem::path const dir = scratch.path();
   };

   std::string const header_start = "\n\n////////////////////////////////////////////////////////////\nCurrent time: ";
}

TEST_F(ReportFileTest, ReportsAreAppendedEachWithItsHeader)
{
   auto const name = dir / "prog.rpt";
   Qel::set_report_file_name(name.c_str());
   EXPECT_EQ(Qel::get_report_file_name(), name.string());
   for(char const *body: {"first\n", "second\n"})
   {
      std::FILE *f = Qel::open_report_file();
      ASSERT_NE(f, nullptr);
      std::fputs(body, f);
      std::fclose(f);
   }
   std::string const text = read_file(name);
   EXPECT_EQ(text.rfind(header_start, 0), 0u);
   EXPECT_EQ(count_of(text, header_start), 2u);
   EXPECT_EQ(text.find("Version info"), std::string::npos);
   // The second header follows the first body directly, which shows that reopening appended to the
   // file.
   EXPECT_NE(text.find("first\n" + header_start), std::string::npos);

   Qel::set_version_info("1.2.3");
   std::fclose(Qel::open_report_file());
   EXPECT_NE(read_file(name).find("\nVersion info: 1.2.3\n"), std::string::npos);
}

TEST_F(ReportFileTest, UnwritableDirectoryFallsBackToTheDataDirectory)
{
   auto const data = dir / "data";
   {
      EnvGuard xdg("XDG_DATA_HOME", data.c_str());
      Qel::set_report_file_name((dir / "missing" / "sub" / "prog.rpt").c_str());
      std::FILE *f = Qel::open_report_file();
      ASSERT_NE(f, nullptr);
      std::fclose(f);
      // Only the file name is carried over to the fallback, not "missing/sub". The data directory
      // did not exist before; opening the report created it.
      EXPECT_EQ(read_file(data / "prog.rpt").rfind(header_start, 0), 0u);
   }
   // Neither place can be written.
   std::ofstream(dir / "file") << "x";
   // A path below a regular file cannot be created, and the report name set above still points
   // into a missing directory.
   EnvGuard xdg("XDG_DATA_HOME", (dir / "file" / "below").c_str());
   EXPECT_EQ(Qel::open_report_file(), nullptr);
}

TEST_F(ReportFileTest, NamesAreCutAt259)
{
   std::string const long_name(300, 'n');
   Qel::set_report_file_name(long_name.c_str());
   EXPECT_EQ(Qel::get_report_file_name().size(), 259u);
   Qel::set_version_info(long_name.c_str());
   EXPECT_EQ(Qel::get_version_info().size(), 259u);
}

TEST_F(ReportFileTest, DefaultNameIsTheProgramsWithRpt)
{
   Qel::set_report_file_name("");
   std::string const name = Qel::get_report_file_name();
   EXPECT_EQ(std::filesystem::path(name).filename(), "messaging_tests.rpt");
}
