// The program itself: the first instance, the hand-over of stations from
// later starts, the guard of a killed first instance, and the options that
// need no display.
#include "platform/ChildProcess.h"
#include "platform/DataProtection.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"
#include "testsupport/wx/WindowManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <sys/stat.h>
#include "testsupport/BuildPaths.h"

namespace
{
   using testsupport::pump_for;
   namespace type = tdwlsim::protocol::type;
   using std::chrono::seconds;

   class ProgramTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         ::mkdir((scratch / "runtime").c_str(), 0700);
         server = std::make_unique<tdwlsim::Server>(tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")));
         server->start();
      }

      // The test's own, with the program's folders in the scratch folder
      // and, without display, no DISPLAY.
      std::vector<std::string> environment(bool display) const
      {
         std::vector<std::string> rtn;
         for(char **entry = environ; *entry != nullptr; ++entry)
         {
            std::string const text(*entry);
            bool replaced = false;
            for(char const *name: {"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "ToolbarPort=", "DISPLAY="})
               replaced = replaced || text.rfind(name, 0) == 0;
            if(!replaced)
               rtn.push_back(text);
         }
         rtn.push_back("HOME=" + (scratch / "home").string());
         rtn.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
         rtn.push_back("XDG_RUNTIME_DIR=" + (scratch / "runtime").string());
         if(display && std::getenv("DISPLAY") != nullptr)
            rtn.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
         return rtn;
      }

      std::unique_ptr<platform::ChildProcess> run(
         std::vector<std::string> const &arguments, bool display = true, std::vector<std::string> const &extra = {})
      {
         auto env = environment(display);
         env.insert(env.end(), extra.begin(), extra.end());
         return std::make_unique<platform::ChildProcess>(testsupport::beside_test_program(TUNEWRIGHT_PROGRAM_REL), arguments, &env);
      }

      // Runs the program through the shell, which hands it the redirection
      // and becomes the program itself.
      std::unique_ptr<platform::ChildProcess> run_through_shell(
         std::vector<std::string> const &arguments, std::string const &redirection, bool display)
      {
         std::string command = "exec '" + testsupport::beside_test_program(TUNEWRIGHT_PROGRAM_REL) + "'";
         for(auto const &argument: arguments)
            command += " '" + argument + "'";
         command += " " + redirection;
         auto const env = environment(display);
         return std::make_unique<platform::ChildProcess>("/bin/sh", std::vector<std::string>{"-c", command}, &env);
      }

      // Without display, its standard output into out.txt of the scratch folder.
      std::unique_ptr<platform::ChildProcess> run_to_file(std::vector<std::string> const &arguments)
      { return run_through_shell(arguments, ">'" + (scratch / "out.txt").string() + "'", false); }

      // With the display, its standard error into err.txt of the scratch folder.
      std::unique_ptr<platform::ChildProcess> run_logged(std::vector<std::string> const &arguments)
      { return run_through_shell(arguments, "2>'" + (scratch / "err.txt").string() + "'", true); }

      // The toolkit's complaints among what the program wrote to its error stream.
      std::vector<std::string> toolkit_complaints() const
      {
         std::vector<std::string> rtn;
         std::istringstream err(testsupport::read_file(scratch / "err.txt"));
         for(std::string line; std::getline(err, line);)
            if(line.find("Gtk-") != std::string::npos || line.find("GLib") != std::string::npos ||
               line.find("pixman") != std::string::npos)
               rtn.push_back(line);
         return rtn;
      }

      std::filesystem::path settings_file() const
      { return scratch / "home/BrenmoorInst/ZarvelGraph/1.0/sys/inifiles/tunewright.xml"; }

      // The window settings file with one window's place and size.
      void store_place(char const *key, int x, int y, int width, int height) const
      {
         std::filesystem::create_directories(settings_file().parent_path());
         testsupport::write_file(settings_file(),
            "<tunewright>\r\n  <session name=\"" + std::string(key) + "\" width=\"" + std::to_string(width) +
               "\" height=\"" + std::to_string(height) + "\" pos-x=\"" + std::to_string(x) + "\" pos-y=\"" +
               std::to_string(y) + "\" maximised=\"false\" sash-pos=\"-1\" />\r\n</tunewright>\r\n");
      }

      // The program's registry store names the demo's description library.
      void use_demo_library() const
      {
         testsupport::write_file(scratch / "config/qel-registry/HKLM.txt",
            std::string("SOFTWARE\\Brenmoor Instruments\tPrydonLib\tsz\t") + testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/prydon/library/en") + "\n");
      }

      std::vector<std::string> station(char const *name) const
      {
         return {"--server-address={127.0.0.1}", "--server-port=" + std::to_string(server->get_port()),
                 "--user-name={admin}", "--password={admin}", std::string("--station={") + name + "}"};
      }

      std::filesystem::path sessions_file() const
      { return scratch / "home/BrenmoorInst/ZarvelGraph/1.0/sys/inifiles/tunewright.sessions"; }

      // The first instance listens for later ones.
      bool listening() const
      { return pump_for([&] { return std::filesystem::exists(scratch / "runtime/tunewright/tunewright_comm"); }, seconds(20)); }

      // The stations whose resource the server holds for some window.
      std::size_t holds() const
      { return server->received_of_type(type::hold_device).size(); }

      bool holds_become(std::size_t count) const
      { return pump_for([&] { return holds() >= count; }, seconds(20)); }

      testsupport::ScratchDir scratch;
      std::unique_ptr<tdwlsim::Server> server;
   };
}

TEST_F(ProgramTest, LaterStartsHandTheirStationsToTheFirst)
{
   // with the device's description the window's session goes on, and a
   // later start for it only raises it (one whose session ended connects
   // again)
   use_demo_library();
   auto first = run({});
   ASSERT_TRUE(listening());
   EXPECT_FALSE(first->has_ended()) << "a first instance without a station stays";
   EXPECT_EQ(holds(), 0u);

   auto second = run(station("Stn1"));
   ASSERT_TRUE(second->wait_for(seconds(20)));
   EXPECT_EQ(second->get_exit_code(), 0);
   ASSERT_TRUE(holds_become(1)) << "the first opened the station's window";
   EXPECT_TRUE(pump_for([&] { return !std::filesystem::exists(sessions_file()); }, seconds(20)));

   // the same key in another letter case only raises that window; a later
   // station, handled after it, shows that no second window connected
   auto third = run(station("stn1"));
   ASSERT_TRUE(third->wait_for(seconds(20)));
   EXPECT_EQ(third->get_exit_code(), 0);
   auto fourth = run(station("Stn2"));
   ASSERT_TRUE(fourth->wait_for(seconds(20)));
   ASSERT_TRUE(holds_become(2));
   EXPECT_TRUE(pump_for([&] { return server->received_of_type(type::attach_device).size() >= 4; }, seconds(20)));
   EXPECT_EQ(holds(), 2u);
   EXPECT_FALSE(first->has_ended());
   first->terminate();
}

TEST_F(ProgramTest, EveryValidLineOfTheSessionsFileOpensAWindow)
{
   std::filesystem::create_directories(sessions_file().parent_path());
   std::string const port = std::to_string(server->get_port());
   std::string password;
   {
      // protected as the program's user does it
      testsupport::EnvGuard config("XDG_CONFIG_HOME", (scratch / "config").c_str());
      password = " --password={" + platform::protect_data("admin") + "}";
   }
   std::string const logon = " --user-name={admin}" + password;
   std::string const line1 = "--server-address={127.0.0.1} --server-port=" + port + " --station={Stn1}";
   // a password in clear is no protected one: its line is dropped
   testsupport::write_file(sessions_file(),
      "\n" + line1 + " --user-name={admin} --password={admin}\r\n\r\n--server-address={127.0.0.1} --server-port=0 "
      "--station={Stn2}" + logon + "\n--server-address={127.0.0.1} --server-port=" + port + " --station={Stn2}" + logon +
      "\r\n" + line1 + logon + "\n");
   auto first = run({});
   ASSERT_TRUE(listening());
   ASSERT_TRUE(pump_for([&] { return !std::filesystem::exists(sessions_file()); }, seconds(20)));
   ASSERT_TRUE(holds_become(2));
   std::set<std::string> stations;
   for(auto const &attached: server->received_of_type(type::attach_device))
   {
      tdwlsim::ByteReader body(attached.message.body);
      stations.insert(body.wstr().value_or(Qel::StrUni()).to_utf8().c_str());
   }
   EXPECT_EQ(stations, (std::set<std::string>{"Stn1", "Stn2"}));
   first->terminate();
}

TEST_F(ProgramTest, AStartAfterAKilledFirstInstanceIsTheFirst)
{
   auto killed = run({});
   ASSERT_TRUE(listening());
   ::kill(killed->get_pid(), SIGKILL);
   ASSERT_TRUE(killed->wait_for(seconds(20)));
   auto next = run(station("Stn1"));
   ASSERT_TRUE(holds_become(1)) << "it opened the window itself";
   EXPECT_FALSE(next->has_ended());
   next->terminate();
}

// The station's device shown in the panel; the launcher's close order
// closes the clean window, the last, and the program ends with its geometry
// written.
TEST_F(ProgramTest, ClosingTheLastCleanWindowEndsTheProgram)
{
   use_demo_library();
   launchersim::Launcher launcher;
   launcher.start();
   auto program = run(station("Stn1"), true, {"ToolbarPort=" + std::to_string(launcher.get_port())});
   ASSERT_TRUE(holds_become(1));
   // the manager reads the device's settings through the server
   ASSERT_TRUE(pump_for([&] { return server->received_of_type(type::carry_control).size() >= 2; }, seconds(20)));
   ASSERT_TRUE(launcher.request_close());
   ASSERT_TRUE(program->wait_for(seconds(20)));
   EXPECT_EQ(program->get_exit_code(), 0);
   std::string const settings =
      testsupport::read_file(scratch / "home/BrenmoorInst/ZarvelGraph/1.0/sys/inifiles/tunewright.xml");
   EXPECT_NE(settings.find("name=\"127.0.0.1_Stn1\""), std::string::npos) << settings;
   EXPECT_NE(settings.find("width=\""), std::string::npos) << settings;
}

TEST_F(ProgramTest, OptionsWithoutADisplay)
{
   auto const strings = scratch / "strings";
   auto writer = run({"--write-strings=" + strings.string()}, false);
   ASSERT_TRUE(writer->wait_for(seconds(20)));
   EXPECT_EQ(writer->get_exit_code(), 0);
   EXPECT_TRUE(std::filesystem::is_directory(strings / "tunewright"));
   for(auto const &bad: {std::vector<std::string>{"--bogus=1"}, std::vector<std::string>{"--server-port=abc"}})
   {
      auto refused = run(bad, false);
      ASSERT_TRUE(refused->wait_for(seconds(20)));
      EXPECT_EQ(refused->get_exit_code(), 1) << bad[0];
   }
   auto help = run_to_file({"--help"});
   ASSERT_TRUE(help->wait_for(seconds(20)));
   EXPECT_EQ(help->get_exit_code(), 0);
   std::string const usage = testsupport::read_file(scratch / "out.txt");
   for(char const *option: {"--server-address", "--server-port", "--station", "--user-name", "--password", "--write-strings"})
      EXPECT_NE(usage.find(option), std::string::npos) << option;
   EXPECT_NE(usage.find("the password, shows in the process list"), std::string::npos) << usage;
   EXPECT_FALSE(std::filesystem::exists(scratch / "runtime/tunewright")) << "no guard was started";
}

// A logout or a kill ends the program as the close of its last window does:
// the window's place is written, and nothing of the toolkit is said.
TEST_F(ProgramTest, ALogoutOrAKillEndsTheProgramAndKeepsTheWindowSettings)
{
   testsupport::WindowManager const manager;
   use_demo_library();
   for(int const signal: {SIGTERM, SIGINT, SIGHUP})
   {
      SCOPED_TRACE(strsignal(signal));
      std::filesystem::remove(settings_file());
      std::size_t const held = holds();
      std::size_t const read = server->received_of_type(type::carry_control).size();
      auto program = run_logged(station("Stn1"));
      ASSERT_TRUE(holds_become(held + 1));
      // the manager reads the device's settings: the window is up and sized
      ASSERT_TRUE(pump_for([&] { return server->received_of_type(type::carry_control).size() >= read + 2; }, seconds(20)));
      ::kill(program->get_pid(), signal);
      ASSERT_TRUE(program->wait_for(seconds(20)));
      EXPECT_EQ(program->get_exit_code(), 0);
      std::string const settings = testsupport::read_file(settings_file());
      EXPECT_NE(settings.find("name=\"127.0.0.1_Stn1\""), std::string::npos) << settings;
      EXPECT_NE(settings.find("pos-x=\""), std::string::npos) << settings;
      EXPECT_EQ(toolkit_complaints(), std::vector<std::string>());
   }
}

namespace
{
   // The outer corner of a managed window: its own corner on the root less
   // the frame the window manager put around it.
   std::optional<std::pair<int, int>> frame_corner(Display *display, Window window)
   {
      int x = 0;
      int y = 0;
      Window child = 0;
      if(!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
         return std::nullopt;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char *data = nullptr;
      std::optional<std::pair<int, int>> rtn;
      // Xlib's False and Success, which the window manager's header takes back, are 0
      if(XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", 0), 0, 4, 0, XA_CARDINAL,
            &type, &format, &count, &after, &data) == 0 &&
         data != nullptr && format == 32 && count == 4)
      {
         auto const *extents = reinterpret_cast<unsigned long *>(data);
         rtn = std::make_pair(x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]));
      }
      if(data != nullptr)
         XFree(data);
      return rtn;
   }
}

