// The single-instance guard between two processes: this test is the first
// instance, the helper program the later ones that forward.
#include "plotwell/runtime/TAppMutex.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/ChildProcess.h"
#include "platform/MessageLoop.h"
#include "platform/NamedLock.h"
#include "platform/NamedSignal.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include "testsupport/BuildPaths.h"

using namespace Plotwell;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
   using List = std::vector<TForwardedParams>;

   // The first instance's main window: counts what reaches it.
   struct MainWindow
   {
      // Registers this object as the window's owner, which is how the static Proc finds it again.
      // The object must therefore stay at one address, and copying is ruled out below because two
      // destructors would destroy the same window.
      MainWindow() { handle = CreateHiddenWindow("SingleInstanceTestMain", &Proc, this); }
      ~MainWindow() { DestroyHiddenWindow(handle, "SingleInstanceTestMain"); }
      MainWindow(MainWindow const &) = delete;
      MainWindow &operator=(MainWindow const &) = delete;

      // Handles the forward message alone and leaves the rest to the platform's default. The
      // argument flag can only go from true to false, so one message with a nonzero argument is
      // remembered to the end of the test.
      static std::intptr_t Proc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                                std::intptr_t lparam)
      {
         if(message != WM_FORWARDPARAMS)
            return platform::default_window_proc(window, message, wparam, lparam);
         auto *self = HiddenWindowOwner<MainWindow>(window);
         ++self->messages;
         self->args_zero = self->args_zero && wparam == 0 && lparam == 0;
         return 0;
      }

      // Until a message has come after those already counted.
      bool PumpNext()
      {
         // Counts from the moment of the call, so a message handled earlier does not satisfy it:
         // with one already counted it waits for the second. False means that 60 seconds passed
         // without one.
         int const seen = messages;
         return platform::pump_until([&] { return messages > seen; }, 60s);
      }

      platform::WindowHandle handle;
      int messages = 0;
      bool args_zero = true;
   };

   struct SingleInstanceTest: ::testing::Test
   {
      // Must stay the first member, since folder below is initialised from its scratch directory
      // and members are built in the order of declaration.
      testsupport::plotwell::TraceChannels channels;
      std::string const name = "plotwell-guard-test";
      std::string const folder = channels.scratch.str();

      // The helper's parameters: "forward", the name and the text.
      static constexpr std::int32_t forward_params = 3;

      // Runs the helper to its end and returns its exit code, which the tests read as 0 for a text
      // taken and 1 for one refused. Because it waits, two calls in a row have a fixed order.
      static int Run(std::vector<std::string> const &arguments)
      {
         platform::ChildProcess child(testsupport::beside_test_program(PLOTWELL_TEST_HELPER_REL), arguments);
         EXPECT_TRUE(child.wait_for(60s));
         return child.get_exit_code();
      }

      int Forward(std::string const &text) const { return Run({"forward", name, text}); }

      // Leaves the process running, for tests that need several at once or one that holds
      // something. The caller keeps the returned object and ends the process or waits for it.
      std::unique_ptr<platform::ChildProcess> Start(std::vector<std::string> const &arguments) const
      {
         return std::make_unique<platform::ChildProcess>(testsupport::beside_test_program(PLOTWELL_TEST_HELPER_REL), arguments);
      }

      // Polls at most 6000 times with 10 ms between, about 60 seconds. The last look decides the
      // result, so a file that comes during the final pause still counts.
      static bool Appears(std::string const &path)
      {
         for(int i = 0; i < 6000 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(10ms);
         return fs::exists(path);
      }

      // Reads the shared block through its file, past the guard's own methods, so a test can check
      // the bytes as they were laid down.
      std::string Block() const { return testsupport::read_file(folder + "/" + name + ".map"); }
   };

   // Keeps the nine permission bits only. If the file can't be examined, the zeroed structure
   // gives 0, which does not match the expected 0600.
   mode_t mode_of(std::string const &path)
   {
      struct stat info{};
      ::stat(path.c_str(), &info);
      return info.st_mode & 0777;
   }
}

