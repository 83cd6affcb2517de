// The interval scheduler on a hand-set clock and a timer service without a
// thread: the wall clock and the tick move together unless a test sets the
// wall clock back.
#include "messaging/Scheduler.h"

#include "testsupport/FakeOneShot.h"

#include "core/MsgExcept.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
   // Nanoseconds in a millisecond, since LgrDate counts nanoseconds while intervals, timers and
   // ticks count milliseconds.
   constexpr std::int64_t ms = 1000000;
   constexpr std::int64_t minute = 60000 * ms;

   // Only the tick matters here. The scheduler gets its date from the function passed to its
   // constructor, so the wall time can stay fixed.
   struct HandClock: platform::ClockSource
   {
      std::uint32_t ticks = 5000;
      std::uint32_t tick() const noexcept override { return ticks; }
      timespec wall() const noexcept override { return timespec{0, 0}; }
   };

   class Recorder: public SchedulerClient
   {
   public:
      // Keeps a reference to the fixture's date, not a copy, so each entry carries the time at
      // which the call was made.
      explicit Recorder(Qel::LgrDate const &now_): now(now_) {}
      // The time is cut to milliseconds after the whole hour: 12:00:30.010 is written as 30010.
      // The hour itself is lost, so 11:00:30.010 gives the same text.
      void on_schedule_due(std::uint32_t id) override
      { heard.push_back("due " + std::to_string(id) + " at " + std::to_string(now.ns_since_1990() / ms % 3600000)); }
      void on_schedule_realigned(std::uint32_t id) override
      { heard.push_back("realigned " + std::to_string(id)); }

      Qel::LgrDate const &now;
      std::vector<std::string> heard;
   };

   class SchedulerTest: public ::testing::Test
   {
   protected:
      SchedulerTest():
         scope(clock),
         timer(new testsupport::FakeOneShot),
         // 12:00:30 on some day: half a minute past a whole minute since 1990
         now(Qel::LgrDate(2026, 12, 15, 12, 0, 30)),
         scheduler(Qel::SharedPtr<OneShot>(timer), [this] { return now; }),
         client(now)
      { }

      // Lets the time pass, firing every timer that falls due on the way.
      void pass(std::int64_t milliseconds)
      {
         // Time moves in steps from one timer to the next, so each callback sees the date at which
         // its timer fell due. One big jump would make every timer look late.
         while(true)
         {
            // Firing comes before asking for the next due time, because a pass of the scheduler
            // may set the timer again within the span still to be covered.
            timer->fire_due();
            auto const due = timer->next_due();
            if(!due || *due > milliseconds)
               break;
            // The due time is relative to the present, so it is both the step to take and the
            // amount to subtract from what is left.
            advance(*due);
            milliseconds -= *due;
         }
         advance(milliseconds);
         timer->fire_due();
      }

      // Moves the tick and the date together but fires nothing, which lets a test oversleep its
      // timers.
      void advance(std::int64_t milliseconds)
      {
         clock.ticks += static_cast<std::uint32_t>(milliseconds);
         now = Qel::LgrDate(now.ns_since_1990() + milliseconds * ms);
      }

      // Milliseconds after the hour, as the recorder writes them.
      static std::string at(int minutes, int seconds = 0, int millis = 0)
      { return std::to_string((minutes * 60 + seconds) * 1000 + millis); }

      // Members are built in this order: the clock is installed and the date set before the
      // scheduler that may use them. Destruction runs backwards, so the scheduler is gone before
      // the clock is taken away.
      HandClock clock;
      platform::ScopedClock scope;
      // The scheduler is given a shared pointer to this object; the raw pointer is for firing and
      // inspecting it from the tests.
      testsupport::FakeOneShot *timer;
      Qel::LgrDate now;
      Scheduler scheduler;
      Recorder client;
   };
}

TEST_F(SchedulerTest, AScheduleOnTheWholeMinutesFiresAtOnceAndThenOnTheGrid)
{
   auto const id = scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, false);
   EXPECT_EQ(scheduler.get_next_due(id), Qel::LgrDate(2026, 12, 15, 12, 0, 0)) << "the last grid point";
   pass(9);
   EXPECT_TRUE(client.heard.empty());
   pass(1);
   EXPECT_EQ(client.heard, std::vector<std::string>{"due 1 at " + at(0, 30, 10)}) << "about 10 ms after the start";
   EXPECT_EQ(scheduler.get_next_due(id), Qel::LgrDate(2026, 12, 15, 12, 1, 0));
   // The start was at 12:00:30 and 10 ms have passed, so the next whole minute is 29990 ms away.
   // The test stops one millisecond short and then takes the last one.
   pass(29989);
   EXPECT_EQ(client.heard.size(), 1u);
   pass(1);
   ASSERT_EQ(client.heard.size(), 2u);
   EXPECT_EQ(client.heard.back(), "due 1 at " + at(1)) << "the next whole minute since 1990";
   EXPECT_TRUE(scheduler.is_healthy());
}

TEST_F(SchedulerTest, SkipWaitsForTheNextGridPointAndAFutureBaseComesFirst)
{
   // With skip set, the grid point already past at 12:00:00 is not made up for, and the first call
   // waits for 12:01:00.
   auto const skipping = scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, true);
   Qel::LgrDate const base(2026, 12, 15, 12, 0, 45);
   auto const later = scheduler.start_schedule(&client, base, 60000, true);
   EXPECT_EQ(scheduler.get_next_due(later), base) << "skip has no effect on a base to come";
   pass(14999);
   EXPECT_TRUE(client.heard.empty());
   pass(1);
   EXPECT_EQ(client.heard, std::vector<std::string>{"due 2 at " + at(0, 45)});
   // From 12:00:45 to 12:01:00. The second schedule counts its minutes from its own base and is
   // not due again until 12:01:45.
   pass(15000);
   EXPECT_EQ(client.heard.back(), "due 1 at " + at(1));
   EXPECT_EQ(scheduler.get_next_due(skipping), Qel::LgrDate(2026, 12, 15, 12, 2, 0));
}

