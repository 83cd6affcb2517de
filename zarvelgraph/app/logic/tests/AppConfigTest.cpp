/*
 * Tests AppConfig, which keeps a separate XML settings file for each server, through real files
 * below a temporary home. Most tests follow one path: write a file or change a config, let the
 * config go out of scope or save it, then open another and compare. The registry and login
 * managers live as long as the fixture, so a second open in the same test sees the same server and
 * differs only by what the file holds. The later tests cover values stored per network and node,
 * and saves that fail.
 */
#include "zarvelgraph/app/logic/AppConfig.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>

using ZarvelGraph::AppConfig;
namespace fs = std::filesystem;

namespace
{
   // The home is declared before the managers, so it is in place when they are built and is
   // destroyed after them.
   struct AppConfigTest: testing::Test
   {
      testsupport::ScopedConfigHome home;
      Qel::SharedPtr<Qel::Win32::RegistryManager> registry{new Qel::Win32::RegistryManager("ZarvelGraph", "2.06")};
      Qel::SharedPtr<Qel::LoginManager> logins{new Qel::LoginManager("Tidewell", "4.2")};

      std::unique_ptr<AppConfig> open()
      { return std::make_unique<AppConfig>(registry, logins); }

      // The version "2.06" given to the registry manager shows up as the folder "2.6": the leading
      // zero is dropped.
      fs::path settings_file(char const *server = "localhost")
      { return home.path() / "home/BrenmoorInst/ZarvelGraph/2.6/sys/inifiles" / (std::string(server) + ".xml"); }

      // A whole file in the program's own form, with a frame body given.
      void write_settings(std::string const &version, std::string const &frame, std::string const &rest = "")
      {
         // A test can call this before any config has been opened, when the folder does not exist
         // yet.
         fs::create_directories(settings_file().parent_path());
         testsupport::write_file(
            settings_file(),
            "<ZarvelGraph version=\"" + version + "\" last-language=\"1033\">\n<frame>\n" + frame + "</frame>\n" +
               rest + "</ZarvelGraph>\n");
      }

      // The numbers and flags differ from the defaults, so a value that was not read shows up at
      // once. Flags are spelled both as 1 or 0 and as true or false, to cover both forms. Leaving
      // out search_xpos makes a file that breaks off in the middle of the frame, with two good
      // values before the gap and more after it.
      static std::string frame_values(bool with_search_xpos = true)
      {
         return std::string(
                   "<xpos>5</xpos><ypos>6</ypos><width>700</width><height>500</height>"
                   "<maximized>1</maximized><internal-layout>panes</internal-layout>"
                   "<show-pan-btns>false</show-pan-btns><show-nav-window>0</show-nav-window>"
                   "<show_metrics>false</show_metrics><sort_by_name>true</sort_by_name>"
                   "<search_width>410</search_width><search_height>310</search_height>") +
            (with_search_xpos ? "<search_xpos>7</search_xpos>" : "") +
            "<search_ypos>8</search_ypos><last_log_file_dir>/logs/</last_log_file_dir>"
            "<router_selection>North</router_selection>\n";
      }
   };
}

TEST_F(AppConfigTest, AFirstStartHasTheDefaultsAndWritesTheFileAtExit)
{
   {
      auto config = open();
      EXPECT_EQ(725, config->width);
      EXPECT_EQ(475, config->height);
      EXPECT_EQ(100, config->xpos);
      EXPECT_EQ(100, config->ypos);
      EXPECT_FALSE(config->maximized);
      EXPECT_TRUE(config->show_metrics);
      EXPECT_TRUE(config->show_pan_btns);
      EXPECT_TRUE(config->show_nav_window);
      EXPECT_FALSE(config->sort_by_name);
      EXPECT_EQ(400, config->search_width);
      EXPECT_EQ(300, config->search_height);
      EXPECT_EQ(config->work_dir, config->last_log_file_dir);
      EXPECT_EQ(Qel::StrAsc(settings_file().c_str()), config->file_name);
      EXPECT_TRUE(config->save_needed);
      EXPECT_EQ(0u, config->load_problem.length());
      // No save is called: the config writes its file when it is destroyed at the end of this
      // block, and the reopened one must find 640.
      config->width = 640;
   }
   std::string const text = testsupport::read_file(settings_file());
   EXPECT_EQ(0u, text.find("<ZarvelGraph"));
   EXPECT_NE(std::string::npos, text.find("version=\"2.06.01\""));
   // Line ends have to be bare newlines.
   EXPECT_EQ(std::string::npos, text.find('\r'));
   auto again = open();
   EXPECT_EQ(640, again->width);
   EXPECT_FALSE(again->save_needed);
}

