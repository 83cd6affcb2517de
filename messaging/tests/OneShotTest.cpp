/*
 * Checks one-shot timers by arming them with short intervals and pumping the current thread's
 * message loop until the callbacks have been recorded. A recording client keeps the id and thread
 * of each firing, and the tests compare these with the ids that arm() returned. Proving silence
 * needs pumping too, so some tests pump for a fixed time with a condition that stays false.
 */
#include "messaging/OneShot.h"

#include "platform/MessageLoop.h"
#include "platform/ThreadId.h"

#include "testsupport/DispatchFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

using namespace std::chrono_literals;

namespace
{
   struct Firing
   {
      std::uint32_t id;
      std::uint32_t thread;
   };

   class Client: public OneShotClient
   {
   public:
      void onOneShotFired(std::uint32_t id) override
      {
         fired.push_back({id, platform::current_thread_id()});
      }
      std::vector<Firing> fired;
   };

   class WrappingOneShot: public OneShot
   {
   public:
      // Writes the inherited counter, so the id wrap can be reached without arming four billion
      // timers first.
      void set_last_id(std::uint32_t id) { last_id = id; }
   };
}

using OneShotTest = testsupport::DispatchFixture;

TEST_F(OneShotTest, TimersFireOnceEachInOrderOnThePumpingThread)
{
   OneShot timers;
   Client a, b;
   auto const late = timers.arm(&b, 100);
   auto const early = timers.arm(&a, 50);
   EXPECT_NE(late, 0u);
   EXPECT_NE(early, late);
   EXPECT_LT(timers.elapsed(early), 50u);
   std::vector<std::uint32_t> order;
   EXPECT_TRUE(platform::pump_until([&] { return !a.fired.empty() && !b.fired.empty(); }, 3s));
   // Pumps on past both due times, so that a repeated firing would be recorded before the sizes
   // are checked.
   platform::pump_until([] { return false; }, 150ms);
   ASSERT_EQ(a.fired.size(), 1u);
   ASSERT_EQ(b.fired.size(), 1u);
   EXPECT_EQ(a.fired[0].id, early);
   EXPECT_EQ(b.fired[0].id, late);
   EXPECT_EQ(a.fired[0].thread, platform::current_thread_id());
   EXPECT_EQ(timers.elapsed(early), 0xFFFFFFFFu) << "a fired timer is gone";
   EXPECT_TRUE(timers.is_healthy());
}

TEST_F(OneShotTest, TimersDueInOneCycleFireInIdOrder)
{
   OneShot timers;
   Client c;
   auto const first = timers.arm(&c, 0);
   auto const second = timers.arm(&c, 0);
   EXPECT_TRUE(platform::pump_until([&] { return c.fired.size() == 2; }, 2s));
   ASSERT_EQ(c.fired.size(), 2u);
   EXPECT_EQ(c.fired[0].id, first);
   EXPECT_EQ(c.fired[1].id, second);
}

TEST_F(OneShotTest, DestroyedClientIsNeverCalledEvenAtTheSameAddress)
{
   OneShot timers;
   alignas(Client) unsigned char place[sizeof(Client)];
   auto first = new(place) Client;
   timers.arm(first, 30);
   first->~Client();
   // The new client sits at the address the timer was armed with, so a timer that kept a bare
   // pointer would call it.
   auto second = new(place) Client;
   Client witness;
   // Due 30 ms after the first timer, so once the witness has fired the first one's time has
   // passed as well.
   timers.arm(&witness, 60);
   EXPECT_TRUE(platform::pump_until([&] { return !witness.fired.empty(); }, 2s));
   EXPECT_TRUE(second->fired.empty());
   second->~Client();
}

TEST_F(OneShotTest, DisarmResetAndRemoval)
{
   OneShot timers;
   Client c;
   auto id = timers.arm(&c, 30);
   auto kept = timers.arm(&c, 80);
   // disarm() takes the id by reference and sets it to 0, for an unknown id too.
   timers.disarm(id);
   EXPECT_EQ(id, 0u);
   std::uint32_t unknown = 12345;
   timers.disarm(unknown);
   EXPECT_EQ(unknown, 0u);
   timers.reset(99999);
   EXPECT_EQ(timers.elapsed(99999), 0xFFFFFFFFu);
   EXPECT_TRUE(platform::pump_until([&] { return !c.fired.empty(); }, 2s));
   ASSERT_EQ(c.fired.size(), 1u);
   EXPECT_EQ(c.fired[0].id, kept);

   Client gone;
   timers.arm(&gone, 0);
   timers.remove_client(&gone);
   platform::pump_until([] { return false; }, 150ms);
   EXPECT_TRUE(gone.fired.empty());
}

TEST_F(OneShotTest, IdsRestartAtOneAfterTheLastAndSkipThoseInUse)
{
   WrappingOneShot timers;
   Client c;
   timers.set_last_id(0xFFFFFFFE);
   // The 60-second interval keeps the ids in use for the whole test. From 0xFFFFFFFE the next id
   // is 0xFFFFFFFF; the one after skips 0, which arm() does not hand out, and is 1.
   EXPECT_EQ(timers.arm(&c, 60000), 0xFFFFFFFFu);
   EXPECT_EQ(timers.arm(&c, 60000), 1u);
   timers.set_last_id(0);
   EXPECT_EQ(timers.arm(&c, 60000), 2u) << "1 is still armed";
   timers.set_last_id(0xFFFFFFFE);
   EXPECT_EQ(timers.arm(&c, 60000), 3u) << "0xFFFFFFFF, 1 and 2 are in use";
}

TEST_F(OneShotTest, RearmingInTheCallbackKeepsTheTimerGoing)
{
   OneShot timers;
   class Repeater: public OneShotClient
   {
   public:
      explicit Repeater(OneShot &t): timers(t) {}
      void onOneShotFired(std::uint32_t) override
      {
         if(++count < 3)
            timers.arm(this, 10);
      }
      OneShot &timers;
      int count = 0;
   } repeater(timers);
   timers.arm(&repeater, 10);
   EXPECT_TRUE(platform::pump_until([&] { return repeater.count == 3; }, 3s));
}

TEST_F(OneShotTest, ResetRestartsTheFullInterval)
{
   OneShot timers;
   Client c;
   auto const id = timers.arm(&c, 400);
   // 300 of the 400 ms pass before the reset and 300 after it: 600 since arming, but only 300 of
   // the restarted interval.
   platform::pump_until([] { return false; }, 300ms);
   timers.reset(id);
   EXPECT_LT(timers.elapsed(id), 100u);
   // Without the reset it would have fired 400 ms after arming.
   platform::pump_until([] { return false; }, 300ms);
   EXPECT_TRUE(c.fired.empty());
   EXPECT_TRUE(platform::pump_until([&] { return !c.fired.empty(); }, 3s));
}
