/*
 * Sends traces through named channels and reads them back with a listener in the same test, so
 * both ends are checked together. Channels live in the folder named by XDG_RUNTIME_DIR, which the
 * fixture points at a scratch folder, and their silence is timed by a clock the tests move. The
 * later tests cover the tracer: naming code addresses, walking the stack, and reporting a fatal
 * signal from a child process to the parent's listener.
 */
#include "plotwell/runtime/TController.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/runtime/TTracer.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Trace.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   // Counts in 32 bits and wraps to zero, which one test below relies on.
   std::atomic<std::uint32_t> fake_now{0};
   std::uint32_t fake_clock() { return fake_now.load(); }

   // Each test traces into a runtime folder of its own, on a clock it moves
   // by hand; the clock first jumps past any silence left by earlier tests.
   struct TraceTest: ::testing::Test
   {
      // Must stay declared before runtime, whose initializer reads its path; members are built in
      // the order of declaration.
      testsupport::ScratchDir scratch;
      testsupport::EnvGuard runtime{"XDG_RUNTIME_DIR", scratch.str().c_str()};

      TraceTest()
      {
         SetTraceClock(fake_clock);
         fake_now += 100000;
      }
      // The clock is global, so it is taken out again before the next test.
      ~TraceTest() override { SetTraceClock(nullptr); }
   };

   TEST_F(TraceTest, ATextReachesTheListenerOfItsChannelAsUtf8)
   {
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      EXPECT_EQ(listener.Path(), scratch.str() + "/qel-debug-trace");
      trace("Data Position = 123");
      trace("");
      // The last letter of the word is written \x65 because a plain e after \x9F would be read as
      // another hex digit of that escape.
      trace("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
      EXPECT_EQ(listener.Receive(1s), "Data Position = 123");
      // The empty text arrives as "(nil)", so it still makes a message.
      EXPECT_EQ(listener.Receive(1s), "(nil)");
      EXPECT_EQ(listener.Receive(1s), "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
      // A wait of zero that yields nothing shows that no further message was queued.
      EXPECT_EQ(listener.Receive(0ms), std::nullopt);
   }

   TEST_F(TraceTest, ChannelNamesCompareWithoutCaseAndOddNamesTraceNowhere)
   {
      TTraceListener listener("TOBHeader");
      CustomTrace("tobheader", "one");
      CustomTrace("TOBHEADER", "two");
      EXPECT_EQ(listener.Receive(1s), "one");
      EXPECT_EQ(listener.Receive(1s), "two");
      // Such names get an empty path, so nothing is created or sent outside the runtime folder.
      for(char const *name: {"", "a/b", "..", "x y"})
      {
         EXPECT_EQ(TraceChannelPath(name), "");
         CustomTrace(name, "nowhere");   // raises nothing
         EXPECT_FALSE(TraceListening(name));
      }
      TTraceListener second("tobheader");   // the channel is held already
      EXPECT_FALSE(second.Listening());
   }

   TEST_F(TraceTest, WithoutAListenerATraceRaisesNothingAndTheChannelFallsSilentUntilTheNextProbe)
   {
      // A channel counts as listened to until a send fails; the failed send on the next line is
      // what turns it silent.
      EXPECT_TRUE(TraceListening("msgtrace"));
      CustomTrace("msgtrace", "lost: nobody listens");
      EXPECT_FALSE(TraceListening("msgtrace"));
      TTraceListener listener("msgtrace");
      // The channel stays silent for 250 ticks after the failed send, even though a listener
      // exists by now. At 249 the text is dropped without a try, and one tick later the next send
      // goes out.
      fake_now += 249;
      CustomTrace("msgtrace", "lost: the probe is not due");
      EXPECT_FALSE(TraceListening("msgtrace"));
      fake_now += 1;
      EXPECT_TRUE(TraceListening("msgtrace"));
      CustomTrace("msgtrace", "heard after the probe");
      CustomTrace("msgtrace", "and after it");
      EXPECT_EQ(listener.Receive(1s), "heard after the probe");
      EXPECT_EQ(listener.Receive(1s), "and after it");
      EXPECT_EQ(listener.Receive(0ms), std::nullopt);
   }

   TEST_F(TraceTest, TheClockWrapsWithoutSilencingAChannelForever)
   {
      // 0xFFFFFF00 plus 0x200 wraps to 0x100. Unsigned subtraction still gives 0x200, or 512 ticks
      // gone by, which is past the 250 of silence; comparing the two times directly would keep the
      // channel silent.
      fake_now = 0xFFFFFF00u;
      CustomTrace("TOB3", "lost");
      TTraceListener listener("TOB3");
      fake_now += 0x200;   // wraps past 2^32
      CustomTrace("TOB3", "heard");
      EXPECT_EQ(listener.Receive(1s), "heard");
   }

   TEST_F(TraceTest, ThePlatformLayerTracesToTheGeneralChannel)
   {
      TTraceListener listener("trace");
      RoutePlatformTrace();
      platform::trace_line("registry store unreadable");
      // The sink is global too and would carry platform traces of later tests into this channel.
      platform::set_trace_sink(nullptr);
      EXPECT_EQ(listener.Receive(1s), "registry store unreadable");
   }

   TEST_F(TraceTest, TheControllerTracesSubscriptionChangesToTheObserverChannel)
   {
      TTraceListener listener("Observer");
      IntfPtr<TController> controller(new TController);
      TObserver observer;
      controller->Subscribe(&observer);
      // The listener gets three lines for these four calls: a repeated Subscribe adds none, a
      // repeated UnSubscribe does.
      controller->Subscribe(&observer);   // already there: no second line
      controller->UnSubscribe(&observer);
      controller->UnSubscribe(&observer);   // not there: traced all the same
      EXPECT_EQ(listener.Receive(1s), "Controller.Subscribe: TObserver");
      EXPECT_EQ(listener.Receive(1s), "Controller.UnSubscribe: TObserver");
      EXPECT_EQ(listener.Receive(1s), "Controller.UnSubscribe: TObserver");
      EXPECT_EQ(listener.Receive(0ms), std::nullopt);
   }

   TEST(Tracer, NamesTheModuleAndSymbolOfACodeAddressAndWalksTheStack)
   {
      // With no address, the module and symbol parts stay empty and only the indent and the dot
      // are left.
      EXPECT_EQ(TTracer::GetExceptionInfo(nullptr), "  .");
      std::string const info = TTracer::GetExceptionInfo(reinterpret_cast<void const *>(&::getpid));
      // rfind with position 0 tests for a prefix; the rest of the library's file name may differ
      // between systems.
      EXPECT_EQ(info.rfind("  libc", 0), 0u) << info;
      std::string const stack = TTracer::GetCallStack();
      ASSERT_FALSE(stack.empty());
      EXPECT_EQ(stack.rfind("  ", 0), 0u);
      EXPECT_EQ(stack.substr(stack.size() - 2), "\r\n");
   }

   TEST(Tracer, OnlyOneIsInstalledAtATime)
   {
      TTracer first;
      // The first tracer holds the place while it lives, and a second one stays passive instead of
      // replacing it.
      TTracer second;
      EXPECT_TRUE(first.Installed());
      EXPECT_FALSE(second.Installed());
   }

   // Killed by the signal, or (under the sanitizers, whose handler comes
   // next) ended by its report.
   bool ended_abnormally(int status)
   {
      return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
   }

   void segfault_at_16()
   {
      // Volatile keeps the compiler from reasoning about the address or dropping the store, so the
      // fault really happens. The number 16 shows up in the trace as $10.
      volatile std::uintptr_t address = 16;
      *reinterpret_cast<int volatile *>(address) = 1;
   }

   struct TracerDeathTest: TraceTest
   {
      // The fast style forks the child from the running test, so it shares the scratch folder and
      // the channel the parent listens on. The threadsafe style would run the test again from its
      // start in a new process, with another folder.
      TracerDeathTest() { GTEST_FLAG_SET(death_test_style, "fast"); }

      // The lines the dying child sent, in order.
      std::vector<std::string> lines_of(TTraceListener &listener)
      {
         std::vector<std::string> lines;
         // Waits up to five seconds for each of the five expected lines, then only looks without
         // waiting for a surplus one. A short trace therefore ends the loop late but does not hang
         // it.
         while(auto line = listener.Receive(lines.size() < 5 ? 5s : 0ms))
            lines.push_back(*line);
         return lines;
      }
   };

   TEST_F(TracerDeathTest, AFaultIsTracedWithItsAddressAndCallStackBeforeTheProgramDies)
   {
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      EXPECT_EXIT(
         {
            TTracer tracer;
            segfault_at_16();
         },
         ended_abnormally, "");
      std::vector<std::string> const lines = lines_of(listener);
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_EQ(lines[0], "Access violation (SIGSEGV)");
      EXPECT_EQ(lines[1], "Address: $0000000000000010");
      EXPECT_EQ(lines[2], "Call Stack:");
      // Address 16 belongs to no module, so this line is the same text that GetExceptionInfo gives
      // for nullptr.
      EXPECT_EQ(lines[3], "  .");
      // The whole call stack travels as one message with line breaks inside, which is why five
      // messages suffice.
      EXPECT_NE(lines[4].find("\r\n"), std::string::npos);
   }

   TEST_F(TracerDeathTest, ASignalSentByKillTakesItsCourseAfterTheTrace)
   {
      TTraceListener listener("trace");
      EXPECT_EXIT(
         {
            TTracer tracer;
            std::raise(SIGFPE);
         },
         ended_abnormally, "");
      std::vector<std::string> const lines = lines_of(listener);
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_EQ(lines[0], "Arithmetic fault (SIGFPE)");
      EXPECT_EQ(lines[2], "Call Stack:");
   }
}