TEST_F(AppConfigTest, ServerNamesMakeFileNamesInsideTheFolder)
{
   // Both loopback addresses share the file of localhost, while a name keeps its letter case.
   // Characters unfit for a file name become underscores, and so does a leading dot: "../up" turns
   // into "_._up" and cannot climb out of the folder.
   struct Case
   {
      char const *host;
      char const *file;
   } const cases[] = {
      {"127.0.0.1", "localhost"},
      {"::1", "localhost"},
      {"LocalHost", "LocalHost"},
      {"fe80::1", "fe80__1"},
      {"host-1.example_x", "host-1.example_x"},
      {"../up", "_._up"},
      {"a\\b c", "a_b c"},
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(Qel::StrAsc(c.file), AppConfig::server_file_name(c.host)) << c.host;
      // one rule for the graph program's file and the login folder
      if(std::string(c.host) != "127.0.0.1" && std::string(c.host) != "::1")
      {
         // The two loopback addresses are left out because the settings file folds them into
         // "localhost".
         EXPECT_EQ(Qel::server_dir_name(c.host), AppConfig::server_file_name(c.host)) << c.host;
      }
   }

   auto config = open();
   config->width = 111;
   logins->add_login("127.0.0.1:6790", L"u", L"p", false, false);
   config->switch_server();
   EXPECT_EQ(Qel::StrAsc(settings_file().c_str()), config->file_name);
   // An IPv6 address with a port comes in brackets; they and the port must be gone before the name
   // is made.
   logins->add_login("[fe80::1]:6789", L"u", L"p", false, false);
   config->switch_server();
   EXPECT_EQ(Qel::StrAsc("fe80__1"), config->server_name);
   EXPECT_EQ(111, config->width) << "a server without a file keeps the current values";
   EXPECT_TRUE(fs::exists(settings_file()));
}

// A host whose file an earlier version named by another rule ("db+north" as
// "db_north") keeps its settings: the old file is read, then saved anew.
TEST_F(AppConfigTest, AFileNamedByTheEarlierRuleIsReadAndSavedUnderTheNewName)
{
   logins->add_login("db+north:6789", L"u", L"p", true, false);
   fs::create_directories(settings_file().parent_path());
   testsupport::write_file(settings_file("db_north"),
      "<ZarvelGraph version=\"2.06.01\">\n<frame>\n" + frame_values() + "</frame>\n</ZarvelGraph>\n");
   {
      auto config = open();
      EXPECT_EQ(Qel::StrAsc("db+north"), config->server_name);
      EXPECT_EQ(700, config->width);
      EXPECT_EQ(Qel::StrAsc("North"), config->router_selection);
      // Differs from the 700 in the old file, so the last check can tell which of the two files
      // was read.
      config->width = 640;
      config->save();
   }
   EXPECT_TRUE(fs::exists(settings_file("db+north")));
   EXPECT_EQ(640, open()->width) << "the new file wins once it is there";
}