TEST_F(SingleInstanceTest, TheFirstOwnsAndTwoForwardsComeOutInOrderFromOneCollection)
{
   TAppMutex first(name);
   ASSERT_TRUE(first.MapOwner()) << first.MapError();
   EXPECT_EQ(first.MapError(), "");
   EXPECT_EQ(first.EntryCount(), 0);
   EXPECT_EQ(fs::file_size(folder + "/" + name + ".map"), ForwardBlockSize);
   EXPECT_EQ(mode_of(folder + "/" + name + ".map"), 0600u);
   MainWindow main;
   first.MainFormCreated(main.handle);
   // What the block keeps after the main form is created is the process id, not the window handle
   // that was passed in.
   EXPECT_EQ(first.WinHandle(), static_cast<std::int32_t>(::getpid()));

   EXPECT_EQ(Forward("\"a.dat\""), 0) << "the second process does not own";
   EXPECT_EQ(Forward("\"b.dat\"\"c.dat\""), 0);
   // Both forwards have ended before the first pump, so a single collection must return both texts
   // in the order they were sent.
   ASSERT_TRUE(main.PumpNext());
   EXPECT_EQ(first.GetForwardParameterList(),
             (List{{"\"a.dat\"", forward_params}, {"\"b.dat\"\"c.dat\"", forward_params}}));
   // the message of the second forward, whether or not it merged, finds nothing
   EXPECT_EQ(first.GetForwardParameterList(), List{});
   EXPECT_EQ(first.EntryCount(), 0);
   EXPECT_TRUE(main.args_zero);
}

TEST_F(SingleInstanceTest, TextsArriveWholeUpTo255BytesAndLongerOnesAreRefused)
{
   TAppMutex first(name);
   ASSERT_TRUE(first.MapOwner());
   struct Case
   {
      std::string text;
      bool taken;
      bool collected;
   };
   // the test listens in the first instance's place: a wake-up sent comes
   // before the forwarder ends
   platform::NamedSignal wake(folder + "/" + name + ".wake");
   wake.listen();
   // One quote, 253 letters and one quote make exactly 255 bytes. The other text reaches the same
   // 255 with 85 characters of three bytes each, which shows that the limit counts bytes; one more
   // letter makes either 256 and is refused.
   std::string const longest = "\"" + std::string(253, 'x') + "\"";
   std::string water;
   for(int i = 0; i < 85; ++i)
      water += "\xE6\xB0\xB4";
   // Taken and collected are separate results. The empty pair of quotes and the lone three-byte
   // character are stored but skipped when collected, while abc, also three bytes long, comes out;
   // the byte length alone does not decide it.
   for(auto const &c: {Case{longest, true, true}, Case{water, true, true}, Case{longest + "y", false, false},
                       Case{water + "y", false, false}, Case{"\"caf\xC3\xA9 \xE6\xB0\xB4.dat\"", true, true},
                       Case{"\"\"", true, false}, Case{"\xE6\xB0\xB4", true, false}, Case{"abc", true, true}})
   {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(Forward(c.text), c.taken ? 0 : 1);
      EXPECT_EQ(first.EntryCount(), c.taken ? 1 : 0) << "a refused text writes nothing";
      EXPECT_EQ(wake.wait(0), c.taken) << "nor wakes anyone";
      // Clears the wake-up of this round. Left set, it would make a refused text in the next round
      // look as if it had woken someone.
      wake.reset();
      if(c.taken)
      {
         std::string const block = Block();
         // The first entry's text starts at byte 16 of the block, so a text of 255 bytes fills
         // bytes 16 to 270.
         EXPECT_EQ(block.substr(16, c.text.size()), c.text);
         EXPECT_EQ(block[16 + ForwardTextLimit], '\0') << "the field still ends with a zero byte";
      }
      EXPECT_EQ(first.GetForwardParameterList(), (c.collected ? List{{c.text, forward_params}} : List{}));
      EXPECT_EQ(first.EntryCount(), 0);
   }
}

