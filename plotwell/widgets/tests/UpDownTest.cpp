/*
 * Checks the arithmetic behind up-down controls, with plain values and no window. The functions
 * under test work out the next position, which button a reported position came from, a single step
 * on a 64-bit value, and the text form of a position. Where there is no result, such as a step at
 * a bound or text that cannot be used, they return an empty optional, so a caller must check
 * before using the number.
 */
#include "plotwell/widgets/UpDown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace
{
   using Plotwell::TUDBtnType;
   using Plotwell::TUDOrientation;
   using Plotwell::TUpDownArrows;

   TEST(UpDownArrows, StepStopOrWrapAtTheEnds)
   {
      struct Case
      {
         TUpDownArrows arrows;
         bool up;
         std::optional<std::int32_t> to;
      };
      // The arrows' values are minimum, maximum, position, increment and wrap. Without wrap a step
      // is cut at the end, so 9 + 3 gives 10, and only a step from the end itself gives nothing.
      // With wrap 0..10 is a ring of 11 positions: 9 + 3 = 12 becomes 1, and 1 - 3 = -2 becomes 9.
      Case const cases[] = {
         {{0, 10, 5, 1, false}, true, 6},
         {{0, 10, 5, 1, false}, false, 4},
         {{0, 10, 10, 1, false}, true, std::nullopt},
         {{0, 10, 0, 1, false}, false, std::nullopt},
         {{0, 10, 9, 3, false}, true, 10},
         {{0, 10, 10, 1, true}, true, 0},
         {{0, 10, 0, 1, true}, false, 10},
         {{0, 10, 9, 3, true}, true, 1},
         {{0, 10, 1, 3, true}, false, 9},
         {{-5, 5, 5, 1, true}, true, -5},
         // A range given high to low is the same range.
         {{10, 0, 10, 1, false}, true, std::nullopt},
         {{10, 0, 3, 1, false}, true, 4},
         // A zero or negative increment still moves by one.
         {{0, 10, 3, 0, false}, true, 4},
      };
      for(auto const &c: cases)
         EXPECT_EQ(c.arrows.Clicked(c.up), c.to)
            << c.arrows.Min << ".." << c.arrows.Max << " at " << c.arrows.Position << " by " << c.arrows.Increment
            << (c.arrows.Wrap ? " wrapping" : "") << (c.up ? " up" : " down");
   }

   // The vertical form must recognise a wrapped step: from 10 in 0..10, one more is 11, which
   // comes round to 0 and counts as next. A plain comparison would take it for previous.
   TEST(QelUpDownButton, SeesTheWrapToZeroAsNext)
   {
      struct Case
      {
         TUDOrientation orientation;
         std::int16_t position, min, max;
         std::int32_t increment, reported;
         std::optional<TUDBtnType> button;
      };
      auto const V = TUDOrientation::Vertical;
      auto const H = TUDOrientation::Horizontal;
      Case const cases[] = {
         {V, 5, 0, 10, 1, 6, TUDBtnType::btNext},
         {V, 5, 0, 10, 1, 4, TUDBtnType::btPrev},
         {V, 10, 0, 10, 1, 0, TUDBtnType::btNext},
         {V, 0, 0, 10, 1, 10, TUDBtnType::btPrev},
         // Stopped at the end by a larger increment: neither button.
         {V, 9, 0, 10, 3, 10, std::nullopt},
         // The horizontal form only compares.
         {H, 5, 0, 10, 1, 9, TUDBtnType::btNext},
         {H, 5, 0, 10, 1, 2, TUDBtnType::btPrev},
         {H, 5, 0, 10, 1, 5, std::nullopt},
         // Nothing to count round with a maximum of -1, and no division by it.
         {V, -3, -5, -1, 1, -2, std::nullopt},
      };
      for(auto const &c: cases)
         EXPECT_EQ(Plotwell::QelUpDownButton(c.orientation, c.position, c.min, c.max, c.increment, c.reported),
                   c.button)
            << c.position << " in " << c.min << ".." << c.max << " reported " << c.reported;
   }

   // A value already at its bound gives nothing instead of the same number again. The bound has to
   // be tested before adding, since at the largest 64-bit value the addition itself would
   // overflow.
   TEST(IntUpdownStep, OneAtATimeNeverPastTheBounds)
   {
      std::int64_t const big = std::numeric_limits<std::int32_t>::max();
      EXPECT_EQ(Plotwell::IntUpdownStep(big, 0, big, true), std::nullopt);
      EXPECT_EQ(Plotwell::IntUpdownStep(big - 1, 0, big, true), big);
      EXPECT_EQ(Plotwell::IntUpdownStep(0, 0, big, false), std::nullopt);
      // Both numbers exceed 32 bits, so a narrower type anywhere in the calculation would show
      // here.
      EXPECT_EQ(Plotwell::IntUpdownStep(5000000000, 0, 6000000000, false), 4999999999);
      std::int64_t const top = std::numeric_limits<std::int64_t>::max();
      EXPECT_EQ(Plotwell::IntUpdownStep(top, std::numeric_limits<std::int64_t>::min(), top, true), std::nullopt);
   }

   TEST(UpDownText, ThousandsWrittenAndReadBack)
   {
      EXPECT_EQ(Plotwell::UpDownText(5000000000, false, ','), "5000000000");
      EXPECT_EQ(Plotwell::UpDownText(1234, true, ','), "1,234");
      EXPECT_EQ(Plotwell::UpDownText(-1234, true, '.'), "-1.234");
      EXPECT_EQ(Plotwell::UpDownText(999, true, ','), "999");
      // The minus sign is not a digit to be grouped; counting it would give "-,100".
      EXPECT_EQ(Plotwell::UpDownText(-100, true, ','), "-100");
      EXPECT_EQ(Plotwell::UpDownTextPosition("1,234", 0, 32767, ','), 1234);
      EXPECT_EQ(Plotwell::UpDownTextPosition(" 7 ", 0, 10, ','), 7);
      // Reading back does not pull a number into the range: 11 with a maximum of 10 is refused,
      // just like letters or an empty text.
      EXPECT_EQ(Plotwell::UpDownTextPosition("11", 0, 10, ','), std::nullopt);
      EXPECT_EQ(Plotwell::UpDownTextPosition("abc", 0, 10, ','), std::nullopt);
      EXPECT_EQ(Plotwell::UpDownTextPosition("", 0, 10, ','), std::nullopt);
   }
}
