/*
 * Date and time texts are scanned with fixed settings and the resulting TDateTime is compared with
 * known days and milliseconds. The tests cover full time stamps, times alone with their limits,
 * and dates whose field order and century depend on the settings. The Try functions report bad
 * text by returning false, whereas StrToDateTime throws.
 */
#include "plotwell/runtime/QelDateTimeScan.h"

#include "plotwell/runtime/Exceptions.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Plotwell;

namespace
{
   // A TDateTime counts days, with the time of day as the fraction.
   constexpr double ms_per_day = 86400000.0;

   // The settings the table readers scan their time stamps by.
   TFormatSettings reader_settings()
   {
      // Fixed values keep the results independent of the machine's locale. CurrentYear supplies
      // the year for dates written without one.
      TFormatSettings settings;
      settings.DateSeparator = '-';
      settings.TimeSeparator = ':';
      settings.ShortDateFormat = "yyyy-mm-dd";
      settings.LongTimeFormat = "hh:mm:ss.zzzz";
      settings.CurrentYear = 2021;
      return settings;
   }

   double ms_of(TDateTime value)
   {
      // Drops the whole days, scales the rest to milliseconds and rounds to a microsecond. For a
      // date in 2013 a double resolves only a bit finer than that, so the rounding removes its
      // noise.
      return std::round((value - std::floor(value)) * ms_per_day * 1000) / 1000;
   }

   TEST(TimeScan, TheReadersTimeStamps)
   {
      TFormatSettings const settings = reader_settings();
      TDateTime date = 0;
      ASSERT_TRUE(TryEncodeDate(2013, 5, 6, date));
      struct Case
      {
         char const *text;
         double ms;   // into the day, microseconds as fractions
      };
      // 12:34:56 is 45296 seconds, hence 45296000 ms. Fraction digits past the sixth add nothing,
      // so .1234567 is expected as 123.456 ms. 12 PM stays noon, 12 AM becomes 0, and the marker
      // may also stand before the time: pm 1:15 is 13.25 hours, or 47700000 ms.
      Case const cases[] = {
         {"2013-05-06 12:34:56.5", 45296500},
         {"2013-05-06 12:34:56.25", 45296250},
         {"2013-05-06 12:34:56.123456", 45296123.456},
         {"2013-05-06 12:34:56.1234567", 45296123.456},
         {"2013-05-06 12:34:56.000000000001", 45296000},
         {"2013-05-06", 0},
         {"2013-05-06-", 0},
         {"2013-05-06 12", 43200000},
         {"2013-05-06 12:34", 45240000},
         {"  2013 - 05 - 06   12 : 34 ", 45240000},
         {"2013-05-06 12:34:56,5", 45296000},   // not the decimal separator: the time ends before it
         {"2013-05-06 12:34:56 trailing words", 45296000},
         {"2013-05-06 12 PM", 43200000},
         {"2013-05-06 12 AM", 0},
         {"2013-05-06 pm 1:15", 47700000},
      };
      for(Case const &c: cases)
      {
         // Starting at -1 makes a call that reports success without writing a value fail the day
         // check.
         TDateTime value = -1;
         ASSERT_TRUE(TryStrToDateTime(c.text, value, settings)) << c.text;
         EXPECT_EQ(std::floor(value), date) << c.text;
         EXPECT_NEAR(ms_of(value), c.ms, 1e-3) << c.text;
      }
   }

   TEST(TimeScan, TimesAloneAndTheirLimits)
   {
      TFormatSettings const settings = reader_settings();
      struct Case
      {
         char const *text;
         bool ok;
         double days;
      };
      // Hour 24 is accepted even with seconds behind it, giving more than one day, but 60 minutes
      // or 60 seconds are refused. With AM or PM the hours 0 and 13 are refused, and a separator
      // must be followed by digits.
      Case const cases[] = {
         {"24:00:00", true, 1.0},
         {"24:00:01", true, 1.0 + 1000 / ms_per_day},
         {"25:00", false, 0},
         {"12:60", false, 0},
         {"12:30:60", false, 0},
         {"7", true, 7 / 24.0},
         {"10:30", true, 10.5 / 24.0},
         {"0 AM", false, 0},
         {"13 PM", false, 0},
         {"12:", false, 0},
         {"12:30:", false, 0},
         {"12:30:15.", false, 0},
         {"", false, 0},
         {"x", false, 0},
         {"12345", false, 0},
      };
      for(Case const &c: cases)
      {
         TDateTime value = -1;
         EXPECT_EQ(TryStrToDateTime(c.text, value, settings), c.ok) << c.text;
         if(c.ok)
         {
            EXPECT_DOUBLE_EQ(value, c.days) << c.text;
         }
      }
      TDateTime value = 0;
      // Unlike TryStrToDateTime, which stops before trailing words, this one refuses them; only
      // the trailing blank passes.
      EXPECT_FALSE(TryStrToTime("10:30 x", value, settings));
      EXPECT_TRUE(TryStrToTime("10:30 ", value, settings));
   }

   TEST(TimeScan, DateOrdersTwoDigitYearsAndShortDates)
   {
      TFormatSettings settings = reader_settings();
      // Captures the settings by reference, so the changes made between the checks below apply to
      // later calls. The parts are printed without leading zeros.
      auto date_of = [&](char const *text) {
         TDateTime value = 0;
         EXPECT_TRUE(TryStrToDateTime(text, value, settings)) << text;
         TDateParts const parts = DecodeDateTime(value);
         return std::to_string(parts.Year) + "-" + std::to_string(parts.Month) + "-" + std::to_string(parts.Day);
      };
      EXPECT_EQ(date_of("05-06"), "2021-5-6");       // year-month-day order: month, day
      EXPECT_EQ(date_of("13-05-06"), "2013-5-6");    // two digits within the window
      EXPECT_EQ(date_of("80-05-06"), "1980-5-6");
      EXPECT_EQ(date_of("0013-05-06"), "13-5-6");    // four digits stay as written
      // The order of the letters in the format decides the fields: 05/06 is now the 5th of June,
      // and below, with M/d, 05/06/2013 is the 6th of May.
      settings.ShortDateFormat = "dd/mm/yyyy";
      settings.DateSeparator = '/';
      EXPECT_EQ(date_of("05/06/2013"), "2013-6-5");
      EXPECT_EQ(date_of("05/06"), "2021-6-5");
      settings.ShortDateFormat = "M/d/yyyy";
      EXPECT_EQ(date_of("05/06/2013"), "2013-5-6");
      // With the window at 0 the year 80 falls in the current century, 2080, where the settings
      // before gave 1980.
      settings.TwoDigitYearCenturyWindow = 0;
      EXPECT_EQ(date_of("5/6/80"), "2080-5-6");
      TDateTime value = 0;
      // Passes when the text is refused or yields only a small value. What it rules out is a real
      // date in 2020, which lies far above 1000 days.
      EXPECT_FALSE(TryStrToDateTime("2/30/2020", value, settings) && value > 1000);
   }

   TEST(TimeScan, StrToDateTimeNamesTheText)
   {
      // The message quotes the input, so a caller can see which text failed.
      EXPECT_EQ(testsupport::what_of([] { StrToDateTime("x", reader_settings()); }),
         "'x' is not a valid date and time");
      EXPECT_THROW(StrToDateTime("", reader_settings()), EConvertError);
   }
}
