// The program itself, as a process: the options that end before the toolkit
// starts, and a run against the simulated server closed as a user closes it.
#include "zarvelgraph/app/MyApp.h"

#include "platform/ChildProcess.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include "testsupport/ScratchDir.h"
#include "testsupport/Files.h"
#include "testsupport/HeldProgram.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "testsupport/wx/WindowManager.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>
#include "testsupport/BuildPaths.h"
#include "testsupport/wx/WindowManager.h"

using namespace std::chrono_literals;

namespace
{
   struct Run
   {
      int code = -1;
      std::string out;
      std::string err;
   };

   std::vector<std::string> environment_in(std::filesystem::path const &home, bool display)
   {
      std::vector<std::string> rtn;
      for(char **entry = environ; *entry != nullptr; ++entry)
      {
         std::string const text(*entry);
         if(text.rfind("HOME=", 0) == 0 || text.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            (!display && text.rfind("DISPLAY=", 0) == 0))
            continue;
         rtn.push_back(text);
      }
      rtn.push_back("HOME=" + (home / "home").string());
      rtn.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
      return rtn;
   }

   // The program with the arguments, without a display, to its end.
   Run run_headless(testsupport::ScratchDir const &scratch, std::vector<std::string> const &arguments)
   {
      std::string command = "exec '" + testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL) + "'";
      for(auto const &argument: arguments)
         command += " '" + argument + "'";
      command += " >'" + (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() + "'";
      auto const environment = environment_in(scratch.path(), false);
      platform::ChildProcess child("/bin/sh", {"-c", command}, &environment);
      Run rtn;
      if(!child.wait_for(30s))
      {
         child.terminate();
         return rtn;
      }
      rtn.code = child.get_exit_code();
      rtn.out = testsupport::read_file(scratch / "out.txt");
      rtn.err = testsupport::read_file(scratch / "err.txt");
      return rtn;
   }

   // Ends the program at the scope's end, unless it ended by itself.
   struct Ender
   {
      platform::ChildProcess &child;
      ~Ender()
      {
         if(!child.has_ended())
            child.terminate();
      }
   };

   using testsupport::ask_to_close;
   using testsupport::find_window;

   // The program's frame once its title is the one given, 0 when the
   // program ended or 30 s passed first.
   Window wait_for_frame(Display *display, std::string const &title, platform::ChildProcess &child)
   {
      Window rtn = 0;
      auto const until = std::chrono::steady_clock::now() + 30s;
      while(display != nullptr && rtn == 0 && std::chrono::steady_clock::now() < until && !child.has_ended())
      {
         rtn = find_window(display, DefaultRootWindow(display), title);
         if(rtn == 0)
         {
            std::this_thread::sleep_for(100ms);
            child.wait_for(0ms);
         }
      }
      return rtn;
   }

   // The toolkit's complaints among the lines the program wrote to the file.
   std::vector<std::string> complaints_in(std::filesystem::path const &file)
   {
      std::vector<std::string> rtn;
      std::istringstream err(testsupport::read_file(file));
      for(std::string line; std::getline(err, line);)
      {
         if(line.find("Gtk-") != std::string::npos || line.find("pixman") != std::string::npos ||
            line.find("GLib-") != std::string::npos)
            rtn.push_back(line);
      }
      return rtn;
   }
}

