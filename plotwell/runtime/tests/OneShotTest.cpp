/*
 * These tests drive the one-shot timers by hand. Callbacks append to a shared log, the clock moves
 * with clock.advance, and TimerPass runs what has come due, while TimerInterval shows the interval
 * the timer is armed with. A call to TQelOneShot thus goes from start through a pass into the log,
 * whose order and tags are compared. TThreadContextOneShot is instead polled through CheckTimer
 * and fires in the reverse order. The last test checks TQelCounter across a wrapping tick count
 * and across midnight.
 */
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelCounter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TThreadContextOneShot.h"

#include "platform/Clock.h"

#include "testsupport/HandClock.h"
#include "testsupport/plotwell/MessageServicesFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // A callback target that logs its name and the tag it runs with.
   struct Caller: TObject
   {
      // The log is held by reference, so several callers write into one vector, which has to
      // outlive them.
      Caller(std::vector<std::string> &log_, std::string name_): log(log_), name(std::move(name_)) {}
      void Fire()
      {
         // The tag comes from the static TQelOneShot::tag() while the call runs, so an entry such
         // as "a:1" proves which tag was current. Logging comes before then(), so a call whose
         // follow-up throws still leaves its entry.
         log.push_back(name + ":" + std::to_string(TQelOneShot::tag()));
         if(then)
            then();
      }
      // A second method on the same object shows that cancel matches the method as well as the
      // object.
      void Other() { log.push_back(name + " other"); }
      TQelOneShotMethod fire() { return TQelOneShotMethod(this, &Caller::Fire); }

      std::vector<std::string> &log;
      std::string name;
      std::function<void()> then;
   };

   struct OneShotTest: testsupport::plotwell::MessageServicesFixture
   {
      // Must be declared before the callers: members are initialised in declaration order and the
      // callers bind to this vector.
      std::vector<std::string> log;
      Caller a{log, "a"}, b{log, "b"}, c{log, "c"};

      using Log = std::vector<std::string>;
   };

   // The shortest delay arms the timer although it was started last. At 99 ms only c is due; a and
   // b have 100 - 99 = 1 ms left and then share one pass.
   TEST_F(OneShotTest, EqualDelaysFireInTheOrderTheyWereStarted)
   {
      TQelOneShot::start(a.fire(), 100, 1);
      TQelOneShot::start(b.fire(), 100, 2);
      TQelOneShot::start(c.fire(), 50, 3);
      EXPECT_EQ(TimerInterval(), 50u);
      clock.advance(99);
      TimerPass();
      EXPECT_EQ(log, (Log{"c:3"}));
      EXPECT_EQ(TimerInterval(), 1u);
      clock.advance(1);
      TimerPass();
      EXPECT_EQ(log, (Log{"c:3", "a:1", "b:2"}));
      EXPECT_EQ(TimerInterval(), 0u);   // nothing waits, the timer stops
      // The tag of the last call, b's 2, remains readable after the pass.
      EXPECT_EQ(TQelOneShot::GetTag(), 2);
      EXPECT_EQ(OneShotTimer()->GetTag(), 2);
   }

   TEST_F(OneShotTest, AZeroDelayFiresInTheNextPassNotInsideStart)
   {
      // The clock is not moved here, so the call is already due when the pass runs. The timer is
      // armed with 1 rather than 0 because an interval of 0 means a stopped timer.
      OneShotTimer()->_start(a.fire(), 0, 7);
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(TimerInterval(), 1u);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:7"}));
   }

   TEST_F(OneShotTest, ALongDelayArmsAMinuteWakesTwiceThenFires)
   {
      // One interval is at most 60000 ms: 150000 arms 60000, the 90000 left arm 60000 again, and
      // the last 30000 are armed exactly. Without a tag argument the call runs with tag 0.
      TQelOneShot::start(a.fire(), 150000);
      std::vector<std::uint32_t> intervals{TimerInterval()};
      for(std::uint32_t step: {60000u, 60000u, 30000u})
      {
         EXPECT_TRUE(log.empty());
         clock.advance(step);
         TimerPass();
         intervals.push_back(TimerInterval());
      }
      EXPECT_EQ(intervals, (std::vector<std::uint32_t>{60000, 60000, 30000, 0}));
      EXPECT_EQ(log, (Log{"a:0"}));
   }

   // The pass takes its 100 ms off b before a's callback runs, so b drops from 300 to 200. If c
   // were queued before that step, its 50 ms would be used up at once and it would fire too early.
   TEST_F(OneShotTest, ATimerStartedInACallbackIsQueuedWithTheDelaysLoweredSinceTheRestart)
   {
      a.then = [&] { TQelOneShot::start(c.fire(), 50, 3); };
      TQelOneShot::start(a.fire(), 100, 1);
      TQelOneShot::start(b.fire(), 300, 2);
      clock.advance(100);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:1"}));
      // b has 200 ms left, c its 50 from the restart inside a's call.
      EXPECT_EQ(TimerInterval(), 50u);
      clock.advance(50);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:1", "c:3"}));
      // b has 200 - 50 = 150 ms left.
      EXPECT_EQ(TimerInterval(), 150u);
      clock.advance(149);
      TimerPass();
      EXPECT_EQ(log.size(), 2u);
      clock.advance(1);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:1", "c:3", "b:2"}));
   }

   TEST_F(OneShotTest, CancelRemovesEveryCallOfTheSameObjectAndMethod)
   {
      TQelOneShot::start(a.fire(), 10);
      TQelOneShot::start(b.fire(), 20);
      TQelOneShot::start(a.fire(), 30);
      TQelOneShot::start(TQelOneShotMethod(&a, &Caller::Other), 40);
      // One cancel takes out both of a's Fire calls, at 10 and 30 ms, leaving b and a's Other. A
      // second cancel finds nothing and answers false.
      EXPECT_TRUE(TQelOneShot::cancel(a.fire()));
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 2u);
      EXPECT_FALSE(OneShotTimer()->_cancel(a.fire()));
      EXPECT_FALSE(TQelOneShot::cancel(c.fire()));   // never started
      clock.advance(40);
      TimerPass();
      EXPECT_EQ(log, (Log{"b:0", "a other"}));
   }

   // Both calls are due at 10 ms and leave the queue before the first one runs. The cancel inside
   // a's callback therefore finds nothing and b still fires, so false does not mean that the
   // target will not be called again: it must stay alive until the pass ends.
   TEST_F(OneShotTest, ACallAlreadyTakenIntoAPassStillRunsWhenCancelled)
   {
      a.then = [&] { EXPECT_FALSE(TQelOneShot::cancel(b.fire())); };
      TQelOneShot::start(a.fire(), 10);
      TQelOneShot::start(b.fire(), 10);
      clock.advance(10);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:0", "b:0"}));
   }

   // The exception must not leave the pass: b is due in the same one, and c still needs the timer
   // armed for its remaining 25 - 10 = 15 ms.
   TEST_F(OneShotTest, AfterAThrowingCallbackTheOthersFireAndLaterTimersStillFire)
   {
      a.then = [] { throw std::runtime_error("callback failed"); };
      TQelOneShot::start(a.fire(), 10, 1);
      TQelOneShot::start(b.fire(), 10, 2);
      TQelOneShot::start(c.fire(), 25, 3);
      clock.advance(10);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:1", "b:2"}));
      EXPECT_EQ(TimerInterval(), 15u);   // re-armed after the failure
      clock.advance(15);
      TimerPass();
      EXPECT_EQ(log, (Log{"a:1", "b:2", "c:3"}));
   }

   // The clock stands still, so the delays only decide the order: a at 100 goes before b at 500
   // although b was started first. The call that a adds runs before ExecuteAll returns.
   TEST_F(OneShotTest, ExecuteAllFiresEverythingNowCallsStartedMeanwhileIncluded)
   {
      a.then = [&] { TQelOneShot::start(c.fire(), 1000, 3); };
      TQelOneShot::start(b.fire(), 500, 2);
      TQelOneShot::start(a.fire(), 100, 1);
      TQelOneShot::ExecuteAll();
      EXPECT_EQ(log, (Log{"a:1", "b:2", "c:3"}));
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
   }

   TEST_F(OneShotTest, TheWindowTimerWakesTheGuiThreadsLoop)
   {
      TQelOneShot::start(a.fire(), 0, 5);
      // No TimerPass here: the message loop itself has to deliver the timer, and Pump runs it
      // until the log fills.
      ASSERT_TRUE(Pump([&] { return !log.empty(); }));
      EXPECT_EQ(log, (Log{"a:5"}));
   }

   TEST_F(OneShotTest, AfterShutDownCancelAnswersFalse)
   {
      TQelOneShot::start(a.fire(), 10);
      // Stopping discards the waiting call, so after the restart the new instance has nothing
      // queued. The static calls in between have to cope with a null Instance().
      StopQelMessageServices();
      EXPECT_EQ(TQelOneShot::Instance(), nullptr);
      EXPECT_FALSE(TQelOneShot::cancel(a.fire()));
      TQelOneShot::start(a.fire(), 10);   // nothing to queue it on
      TQelOneShot::ExecuteAll();
      EXPECT_TRUE(log.empty());
      StartQelMessageServices();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
   }

   TEST_F(OneShotTest, ThreadContextCallsDueAtOnceFireLastFirst)
   {
      TThreadContextOneShot queue;
      queue.start(a.fire(), 10);
      queue.start(b.fire(), 20);
      queue.start(c.fire(), 30);
      queue.start(TQelOneShotMethod(&b, &Caller::Other), 31);
      // At 29 ms the calls for 10 and 20 are due and b's comes first. Those for 30 and 31 stay
      // queued, so Other can still be cancelled, while a has already fired.
      clock.advance(29);
      queue.CheckTimer();
      EXPECT_EQ(log, (Log{"b:0", "a:0"}));
      EXPECT_TRUE(queue.cancel(TQelOneShotMethod(&b, &Caller::Other)));
      EXPECT_FALSE(queue.cancel(a.fire()));
      clock.advance(1);
      queue.CheckTimer();
      EXPECT_EQ(log, (Log{"b:0", "a:0", "c:0"}));
      EXPECT_EQ(queue.Waiting(), 0u);
   }

   TEST_F(OneShotTest, ThreadContextCallsDueTogetherAllFireInReverse)
   {
      TThreadContextOneShot queue;
      queue.start(a.fire(), 5);
      queue.start(b.fire(), 5);
      queue.start(c.fire(), 7);
      // With equal delays b still runs before a, the opposite of what TQelOneShot does with equal
      // delays.
      clock.advance(7);
      queue.CheckTimer();
      EXPECT_EQ(log, (Log{"c:0", "b:0", "a:0"}));
   }

   // A wall clock set by hand, for the milliseconds into the day.
   struct WallClock: platform::ClockSource
   {
      // Seconds and nanoseconds. The tick count stays 0 whatever is set here.
      timespec now{0, 0};
      std::uint32_t tick() const noexcept override { return 0; }
      timespec wall() const noexcept override { return now; }
   };

   TEST(TQelCounterTest, ElapsedTimeCrossesTheTickWrapAndMidnight)
   {
      testsupport::HandClock ticks;
      {
         platform::ScopedClock scoped(ticks);
         // There are 256 ticks to the wrap and 256 after it. Unsigned subtraction gives 512
         // without a special case.
         ticks.now = 0xFFFFFF00u;
         TQelCounter counter(ctMsSystemUp);
         ticks.now = 0x00000100u;
         EXPECT_EQ(counter.elapsed(), 512u);
         EXPECT_EQ(counter.reset(), 512u);
         EXPECT_EQ(counter.Start(), 0x100u);
         ticks.advance(7);
         EXPECT_EQ(counter.elapsed(), 7u);
         // The start moves back to 0xFD while the tick count is 0x107, which makes 10.
         counter.setStart(0x100u - 3);
         EXPECT_EQ(counter.elapsed(), 10u);
      }

      WallClock wall;
      platform::ScopedClock scoped(wall);
      constexpr std::int64_t day = 86400;
      wall.now = timespec{20000 * day - 1, 0};   // a second before midnight
      TQelCounter counter;
      EXPECT_EQ(counter.CounterType(), ctMsIntoDay);
      EXPECT_EQ(counter.Start(), 86399000u);
      // Half a second into the next day the counter reads 500, less than its start, so a day is
      // added: 86400000 - 86399000 + 500 = 1500.
      wall.now = timespec{20000 * day, 500000000};
      EXPECT_EQ(counter.elapsed(), 1500u);
      EXPECT_EQ(TQelCounter::Elapsed(ctMsIntoDay, 1000, 400), 86399400u);
      counter.SetCounterType(ctMsSystemUp);   // restarts on the tick count
      EXPECT_EQ(counter.Start(), 0u);
   }
}
