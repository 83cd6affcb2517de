/*
 * Pins down TQelDateTime, a signed 64-bit count of nanoseconds from 1990-01-01, and its
 * conversions to day counts, calendar parts and system time records. Values built by
 * SetQelDateTime serve as the yardstick for the other ways in, so an error there shows up in
 * several tests. The tests share no state beyond one constant and can run in any order.
 */
#include "plotwell/datafiles/QelTypes.h"
#include "plotwell/datafiles/TQelDateTime.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/QelDateTimeScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Plotwell;

namespace
{
   // A double, so that dividing milliseconds by it gives a fraction of a day.
   constexpr double ms_per_day = 86400000.0;

   TEST(QelDateTime, ZeroIsTheFirstOf1990)
   {
      TQelDateTime const zero(0);
      // Day counts start at 1899-12-30, which puts 1990-01-01 at day 32874.
      EXPECT_EQ(zero.ToDateTime(), 32874.0);
      TSystemTime const record = zero.ToSystemTime();
      EXPECT_EQ(record.wYear, 1990);
      EXPECT_EQ(record.wMonth, 1);
      EXPECT_EQ(record.wDay, 1);
      EXPECT_EQ(record.wHour + record.wMinute + record.wSecond + record.wMilliseconds, 0);
      EXPECT_EQ(TQelDateTime::FromDateTime(32874.0).Value, 0);
   }

   TEST(QelDateTime, CalendarPartsCarryAndClamp)
   {
      std::int32_t year = 0, month = 0, day = 0;
      // Parts below 1 count as 1 (0001-01-01 itself lies beyond the 64-bit span and wraps).
      EXPECT_EQ(SetQelDateTime(0, 0, 0, 0, 0, 0, 0), SetQelDateTime(1, 1, 1, 0, 0, 0, 0));
      EXPECT_EQ(SetQelDateTime(2000, 0, -5, 0, 0, 0, 0), SetQelDateTime(2000, 1, 1, 0, 0, 0, 0));
      // Month 14 is two months into the next year: February 2021.
      GetDateComponents(SetQelDateTime(2020, 14, 1, 0, 0, 0, 0), year, month, day);
      EXPECT_EQ(year, 2021);
      EXPECT_EQ(month, 2);
      EXPECT_EQ(day, 1);
      EXPECT_EQ(SetQelDateTime(2020, 2, 30, 0, 0, 0, 0), SetQelDateTime(2020, 3, 1, 0, 0, 0, 0));
      // Hours above 23 are carried rather than clamped, giving 01:00 on 2 January.
      EXPECT_EQ(SetQelDateTime(1990, 1, 1, 25, 0, 0, 0).Value, 25 * NSecsPerHour);
      EXPECT_EQ(SetQelDateTime(2013, 5, 6, 12, 34, 56, 500000000),
         TQelDateTime::FromDateTime(StrToDateTime("2013-05-06 12:34:56.5", [] {
            // Just the date settings are changed; the colons and the decimal point in the text
            // rely on the defaults.
            TFormatSettings s;
            s.DateSeparator = '-';
            s.ShortDateFormat = "yyyy-mm-dd";
            return s;
         }())));
      SetQelDateTime(std::numeric_limits<std::int64_t>::max(), 5, 5, 5, 5, 5, 5);   // wraps, no fault
   }

   TEST(QelDateTime, DayCountsRoundToTheMillisecondAndBackDropsTheRest)
   {
      double const near_midnight = 32874.0 + (ms_per_day - 0.4) / ms_per_day;
      // 86399999.6 ms rounds up to 86400000, a whole day.
      EXPECT_EQ(TQelDateTime::FromDateTime(near_midnight).Value, NSecsPerDay);
      // The way back truncates: 1.999999 ms becomes 1 ms, not 2.
      EXPECT_EQ(TQelDateTime(1999999).ToDateTime(), 32874.0 + 1 / ms_per_day);
      // The fraction of a negative day count still runs forward: day -1 plus six hours.
      EXPECT_EQ(TQelDateTime::FromDateTime(-1.25).ToDateTime(), -1.25);   // 1899-12-29 06:00
      EXPECT_EQ(TQelDateTime::FromDateTime(std::nan("")).Value, TQelDateTime::FromDateTime(0).Value);
      // Before 1990, a value that is not a whole day belongs to its own day.
      std::int32_t hour = 0, minute = 0, second = 0, nanosecond = 0, year = 0, month = 0, day = 0;
      // One nanosecond before 1990 is 23:59:59.999999999 on 31 December 1989. Division toward zero
      // would give 1 January and a negative time, so the split has to round down.
      GetTimeComponents(TQelDateTime(-1), hour, minute, second, nanosecond);
      GetDateComponents(TQelDateTime(-1), year, month, day);
      EXPECT_EQ(year, 1989);
      EXPECT_EQ(month, 12);
      EXPECT_EQ(day, 31);
      EXPECT_EQ(hour, 23);
      EXPECT_EQ(nanosecond, 999999999);
   }