// A start that goes on to the windows holds passwords from then (of the
// command line, of the login store): the process is not dumpable.
TEST(Program, AStartMarksTheProcessNotDumpable)
{
   EXPECT_FALSE(ZarvelGraph::MyApp::run_before_gui("zarvelgraph --User=u --Password=p").has_value());
   EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

TEST(Program, HelpListsTheOptionsWithoutADisplay)
{
   testsupport::ScratchDir scratch;
   auto const run = run_headless(scratch, {"--help"});
   EXPECT_EQ(run.code, 0);
   for(char const *name: {"--Server", "--User", "--Password", "--WorkDir", "--write-strings"})
      EXPECT_NE(run.out.find(name), std::string::npos) << name;
   EXPECT_NE(run.out.find("process list"), std::string::npos);
}

TEST(Program, WriteStringsWritesEachTableWithoutADisplay)
{
   testsupport::ScratchDir scratch;
   auto const run = run_headless(scratch, {"--write-strings=" + (scratch / "strings").string(), "--Server=elsewhere"});
   EXPECT_EQ(run.code, 0) << run.err;
   for(char const *file: {"ZarvelGraph/2.06/ZarvelGraph_2.06_english.str", "widgetry/2.10/widgetry_2.10_english.str"})
      EXPECT_TRUE(std::filesystem::exists(scratch / "strings" / file)) << file;
   // no login was stored
   EXPECT_FALSE(std::filesystem::exists(scratch / "home" / "BrenmoorInst" / "Tidewell"));
}

TEST(Program, ABadOptionSaysWhyAndPointsToHelp)
{
   testsupport::ScratchDir scratch;
   auto const run = run_headless(scratch, {"--Colour=red"});
   EXPECT_EQ(run.code, 1);
   EXPECT_NE(run.err.find("Command Line parsing errorUnrecognised command line option"), std::string::npos) << run.err;
   EXPECT_NE(run.err.find("--help"), std::string::npos);
}

namespace
{
   // The program against the demo until its frame follows the network, then
   // ended by the given means: it ends at once, with the settings written and
   // its layout folder gone. A folder given comes first on its PATH.
   void run_and_end(int how, std::function<void(Display *, Window, pid_t)> const &end,
      std::filesystem::path const &path_first = {},
      std::function<void(std::filesystem::path const &)> const &prepare_home = {})
   {
      auto scenario = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
      scenario.timed_changes.clear();
      // a title no other test's frame has
      std::string const router = "Program" + std::to_string(getpid()) + "-" + std::to_string(how);
      scenario.routers[0].name = Qel::StrUni(router.c_str());
      tdwlsim::Server server(scenario);
      server.start();
      testsupport::ScratchDir scratch;
      if(prepare_home)
         prepare_home(scratch / "home");
      auto environment = environment_in(scratch.path(), true);
      if(!path_first.empty())
      {
         char const *const path = std::getenv("PATH");
         std::erase_if(environment, [](std::string const &entry) { return entry.rfind("PATH=", 0) == 0; });
         environment.push_back("PATH=" + path_first.string() + (path != nullptr ? ":" + std::string(path) : ""));
      }
      platform::ChildProcess child(testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL),
         {"--Server=localhost:" + std::to_string(server.get_port()), "--User=admin", "--Password=admin"}, &environment);
      Ender const ender{child};

      Display *const display = XOpenDisplay(nullptr);
      ASSERT_NE(display, nullptr);
      Window window = 0;
      auto const until = std::chrono::steady_clock::now() + 30s;
      while(window == 0 && std::chrono::steady_clock::now() < until && !child.has_ended())
      {
         window = find_window(display, DefaultRootWindow(display), "Zarvel Graph - " + router);
         if(window == 0)
         {
            std::this_thread::sleep_for(100ms);
            child.wait_for(0ms);
         }
      }
      if(window == 0)
         XCloseDisplay(display);
      ASSERT_NE(window, 0u) << "the frame never followed the network";
      end(display, window, child.get_pid());
      XCloseDisplay(display);
      // only a program that hangs after its close waits this long
      ASSERT_TRUE(child.wait_for(120s)) << "the program did not end";
      EXPECT_EQ(child.get_exit_code(), 0);
      // the settings' work directory, whatever the registry manager makes of the version
      std::filesystem::path settings;
      std::vector<std::string> layouts;
      for(auto const &entry: std::filesystem::recursive_directory_iterator(scratch / "home"))
      {
         if(entry.path().filename() == "localhost.xml" && entry.path().parent_path().filename() == "inifiles")
            settings = entry.path();
         if(entry.path().filename().string().rfind("layout-", 0) == 0)
            layouts.push_back(entry.path().string());
      }
      ASSERT_FALSE(settings.empty());
      EXPECT_NE(testsupport::read_file(settings).find("version=\"2.06.01\""), std::string::npos);
      EXPECT_TRUE(layouts.empty()) << layouts.front();
   }
}

