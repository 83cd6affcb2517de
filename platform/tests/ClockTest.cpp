#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, TickCountAdvancesInMilliseconds)
{
   std::uint32_t const t0 = platform::tick_count();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   std::uint32_t const elapsed = platform::tick_count() - t0;
   EXPECT_GE(elapsed, 20u);
   EXPECT_LT(elapsed, 5000u);
}