// Under a window manager the window opens at its stored place while the
// screen shows its top, and that place is stored again at the end; one
// whose place is off the screen opens in the middle of it.
TEST_F(ProgramTest, TheWindowOpensWhereItWasWhileTheScreenShowsIt)
{
   testsupport::WindowManager const manager;
   if(!manager.is_running())
      GTEST_SKIP() << "no window manager on the display";
   Display *const display = XOpenDisplay(nullptr);
   ASSERT_NE(display, nullptr);
   int const screen_width = DisplayWidth(display, DefaultScreen(display));
   int const screen_height = DisplayHeight(display, DefaultScreen(display));
   int const width = 700;
   int const height = 640;
   struct
   {
      char const *what;
      int x;
      int y;
      std::pair<int, int> shown;
   } const cases[] = {{"on the screen", 400, 200, {400, 200}},
      {"beyond the screen's right", screen_width + 100, 200,
         {(screen_width - width) / 2, (screen_height - height) / 2}}};
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.what);
      store_place("127.0.0.1_Stn1", c.x, c.y, width, height);
      auto program = run_logged(station("Stn1"));
      std::optional<std::pair<int, int>> corner;
      for(int round = 0; round < 200 && corner != c.shown && !program->has_ended(); ++round)
      {
         if(Window const window = testsupport::find_window(
               display, DefaultRootWindow(display), "Settings for Stn1", program->get_pid()))
            corner = frame_corner(display, window);
         if(corner != c.shown)
            program->wait_for(std::chrono::milliseconds(100));
      }
      ASSERT_TRUE(corner.has_value()) << "the window never showed";
      EXPECT_EQ(*corner, c.shown);
      ::kill(program->get_pid(), SIGTERM);
      ASSERT_TRUE(program->wait_for(seconds(20)));
      std::string const settings = testsupport::read_file(settings_file());
      for(std::string const &value: {"pos-x=\"" + std::to_string(c.shown.first) + "\"",
             "pos-y=\"" + std::to_string(c.shown.second) + "\"", std::string("width=\"700\""),
             std::string("height=\"640\"")})
         EXPECT_NE(settings.find(value), std::string::npos) << value << " in " << settings;
      EXPECT_EQ(toolkit_complaints(), std::vector<std::string>());
   }
   XCloseDisplay(display);
}