// The block holds 100 entries. One helper process fills it, then a forward from another process
// and one from a second guard in this process are both refused and leave the count at 100.
TEST_F(SingleInstanceTest, WithAHundredPendingTheNextIsDroppedAndTheLockStaysFree)
{
   TAppMutex first(name);
   ASSERT_TRUE(first.MapOwner());
   // no main window yet: the entries wait for the first collection
   EXPECT_EQ(Run({"forward", name, "\"x.dat\"", "100"}), 0);
   EXPECT_EQ(first.EntryCount(), 100);
   EXPECT_EQ(Forward("\"late.dat\""), 1);
   TAppMutex later(name);
   EXPECT_FALSE(later.MapOwner());
   EXPECT_FALSE(later.ForwardParams("\"later.dat\""));
   EXPECT_EQ(first.EntryCount(), 100);
   platform::NamedLock probe(folder + "/ViewAccessEvent.lock");
   EXPECT_TRUE(probe.try_lock()) << "the refusing forward released the lock";
   // The probe now holds the lock itself and has to give it back, or the collection that follows
   // could not get in.
   probe.unlock();
   List const list = first.GetForwardParameterList();
   ASSERT_EQ(list.size(), 100u);
   // The parameter count is the sender's own: this helper run had four, the extra one being the
   // number of repeats, where a plain forward has three.
   EXPECT_EQ(list.front(), (TForwardedParams{"\"x.dat\"", 4}));
   EXPECT_EQ(list.back(), list.front());
   EXPECT_EQ(first.EntryCount(), 0);
}

TEST_F(SingleInstanceTest, OfStartsAtOneMomentExactlyOneOwnsAndAfterItIsKilledTheNextOwnsAFreshBlock)
{
   constexpr int count = 4;
   std::vector<std::unique_ptr<platform::ChildProcess>> starts;
   for(int i = 0; i < count; ++i)
      starts.push_back(Start({"own", name, folder + "/ready" + std::to_string(i)}));
   int owners = 0;
   for(int i = 0; i < count; ++i)
   {
      std::string const ready = folder + "/ready" + std::to_string(i);
      ASSERT_TRUE(Appears(ready));
      // Adds 1 for a helper that reported itself as owner and 0 otherwise. Reading each report
      // before judging the sum lets the test catch two owners as well as none.
      owners += testsupport::read_file(ready) == "owner";
   }
   EXPECT_EQ(owners, 1);

   TAppMutex later(name);
   EXPECT_FALSE(later.MapOwner());
   EXPECT_TRUE(later.ForwardParams("\"left.dat\""));
   // Leaves a recognisable value in the block, next to the pending entry, so that the reset can be
   // told from a block that was empty anyway.
   later.SetWinHandle(4711);
   EXPECT_EQ(later.EntryCount(), 1);
   // Which helper owns the block is not recorded, so all four are ended. No time is granted for an
   // orderly exit, which leaves the entry and the 4711 behind for the next owner to clear.
   for(auto &start: starts)
      start->terminate(0ms);

   TAppMutex next(name);
   EXPECT_TRUE(next.MapOwner());
   EXPECT_EQ(next.EntryCount(), 0);
   EXPECT_EQ(next.WinHandle(), 0) << "the block of the dead instance is reset";
   EXPECT_EQ(later.EntryCount(), 0) << "one block, seen by both";
}

TEST_F(SingleInstanceTest, ACollectionWhileTheLockIsHeldTakesNothingAndTheEntryComesWithTheNextMessage)
{
   TAppMutex first(name);
   ASSERT_TRUE(first.MapOwner());
   MainWindow main;
   first.MainFormCreated(main.handle);
   EXPECT_EQ(Forward("\"held.dat\""), 0);
   std::string const ready = folder + "/held", go = folder + "/go";
   // The helper takes the lock, creates the ready file, and keeps holding until the go file
   // exists. The forward above has to finish first, since it needs the same lock.
   auto holder = Start({"hold", name, ready, go});
   ASSERT_TRUE(Appears(ready));
   EXPECT_EQ(first.GetForwardParameterList(), List{}) << "given up after 1000 ms";
   EXPECT_EQ(first.EntryCount(), 1) << "left for the next message";
   testsupport::write_file(go, "");
   ASSERT_TRUE(holder->wait_for(60s));
   EXPECT_EQ(holder->get_exit_code(), 0);
   ASSERT_TRUE(main.PumpNext());
   EXPECT_EQ(first.GetForwardParameterList(), (List{{"\"held.dat\"", forward_params}}));
}

// The count lives in shared memory where another process can write it, so reader and writer each
// check it before using it as an index. With room for 100 entries, 101 is the first value too
// large. The lowest int is written as a subtraction because its digits alone don't fit an int.
TEST_F(SingleInstanceTest, ACountOutsideTheBlockIsReadAsNone)
{
   TAppMutex first(name);
   TAppMutex later(name);
   ASSERT_TRUE(first.MapOwner());
   for(std::int32_t const bad: {5000, 101, -1, -2147483647 - 1})
   {
      SCOPED_TRACE(bad);
      first.SetEntryCount(bad);
      EXPECT_EQ(first.GetForwardParameterList(), List{});
      EXPECT_EQ(first.EntryCount(), 0);
      // Sets the bad count again because the collection has just reset it to 0; this time the
      // forwarding side has to cope with it. It starts over at the first entry, giving a count of
      // 1.
      first.SetEntryCount(bad);
      EXPECT_TRUE(later.ForwardParams("\"one.dat\""));
      EXPECT_EQ(first.EntryCount(), 1) << "written as the first entry";
      EXPECT_EQ(first.GetForwardParameterList().size(), 1u);
   }
}

