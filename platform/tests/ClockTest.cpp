/*
 * Checks the system clocks, then replaces them with FixedClock through ScopedClock to test exact
 * values. The scopes nest: the innermost source answers, and the one before it returns when a
 * scope ends.
 */
#include "platform/Clock.h"
#include "platform/SystemTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, TickCountAdvancesInMilliseconds)
{
   std::uint32_t const t0 = platform::tick_count();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 it still gives
   // 32.
   std::uint32_t const elapsed = platform::tick_count() - t0;
   EXPECT_GE(elapsed, 20u);
   EXPECT_LT(elapsed, 5000u);
}

namespace
{
   struct FixedClock: platform::ClockSource
   {
      std::uint32_t ticks;
      std::time_t seconds;
      FixedClock(std::uint32_t t, std::time_t s): ticks(t), seconds(s) {}
      std::uint32_t tick() const noexcept override { return ticks; }
      timespec wall() const noexcept override { return timespec{seconds, 250000000}; }
   };
}

TEST(Clock, ScopedSourcesNestAndGiveTheSystemClocksBack)
{
   // 86400 seconds is one day after the epoch, so outer reads as 2 January 1970; 250000000 ns
   // gives the 250 ms.
   FixedClock outer(1000, 86400), inner(7, 0);
   {
      platform::ScopedClock outer_scope(outer);
      EXPECT_EQ(platform::tick_count(), 1000u);
      EXPECT_EQ(platform::wall_clock().tv_sec, 86400);
      EXPECT_EQ(platform::read_utc_clock().day, 2) << "the wall readers follow the source";
      EXPECT_EQ(platform::read_utc_clock().milliseconds, 250);
      {
         platform::ScopedClock inner_scope(inner);
         EXPECT_EQ(platform::tick_count(), 7u);
         EXPECT_EQ(platform::read_utc_clock().year, 1970);
      }
      // Changed while installed: the source is asked at each call.
      outer.ticks = 1001;
      EXPECT_EQ(platform::tick_count(), 1001u);
   }
   EXPECT_GT(platform::wall_clock().tv_sec, 86400 * 365 * 40) << "the system clock is back";
}
