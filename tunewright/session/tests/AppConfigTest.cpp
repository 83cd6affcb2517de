// The window settings file and the program's paths.
#include "tunewright/session/AppConfig.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>

using Tunewright::AppConfig;

namespace
{
   // Joined directly to the home folder before it and to "sys/inifiles/" after it, so it needs
   // both its leading and its closing slash.
   std::string const work = "/BrenmoorInst/ZarvelGraph/1.0/";
}

TEST(AppConfig, KeepsItsFilesInZarvelGraphsWorkFolder)
{
   testsupport::ScopedConfigHome home;
   AppConfig const config;
   std::string const folder = (home.path() / "home").string() + work + "sys/inifiles/";
   EXPECT_EQ(config.get_work_dir(), Qel::StrAsc(((home.path() / "home").string() + work).c_str()));
   EXPECT_EQ(config.get_sessions_file(), Qel::StrAsc((folder + "tunewright.sessions").c_str()));
   EXPECT_EQ(config.get_settings_file(), Qel::StrAsc((folder + "tunewright.xml").c_str()));
   // Constructing the AppConfig is enough for the folder to be there; the settings file, by
   // contrast, waits for a change.
   EXPECT_TRUE(std::filesystem::is_directory(folder));
   EXPECT_TRUE(config.get_sessions().empty());
   EXPECT_FALSE(std::filesystem::exists(folder + "tunewright.xml")) << "nothing changed, nothing written";
}

TEST(AppConfig, WritesTheGeometryAtTheEndAndReadsItBack)
{
   testsupport::ScopedConfigHome home;
   std::string file;
   {
      // The inner scope matters: no save is called here, and the file is written when config is
      // destroyed at its end.
      AppConfig config;
      file = config.get_settings_file().c_str();
      config.set_session_geometry("localhost_Stn1", 10, 20, 640, 480, false);
      config.set_session_geometry("Host_Stn", 1, 2, 3, 4, true);
      // The arguments are x, y, width, height and maximised. This call replaces the geometry of
      // Host_Stn but not its spelling, so the file below shows name "Host_Stn" with pos-x 5, pos-y
      // 6, width 7 and height 8. That entry also comes before localhost_Stn1, although the latter
      // was set first.
      config.set_session_geometry("host_stn", 5, 6, 7, 8, false);
      EXPECT_EQ(config.get_sessions().size(), 2u) << "Host_Stn and host_stn are one entry";
   }
   // the element writer puts the attributes in name order
   EXPECT_EQ(testsupport::read_file(file),
      "<tunewright>\r\n"
      "  <session height=\"8\" maximised=\"false\" name=\"Host_Stn\" pos-x=\"5\" pos-y=\"6\" sash-pos=\"-1\" width=\"7\" />\r\n"
      "  <session height=\"480\" maximised=\"false\" name=\"localhost_Stn1\" pos-x=\"10\" pos-y=\"20\" sash-pos=\"-1\" width=\"640\" />\r\n"
      "</tunewright>");
   // A second object has to get its entries from the file, so this checks the reading, and the
   // name in capitals checks that the lookup ignores letter case.
   AppConfig const again;
   auto const params = again.find_session("LOCALHOST_STN1");
   ASSERT_TRUE(params.get_rep() != nullptr);
   EXPECT_EQ(params->width, 640);
   EXPECT_EQ(params->ypos, 20);
   EXPECT_TRUE(again.find_session("nobody").get_rep() == nullptr);
}

TEST(AppConfig, ReadingStopsAtTheFirstFaultKeepingWhatWasRead)
{
   testsupport::ScopedConfigHome home;
   std::string file;
   {
      // Made only to learn the path. Nothing is changed in it, so its end writes no file.
      AppConfig config;
      file = config.get_settings_file().c_str();
   }
   // Three cases in one file: "a" lacks only the optional sash-pos, "b" lacks the required width,
   // and "c" is complete but stands after the fault. The element name in capitals is accepted, as
   // the height read from "b" shows.
   testsupport::write_file(file,
      "<tunewright>"
      "<session name=\"a\" width=\"1\" height=\"2\" pos-x=\"3\" pos-y=\"4\" maximised=\"1\"/>"
      "<SESSION name=\"b\" height=\"6\" pos-x=\"7\" pos-y=\"8\" maximised=\"true\" sash-pos=\"9\"/>"
      "<session name=\"c\" width=\"1\" height=\"2\" pos-x=\"3\" pos-y=\"4\" maximised=\"0\"/>"
      "</tunewright>");
   AppConfig config;
   auto const a = config.find_session("a");
   ASSERT_TRUE(a.get_rep() != nullptr);
   EXPECT_EQ(a->width, 1);
   EXPECT_EQ(a->ypos, 4);
   EXPECT_TRUE(a->maximised);
   EXPECT_EQ(a->sash_pos, -1) << "no sash-pos: -1";
   auto const b = config.find_session("b");
   // The faulty element still leaves an entry. Its height 6 was taken before the missing width
   // stopped the reading, so pos-x 7, maximised "true" and sash-pos 9 never arrive and the
   // defaults stay.
   ASSERT_TRUE(b.get_rep() != nullptr);
   EXPECT_EQ(b->height, 6) << "read before width";
   EXPECT_EQ(b->width, -1);
   EXPECT_EQ(b->xpos, -1);
   EXPECT_FALSE(b->maximised);
   EXPECT_EQ(b->sash_pos, -1);
   EXPECT_TRUE(config.find_session("c").get_rep() == nullptr) << "later elements are not read";

   // Among these are a wrong root element and a session that breaks off inside its tag. The latter
   // leaves no entry at all, unlike "b" above, whose element was closed but short of an attribute.
   for(char const *bad: {"", "<other/>", "<tunewright><session name=\"x\" width=\"wide\"", "\xff\xfe"})
   {
      testsupport::write_file(file, bad);
      EXPECT_TRUE(AppConfig().get_sessions().empty()) << bad;
   }
}

