// The built program: what it does before the toolkit starts, the later
// instance's errors, and a first instance that opens what a later one hands
// over. Only the first instance has a display.
#include "plotwell/app/wx/tests/gui/ProgramEnvironment.h"
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/ChildProcess.h"
#include "platform/Mutex.h"

#include "testsupport/BuildPaths.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/FieldShapeFiles.h"

#include <gtest/gtest.h>

#include <wx/gdicmn.h>

#include "testsupport/wx/WindowManager.h"
#include "tools/launchersim/Launcher.h"
#include "tools/launchersim/Protocol.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
   using namespace std::chrono_literals;
   using Strings = std::vector<std::string>;
   namespace fs = std::filesystem;

   // Every line of the trace channel of the scratch runtime folder, read
   // as it comes: the channel queues only a few.
   class TraceLines
   {
   public:
      TraceLines(): reader([this] { Read(); }) {}
      ~TraceLines()
      {
         // The reader looks at this flag between receives of at most 20 ms, so the join is short.
         // Without the join, destroying a thread still running would end the test program.
         stopping = true;
         reader.join();
      }

      bool Listening() const { return listener.Listening(); }

      // Whether the line has come, waiting for it at most the time.
      bool Has(std::string const &line, std::chrono::milliseconds timeout = 0ms) const
      {
         // The wait takes the mutex itself, so the analysis sees it held.
         platform::LockGuard const guard(lock);
         // The deadline is fixed once, so other lines arriving and waking the wait do not stretch
         // it. With the default of 0 ms it has already passed, and the loop amounts to a look at
         // what is there.
         auto const deadline = std::chrono::steady_clock::now() + timeout;
         // Waiting releases the lock, so the reader can add lines meanwhile, and takes it again
         // before returning. A line may slip in between the timeout and the lock's return, hence
         // the second search before giving up.
         while(std::find(lines.begin(), lines.end(), line) == lines.end())
            if(arrived.wait_until(lock, deadline) == std::cv_status::timeout)
               return std::find(lines.begin(), lines.end(), line) != lines.end();
         // A match stays in the list, so a line that came long before the call counts too, and
         // asking twice for the same line does not wait for a second one.
         return true;
      }

      Strings All() const
      {
         // The caller gets a copy made under the lock, since the reader may still be growing the
         // vector.
         platform::LockGuard const guard(lock);
         return lines;
      }

   private:
      void Read()
      {
         // The short receive time bounds how long a stop request goes unseen on a silent channel.
         while(!stopping)
            if(std::optional<std::string> line = listener.Receive(20ms))
            {
               // The lock is taken only once a line is in hand, so a test calling Has or All is
               // not held up while the channel is silent.
               platform::LockGuard const guard(lock);
               lines.push_back(*line);
               arrived.notify_all();
            }
      }

      Plotwell::TTraceListener listener{"trace"};
      mutable platform::Mutex lock;
      mutable std::condition_variable_any arrived;
      Strings lines QEL_GUARDED_BY(lock);
      std::atomic<bool> stopping{false};
      // Declared last on purpose: members are built in this order, and the thread uses the
      // listener, the lock, the condition, the list and the flag as soon as it starts.
      std::thread reader;
   };

   // Asks the program's window of that title to close, as its close
   // button does; false when it has none.
   bool CloseWindowTitled(pid_t program, std::string const &title)
   {
      Display *const display = XOpenDisplay(nullptr);
      if(display == nullptr)
         return false;
      // The process id is matched as well as the title, so a window of the same title from another
      // process is not taken.
      Window const found = testsupport::find_window(display, DefaultRootWindow(display), title, program);
      if(found != 0)
         testsupport::ask_to_close(display, found);
      XCloseDisplay(display);
      return found != 0;
   }

   // Whether the program's window of that title is on the screen; none
   // while it has no such window.
   std::optional<bool> WindowViewable(pid_t program, std::string const &title)
   {
      Display *const display = XOpenDisplay(nullptr);
      if(display == nullptr)
         return std::nullopt;
      // Empty and false differ: empty means no window was found or its attributes could not be
      // read, false that the window exists but is not shown. A test waiting for a hidden window
      // relies on this.
      std::optional<bool> rtn;
      Window const found = testsupport::find_window(display, DefaultRootWindow(display), title, program);
      XWindowAttributes attributes{};
      // IsViewable needs the window and all its ancestors mapped, so a mapped window inside an
      // unmapped parent also counts as not shown.
      if(found != 0 && XGetWindowAttributes(display, found, &attributes) != 0)
         rtn = attributes.map_state == IsViewable;
      XCloseDisplay(display);
      return rtn;
   }

   struct ProgramTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      // Sets the runtime folder for the test process too, so that a guard or trace listener made
      // in a test body meets the program's own in the same folder. It must follow the scratch
      // folder, whose path it reads; on the way out the variable is put back before the folder
      // goes.
      testsupport::EnvGuard runtime{"XDG_RUNTIME_DIR", scratch.str().c_str()};

      Strings Environment(bool display) const { return mainform_tests::ProgramEnvironment(scratch.path(), display); }

      std::unique_ptr<platform::ChildProcess> Start(
         Strings const &arguments, bool display = false, Strings const &more = {})
      {
         // Additions go at the end, after the fixed entries. The working folder below is the
         // scratch folder, so a relative argument such as data.dat names a file there.
         Strings env = Environment(display);
         env.insert(env.end(), more.begin(), more.end());
         platform::SpawnOptions options;
         options.working_directory = scratch.str();
         return std::make_unique<platform::ChildProcess>(
            testsupport::beside_test_program(PLOTWELL_PROGRAM_REL), arguments, &env, options);
      }

      struct Ended
      {
         int Code;
         std::string Out;
         std::string Err;
      };

      // Without a display, its output and errors in files of the scratch folder.
      Ended Run(Strings const &arguments)
      {
         // With exec the program takes the shell's place, so the exit code is its own. Arguments
         // are wrapped in single quotes and not escaped, so none may contain a single quote.
         std::string command = "exec '" + testsupport::beside_test_program(PLOTWELL_PROGRAM_REL) + "'";
         for(std::string const &argument: arguments)
            command += " '" + argument + "'";
         command += " >'" + (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() + "'";
         Strings const env = Environment(false);
         platform::SpawnOptions options;
         options.working_directory = scratch.str();
         platform::ChildProcess child("/bin/sh", {"-c", command}, &env, options);
         // The wait comes before the files are read, so they hold the whole output. It is an
         // EXPECT because the ASSERT macros return without a value, which this function cannot do.
         EXPECT_TRUE(child.wait_for(30s));
         return {child.get_exit_code(), testsupport::read_file(scratch / "out.txt"),
            testsupport::read_file(scratch / "err.txt")};
      }
   };

   TEST_F(ProgramTest, HelpAndABadOptionEndBeforeAnythingStarts)
   {
      Ended const help = Run({"--help"});
      EXPECT_EQ(help.Code, 0);
      EXPECT_EQ(help.Out.rfind("Usage: plotwell [OPTION]... [FILE]...\n", 0), 0u) << help.Out;
      EXPECT_NE(help.Out.find("--workdir=DIR"), std::string::npos);
      EXPECT_EQ(help.Err, "");
      // The bad option comes after a file name, so the file must not be acted on before the whole
      // command line has been checked.
      Ended const bad = Run({"a.dat", "--bogus"});
      EXPECT_EQ(bad.Code, 2);
      EXPECT_EQ(bad.Err, "plotwell: unknown option --bogus (see --help)\n");
      EXPECT_FALSE(fs::exists(scratch / "plotwell.lock")) << "no guard was made";
   }

   TEST_F(ProgramTest, ALaterStartWithoutABlockSaysWhy)
   {
      // A folder standing where the map file belongs cannot be opened for writing as a file. No
      // other instance runs here; this alone brings the program to its message.
      fs::create_directory(scratch / "plotwell.map");
      Ended const later = Run({"a.dat"});
      EXPECT_EQ(later.Code, 1);
      EXPECT_EQ(later.Err.rfind("plotwell: cannot reach the running Plotwell (", 0), 0u) << later.Err;
      EXPECT_NE(later.Err.find("plotwell.map"), std::string::npos) << later.Err;
   }

   TEST_F(ProgramTest, WhatTheRunningInstanceCannotTakeIsSaidAndTheRestArrives)
   {
      // this test is the running instance
      Plotwell::TAppMutex first("plotwell");
      ASSERT_TRUE(first.MapOwner()) << first.MapError();
      // The name alone is 244 bytes, so a folder part of 10 bytes or more, slash included, takes
      // the path past 253. The file is never created: the length alone is at issue.
      std::string const tooLong = (scratch / std::string(240, 'x')).string() + ".dat";
      Ended const refused = Run({tooLong, "ok.dat"});
      EXPECT_EQ(refused.Code, 1);
      // The whole error text is compared, so the file that was accepted must add no message,
      // though the exit code still reports the refusal.
      EXPECT_EQ(refused.Err,
         "plotwell: cannot hand " + tooLong + " to the running Plotwell: its path is longer than 253 bytes\n");
      std::vector<Plotwell::TForwardedParams> const taken = first.GetForwardParameterList();
      ASSERT_EQ(taken.size(), 1u);
      // The relative name arrives as a full path in quotes, since the receiving instance may have
      // another working folder.
      EXPECT_EQ(taken[0].Text, "\"" + (scratch / "ok.dat").string() + "\"");

      // Fills the list to its limit with nobody reading it, so the next start finds no room. Each
      // entry must be accepted, or the refusal below would prove nothing.
      for(int i = 0; i < Plotwell::ForwardEntryLimit; ++i)
         ASSERT_TRUE(first.ForwardParams("\"waiting.dat\""));
      Ended const full = Run({"a.dat"});
      EXPECT_EQ(full.Code, 1);
      EXPECT_EQ(full.Err, "plotwell: the running Plotwell did not take " + (scratch / "a.dat").string() + "\n");
   }

   TEST_F(ProgramTest, TheFirstInstanceOpensWhatALaterStartHandsOver)
   {
      // Must listen before the program starts, or its earliest lines, such as the one for
      // initialization, could be missed.
      TraceLines traces;
      ASSERT_TRUE(traces.Listening());
      auto const first = Start({}, true);
      // listening once its window is published
      for(int round = 0; round < 3000 && !fs::exists(scratch / "plotwell.wake"); ++round)
         ASSERT_FALSE(first->wait_for(10ms)) << "the first instance ended";
      // The loop above also ends when its 3000 rounds of 10 ms, about 30 seconds, run out, so the
      // file is checked again here.
      ASSERT_TRUE(fs::exists(scratch / "plotwell.wake"));
      EXPECT_TRUE(traces.Has("Application.Initialize"));

      std::string const file = (scratch / "data.dat").string();
      testsupport::write_file(file, "x\n");
      // Only the bare name is given, while the trace expected below carries the full path, so the
      // later start must have resolved it against its own working folder.
      auto const later = Start({"data.dat"});
      ASSERT_TRUE(later->wait_for(30s));
      EXPECT_EQ(later->get_exit_code(), 0);
      EXPECT_TRUE(traces.Has("______ " + file, 30s)) << testing::PrintToString(traces.All());
      EXPECT_TRUE(traces.Has("ParameterList count = 1"));
      // Of no type a reader knows, it opens in a text view, which traces its resizes.
      EXPECT_TRUE(traces.Has("FormResize", 30s)) << testing::PrintToString(traces.All());
      EXPECT_FALSE(first->has_ended());
      first->terminate();
   }

   // The main window's close, and a logout or a kill, which run the same
   // exit path.
   TEST_F(ProgramTest, ClosingTheMainWindowOrAKillEndsTheFirstInstanceWithItsSettingsWritten)
   {
      for(int const signal: {0, SIGTERM, SIGHUP})
      {
         SCOPED_TRACE(signal == 0 ? "closed" : strsignal(signal));
         fs::path const ini_file = scratch / "home/BrenmoorInst/Plotwell/4.0/sys/inifiles/plotwell.ini";
         // Each round must write the file afresh; one left by the round before would satisfy the
         // check on its contents. Removing a file that is not there is no error.
         fs::remove(ini_file);
         auto const first = Start({}, true);
         for(int round = 0; round < 3000 && !fs::exists(scratch / "plotwell.wake"); ++round)
            ASSERT_FALSE(first->wait_for(10ms)) << "the first instance ended";
         // the frame, found once the window system has it
         bool asked = false;
         // The wait serves as the pause between tries and also ends the loop if the program has
         // died. In the closing case the loop stops at the first window found, so the close is
         // asked for once.
         for(int round = 0; round < 3000 && !asked; ++round)
         {
            if(signal == 0)
               asked = CloseWindowTitled(first->get_pid(), "Plotwell 4.2") || first->wait_for(10ms);
            else
               asked = WindowViewable(first->get_pid(), "Plotwell 4.2").has_value() || first->wait_for(10ms);
         }
         ASSERT_TRUE(asked);
         if(signal != 0)
            ::kill(first->get_pid(), signal);
         ASSERT_TRUE(first->wait_for(30s)) << "the hidden dialogs keep nothing running";
         // A signal left to its default action would kill the process instead of letting it exit
         // with 0, so this also shows that SIGTERM and SIGHUP are handled.
         EXPECT_EQ(first->get_exit_code(), 0);
         std::string const ini = testsupport::read_file(ini_file);
         EXPECT_NE(ini.find("[MainForm]"), std::string::npos) << ini;
         // The next round depends on this too: a leftover wake file would end its wait before the
         // new instance is ready.
         EXPECT_FALSE(fs::exists(scratch / "plotwell.wake")) << "the guard went with the program";
      }
   }

   // Where the window manager shows the frame, as wx reports a window's
   // place: the outer corner of the manager's frame round it.
   std::optional<wxPoint> FramePlace(pid_t program, std::string const &title)
   {
      Display *const display = XOpenDisplay(nullptr);
      if(display == nullptr)
         return std::nullopt;
      std::optional<wxPoint> rtn;
      Window const found = testsupport::find_window(display, DefaultRootWindow(display), title, program);
      // The last argument asks for an existing atom only, so the result is 0 when nothing on this
      // display has used the name yet.
      Atom const extents_atom = XInternAtom(display, "_NET_FRAME_EXTENTS", 1);
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char *data = nullptr;
      int x = 0, y = 0;
      Window child = 0;
      // The order matters: each step needs the one before. The property must hold exactly four
      // values, and the translation then gives the client area's corner in root coordinates.
      if(found != 0 && extents_atom != 0
         && XGetWindowProperty(display, found, extents_atom, 0, 4, 0, XA_CARDINAL, &type, &format, &count,
               &after, &data) == 0
         && data != nullptr && count == 4
         && XTranslateCoordinates(display, found, DefaultRootWindow(display), 0, 0, &x, &y, &child))
      {
         // Xlib hands 32-bit property items over as C longs, even where a long has 64 bits. The
         // order is left, right, top, bottom: a client corner at 265,165 with 5 on the left and 25
         // on top gives 260,140.
         auto const *const sides = reinterpret_cast<long const *>(data);
         rtn = wxPoint(x - static_cast<int>(sides[0]), y - static_cast<int>(sides[2]));
      }
      // Xlib may allocate the buffer even when the checks above fail, so it is freed outside them.
      if(data != nullptr)
         XFree(data);
      XCloseDisplay(display);
      return rtn;
   }

   // A later start, its file given, under a window manager: the frame comes
   // back to the place the settings file keeps and keeps it, with nothing
   // on the standard error stream.
   TEST_F(ProgramTest, ALaterStartWithAFileComesBackWhereItWasWithoutAComplaint)
   {
      testsupport::WindowManager manager;
      ASSERT_TRUE(manager.is_running());
      fs::path const inifiles = scratch / "home/BrenmoorInst/Plotwell/4.0/sys/inifiles";
      fs::create_directories(inifiles);
      testsupport::write_file(inifiles / "plotwell.ini",
         "[MainForm]\nleft=260\ntop=140\nwidth=900\nheight=650\nWindowState=0\n");
      std::string const file = (scratch / "tower.dat").string();
      testsupport::write_file(file, testsupport::plotwell::Toa5ShapeText(96, 3600000));
      // The shell is there only to redirect the error stream. With exec the program keeps the
      // shell's process id, which the window searches below match against.
      std::string const command = "exec '" + testsupport::beside_test_program(PLOTWELL_PROGRAM_REL) + "' '" + file
         + "' 2>'" + (scratch / "err.txt").string() + "'";
      Strings const env = Environment(true);
      platform::SpawnOptions options;
      options.working_directory = scratch.str();
      platform::ChildProcess program("/bin/sh", {"-c", command}, &env, options);
      bool placed = false;
      for(int round = 0; round < 3000 && !placed; ++round)
      {
         // An empty result equals no point, so a frame not yet there, or without its extents,
         // simply means another round.
         placed = FramePlace(program.get_pid(), "Plotwell 4.2") == wxPoint(260, 140);
         if(!placed)
         {
            ASSERT_FALSE(program.wait_for(10ms)) << testsupport::read_file(scratch / "err.txt");
         }
      }
      // Not an ASSERT, so that a misplaced frame is still closed and its exit code and error
      // output are checked as well.
      EXPECT_TRUE(placed) << "the frame stands elsewhere";
      bool asked = false;
      for(int round = 0; round < 3000 && !asked; ++round)
         asked = CloseWindowTitled(program.get_pid(), "Plotwell 4.2") || program.wait_for(10ms);
      ASSERT_TRUE(program.wait_for(30s)) << testsupport::read_file(scratch / "err.txt");
      EXPECT_EQ(program.get_exit_code(), 0);
      EXPECT_EQ(testsupport::read_file(scratch / "err.txt"), "");
      std::string const ini = testsupport::read_file(inifiles / "plotwell.ini");
      EXPECT_NE(ini.find("left=260"), std::string::npos) << ini;
      EXPECT_NE(ini.find("top=140"), std::string::npos) << ini;
   }

   // As the launcher starts it: the program registers, hides and shows its
   // window on the launcher's orders, and ends on its close order, answered
   // with the receipt alone.
   TEST_F(ProgramTest, UnderTheLauncherTheProgramHidesShowsAndEndsOnItsOrders)
   {
      namespace type = launchersim::protocol::type;
      namespace order = launchersim::protocol::order;
      testsupport::WindowManager manager;
      ASSERT_TRUE(manager.is_running());
      TraceLines traces;
      launchersim::Launcher launcher;
      launcher.start();
      // The launcher has to be started first, because its port goes to the program through the
      // environment.
      auto const program =
         Start({}, true, {std::string(launchersim::Launcher::port_variable) + "=" + std::to_string(launcher.get_port())});
      ASSERT_TRUE(launcher.wait_until([&] { return launcher.registered().has_value(); }, 30s));
      EXPECT_EQ(launcher.registered()->name, "Plotwell");
      pid_t const pid = program->get_pid();
      auto viewable_is = [&](bool shown) {
         for(int round = 0; round < 3000; ++round)
         {
            // An empty result equals neither true nor false, so waiting for false needs a window
            // that still exists but is not shown; a destroyed one does not pass.
            if(WindowViewable(pid, "Plotwell 4.2") == shown)
               return true;
            if(program->wait_for(10ms))
               return false;
         }
         return false;
      };
      ASSERT_TRUE(viewable_is(true));
      // The count covers all answers since the start, so the second order waits for 2, not 1.
      auto answered = [&](std::size_t count) {
         return launcher.wait_until([&] { return launcher.received_of_type(type::command_done).size() >= count; }, 30s);
      };

      ASSERT_TRUE(launcher.send_order(order::hide));
      ASSERT_TRUE(answered(1));
      EXPECT_TRUE(viewable_is(false));
      EXPECT_TRUE(traces.Has("Plotwell - IPCClientHide", 30s));
      ASSERT_TRUE(launcher.send_order(order::show));
      ASSERT_TRUE(answered(2));
      EXPECT_TRUE(viewable_is(true));

      ASSERT_TRUE(launcher.request_close());
      ASSERT_TRUE(program->wait_for(30s)) << "the close order ends the program";
      EXPECT_EQ(program->get_exit_code(), 0);
      // The messages are counted only once the connections are gone, so that a late answer to the
      // close order would not be overlooked.
      EXPECT_TRUE(launcher.wait_until([&] { return launcher.live_connections() == 0; }, 30s));
      EXPECT_EQ(launcher.received_of_type(type::ask_close_seen).size(), 1u);
      EXPECT_EQ(launcher.received_of_type(type::close_answer).size(), 0u);
   }
}