TEST_F(SingleInstanceTest, TheGuardTracesItsMapForwardsAndReleases)
{
   TTraceListener listener("trace");
   ASSERT_TRUE(listener.Listening());
   TAppMutex first(name);
   TAppMutex later(name);
   EXPECT_TRUE(later.ForwardParams("\"t.dat\""));
   first.GetForwardParameterList();
   std::vector<std::string> lines;
   // Guards and listener run on this one thread, so the lines have been sent by now, and a wait of
   // 0 ms ends the loop at the first empty read.
   while(auto line = listener.Receive(0ms))
      lines.push_back(*line);
   ASSERT_EQ(lines.size(), 7u);
   EXPECT_EQ(lines[0], " MapName = " + name);
   EXPECT_EQ(lines[1], " MapName = " + name);
   EXPECT_EQ(lines[2], "Entry added: \"t.dat\"");
   // Searching backwards from position 0 can only match at the very start, so this checks the
   // prefix. The location printed after it differs from run to run and is left out.
   EXPECT_EQ(lines[3].rfind("W_Entry Count = 1   Location = ", 0), 0u) << lines[3];
   EXPECT_EQ(lines[4], "ReleaseMap");
   EXPECT_EQ(lines[5].rfind("0 R_EntryCount = 1   Location = ", 0), 0u) << lines[5];
   EXPECT_EQ(lines[6], "ReleaseMap");
}

TEST_F(SingleInstanceTest, WithoutABlockTheGuardSaysWhyAndDoesNothing)
{
   for(auto const &[runtime, program]: {std::pair<std::string, std::string>{"/nonexistent/qel-runtime", name},
                                        {folder, "a/b"}, {folder, ".."}})
   {
      // Has to be in force before the guard is built, because the constructor is where the block
      // is located and opened. The first case has no usable directory; the other two have one, but
      // a program name that can't serve as a file name inside it.
      testsupport::EnvGuard guard("XDG_RUNTIME_DIR", runtime.c_str());
      TAppMutex none(program);
      EXPECT_FALSE(none.HasMap());
      EXPECT_FALSE(none.MapOwner());
      EXPECT_NE(none.MapError(), "") << runtime << " " << program;
      EXPECT_FALSE(none.ForwardParams("\"x.dat\""));
      EXPECT_EQ(none.GetForwardParameterList(), List{});
      EXPECT_FALSE(none.AcquireMap());
      // Setting a count without a block must be ignored, so the value read back is 0 and not 3.
      none.SetEntryCount(3);
      EXPECT_EQ(none.EntryCount(), 0);
      none.MainFormCreated(platform::WindowHandle::none);
   }
   // a block that was planted as something else is no block
   fs::create_directory(folder + "/" + name + ".map");
   // A directory now stands under the block's file name, so opening the block fails even though
   // the runtime directory and the name are fine.
   TAppMutex planted(name);
   EXPECT_FALSE(planted.HasMap());
   EXPECT_NE(planted.MapError(), "");
}

TEST_F(SingleInstanceTest, TheStartUpMakesAndFreesTheProgramsGuard)
{
   EXPECT_EQ(ApplicationMutex(), nullptr);
   CreateApplicationMutex(name);
   TAppMutex *const made = ApplicationMutex();
   ASSERT_NE(made, nullptr);
   EXPECT_TRUE(made->GetMapOwner());
   // A second creation while a guard exists must keep the first one. The pointer stays the same,
   // so holders of it are not left with a freed object.
   CreateApplicationMutex(name);
   EXPECT_EQ(ApplicationMutex(), made);
   FreeApplicationMutex();
   EXPECT_EQ(ApplicationMutex(), nullptr);
   // its own name is the running program's
   TAppMutex own;
   EXPECT_EQ(own.MapName(), fs::read_symlink("/proc/self/exe").filename().string());
}