TEST_F(AppConfigTest, AFileIsReadWithTheInternalLayoutOnlyAfterVersionTwoPointTwo)
{
   // The body does contain an internal layout, "panes"; for version 2.2 it must be skipped while
   // the values around it are still read.
   write_settings("2.2", frame_values());
   {
      auto config = open();
      EXPECT_EQ(5, config->xpos);
      EXPECT_EQ(500, config->height);
      EXPECT_TRUE(config->maximized);
      EXPECT_EQ(0u, config->internal_layout.length());
      EXPECT_FALSE(config->show_pan_btns);
      EXPECT_FALSE(config->show_nav_window);
      EXPECT_FALSE(config->show_metrics);
      EXPECT_TRUE(config->sort_by_name);
      EXPECT_EQ(7, config->search_xpos);
      EXPECT_EQ(Qel::StrAsc("North"), config->router_selection);
      EXPECT_EQ(1033u, config->last_language);
      EXPECT_FALSE(config->save_needed);
      // Saving lifts the file to the current version although nothing in it had to change.
      config->save();
   }
   EXPECT_NE(std::string::npos, testsupport::read_file(settings_file()).find("version=\"2.06.01\""));
   // Version 2.06.01 counts as later than 2.2: the second part compares as 6 against 2, not as a
   // decimal fraction, where 2.06 would be the smaller.
   write_settings("2.06.01", frame_values());
   EXPECT_EQ(Qel::StrAsc("panes"), open()->internal_layout);
}

// The window manager's frame round the main window rides after the other
// frame values: written only when known, read only when all four are there
// and plausible; a file without them (an earlier version's) reads whole.
TEST_F(AppConfigTest, TheWindowFrameIsKeptWhenKnownAndAnEarlierFileReadsWithout)
{
   using ZarvelGraph::FrameDecor;
   // The four sides stand or fall together. With left 1, right 1 and top 20 stored but no bottom,
   // the result is a default FrameDecor and not a mixture of read and default sides.
   struct
   {
      char const *name;
      std::string stored;
      FrameDecor read;
   } const cases[] = {
      {"none stored", "", FrameDecor{}},
      {"all four", "<decor_left>1</decor_left><decor_right>1</decor_right><decor_top>20</decor_top>"
                   "<decor_bottom>5</decor_bottom>",
         FrameDecor{1, 1, 20, 5}},
      {"one missing", "<decor_left>1</decor_left><decor_right>1</decor_right><decor_top>20</decor_top>", FrameDecor{}},
      {"a side too wide", "<decor_left>1</decor_left><decor_right>1</decor_right><decor_top>20000</decor_top>"
                          "<decor_bottom>5</decor_bottom>",
         FrameDecor{}},
      {"a negative side", "<decor_left>-1</decor_left><decor_right>1</decor_right><decor_top>20</decor_top>"
                          "<decor_bottom>5</decor_bottom>",
         FrameDecor{}},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.name);
      write_settings("2.06.01", frame_values() + c.stored);
      auto config = open();
      EXPECT_EQ(c.read, config->frame_decor);
      EXPECT_EQ(Qel::StrAsc("North"), config->router_selection) << "the values before are read";
      // A missing or implausible frame is no load failure, unlike a missing search_xpos: the file
      // is neither set aside nor marked for saving.
      EXPECT_FALSE(config->save_needed);
      EXPECT_EQ(0u, config->load_problem.length());
   }

   write_settings("2.06.01", frame_values());
   {
      auto config = open();
      config->save();
      EXPECT_EQ(std::string::npos, testsupport::read_file(settings_file()).find("decor_")) << "not known, not written";
      config->frame_decor = FrameDecor{2, 3, 24, 4};
      config->save();
   }
   // The extra parentheses keep the macro from taking the commas inside the braces as separators
   // of its arguments.
   EXPECT_EQ((FrameDecor{2, 3, 24, 4}), open()->frame_decor);
}

TEST_F(AppConfigTest, AFileThatFailsPartWayKeepsWhatWasReadAndIsSetAside)
{
   // Without search_xpos the reading of the frame stops there. The search width and height before
   // the gap are kept; search_ypos is 8 in the file but stays at its default of 100, and the
   // router selection stays empty.
   write_settings(
      "2.06.01", frame_values(false),
      "<networks><network name=\"North\"><node address=\"3\"><value name=\"is-locked\">true</value></node>"
      "</network></networks>\n");
   // Taken before the config is opened, to compare with the copy that is set aside.
   std::string const original = testsupport::read_file(settings_file());
   auto config = open();
   EXPECT_EQ(410, config->search_width);
   EXPECT_EQ(310, config->search_height);
   EXPECT_EQ(100, config->search_xpos);
   EXPECT_EQ(100, config->search_ypos);
   EXPECT_EQ(0u, config->router_selection.length());
   EXPECT_TRUE(config->save_needed);
   EXPECT_NE(Qel::StrAsc::npos, config->load_problem.find(".bad"));
   // the per-network values survive
   bool locked = false;
   // Reading node values needs a selected router, which the broken frame did not supply. The
   // lower-case name also has to find the network stored as "North".
   config->router_selection = "north";
   config->get_node_bool(locked, 3, "is-locked");
   EXPECT_TRUE(locked);
   config->save();
   EXPECT_EQ(original, testsupport::read_file(settings_file().string() + ".bad"));
   EXPECT_NE(std::string::npos, testsupport::read_file(settings_file()).find("<search_xpos>100</search_xpos>"));
}