// The demo's start as a user has it, under a window manager: the toolkit
// complains of no widget sized below nothing. What the program wrote is
// read once it has ended.
TEST(Program, OnTheDemoTheToolkitWritesNoCriticalOrWarning)
{
   testsupport::WindowManager const manager;
   RecordProperty("window_manager", manager.is_running() ? "yes" : "none installed");
   tdwlsim::Server server(tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")));
   server.start();
   testsupport::ScratchDir scratch;
   auto const environment = environment_in(scratch.path(), true);
   std::string const command = "exec '" + testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL) + "' --Server=localhost:" +
      std::to_string(server.get_port()) + " --User=admin --Password=admin 2>'" + (scratch / "err.txt").string() + "'";
   platform::ChildProcess child("/bin/sh", {"-c", command}, &environment);
   Display *const display = XOpenDisplay(nullptr);
   ASSERT_NE(display, nullptr);
   // its title names the network once the frame follows it
   Window const window = wait_for_frame(display, "Zarvel Graph - North", child);
   if(window != 0)
      ask_to_close(display, window);
   XCloseDisplay(display);
   if(window == 0)
      child.terminate();
   ASSERT_NE(window, 0u) << "the frame never followed the network";
   ASSERT_TRUE(child.wait_for(120s)) << "the program did not end";
   EXPECT_EQ(complaints_in(scratch / "err.txt"), std::vector<std::string>());
}

TEST(Program, TheClosedFrameOrALogoutOrKillEndsTheProcessAndWritesTheSettings)
{
   struct
   {
      char const *how;
      int signal; // 0: the window manager's close request
   } const cases[] = {{"close", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
   int how = 0;
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.how);
      run_and_end(how++, [&](Display *display, Window window, pid_t pid) {
         if(c.signal == 0)
            ask_to_close(display, window);
         else
            kill(pid, c.signal);
      });
   }
}

// Started with no logon given, the program shows its login dialog, held on
// the stack of the graph view. A logout or a kill then ends the program as
// File > Exit does; so does the frame's close after the dialog's Cancel.
TEST(Program, WithTheLoginDialogOpenAKillOrTheFramesCloseAfterCancelEndsTheProgram)
{
   testsupport::WindowManager const manager;
   std::string const login_title = "Zarvel Graph 2.06 - Log into Server";
   for(bool const cancel_first: {false, true})
   {
      SCOPED_TRACE(cancel_first ? "Cancel, then the frame's close" : "SIGTERM");
      testsupport::ScratchDir scratch;
      auto const environment = environment_in(scratch.path(), true);
      std::string const command = "exec '" + testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL) + "' 2>'" +
         (scratch / "err.txt").string() + "'";
      platform::ChildProcess child("/bin/sh", {"-c", command}, &environment);
      Ender const ender{child};
      Display *const display = XOpenDisplay(nullptr);
      ASSERT_NE(display, nullptr);
      Window const dialog = wait_for_frame(display, login_title, child);
      if(dialog == 0)
         XCloseDisplay(display);
      ASSERT_NE(dialog, 0u) << "no login dialog";
      if(!cancel_first)
         kill(child.get_pid(), SIGTERM);
      else
      {
         // the dialog's close is its Cancel
         ask_to_close(display, dialog);
         auto const until = std::chrono::steady_clock::now() + 30s;
         while(find_window(display, DefaultRootWindow(display), login_title) != 0 &&
            std::chrono::steady_clock::now() < until && !child.has_ended())
         {
            std::this_thread::sleep_for(100ms);
            child.wait_for(0ms);
         }
         Window const frame = find_window(display, DefaultRootWindow(display), "Zarvel Graph", child.get_pid());
         EXPECT_NE(frame, 0u) << "the frame went with the dialog";
         if(frame != 0)
            ask_to_close(display, frame);
      }
      XCloseDisplay(display);
      ASSERT_TRUE(child.wait_for(60s)) << "the program did not end";
      EXPECT_EQ(child.get_exit_code(), 0) << testsupport::read_file(scratch / "err.txt");
      auto const settings = scratch / "home/BrenmoorInst/ZarvelGraph/2.6/sys/inifiles/localhost.xml";
      EXPECT_NE(testsupport::read_file(settings).find("version=\"2.06.01\""), std::string::npos) << "settings written";
   }
}

