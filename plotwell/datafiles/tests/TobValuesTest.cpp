/*
 * Raw field bytes are turned into text and into a number through two separate functions, and one
 * table of cases checks both against the same bytes. The text depends on the format and the
 * boolean style, the number on the type and bytes alone. Column formats and the parsing of type
 * names are checked after that.
 */
#include "plotwell/datafiles/TobValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;

namespace
{
   TEST(TobValues, TextsOfTheFieldTypes)
   {
      struct Case
      {
         TFieldDataType type;
         std::vector<std::uint8_t> bytes;
         bool bool_strings;
         char const *format;
         std::string text;
         double number;
      };
      double const nan = std::nan("");
      // Text and number may differ for the same bytes: dtBool 0x01 reads "-1" as text but 1 as a
      // number. dtBool8 lists its bits lowest first, so 0x05 gives "10100000". An ASCII text ends
      // at a zero byte or at the field's size, and its number is NaN.
      Case const cases[] = {
         {dtBool8, {0x05}, false, "0.00", "10100000", 5},
         {dtBool, {0x01}, false, "0.00", "-1", 1},
         {dtBool, {0x01}, true, "0.00", "True", 1},
         {dtBool, {0x00}, false, "0.00", "0", 0},
         {dtBool, {0x00}, true, "0.00", "False", 0},
         {dtBool2, {0xFF, 0xFF}, false, "0.00", "-1", -1},
         {dtBool4, {0x02, 0, 0, 0}, true, "0.00", "True", 2},
         {dtAscii, {'A', 'B', 0, 0, 0, 0, 0, 0}, false, "0.00", "\"AB\"", nan},
         {dtAscii, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, false, "0.00", "\"ABCDEFGH\"", nan},
         {dtShort, {0xFF, 0xFF}, false, "0.00", "-1", -1},
         {dtUShort, {0xFF, 0xFF}, false, "0.00", "65535", 65535},
         {dtInt4, {0xFE, 0xFF, 0xFF, 0xFF}, false, "0.00", "-2", -2},
         {dtUint4, {0xFE, 0xFF, 0xFF, 0xFF}, false, "0.00", "4294967294", 4294967294.0},
         {dtSecNano, {0, 0, 0, 0, 0, 0, 0, 0}, false, "yyyy-mm-dd hh:nn:ss.zzz", "1990-01-01 00:00:00.000", 0},
         {dtFP2, {0x41, 0x2C}, false, "0.00", "3.00", 3},
         {dtIEEE4, {0x00, 0x00, 0xC0, 0x3F}, false, "0.00", "1.50", 1.5},
         {dtIEEE4B, {0x3F, 0xC0, 0x00, 0x00}, false, "0.00", "1.50", 1.5},
         {dtIEEE8, {0, 0, 0, 0, 0, 0, 0x04, 0x40}, false, "0.00", "2.50", 2.5},
      };
      for(Case const &c: cases)
      {
         std::uint32_t const size = static_cast<std::uint32_t>(c.bytes.size());
         EXPECT_EQ(TobFieldText(c.type, c.bytes.data(), size, c.format, c.bool_strings), c.text) << int(c.type);
         double const number = TobFieldNumber(c.type, c.bytes.data());
         // NaN is unequal even to itself, so EXPECT_EQ could not pass for the ASCII cases.
         if(std::isnan(c.number))
            EXPECT_TRUE(std::isnan(number)) << int(c.type);
         else
            EXPECT_EQ(number, c.number) << int(c.type);
      }
      // 32874 is the count of days from 1899-12-30 to 1990-01-01, the day on which the nanoseconds
      // start.
      EXPECT_DOUBLE_EQ(TobNanosecondsToDateTime(0), 32874);
      EXPECT_EQ(TobColumnFormat(dtBool8), cfBool8);
      EXPECT_EQ(TobColumnFormat(dtIEEE8), cfInt);
      EXPECT_EQ(TobColumnFormat(dtNSec), cfDateTime);
   }

   TEST(TobValues, TypeNames)
   {
      TTobTypeName type;
      EXPECT_TRUE(TobTypeFromName("ascii(12)", type));
      EXPECT_EQ(type.Type, dtAscii);
      EXPECT_EQ(type.Width, 12u);
      EXPECT_TRUE(TobTypeFromName("IEEE8B", type));
      EXPECT_TRUE(type.BigEndian8);
      EXPECT_EQ(type.Width, 8u);
      EXPECT_TRUE(TobTypeFromName("ieee4l", type));
      EXPECT_EQ(type.Type, dtIEEE4);
      // Refused are an unknown name, an empty width, a width that is no number, a zero width, one
      // too large for 32 bits, and an empty name.
      for(char const *bad: {"FOO", "ASCII()", "ASCII(x)", "ASCII(0)", "ASCII(99999999999)", ""})
         EXPECT_FALSE(TobTypeFromName(bad, type)) << bad;
   }
}