TEST_F(AppConfigTest, FilesThatCannotBeReadLeaveTheDefaults)
{
   // In turn: no XML, a foreign root element, a root without a frame, and a version that does not
   // read.
   char const *const bodies[] = {
      "not xml at all",
      "<Other><frame/></Other>",
      "<ZarvelGraph version=\"2.06.01\"></ZarvelGraph>",
      "<ZarvelGraph version=\".x\"><frame/></ZarvelGraph>",
   };
   for(auto const body: bodies)
   {
      fs::create_directories(settings_file().parent_path());
      // Written anew in each round, because the config of the round before may save over it when
      // it is destroyed.
      testsupport::write_file(settings_file(), body);
      auto config = open();
      EXPECT_EQ(725, config->width) << body;
      EXPECT_TRUE(config->save_needed) << body;
      EXPECT_GT(config->load_problem.length(), 0u) << body;
      EXPECT_EQ(0u, config->networks->size()) << body;
   }
}

TEST_F(AppConfigTest, NodeValuesNeedARouterAndRoundTripThroughTheFile)
{
   {
      auto config = open();
      // Clears the flag that a first start sets, so the check below shows that the refused value
      // did not set it again.
      config->save();
      config->set_node_int(5, 12, "ping_count");
      EXPECT_FALSE(config->save_needed);
      std::int32_t count = -1;
      config->get_node_int(count, 12, "ping_count");
      // A value that is not found leaves the caller's variable alone, so callers can put their
      // default in it beforehand.
      EXPECT_EQ(-1, count);

      config->router_selection = "North";
      config->set_node_int(5, 12, "ping_count");
      config->set_node_bool(true, 12, "is-locked");
      config->set_node_double(12.5, 12, "locked-x");
      config->set_node_int(9, 13, "ping_count");
      EXPECT_TRUE(config->save_needed);
   }
   auto config = open();
   // Both the network name here and the value name "Ping_Count" below differ in case from what was
   // stored.
   config->router_selection = "NORTH";
   std::int32_t count = 0;
   bool locked = false;
   double x = 0;
   config->get_node_int(count, 12, "Ping_Count");
   config->get_node_bool(locked, 12, "is-locked");
   config->get_node_double(x, 12, "locked-x");
   EXPECT_EQ(5, count);
   EXPECT_TRUE(locked);
   EXPECT_EQ(12.5, x);
   config->get_node_int(count, 13, "ping_count");
   EXPECT_EQ(9, count);
   ASSERT_EQ(1u, config->networks->size()) << "names differing in case share one network";
   // The two entries are nodes 12 and 13; the three values of node 12 share one entry.
   EXPECT_EQ(2u, (*config->networks->begin())->size());

   // A value that is there but is no number throws, in contrast to a missing one, and the variable
   // still keeps its 9.
   AppConfig::find_node_value(config->networks, "North", 12, "ping_count", false)->set_cdata_str("many");
   EXPECT_THROW(config->get_node_int(count, 12, "ping_count"), std::exception);
   EXPECT_EQ(9, count);
}