// The logon of the command line goes on when the login store cannot be
// written (its folder is a file): the program starts and follows the network.
TEST(Program, ALoginStoreThatCannotBeWrittenDoesNotStopTheCommandLineLogon)
{
   run_and_end(
      200, [](Display *display, Window window, pid_t) { ask_to_close(display, window); }, {},
      [](std::filesystem::path const &home) {
         std::filesystem::create_directories(home / "BrenmoorInst/Tidewell");
         testsupport::write_file(home / "BrenmoorInst/Tidewell/4.2", "a file where the store's folder goes");
      });
}

// The layout program is found on the PATH, as no "dot" lies beside the
// program in the build tree; the stand-in waits at its hold until it is
// ended.
TEST(Program, ALogoutWhileTheLayoutProgramRunsEndsItAndTheProgram)
{
   ASSERT_FALSE(std::filesystem::exists(
      std::filesystem::path(testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL)).parent_path() / "dot"));
   testsupport::ScratchDir bin;
   testsupport::HeldProgram const held(bin.path());
   testsupport::write_file(bin / "dot", "#!/bin/sh\n" + held.note_pid_line() + held.hold_lines());
   std::filesystem::permissions(bin / "dot", std::filesystem::perms::owner_all);
   run_and_end(
      100,
      [&](Display *, Window, pid_t pid) {
         ASSERT_TRUE(held.has_started(30000)) << "no layout ran";
         kill(pid, SIGTERM);
      },
      bin.path());
   auto const programs = held.started_pids();
   ASSERT_FALSE(programs.empty());
   for(pid_t program: programs)
      EXPECT_TRUE(testsupport::HeldProgram::is_gone(program)) << "the layout program went with the program";
   if(held.is_held())
      held.release();
}

namespace
{
   // Where the window manager shows a frame: its outer rectangle, frame
   // included, as the user sees it on the screen.
   struct ScreenPlace
   {
      int x = 0;
      int y = 0;
      int width = 0;
      int height = 0;
   };

   ScreenPlace screen_place(Display *display, Window window)
   {
      ScreenPlace rtn;
      XWindowAttributes attributes{};
      XGetWindowAttributes(display, window, &attributes);
      Window child = 0;
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rtn.x, &rtn.y, &child);
      long extents[4] = {0, 0, 0, 0};
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char *data = nullptr;
      if(XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
            XA_CARDINAL, &type, &format, &count, &after, &data) == Success
         && data != nullptr && count == 4)
      {
         for(int i = 0; i < 4; ++i)
            extents[i] = reinterpret_cast<long *>(data)[i];
      }
      if(data != nullptr)
         XFree(data);
      rtn.x -= static_cast<int>(extents[0]);
      rtn.y -= static_cast<int>(extents[2]);
      rtn.width = attributes.width + static_cast<int>(extents[0] + extents[1]);
      rtn.height = attributes.height + static_cast<int>(extents[2] + extents[3]);
      return rtn;
   }

   std::string frame_value(std::string const &settings, std::string const &name)
   {
      std::smatch found;
      if(!std::regex_search(settings, found, std::regex("<" + name + ">([^<]*)</" + name + ">")))
         return std::string();
      return found[1];
   }
}