TEST(AppConfig, ASashPosReadOrMissingIsWrittenBack)
{
   testsupport::ScopedConfigHome home;
   std::string file;
   {
      AppConfig config;
      file = config.get_settings_file().c_str();
   }
   testsupport::write_file(file,
      "<tunewright>"
      "<session name=\"a\" width=\"1\" height=\"2\" pos-x=\"3\" pos-y=\"4\" maximised=\"0\"/>"
      "<session name=\"b\" width=\"5\" height=\"6\" pos-x=\"7\" pos-y=\"8\" maximised=\"1\" sash-pos=\"9\"/>"
      "</tunewright>");
   {
      // Changing "b" alone has the whole file written again at the end of this scope. So "a" comes
      // back with an explicit sash-pos of -1 and its maximised "0" spelled "false".
      AppConfig config;
      ASSERT_TRUE(config.find_session("a").get_rep() != nullptr);
      EXPECT_EQ(config.find_session("a")->sash_pos, -1);
      EXPECT_EQ(config.find_session("b")->sash_pos, 9);
      // a moved window changes its geometry only
      config.set_session_geometry("b", 70, 80, 50, 60, false);
   }
   EXPECT_EQ(testsupport::read_file(file),
      "<tunewright>\r\n"
      "  <session height=\"2\" maximised=\"false\" name=\"a\" pos-x=\"3\" pos-y=\"4\" sash-pos=\"-1\" width=\"1\" />\r\n"
      "  <session height=\"60\" maximised=\"false\" name=\"b\" pos-x=\"70\" pos-y=\"80\" sash-pos=\"9\" width=\"50\" />\r\n"
      "</tunewright>");
}

TEST(AppConfig, AFailedWriteLeavesTheOldFileWhole)
{
   testsupport::ScopedConfigHome home;
   std::string file;
   {
      AppConfig config;
      file = config.get_settings_file().c_str();
      config.set_session_geometry("old", 1, 2, 3, 4, false);
   }
   std::string const old = testsupport::read_file(file);
   std::string const temporary = file + ".tmp";

   // each fault of the disk leaves the old file and says why
   {
      AppConfig config;
      config.set_session_geometry("new", 5, 6, 7, 8, false);
      testsupport::expect_save_survives_faults(
         file,
         [&] {
            // A failed save must keep the changed mark, since the write at the object's end
            // depends on it. The returned text is what the helper gets as the reason for the
            // failure.
            EXPECT_FALSE(config.save_sessions());
            EXPECT_TRUE(config.get_changed()) << "not written";
            return std::string(config.get_save_problem().c_str());
         },
         "tunewright.xml");
      // Checked while config still lives, because its destructor saves again, and by then the
      // faults are over.
      EXPECT_EQ(testsupport::read_file(file), old);
   }
   EXPECT_NE(testsupport::read_file(file).find("name=\"new\""), std::string::npos) << "written once it could be";

   // another instance's save under way, by the name earlier versions used,
   // is neither in the way nor touched
   testsupport::write_file(temporary, "another instance's");
   {
      AppConfig config;
      config.set_session_geometry("newer", 5, 6, 7, 8, false);
      EXPECT_TRUE(config.save_sessions()) << config.get_save_problem();
   }
   EXPECT_NE(testsupport::read_file(file).find("name=\"newer\""), std::string::npos);
   EXPECT_EQ(testsupport::read_file(temporary), "another instance's");
   // Removed so that the check for a leftover temporary file further down cannot be answered by
   // this one.
   std::filesystem::remove(temporary);

   // the disk fills up part way through
   std::string const before = testsupport::read_file(file);
   // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
   // signal ignored the write fails with an error instead, as on a full disk.
   auto const previous_handler = std::signal(SIGXFSZ, SIG_IGN);
   rlimit previous{};
   ::getrlimit(RLIMIT_FSIZE, &previous);
   {
      AppConfig config;
      // The name alone is 300 characters, so the document cannot fit into the 64 bytes allowed
      // below and the write has to break off.
      config.set_session_geometry(std::string(300, 'n').c_str(), 5, 6, 7, 8, false);
      rlimit small = previous;
      // Only the soft limit is lowered; the hard one stays, so the process may raise the limit
      // again afterwards.
      small.rlim_cur = 64;
      ::setrlimit(RLIMIT_FSIZE, &small);
      config.save_sessions();
      ::setrlimit(RLIMIT_FSIZE, &previous);
      // Limit and handler are both restored before the checks, and before config is destroyed, so
      // its last save can succeed.
      std::signal(SIGXFSZ, previous_handler);
      EXPECT_TRUE(config.get_changed()) << "not written";
      EXPECT_EQ(testsupport::read_file(file), before);
      EXPECT_FALSE(std::filesystem::exists(temporary)) << "the partial file is removed";
   }
   EXPECT_NE(testsupport::read_file(file).find(std::string(300, 'n')), std::string::npos) << "written once it could be";
}
