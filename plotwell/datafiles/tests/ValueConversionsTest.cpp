/*
 * Small conversions are checked against fixed values: the two-byte float in both byte orders, the
 * byte swap of a single, interval texts turned into nanoseconds, and the unsigned minimum and
 * maximum.
 */
#include "plotwell/datafiles/ValueConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Plotwell;

namespace
{
   TEST(FP2, DecodesTheLoggersTwoByteFloat)
   {
      struct Case
      {
         std::uint8_t high, low;
         float expected;
      };
      // The top bit is the sign, the next two count decimal places, and the low 13 bits are the
      // digits. 0x612C has 3 places and digits 300, so it is 0.3; 0x412C has 2 places and is 3.0.
      Case const cases[] = {
         {0x41, 0x2C, 3.0f},
         {0x61, 0x2C, 0.3f},
         {0x21, 0x2C, 30.0f},
         {0x01, 0x2C, 300.0f},
         {0xC1, 0x2C, -3.0f},
         {0x1F, 0xFE, 8190.0f},
         {0x00, 0x00, 0.0f},
      };
      for(Case const &c: cases)
      {
         std::uint8_t const big[2] = {c.high, c.low};
         std::uint8_t const little[2] = {c.low, c.high};
         EXPECT_EQ(FP2ToSingle(true, big), c.expected) << int(c.high) << " " << int(c.low);
         EXPECT_EQ(FP2ToSingle(false, little), c.expected);
      }
      // The sign decides what 0x1FFE means: without it the value is the plain number 8190, with it
      // (0x9FFE) it is NaN.
      std::uint8_t const plus_inf[2] = {0x1F, 0xFF}, minus_inf[2] = {0x9F, 0xFF}, nan[2] = {0x9F, 0xFE},
         minus_zero[2] = {0x80, 0x00};
      EXPECT_EQ(FP2ToSingle(true, plus_inf), INFINITY);
      EXPECT_EQ(FP2ToSingle(true, minus_inf), -INFINITY);
      EXPECT_TRUE(std::isnan(FP2ToSingle(true, nan)));
      float const zero = FP2ToSingle(true, minus_zero);
      EXPECT_EQ(zero, 0.0f);
      // Negative zero compares equal to zero, so the sign bit needs a check of its own.
      EXPECT_TRUE(std::signbit(zero));
   }

   TEST(InvertSingle, ReversesTheBytes)
   {
      unsigned char const big_endian_one[4] = {0x3F, 0x80, 0x00, 0x00};
      float stored;
      std::memcpy(&stored, big_endian_one, 4);
      EXPECT_EQ(InvertSingle(stored), 1.0f);
      EXPECT_EQ(InvertSingle(InvertSingle(2.5f)), 2.5f);
   }

   TEST(IntervalFromString, UnitsInAnyCase)
   {
      struct Case
      {
         char const *text;
         std::int64_t expected;
      };
      // An unknown or absent unit counts as seconds. A fraction, a text without a number and an
      // empty text give 0, and so does 200000 DAY, whose 1.728e19 nanoseconds exceed a signed
      // 64-bit integer.
      Case const cases[] = {
         {"30 MIN", 1800000000000},
         {"10 msec", 10000000},
         {"5 FOO", 5000000000},
         {"1 DAY", 86400000000000},
         {"2 hr", 7200000000000},
         {"7 SEC", 7000000000},
         {"3 USEC", 3000},
         {"9 NSEC", 9},
         {"  4   MIN  ", 240000000000},
         {"12", 12000000000},
         {"-1 SEC", -1000000000},
         {"1.5 SEC", 0},
         {"x MIN", 0},
         {"", 0},
         {"200000 DAY", 0},
      };
      for(Case const &c: cases)
         EXPECT_EQ(IntervalFromString(c.text), c.expected) << c.text;
   }

   TEST(CardinalMinMax, Unsigned)
   {
      // Taken as signed, 0xFFFFFFFF would be -1 and both results would be swapped.
      EXPECT_EQ(CardinalMin(0xFFFFFFFFu, 1u), 1u);
      EXPECT_EQ(CardinalMax(0xFFFFFFFFu, 1u), 0xFFFFFFFFu);
   }
}