   TEST(QelDateTime, SystemTimeRecords)
   {
      TSystemTime record;
      record.wYear = 2024;
      record.wMonth = 2;
      record.wDay = 29;
      record.wHour = 13;
      record.wMilliseconds = 7;
      TQelDateTime const value = TQelDateTime::FromSystemTime(record);
      // Minute and second were not set above and are expected to be 0; 7 ms are 7000000 ns.
      EXPECT_EQ(value, SetQelDateTime(2024, 2, 29, 13, 0, 0, 7000000));
      TSystemTime const back = value.ToSystemTime();
      EXPECT_EQ(back.wDay, 29);
      EXPECT_EQ(back.wHour, 13);
      EXPECT_EQ(back.wMilliseconds, 7);
      record.wYear = 2023;   // no 29 February
      // An impossible date gives 0, the same value as 1990-01-01, whereas SetQelDateTime carries
      // 30 February into March.
      EXPECT_EQ(TQelDateTime::FromSystemTime(record).Value, 0);
      record.wYear = 0;
      EXPECT_EQ(TQelDateTime::FromSystemTime(record).Value, 0);
   }

   TEST(QelDateTime, OperatorsWrapAndDivideTowardZero)
   {
      TQelDateTime const a(7), b(-7);
      EXPECT_EQ((a + b).Value, 0);
      EXPECT_EQ((a - b).Value, 14);
      EXPECT_EQ((-a).Value, -7);
      // The quotient drops its fraction and the remainder takes the dividend's sign: -3 * 2 - 1 =
      // -7.
      EXPECT_EQ(b / 2, -3);
      EXPECT_EQ(b % 2, -1);
      EXPECT_EQ(std::int64_t(7) % TQelDateTime(-2), 1);
      EXPECT_EQ(std::int64_t(-9) / TQelDateTime(2), -4);
      EXPECT_LT(b, a);
      EXPECT_EQ((TQelDateTime(std::numeric_limits<std::int64_t>::max()) + TQelDateTime(1)).Value,
         std::numeric_limits<std::int64_t>::min());
      // The true quotient, 2 to the power 63, does not fit in 64 bits. The built-in division is
      // undefined here, so the operator has to handle -1 itself.
      EXPECT_EQ(TQelDateTime(std::numeric_limits<std::int64_t>::min()) / -1, std::numeric_limits<std::int64_t>::min());
      EXPECT_THROW(a / 0, EDivByZero);
      std::int64_t q = 0, r = 0;
      IDivMod64(-17, 5, q, r);
      EXPECT_EQ(q, -3);
      EXPECT_EQ(r, -2);
   }

   TEST(QelTypes, TheTimeLibraryOnTheSameCalendar)
   {
      std::int64_t result = 0;
      qelSetTimeComponents(result, 2020, 1, 15, 12, 30, 0, 123456789);
      EXPECT_EQ(result, SetQelDateTime(2020, 1, 15, 12, 30, 0, 123456789).Value);
      std::int32_t year, month, day, hour, minute, second, nanosecond;
      qelGetTimeComponents(year, month, day, hour, minute, second, nanosecond, &result);
      EXPECT_EQ(year, 2020);
      EXPECT_EQ(month, 1);
      EXPECT_EQ(day, 15);
      EXPECT_EQ(hour, 12);
      EXPECT_EQ(minute, 30);
      EXPECT_EQ(second, 0);
      EXPECT_EQ(nanosecond, 123456789);
      TDateTime stamp = 0;
      ASSERT_TRUE(TryEncodeDate(2020, 1, 15, stamp));
      stamp += (12 * 3600000.0 + 30 * 60000.0 + 123.4) / ms_per_day;
      // The 123.4 ms lose their fraction, leaving 123000000 ns.
      EXPECT_EQ(DateTimeToQELtime(stamp), SetQelDateTime(2020, 1, 15, 12, 30, 0, 123000000).Value);
   }
}
