/*
 * Checks four small rules for formats: rounding a typed count, pairing date-time codes with
 * rendered examples, falling back when a code is emptied, and building a file filter string. The
 * functions are called directly with plain values, without a window. The code list and the example
 * list are matched by index, so reordering one changes what the index checks below mean.
 */
#include "plotwell/widgets/FormatRules.h"
#include "plotwell/widgets/ProgramFileFilter.h"

#include "plotwell/runtime/TDateTime.h"

#include <gtest/gtest.h>

namespace
{
   using namespace Plotwell;

   TEST(FormatRules, CountsRoundAsTheRunTimeRounds)
   {
      struct Case
      {
         double typed;
         std::int32_t count;
      };
      // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and -1.5 gives -2. A
      // value past the 32-bit range, 1e12, stops at 2147483647.
      Case const cases[] = {{2.6, 3}, {2.4, 2}, {2.5, 2}, {3.5, 4}, {0, 0}, {10, 10}, {-0.5, 0}, {-1.5, -2}, {1e12, 2147483647}};
      for(Case const &c: cases)
         EXPECT_EQ(RoundFormatCount(c.typed), c.count) << c.typed;
   }

   TEST(FormatRules, ElevenCodesEachWithItsExample)
   {
      ASSERT_EQ(DateTimeFormatCodes().size(), 11u);
      EXPECT_STREQ(DateTimeFormatCodes()[0], "hh:nn");
      EXPECT_STREQ(DateTimeFormatCodes()[10], DefaultDateTimeFormatCode);
      TDateTime at = 0, time = 0;
      ASSERT_TRUE(TryEncodeDate(2024, 5, 1, at));
      ASSERT_TRUE(TryEncodeTime(14, 7, 9, 45, time));
      std::vector<std::string> const examples = DateTimeFormatExamples(at + time);
      ASSERT_EQ(examples.size(), 11u);
      EXPECT_EQ(examples[0], "14:07");
      EXPECT_EQ(examples[2], "14:07:09.045");
      EXPECT_EQ(examples[3], "02:07 pm");
      EXPECT_EQ(examples[6], "07:09.045");
      // Month comes before day: the first of May reads 05-01.
      EXPECT_EQ(examples[7], "05-01-24 14:07:09");
      EXPECT_EQ(examples[10], "05-01-2024 14:07:09.045");
   }

   TEST(FormatRules, AnEmptiedCodeReturnsTheCodeTheCallStartedWith)
   {
      EXPECT_EQ(ChosenFormatCode("", "yyyy-mm-dd hh:nn:ss"), "yyyy-mm-dd hh:nn:ss");
      EXPECT_EQ(ChosenFormatCode("hh:nn", "yyyy-mm-dd hh:nn:ss"), "hh:nn");
   }

   TEST(ProgramFileFilter, BuiltFromTheThreeSettings)
   {
      struct Case
      {
         bool obj, wire;
         std::int32_t type;
         char const *filter;
      };
      // Only the obj flag changes the text, by adding the OBJ pair; the wire flag and the type
      // vary across the rows without effect.
      Case const cases[] = {
         {true, false, 0, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj|"},
         {false, false, 0, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|"},
         {true, true, 0, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj|"},
         {true, true, 4, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|OBJ Files (*.obj)|*.obj|"},
         {false, true, 63, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|"},
         {false, false, 9999, "DLD Files (*.dld)|*.dld|All Files (*.*)|*.*|"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(ProgramFileFilter(c.obj, c.wire, c.type), c.filter) << c.obj << c.wire << c.type;
   }

   TEST(ProgramFileFilter, TheToolkitTakesItWithoutTheLastBar)
   {
      // A trailing bar goes; text without one, and empty text, come back unchanged.
      EXPECT_EQ(ToolkitFileFilter("SDF Files (*.sdf)|*.sdf|"), "SDF Files (*.sdf)|*.sdf");
      EXPECT_EQ(ToolkitFileFilter("SDF Files (*.sdf)|*.sdf"), "SDF Files (*.sdf)|*.sdf");
      EXPECT_EQ(ToolkitFileFilter(""), "");
   }
}