TEST_F(AppConfigTest, FindingANodeValueCreatesOnlyWhenAsked)
{
   auto config = open();
   auto networks = config->networks;
   EXPECT_EQ(nullptr, AppConfig::find_node_value(networks, "N", 1, "v", false).get_rep());
   EXPECT_EQ(0u, networks->size());
   auto value = AppConfig::find_node_value(networks, "N", 1, "v", true);
   ASSERT_NE(nullptr, value.get_rep());
   // Equal pointers prove that the same element was found and not a second one with the same
   // content.
   EXPECT_EQ(value.get_rep(), AppConfig::find_node_value(networks, "n", 1, "V", false).get_rep());
   auto other = AppConfig::find_node_value(networks, "N", 1, "w", true);
   EXPECT_NE(value.get_rep(), other.get_rep());
   // a node whose address does not read is passed over
   auto network = *networks->begin();
   auto bad = network->add_element(L"node");
   // 70000 is beyond 65535, the largest 16-bit number, so it does not read as an address.
   bad->set_attr_str("70000", L"address");
   network->add_child(bad);
   EXPECT_EQ(value.get_rep(), AppConfig::find_node_value(networks, "N", 1, "v", false).get_rep());
   // Looking for a node that does not exist runs past the bad entry to the end, and must neither
   // throw nor match it.
   EXPECT_EQ(nullptr, AppConfig::find_node_value(networks, "N", 2, "v", false).get_rep());
}

TEST_F(AppConfigTest, OriginAndScaleOfANetwork)
{
   auto config = open();
   EXPECT_EQ(0.0, config->get_origin_x("North"));
   EXPECT_EQ(1.0, config->get_scale_factor("North"));
   // An empty network name stores nothing, so no nameless network appears in the file.
   config->set_origin(1.0, 2.0, "");
   EXPECT_EQ(0u, config->networks->size());
   config->set_origin(10.25, -3.5, "North");
   // Overwrites the origin set just before, as the names differ only in case. The fractions used
   // here are exact in binary, which is why the doubles can be compared for equality.
   config->set_origin(11.5, -4.0, "north");
   config->set_scale_factor(2.5, "North");
   ASSERT_EQ(1u, config->networks->size());
   EXPECT_EQ(11.5, config->get_origin_x("NORTH"));
   EXPECT_EQ(-4.0, config->get_origin_y("North"));
   EXPECT_EQ(2.5, config->get_scale_factor("North"));
   (*config->networks->begin())->set_attr_str("wide", L"scale-factor");
   // A scale that does not read falls back to 1 instead of throwing, unlike the node values.
   EXPECT_EQ(1.0, config->get_scale_factor("North"));
}

TEST_F(AppConfigTest, ASaveThatCannotWriteKeepsTheOldFileAndTheFlag)
{
   auto config = open();
   ASSERT_TRUE(config->save());
   std::string const before = testsupport::read_file(settings_file());
   // Makes the values in memory differ from the file, so that a save which got through would show
   // in the comparison with the earlier text.
   config->width = 1;
   testsupport::expect_save_survives_faults(
      settings_file(),
      [&] {
         // Set inside the function so that every run starts with a save pending, whatever the run
         // before left behind.
         config->save_needed = true;
         EXPECT_FALSE(config->save());
         EXPECT_TRUE(config->save_needed);
         std::string const problem = config->save_problem.c_str();
         EXPECT_EQ(problem.rfind("The settings could not be saved: ", 0), 0u) << problem;
         return problem;
      },
      "the server's settings");
   EXPECT_EQ(before, testsupport::read_file(settings_file()));
   // the name earlier versions wrote through, another instance's now, is
   // neither in the way nor touched
   testsupport::write_file(settings_file().string() + ".tmp", "another instance's");
   EXPECT_TRUE(config->save()) << config->save_problem;
   EXPECT_FALSE(config->save_needed);
   EXPECT_EQ(testsupport::read_file(settings_file().string() + ".tmp"), "another instance's");
}

TEST_F(AppConfigTest, NullServicesAreRefused)
{
   // The constructor itself has to throw. No object then comes into being, so no destructor runs
   // that might try to save.
   EXPECT_ANY_THROW(AppConfig(Qel::SharedPtr<Qel::Win32::RegistryManager>(), logins));
   EXPECT_ANY_THROW(AppConfig(registry, Qel::SharedPtr<Qel::LoginManager>()));
}
