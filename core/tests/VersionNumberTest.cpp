/*
 * Checks how version texts are split into numbers and a trailing remainder, which texts are
 * refused, and how two versions compare. Narrow and wide texts are both accepted, and assignment
 * parses in the same way as construction.
 */
#include "core/VersionNumber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
   std::vector<std::uint32_t> parts(VersionNumber const &v)
   { return std::vector<std::uint32_t>(v.begin(), v.end()); }
}

TEST(VersionNumber, Parsing)
{
   struct Case { char const *text; std::vector<std::uint32_t> parts; char const *remainder; };
   // Leading zeros carry no weight, so "06" is 6. A number too large for 32 bits is held at
   // 0xFFFFFFFF instead of wrapping. Letters after a complete number start the remainder only when
   // no later component follows.
   Case const cases[] = {
      { "1.3.13.1", { 1, 3, 13, 1 }, "" },
      { "2.06.01", { 2, 6, 1 }, "" },
      { "2.06", { 2, 6 }, "" },
      { "1.2 beta", { 1, 2 }, "beta" },
      { "1.2beta", { 1, 2 }, "beta" },
      { "1.2 beta 3", { 1, 2 }, "beta 3" },
      { "v1.2", { 1, 2 }, "" },
      { "1v2.3", { 12, 3 }, "" }, // digits on either side of a skipped letter join
      { "1.2.", { 1, 2 }, "" },
      { "  1 2  ", { 1, 2 }, "" },
      { "", {}, "" },
      { "99999999999.1", { 0xFFFFFFFF, 1 }, "" },
   };
   for(auto const &c : cases)
   {
      VersionNumber const v(c.text);
      EXPECT_EQ(parts(v), c.parts) << c.text;
      EXPECT_STREQ(v.get_remainder().c_str(), c.remainder) << c.text;
   }
   EXPECT_EQ(parts(VersionNumber(L"1.3.4.7")), (std::vector<std::uint32_t>{ 1, 3, 4, 7 }));
}

TEST(VersionNumber, PunctuationWithoutDigitsThrowsKeepingWhatWasRead)
{
   // Each text has a point or minus sign with no digits directly before it. In "1 . 2" the space
   // has already ended the 1.
   for(char const *text : { ".1", "1..2", "1.-2", "-1", "1 . 2" })
   {
      try
      {
         VersionNumber v(text);
         ADD_FAILURE() << text;
      }
      catch(std::invalid_argument const &e)
      {
         EXPECT_STREQ(e.what(), "invalid version string") << text;
      }
   }
   VersionNumber v("7.8");
   EXPECT_THROW(v = "1..2", std::invalid_argument);
   // Assignment is not all-or-nothing: the old 7.8 is gone and the 1 read before the failure
   // remains.
   EXPECT_EQ(parts(v), (std::vector<std::uint32_t>{ 1 }));
}

TEST(VersionNumber, Ordering)
{
   struct Case { char const *a; char const *b; bool less; };
   // Components compare as numbers from the left, so 4 is less than 13. When one version is a
   // prefix of the other, the shorter is less, which makes "1.3" less than "1.3.0".
   Case const cases[] = {
      { "1.3.4.7", "1.3.13.1", true },
      { "1.3.13.1", "1.3.4.7", false },
      { "2.06", "2.6", false },
      { "1.3", "1.3.0", true },
      { "", "0", true },
      { "", "", false },
      { "1.2.1", "1.3", true },
   };
   for(auto const &c : cases)
   {
      VersionNumber const a(c.a), b(c.b);
      EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
      // The other operators are checked against the same expectation, so they cannot drift apart
      // from operator<.
      EXPECT_EQ(b <= a, !c.less) << c.b << " <= " << c.a;
      EXPECT_EQ(a >= b, !c.less) << c.a << " >= " << c.b;
   }
   // assignment parses again, remainder included
   VersionNumber v("1.2 beta");
   v = L"2.2";
   EXPECT_EQ(parts(v), (std::vector<std::uint32_t>{ 2, 2 }));
   EXPECT_STREQ(v.get_remainder().c_str(), "");
}
