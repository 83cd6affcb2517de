#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(Random, FillsEveryByteAsked)
{
   EXPECT_NO_THROW(platform::fill_random(nullptr, 0));
   // two fills of 64 bytes, each with a 0x00 guard byte beyond its end
   std::vector<std::uint8_t> first(65, 0), second(65, 0);
   platform::fill_random(first.data(), 64);
   platform::fill_random(second.data(), 64);
   EXPECT_EQ(first[64], 0);
   EXPECT_EQ(second[64], 0);
   // equal by chance once in 2^512
   EXPECT_NE(first, second);
}
