/*
 * Pins down decimal rounding and the comparison of two doubles after rounding. Tables of inputs
 * run through round_to_places and compare_rounded, and a failing row prints its own inputs. The
 * tests share nothing but two constants, so they can run in any order.
 */
#include "expression/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
   double const inf = std::numeric_limits<double>::infinity();
   double const quiet_nan = std::numeric_limits<double>::quiet_NaN();
}

TEST(Rounding, RoundToPlacesHalfAwayFromZero)
{
   // The halves such as 2.125 and 1.25 are exact in binary, so these rows test true ties. Negative
   // places round left of the point: 1250 at -2 gives 1300. At -8 the value 1.23456789 comes back
   // whole instead of becoming 0.
   struct Case
   {
      double x;
      int places;
      double expected;
   } const cases[] = {
      { 2.125, 2, 2.13 }, { -2.125, 2, -2.13 }, { 2.5, 0, 3 }, { -2.5, 0, -3 },
      { 1234.5, -2, 1200 }, { 1250, -2, 1300 }, { 1.25, 1, 1.3 }, { -1.25, 1, -1.3 },
      { 1.23456789, 8, 1.23456789 }, { 1.23456789, -8, 1.23456789 }, { 1.23456789, 7, 1.2345679 },
   };
   for(auto const &c: cases)
      EXPECT_DOUBLE_EQ(c.expected, Qel::round_to_places(c.x, c.places)) << c.x << " " << c.places;
}

TEST(Rounding, NegativeValueRoundingToNothingIsPlusZero)
{
   double const r = Qel::round_to_places(-0.4, 0);
   // This also holds for -0.0, which is why the sign bit is checked separately.
   EXPECT_EQ(0.0, r);
   EXPECT_FALSE(std::signbit(r));
}

TEST(Rounding, ExtremesComeBackUnrounded)
{
   EXPECT_EQ(1e300, Qel::round_to_places(1e300, 2));
   EXPECT_EQ(-1e19, Qel::round_to_places(-1e19, 0));
   EXPECT_EQ(inf, Qel::round_to_places(inf, 2));
   EXPECT_TRUE(std::isnan(Qel::round_to_places(quiet_nan, 2)));
}

TEST(Rounding, CompareRoundedSigns)
{
   struct Case
   {
      double a, b;
      int sign;
   } const cases[] = {
      { 1.00000001, 1.00000004, 0 }, { 1.0000001, 1.0000002, -1 }, { -0.00000001, 0, 0 },
      { -1, -1, 0 }, { inf, inf, 0 }, { inf, 5, 1 }, { 5, inf, -1 }, { -inf, 5, -1 },
      { -inf, -inf, 0 }, { 5, -inf, 1 }, { quiet_nan, 5, 0 }, { 5, quiet_nan, 0 }, { quiet_nan, quiet_nan, 0 },
      // the scaled difference no longer fits 64 bits: held at the limit
      { 5e11, -5e11, 1 }, { -5e11, 5e11, -1 },
      // a scaled value beyond 2^63: the values themselves are compared
      { 1e300, 2e300, -1 }, { 2e300, 1e300, 1 }, { 1e300, 1e300, 0 }, { 1e13, -1e300, 1 },
   };
   for(auto const &c: cases)
   {
      // The result is a 64-bit difference, not just -1, 0 or 1, so the table compares its sign
      // only.
      std::int64_t const r = Qel::compare_rounded(c.a, c.b, 7);
      int const sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
      EXPECT_EQ(c.sign, sign) << c.a << " vs " << c.b;
   }
   EXPECT_EQ(INT64_MAX, Qel::compare_rounded(inf, 5, 7));
   EXPECT_EQ(INT64_MIN, Qel::compare_rounded(5, inf, 7));
   EXPECT_EQ(0, Qel::compare_rounded(1.4, 1.0, 0));
   // 1.5 rounds to 2 and 1.0 stays 1, so the difference is 1.
   EXPECT_EQ(1, Qel::compare_rounded(1.5, 1.0, 0));
   EXPECT_EQ(0, Qel::compare_rounded(140, 100, -2));
}