// Later starts as a user has them, under a window manager: from a settings
// file an earlier version wrote (no window frame in it) and from the one that
// start wrote, the frame comes back where it was, at its stored outer size
// from then on, and the toolkit complains of nothing on the way.
TEST(Program, ALaterStartComesBackWhereItWasWithoutAToolkitComplaint)
{
   testsupport::WindowManager const manager;
   if(!manager.is_running())
      GTEST_SKIP() << "no window manager to place the frame";
   auto scenario = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
   scenario.timed_changes.clear();
   std::string const router = "Later" + std::to_string(getpid());
   scenario.routers[0].name = Qel::StrUni(router.c_str());
   tdwlsim::Server server(scenario);
   server.start();
   testsupport::ScratchDir scratch;
   auto const environment = environment_in(scratch.path(), true);
   auto const settings = scratch / "home/BrenmoorInst/ZarvelGraph/2.6/sys/inifiles/localhost.xml";

   // One start to its close; what the frame showed and what the toolkit wrote.
   auto const start = [&](ScreenPlace &shown) {
      std::string const command = "exec '" + testsupport::beside_test_program(ZARVELGRAPH_PROGRAM_REL) +
         "' --Server=localhost:" + std::to_string(server.get_port()) + " --User=admin --Password=admin 2>'" +
         (scratch / "err.txt").string() + "'";
      platform::ChildProcess child("/bin/sh", {"-c", command}, &environment);
      Display *const display = XOpenDisplay(nullptr);
      Window const window = wait_for_frame(display, "Zarvel Graph - " + router, child);
      if(window != 0)
      {
         shown = screen_place(display, window);
         ask_to_close(display, window);
      }
      if(display != nullptr)
         XCloseDisplay(display);
      if(window == 0)
         child.terminate();
      EXPECT_NE(window, 0u) << "the frame never followed the network";
      EXPECT_TRUE(child.wait_for(120s)) << "the program did not end";
      return complaints_in(scratch / "err.txt");
   };

   ScreenPlace shown;
   ASSERT_EQ(start(shown), std::vector<std::string>()) << "the first start";
   // as an earlier version left it: another place and size, no window frame;
   // whole on the display the tests run on (1280 x 1024), where the window
   // manager would move a window that does not fit
   std::string text = testsupport::read_file(settings);
   text = std::regex_replace(text, std::regex("<xpos>[^<]*</xpos>"), "<xpos>40</xpos>");
   text = std::regex_replace(text, std::regex("<ypos>[^<]*</ypos>"), "<ypos>100</ypos>");
   text = std::regex_replace(text, std::regex("<width>[^<]*</width>"), "<width>1189</width>");
   text = std::regex_replace(text, std::regex("<height>[^<]*</height>"), "<height>626</height>");
   text = std::regex_replace(text, std::regex("\\s*<decor_[a-z]+>[^<]*</decor_[a-z]+>"), "");
   testsupport::write_file(settings, text);

   EXPECT_EQ(start(shown), std::vector<std::string>()) << "the start from the earlier version's file";
   EXPECT_EQ(shown.x, 40);
   EXPECT_EQ(shown.y, 100);
   // that file does not say how wide the window manager's frame is: this once
   // the frame comes round the stored size
   EXPECT_GE(shown.width, 1189);
   EXPECT_LE(shown.width, 1189 + 40);
   EXPECT_GE(shown.height, 626);
   EXPECT_LE(shown.height, 626 + 80);
   std::string const written = testsupport::read_file(settings);
   EXPECT_EQ(frame_value(written, "xpos"), "40");
   EXPECT_EQ(frame_value(written, "ypos"), "100");
   EXPECT_NE(frame_value(written, "decor_top"), "") << "the window manager's frame is kept";
   std::string const width = frame_value(written, "width");
   std::string const height = frame_value(written, "height");

   EXPECT_EQ(start(shown), std::vector<std::string>()) << "the start from its own file";
   EXPECT_EQ(shown.x, 40);
   EXPECT_EQ(shown.y, 100);
   EXPECT_EQ(std::to_string(shown.width), width);
   EXPECT_EQ(std::to_string(shown.height), height);
   std::string const again = testsupport::read_file(settings);
   EXPECT_EQ(frame_value(again, "width"), width) << "no growth from start to start";
   EXPECT_EQ(frame_value(again, "height"), height);
}
