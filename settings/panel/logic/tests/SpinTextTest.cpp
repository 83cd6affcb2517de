/*
 * Pins how read_spin_text makes a 32-bit number of typed text: leading blanks and one sign are
 * accepted, reading stops at the first character that does not fit, text without a number gives 0,
 * and larger values stop at the limits.
 */
#include "settings/panel/logic/SpinText.h"

#include <gtest/gtest.h>

#include <string>

TEST(SpinText, ReadsAsTheLongConversionDoes)
{
   struct Case
   {
      char const *text;
      std::int32_t value;
   };
   // The lowest value is written as a subtraction because 2147483648 does not fit an int.
   for(auto const &c: {Case{"12", 12}, Case{"  \t-7", -7}, Case{"+5", 5}, Case{"12abc", 12}, Case{"1e3", 1},
          Case{"1.9", 1}, Case{"", 0}, Case{"-", 0}, Case{"abc", 0}, Case{" - 5", 0}, Case{"--5", 0},
          Case{"2147483647", 2147483647}, Case{"2147483648", 2147483647}, Case{"-2147483648", -2147483647 - 1},
          Case{"-2147483649", -2147483647 - 1}, Case{"99999999999999999999999", 2147483647},
          Case{"00000000000000000000042", 42}})
      EXPECT_EQ(read_spin_text(c.text), c.value) << '"' << c.text << '"';
}

TEST(SpinText, AVeryLongRunOfDigitsStaysAtTheLimit)
{
   EXPECT_EQ(read_spin_text("-" + std::string(100000, '9')), -2147483647 - 1);
}
