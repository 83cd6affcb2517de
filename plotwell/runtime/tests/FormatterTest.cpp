/*
 * Pins down how dates, numbers and printf-like formats are turned into text and back. Most tests
 * are tables of input and exact expected text, run in a loop that names the failing row.
 * Separators come from a TFormatSettings passed along with the value, which the tests change
 * midway to show that the symbols in a format stay the same while the output follows the settings.
 * Rounding, overflow, infinities and malformed input have rows of their own, since those are the
 * cases a change is likeliest to disturb.
 */
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Plotwell;

namespace
{
   // A stamp is whole days plus a fraction of a day. Plain addition suits the dates used here,
   // which lie after day 0; before it the fraction counts forward from the day, so -1 and 0.25
   // would have to make -1.25.
   TDateTime date_time(int year, int month, int day, int hour, int minute, int second, int ms)
   {
      TDateTime date = 0, time = 0;
      EXPECT_TRUE(TryEncodeDate(year, month, day, date));
      EXPECT_TRUE(TryEncodeTime(hour, minute, second, ms, time));
      return date + time;
   }

   TEST(DateTime, DayCountsFollowTheirCalendar)
   {
      TDateTime value = 0;
      ASSERT_TRUE(TryEncodeDate(1990, 1, 1, value));
      EXPECT_EQ(value, 32874.0);
      ASSERT_TRUE(TryEncodeDate(1899, 12, 30, value));
      // Day 0 of the count is 30 December 1899.
      EXPECT_EQ(value, 0.0);
      // The leap years: every fourth, but not the hundredths unless the four-hundredths.
      struct Leap
      {
         int year;
         bool leap;
         // Day number of 1 March, the first date whose number depends on the leap day. For 1900 it
         // is 61: 1 January is day 2, then 31 and 28 days follow.
         double march_first;
      } const leaps[] = {
         {2023, false, 44986}, {2024, true, 45352}, {2000, true, 36586}, {1900, false, 61}, {2100, false, 73110}, {1600, true, -109511},
      };
      for(Leap const &l: leaps)
      {
         EXPECT_EQ(TryEncodeDate(l.year, 2, 29, value), l.leap) << l.year;
         if(l.leap)
         {
            EXPECT_EQ(value, l.march_first - 1) << l.year;
         }
         EXPECT_EQ(IsLeapYear(l.year), l.leap) << l.year;
         ASSERT_TRUE(TryEncodeDate(l.year, 3, 1, value));
         EXPECT_EQ(value, l.march_first) << l.year;
         // The day before 1 March has to decode as the 29th or the 28th, so the decoder is checked
         // against the same calendar as the encoder.
         TDateParts const back = DecodeDateTime(l.march_first - 1);
         EXPECT_EQ(back.Month * 100 + back.Day, l.leap ? 229 : 228) << l.year;
      }
      EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
      EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));

      TDateParts const before = DecodeDateTime(-1.25);   // the fraction counts forward
      EXPECT_EQ(before.Year, 1899);
      EXPECT_EQ(before.Month, 12);
      EXPECT_EQ(before.Day, 29);
      // Of -1.25 the whole part -1 gives 29 December, and the quarter day gives 6 o'clock on that
      // day.
      EXPECT_EQ(before.Hour, 6);
      TDateParts const saturday = DecodeDateTime(0);
      // Days of the week count from Sunday as 1, so 7 is a Saturday.
      EXPECT_EQ(saturday.DayOfWeek, 7);
      // 0.4 ms before midnight rounds up to a full day. The carry has to reach the date, giving 2
      // January at hour 0 and not hour 24 of the first.
      TDateParts const near_midnight = DecodeDateTime(32874.0 + (MSecsPerDay - 0.4) / MSecsPerDay);
      EXPECT_EQ(near_midnight.Day, 2);
      EXPECT_EQ(near_midnight.Hour, 0);
      DecodeDateTime(std::numeric_limits<double>::infinity());   // held at the ends, no fault
   }

   TEST(FormatDateTime, TheFormatsOfTheReaders)
   {
      TFormatSettings settings;
      TDateTime const stamp = date_time(2013, 5, 6, 12, 34, 56, 500);
      struct Case
      {
         char const *format;
         char const *expected;
      };
      // The letters mm mean the month, except after an hour, where they mean minutes: one row
      // gives 05 for the first mm and 34 for the second. Quoted text passes through unread, and
      // capital format letters work like small ones.
      Case const cases[] = {
         {"yyyy-mm-dd hh:nn:ss.zzz", "2013-05-06 12:34:56.500"},
         {"yyyy-mm-dd hh:mm:ss", "2013-05-06 12:34:56"},
         {"hh:mm:ss.zzz", "12:34:56.500"},
         {"hh:mm:ss.zzzz", "12:34:56.500"},
         {"yy/m/d h:n:s z", "13/5/6 12:34:56 500"},
         {"mm/dd/yyyy", "05/06/2013"},
         {"mmm mmmm ddd dddd", "May May Mon Monday"},
         {"h:mm AMPM", "12:34 PM"},
         {"hh:nn am/pm", "12:34 pm"},
         {"h a/p", "12 p"},
         {"ddddd", "5/6/2013"},
         {"c", "5/6/2013 12:34:56 PM"},
         {"'yyyy' \"mm\" yyyy", "yyyy mm 2013"},
         {"YYYY-MM-DD", "2013-05-06"},
         {"tt", "12:34:56 PM"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(FormatDateTime(c.format, stamp, settings), c.expected) << c.format;

      TDateTime const morning = date_time(2020, 1, 15, 0, 5, 7, 9);
      // On the twelve-hour clock, hour 0 is written as 12 AM.
      EXPECT_EQ(FormatDateTime("h:nn:ss AMPM", morning, settings), "12:05:07 AM");
      // With a time of exactly midnight, the general format "c" leaves the time out.
      EXPECT_EQ(FormatDateTime("c", date_time(2020, 1, 15, 0, 0, 0, 0), settings), "1/15/2020");
      settings.DateSeparator = '-';
      settings.TimeSeparator = '.';
      // The slash and colon in a format stand for the configured separators, so they come out as a
      // dash and a point here.
      EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", morning, settings), "2020-01-15 00.05");
   }

   TEST(FormatFloat, PlacesExponentsAndSections)
   {
      TFormatSettings settings;
      struct Case
      {
         char const *format;
         double value;
         char const *expected;
      };
      // Halves that are exact in binary round to the even digit: 2.5 gives 2, 3.5 gives 4 and 5.25
      // gives 5.2. 1.005 is stored slightly below its written value and so gives 1.00. A value
      // that rounds to zero loses its minus sign, and -9.999 rounds up into the next exponent,
      // -1.00E+01. Semicolons separate the sections for positive, negative and zero values.
      Case const cases[] = {
         {"0.00", 3.0, "3.00"},
         {"0.00", 1.005, "1.00"},
         {"0.00", -2.5, "-2.50"},
         {"0.00", -0.001, "0.00"},
         {"0.00", 1234.567, "1234.57"},
         {"#,##0.00", 1234567.891, "1,234,567.89"},
         {"000.0", 5.25, "005.2"},
         {"#.##", 0.5, ".5"},
         {"#.##", 2.0, "2"},
         {"0", 2.5, "2"},
         {"0", 3.5, "4"},
         {"0.00E+00", 12345.0, "1.23E+04"},
         {"0.00E+00", 0.000123, "1.23E-04"},
         {"0.00E-00", 12345.0, "1.23E04"},
         {"0.00E+00", 0.0, "0.00E+00"},
         {"0.0E+00 m", 1234.0, "1.2E+03 m"},
         {"0.00E+00", -9.999, "-1.00E+01"},
         {"0.00;(0.00);zero", -2.0, "(2.00)"},
         {"0.00;(0.00);zero", 0.0, "zero"},
         {"'value' 0.0 'units'", 7.25, "value 7.2 units"},
         {"", 0.1, "0.1"},
         {"", 1e20, "1E20"},
         {"0.00", std::nan(""), "NAN"},
         {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
         // The graphs' axis and column formats.
         {"0.0####", 2.0, "2.0"},
         {"0.0####", 2.5, "2.5"},
         {"0.0###", 0.123456, "0.1235"},
         {"#,##0.00;(#,##0.00)", 1234.5, "1,234.50"},
         {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
         {"#.0# \"x10\" E+0", 12345.0, "1.23 x10 E+4"},
         {"0.0## \"x10\" E+0", 0.000123, "1.23 x10 E-4"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(FormatFloat(c.format, c.value, settings), c.expected) << c.format << " " << c.value;
      settings.DecimalSeparator = ',';
      settings.ThousandSeparator = '.';
      EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, settings), "1.234,50");
      // 1e300 has 301 digits before the point. With the point, a length of 332 leaves 30 decimals,
      // fewer than the zeros in the format ask for.
      EXPECT_EQ(FormatFloat("0.000000000000000000000000000000000000000000000000", 1e300, settings).size(), 332u);
   }

   TEST(AsciiText, NumbersAndCaseWhateverTheLocaleSays)
   {
      std::int64_t big = 0;
      EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
      EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
      // One above the largest 64-bit value is refused and not wrapped. Trailing blanks are refused
      // too, unlike in the conversion to floating point below.
      EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
      EXPECT_FALSE(TryStrToInt64("12 ", big));
      EXPECT_FALSE(TryStrToInt64("", big));
      double value = 0;
      struct Case
      {
         char const *text;
         bool ok;
         double expected;
      };
      // Too large or too small a number is not an error: 1e999 succeeds as infinity and 1e-999 as
      // 0. An exponent without digits, a lone point, hexadecimal and trailing letters are refused.
      Case const cases[] = {
         {" 1.5 ", true, 1.5}, {"-2e3", true, -2000}, {"+.5", true, 0.5}, {"5.", true, 5},
         {"1e999", true, std::numeric_limits<double>::infinity()}, {"1e-999", true, 0},
         {"\"1\"", false, 0}, {"1e", false, 0}, {".", false, 0}, {"0x10", false, 0}, {"inf", true,
         std::numeric_limits<double>::infinity()}, {"1,5", false, 0}, {"1E3", true, 1000}, {"-007.50", true, -7.5},
         {"-1.5e+2", true, -150}, {"2e3x", false, 0}, {"- 1", false, 0},
      };
      for(Case const &c: cases)
      {
         // No row expects -1, so a conversion that reports success without storing a value is
         // caught.
         value = -1;
         EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
         if(c.ok)
         {
            EXPECT_EQ(value, c.expected) << c.text;
         }
      }
      // Out of range through sheer length and without an exponent: the 1 stands at the 401st
      // decimal, far below the smallest double.
      std::string const tiny = "0." + std::string(400, '0') + "1";
      EXPECT_TRUE(TryStrToFloat(tiny, value));
      EXPECT_EQ(value, 0);
      EXPECT_TRUE(TryStrToFloat(std::string(400, '9'), value));
      EXPECT_EQ(value, std::numeric_limits<double>::infinity());
      EXPECT_TRUE(TryStrToFloat("1,5", value, ','));
      EXPECT_EQ(value, 1.5);
      EXPECT_TRUE(TryStrToFloat("-nan", value));
      EXPECT_TRUE(std::isnan(value));
      EXPECT_EQ(UpperCase("istanbul"), "ISTANBUL");
      EXPECT_TRUE(SameText("TimeStamp", "TIMESTAMP"));
      EXPECT_EQ(IntToHex(0x1F, 8), "0000001F");
   }

   TEST(Format, TypedCodes)
   {
      struct Case
      {
         char const *format;
         // The values stay valid as long as the table because the lists are written in place with
         // braces; copying a list from a temporary would not keep its values alive.
         std::initializer_list<TFormatArg> args;
         char const *expected;
      };
      // For %e and %g the precision counts all digits, so %8.3e gives 1.00 and an exponent of
      // three digits. That is nine characters, more than the width of 8, which widens but does not
      // cut. %g changes to an exponent between 0.0001 and 0.00001 and again at 1e15. An index such
      // as %1:s picks its argument by number, counted from 0.
      Case const cases[] = {
         {"%8.3e", {10.0}, "1.00E+001"},
         {"%8.3e", {-0.000123}, "-1.23E-004"},
         {"%8.3e", {0.0}, "0.00E+000"},
         {"%8.3e", {9.999}, "1.00E+001"},
         {"%8.3e", {1e300}, "1.00E+300"},
         {"%10.3e", {1.5}, " 1.50E+000"},
         {"%8.3e \rto %8.3e", {10.0, 20.0}, "1.00E+001 \rto 2.00E+001"},
         {"%8.2f", {2.5}, "    2.50"},
         {"%-8.2f|", {2.5}, "2.50    |"},
         {"%f", {10}, "10.00"},
         {"%f", {-0.001}, "0.00"},
         {"%.0f", {2.5}, "2"},
         {"%g", {3.14159}, "3.14159"},
         {"%g", {0.0001}, "0.0001"},
         {"%g", {0.00001}, "1E-005"},
         {"%g", {1e15}, "1E+015"},
         {"%g", {123456789012345.0}, "123456789012345"},
         {"%g", {0.1 + 0.2}, "0.3"},
         {"%g", {0.0}, "0"},
         {"%.3g", {1234.5}, "1.23E+003"},
         {"%g", {std::nan("")}, "NAN"},
         {"%e", {-std::numeric_limits<double>::infinity()}, "-INF"},
         {"%d", {42}, "42"},
         {"%5d|%-5d|", {-42, 7}, "  -42|7    |"},
         {"%.4d", {-7}, "-0007"},
         {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
         {"%d", {std::numeric_limits<unsigned long long>::max()}, "18446744073709551615"},
         {"%x", {255}, "FF"},
         {"%s", {"text"}, "text"},
         {"%.2s", {"text"}, "te"},
         {"%s_%d", {"B", 3}, "B_3"},
         {"%1:s %0:s", {"a", "b"}, "b a"},
         {"100%%", {}, "100%"},
         {"%n", {1234567.891}, "1,234,567.89"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;

      TFormatSettings comma;
      comma.DecimalSeparator = ',';
      comma.ThousandSeparator = '.';
      EXPECT_EQ(Format("%8.2f", {2.5}, comma), "    2,50");
      EXPECT_EQ(Format("%n", {1234.5}, comma), "1.234,50");
      EXPECT_EQ(Format("%8.3e", {10.0}, comma), "1,00E+001");
   }

   TEST(Format, FormatsThatDoNotFitTheirArgumentsAreRefused)
   {
      struct Case
      {
         char const *format;
         std::initializer_list<TFormatArg> args;
      };
      // An integer is accepted for %f in the table above, but a fraction is not accepted for %d.
      // Missing arguments, unknown or unfinished codes and a width or precision of 2000 are
      // refused as well.
      Case const cases[] = {
         {"%d", {}},
         {"%d", {2.5}},
         {"%s", {3}},
         {"%f", {"x"}},
         {"%q", {1}},
         {"%", {1}},
         {"%5", {1}},
         {"%2000d", {1}},
         {"%.2000f", {1.0}},
         {"%s %s", {"a"}},
         {"%3:s", {"a"}},
      };
      for(Case const &c: cases)
         EXPECT_THROW(Format(c.format, c.args), EConvertError) << c.format;
      // The widest field allowed still gives a bounded text.
      EXPECT_EQ(Format("%.1000f", {1e308}).size(), 309u + 1 + 1000);
   }
}
