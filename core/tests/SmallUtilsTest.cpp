/*
 * Checks a set of free helper functions, mostly with tables of inputs and expected results. The
 * clock and memory tests can only check bounds, because their values depend on the machine and the
 * moment. No state is shared between the tests.
 */
#include "core/SmallUtils.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CounterDiff, WrapsAcrossTheCounterEnd)
{
   // The difference is now minus start modulo 2^32, so 0x10 - 0xFFFFFFF0 gives 0x20 across the
   // wrap.
   struct Case { std::uint32_t start, now, diff; };
   Case const cases[] = {
      { 0xFFFFFFF0u, 0x00000010u, 0x20u },
      { 0xFFFFFFFFu, 0x00000000u, 1u },
      { 100u, 100u, 0u },
      { 100u, 350u, 250u },
      { 0u, 0xFFFFFFFFu, 0xFFFFFFFFu },
   };
   for(auto const &c : cases)
      EXPECT_EQ(Qel::counter_diff(c.start, c.now), c.diff) << c.start << " -> " << c.now;
}

TEST(CounterDiff, MeasuresFromTheTickCount)
{
   std::uint32_t const start = platform::tick_count();
   // The two readings lie moments apart; the wide limit leaves room for a slow machine.
   EXPECT_LT(Qel::counter_diff(start), 60000u);
   // A start just ahead of now reads as nearly the full counter range.
   std::uint32_t const ahead = Qel::counter_diff(platform::tick_count() + 100000u);
   EXPECT_LE(ahead, 0u - 100000u);
   EXPECT_GT(ahead, 0u - 200000u);
}

TEST(MsecSinceMidnight, WithinOneDay)
{
   // The upper limit is 86400000, the milliseconds in a day, and is itself excluded.
   EXPECT_LT(Qel::msec_since_midnight(), 24u * 3600u * 1000u);
}

TEST(AvailableMemory, IsPositive)
{
   EXPECT_GT(Qel::get_available_memory(), 0u);
}

TEST(FindBytes, EdgesOfTheSearch)
{
   // A search without a match returns the buffer's length, so "dx" in "abcd" gives 4. An empty
   // pattern counts as not found.
   struct Case { std::string buffer, pattern; std::uint32_t expected; };
   Case const cases[] = {
      { "abcd", "abcd", 4 },     // the pattern must be shorter than the buffer
      { "abcd", "abc", 0 },
      { "abcd", "bcd", 1 },
      { "abcd", "cd", 2 },
      { "abcd", "d", 3 },
      { "abcd", "dx", 4 },
      { "abcd", "", 4 },
      { "", "a", 0 },
      { "abab", "ab", 0 },
      { std::string("a\0b\xff", 4), std::string("\xff", 1), 3 },
   };
   for(auto const &c : cases)
   {
      // Lengths are passed explicitly, so a zero byte inside the buffer does not end the search.
      EXPECT_EQ(Qel::find_bytes(c.buffer.data(), std::uint32_t(c.buffer.size()), c.pattern.data(), std::uint32_t(c.pattern.size())),
                c.expected)
         << c.buffer << " / " << c.pattern;
   }
}

TEST(ReverseByteOrder, ReversesAndCountsSwaps)
{
   // The result is the number of swapped pairs, half the length rounded down: five bytes need 2
   // swaps and the middle one stays.
   struct Case { std::string in, out; std::uint32_t swaps; };
   Case const cases[] = {
      { "\x01\x02\x03\x04\x05", "\x05\x04\x03\x02\x01", 2 },
      { "\x01\x02\x03\x04", "\x04\x03\x02\x01", 2 },
      { "\x01", "\x01", 0 },
      { "", "", 0 },
   };
   // Copied by value because the reversal works in place and the table is const.
   for(auto c : cases)
   {
      EXPECT_EQ(Qel::reverse_byte_order(c.in.data(), std::uint32_t(c.in.size())), c.swaps);
      EXPECT_EQ(c.in, c.out);
   }
}

TEST(DataFileTypeName, NamesEveryCode)
{
   char const *const names[] = {
      "unknown", "TOACI1", "TOA5", "TOB1", "TOB2", "TOB3", "QELXML", "CSV", "PRINTABLE", "BINARY"};
   // The code is the index into the table. Codes from 10 up fall back to "unknown", the name of
   // code 0.
   for(std::uint32_t code = 0; code < 10; ++code)
      EXPECT_STREQ(Qel::data_file_type_name(code), names[code]);
   EXPECT_STREQ(Qel::data_file_type_name(10), "unknown");
   EXPECT_STREQ(Qel::data_file_type_name(0xFFFFFFFFu), "unknown");
}