// A logout while a box holds its own loop (here the box of a description
// library that does not read, at start-up) ends the program too.
TEST_F(ProgramTest, ALogoutWhileABoxIsOpenEndsTheProgram)
{
   auto const library = scratch / "library/en";
   std::filesystem::create_directories(library / "v2");
   testsupport::write_file(library / "v2/broken.dd", "<device-description model-no=\"Broken\"><setting");
   testsupport::write_file(scratch / "config/qel-registry/HKLM.txt",
      "SOFTWARE\\Brenmoor Instruments\tPrydonLib\tsz\t" + library.string() + "\n");
   auto program = run_logged({});
   Display *const display = XOpenDisplay(nullptr);
   ASSERT_NE(display, nullptr);
   bool shown = false;
   for(int round = 0; round < 200 && !shown && !program->has_ended(); ++round)
   {
      shown = testsupport::find_window(display, DefaultRootWindow(display), "Zarvel Settings Library Read Error",
         program->get_pid()) != 0;
      if(!shown)
         program->wait_for(std::chrono::milliseconds(100));
   }
   XCloseDisplay(display);
   ASSERT_TRUE(shown) << "the library's box never showed";
   ::kill(program->get_pid(), SIGTERM);
   ASSERT_TRUE(program->wait_for(seconds(20)));
   EXPECT_EQ(program->get_exit_code(), 0);
}