TEST_F(SchedulerTest, MissedGridPointsGiveOneCall)
{
   auto const id = scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, false);
   pass(10);
   client.heard.clear();
   // asleep for three intervals: the timer fires late, once
   auto const asleep = 3 * 60000 + 5000;
   // The date goes from 12:00:30.010 to 12:03:35.010, past the grid points at 12:01, 12:02 and
   // 12:03. They collapse into one call, and the next due time is the first grid point still
   // ahead.
   advance(asleep);
   timer->fire_due();
   EXPECT_EQ(client.heard, std::vector<std::string>{"due 1 at " + at(3, 35, 10)});
   EXPECT_EQ(scheduler.get_next_due(id), Qel::LgrDate(2026, 12, 15, 12, 4, 0));
}

TEST_F(SchedulerTest, AClockSetBackRealignsEverySchedule)
{
   auto const first = scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, false);
   auto const second = scheduler.start_schedule(&client, Qel::LgrDate(0), 3600000, false);
   pass(10);
   client.heard.clear();
   // Only the date goes back, to 11:00:30.010, while the tick stays. Without realignment the
   // hourly schedule would stay silent until 13:00, two and a half hours away.
   now = Qel::LgrDate(now.ns_since_1990() - 60 * minute);
   // The change is noticed at the scheduler's regular wake-up, 10 seconds after the previous pass,
   // hence the entries at 40.010 seconds.
   pass(10000);
   EXPECT_EQ(client.heard, (std::vector<std::string>{"realigned 1", "realigned 2", "due 1 at " + at(0, 40, 10),
                                                     "due 2 at " + at(0, 40, 10)}))
      << "realigned, then due, in the same pass";
   EXPECT_EQ(scheduler.get_next_due(first), Qel::LgrDate(2026, 12, 15, 11, 1, 0));
   EXPECT_EQ(scheduler.get_next_due(second), Qel::LgrDate(2026, 12, 15, 12, 0, 0));
}

TEST_F(SchedulerTest, RefusalsAndEndings)
{
   try
   {
      scheduler.start_schedule(&client, Qel::LgrDate(0), 0, false);
      FAIL() << "no exception";
   }
   catch(Qel::MsgExcept const &e)
   {
      EXPECT_STREQ(e.what(), "Schedule started with an invalid interval");
   }
   // An unknown identifier gives the zero date, so this value also serves below to show that a
   // schedule has been removed.
   EXPECT_EQ(scheduler.get_next_due(1), Qel::LgrDate(0)) << "nothing stored";
   EXPECT_TRUE(scheduler.is_healthy()) << "no schedule";

   auto gone = std::make_unique<Recorder>(now);
   auto const dropped = scheduler.start_schedule(gone.get(), Qel::LgrDate(0), 60000, false);
   auto const cancelled = scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, false);
   EXPECT_EQ(cancelled, dropped + 1);
   // The client goes away before its schedule is due, without cancelling it. The scheduler has to
   // notice this by itself and must not call it.
   gone.reset();
   scheduler.cancel_schedule(cancelled);
   // Cancelling an identifier that was never given out does nothing.
   scheduler.cancel_schedule(999);
   pass(20);
   EXPECT_TRUE(client.heard.empty());
   EXPECT_EQ(scheduler.get_next_due(dropped), Qel::LgrDate(0)) << "a client gone is dropped at its due time";

   // an idle scheduler still wakes every 10 seconds (counted from the cancel's pass)
   EXPECT_EQ(timer->next_due(), 9980u);
   EXPECT_TRUE(scheduler.is_healthy());
   scheduler.start_schedule(&client, Qel::LgrDate(0), 60000, false);
   timer->set_healthy(false);
   EXPECT_FALSE(scheduler.is_healthy());
}

TEST_F(SchedulerTest, CallbacksMayStartAndCancelSchedules)
{
   class Restarting: public SchedulerClient
   {
   public:
      explicit Restarting(Scheduler &scheduler_): scheduler(scheduler_) {}
      void on_schedule_due(std::uint32_t id) override
      {
         // Cancelling the schedule whose callback is running, and starting another from the same
         // callback, changes the scheduler's set during its pass. The scheduler has to keep its
         // place while this happens.
         scheduler.cancel_schedule(id);
         // Only the first call starts a successor, so the second one leaves no schedule behind.
         if(++calls == 1)
            started = scheduler.start_schedule(this, Qel::LgrDate(0), 1000, false);
      }
      Scheduler &scheduler;
      int calls = 0;
      std::uint32_t started = 0;
   } restarting(scheduler);
   scheduler.start_schedule(&restarting, Qel::LgrDate(0), 60000, false);
   pass(10);
   EXPECT_EQ(restarting.calls, 1);
   EXPECT_EQ(restarting.started, 2u);
   // a schedule started by a callback is checked at the next pass
   pass(9999);
   // The new schedule's first grid point has passed already, yet it has to wait for the next
   // regular pass, 10 seconds after the one that started it: 9999 ms are not enough and one more
   // is.
   EXPECT_EQ(restarting.calls, 1);
   pass(1);
   EXPECT_EQ(restarting.calls, 2);
   EXPECT_EQ(scheduler.get_next_due(2), Qel::LgrDate(0));
   // A further minute covers many one-second intervals, so a schedule that survived its own cancel
   // would show up here.
   pass(60000);
   EXPECT_EQ(restarting.calls, 2);
}
