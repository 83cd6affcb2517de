/*
 * Checks a date type that holds one signed 64-bit count of nanoseconds, with 0 at 1990-01-01
 * 00:00. Table-driven tests build a date from a count, from parts or from another format, take it
 * apart again with split() and compare the calendar fields; others compare the raw count where
 * exact arithmetic matters. Where an expected value depends on the time zone, a guard for that
 * zone comes first, and comparisons between two clock reads allow five seconds. The clock mode is
 * a static of the date class, so the test that changes it puts the saved value back.
 */
#include "core/LgrDate.h"

#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

using Qel::LgrDate;
using testsupport::ZoneGuard;

namespace
{
   // The defaulted comparison covers all the fields, so a single EXPECT_EQ checks a whole date and
   // time of day.
   struct Split
   {
      std::int32_t year;
      std::uint32_t month, day, hour, minute, second, nsec;
      bool operator==(Split const &) const = default;
   };

   Split split(LgrDate const &d)
   {
      Split s{};
      d.to_date(s.year, s.month, s.day);
      d.to_time(s.hour, s.minute, s.second, s.nsec);
      return s;
   }

   // Lets gtest print a failed comparison as a date instead of raw bytes. Fields are not padded,
   // so a trailing ".5" means 5 nanoseconds, not half a second.
   std::ostream &operator<<(std::ostream &out, Split const &s)
   {
      return out << s.year << '-' << s.month << '-' << s.day << ' ' << s.hour << ':' << s.minute << ':'
                 << s.second << '.' << s.nsec;
   }
}

TEST(LgrDate, CountsSplitIntoCalendarAndTimeOfDay)
{
   // Weekdays count from 1 for Sunday, so Monday 1990-01-01 gives 2, and days of the year also
   // count from 1. Count -1 has to borrow from the day before and yield the last nanosecond of
   // 1989; rounding toward zero would leave it in 1990. Day 59 is March 1 because January and
   // February 1990 have 31 + 28 days.
   struct Case { std::int64_t count; Split expected; std::uint32_t weekday; std::uint32_t yday; };
   Case const cases[] = {
      { 0, { 1990, 1, 1, 0, 0, 0, 0 }, 2, 1 },
      { -1, { 1989, 12, 31, 23, 59, 59, 999999999 }, 1, 365 },
      { -LgrDate::nsec_per_day / 2, { 1989, 12, 31, 12, 0, 0, 0 }, 1, 365 },
      { LgrDate::nsec_per_day * 59, { 1990, 3, 1, 0, 0, 0, 0 }, 5, 60 },
      // the ends of the count's range still split into proper dates
      { INT64_MAX, { 2282, 4, 11, 23, 47, 16, 854775807 }, 3, 101 },
      { INT64_MIN, { 1697, 9, 21, 0, 12, 43, 145224192 }, 7, 264 },
   };
   for(auto const &c : cases)
   {
      LgrDate const d(c.count);
      EXPECT_EQ(split(d), c.expected) << c.count;
      EXPECT_EQ(d.day_of_week(), c.weekday) << c.count;
      EXPECT_EQ(d.day_of_year(), c.yday) << c.count;
   }
}

TEST(LgrDate, DateSetterLimitsPartsAndKeepsTimeOfDay)
{
   // The month is limited to 1 through 12, and the day to the length of the resulting month in
   // that year. So 2013-13-40 becomes December 31, while February 29 survives in 2000 but becomes
   // 28 in 1900, which is no leap year.
   struct Case { std::int32_t year; std::uint32_t month, day; std::int32_t y; std::uint32_t m, d; };
   Case const cases[] = {
      { 2013, 2, 30, 2013, 2, 28 },
      { 2012, 2, 30, 2012, 2, 29 },
      { 1900, 2, 29, 1900, 2, 28 },
      { 2000, 2, 29, 2000, 2, 29 },
      { 2013, 0, 0, 2013, 1, 1 },
      { 2013, 13, 40, 2013, 12, 31 },
      { 2013, 4, 31, 2013, 4, 30 },
   };
   for(auto const &c : cases)
   {
      LgrDate d;
      d.set_date(c.year, c.month, c.day);
      EXPECT_EQ(split(d), (Split{ c.y, c.m, c.d, 0, 0, 0, 0 })) << c.year << '-' << c.month << '-' << c.day;
   }

   LgrDate d(1995, 6, 1, 13, 14, 15, 16);
   d.set_date(2001, 1, 2);
   EXPECT_EQ(split(d), (Split{ 2001, 1, 2, 13, 14, 15, 16 }));
   // Below zero the time of day is still counted forward from midnight, so replacing the date must
   // keep 23:59:59.999999999 rather than a negative remainder.
   LgrDate before(-1);
   before.set_date(1980, 5, 5);
   EXPECT_EQ(split(before), (Split{ 1980, 5, 5, 23, 59, 59, 999999999 }));
}

TEST(LgrDate, TimeSetterAcceptsEndOfDayAndLimitsFields)
{
   LgrDate d(2013, 1, 2, 5, 6, 7);
   // Hour 24 is a valid input and means midnight at the end of the day, so the date moves from
   // January 2 to January 3.
   d.set_time(24, 0, 0, 0);
   EXPECT_EQ(split(d), (Split{ 2013, 1, 3, 0, 0, 0, 0 }));

   LgrDate e(2013, 1, 2);
   // Excess is cut off field by field before adding up, and the sum may still pass midnight: the
   // expected 01:00:00 on the next day is 24:59:59 plus 1,000,000,000 ns.
   e.set_time(25, 75, 75, 2000000000);
   EXPECT_EQ(split(e), (Split{ 2013, 1, 3, 1, 0, 0, 0 }));

   LgrDate f(2013, 1, 2, 5, 6, 7, 8);
   f.set_nsec(42);
   EXPECT_EQ(split(f), (Split{ 2013, 1, 2, 5, 6, 7, 42 }));
   LgrDate g(-1);
   // Only the part below one second is replaced. On a negative count the second must stay 59,
   // which again needs the split to round down.
   g.set_nsec(5);
   EXPECT_EQ(split(g), (Split{ 1989, 12, 31, 23, 59, 59, 5 }));
}

TEST(LgrDate, PartsConstructorReadsTwoDigitYears)
{
   struct Case { std::int32_t given, expected; };
   // The constructor reads 0 to 49 as 2000 to 2049 and 50 to 99 as 1950 to 1999; the pairs 49/50
   // and 0/99 pin the edges of that rule.
   Case const cases[] = { { 0, 2000 }, { 49, 2049 }, { 50, 1950 }, { 99, 1999 }, { 2013, 2013 } };
   for(auto const &c : cases)
      EXPECT_EQ(LgrDate(c.given, 1, 1).year(), c.expected) << c.given;
   // Years 1 and 100 lie outside the count's range, so only the counts can be
   // compared: 100 is no two-digit year, and the setter limits 0 to 1.
   LgrDate hundred;
   hundred.set_date(100, 1, 1);
   hundred.set_time(0, 0, 0, 0);
   EXPECT_EQ(LgrDate(100, 1, 1), hundred);
   LgrDate zero, one;
   zero.set_date(0, 1, 1);
   one.set_date(1, 1, 1);
   EXPECT_EQ(zero, one);
}

TEST(LgrDate, ArithmeticOnCounts)
{
   LgrDate const a(2013, 1, 2, 12, 0, 0);
   LgrDate const b(2013, 1, 1, 12, 0, 0);
   // A difference is a date object too, holding the span as its count. That is why spans can be
   // added to dates and multiplied, and why dividing one span by another leaves the bare ratio 3
   // as a count of 3 ns.
   LgrDate const span = a - b;
   EXPECT_EQ(span.ns_since_1990(), LgrDate::nsec_per_day);
   EXPECT_EQ((b + span), a);
   EXPECT_EQ((span * 3).ns_since_1990(), 3 * LgrDate::nsec_per_day);
   EXPECT_EQ(((span * 3) / span).ns_since_1990(), 3);
   EXPECT_TRUE(b < a);
   EXPECT_TRUE(a >= b);
   // A default date has count 0, so this is a division by zero, which must surface as an exception
   // and not as an integer trap.
   EXPECT_THROW(a / LgrDate(), std::domain_error);
   // overflow wraps instead of being undefined
   EXPECT_EQ((LgrDate(INT64_MAX) + LgrDate(1)).ns_since_1990(), INT64_MIN);
   // The true quotient, 2 to the power 63, is one more than the type can hold, and the plain C++
   // division would be undefined. Wrapping brings it back to INT64_MIN.
   EXPECT_EQ((LgrDate(INT64_MIN) / LgrDate(-1)).ns_since_1990(), INT64_MIN);
}

TEST(LgrDate, OleDates)
{
   // OLE dates count days from 1899-12-30, which puts 1990-01-01 at 32874. The halves and quarters
   // used here are exact in binary, so they can be compared without a tolerance.
   EXPECT_EQ(LgrDate::from_ole_date(32874.0).ns_since_1990(), 0);
   EXPECT_EQ(split(LgrDate::from_ole_date(32874.5)), (Split{ 1990, 1, 1, 12, 0, 0, 0 }));
   EXPECT_EQ(LgrDate(1990, 1, 2, 6, 0, 0).to_ole_date(), 32875.25L);
   // the fraction rounds to the nearest millisecond
   EXPECT_EQ(LgrDate::from_ole_date(32874.0 + 1.7 / 86400000.0).ns_since_1990(), 2000000);
   EXPECT_EQ(LgrDate::from_ole_date(32874.0 + 1.3 / 86400000.0).ns_since_1990(), 1000000);
   // before 1899-12-30 the whole part is taken toward zero
   EXPECT_EQ(LgrDate::from_ole_date(-1.5).ns_since_1990(), (-1 - 32874) * LgrDate::nsec_per_day - LgrDate::nsec_per_day / 2);
   // before the epoch both truncations meet again
   LgrDate const early(1989, 12, 31, 18, 0, 0);
   EXPECT_EQ(early.to_ole_date(), 32873.75L);
   EXPECT_EQ(LgrDate::from_ole_date(double(early.to_ole_date())), LgrDate(1989, 12, 31, 18, 0, 0));

   // Values that no 64-bit count can represent must be refused before conversion, since casting
   // them to an integer is undefined.
   EXPECT_THROW(LgrDate::from_ole_date(1e300), std::invalid_argument);
   EXPECT_THROW(LgrDate::from_ole_date(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
   EXPECT_THROW(LgrDate::from_ole_date(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(LgrDate, TimeTAndStructTm)
{
   // Unix time 631152000 is 1990-01-01 00:00 UTC, 7305 days after 1970. This direction applies no
   // time zone, unlike to_time_t() below.
   EXPECT_EQ(LgrDate::from_time_t(631152000).ns_since_1990(), 0);
   EXPECT_EQ(LgrDate::from_time_t(0).ns_since_1990(), -631152000LL * LgrDate::nsec_per_sec);
   {
      ZoneGuard utc("UTC0");
      EXPECT_EQ(LgrDate().to_time_t(), 631152000);
   }
   {
      // the calendar fields are read as local time
      ZoneGuard zone("XST-2");
      // In a POSIX zone string the sign is reversed: "XST-2" lies two hours east of UTC, so local
      // midnight comes 7200 seconds earlier. Each guard has its own block so that the two zones
      // never overlap.
      EXPECT_EQ(LgrDate().to_time_t(), 631152000 - 7200);
   }

   std::tm tm;
   LgrDate(2013, 3, 1, 12, 30, 45).to_tm(tm);
   // The struct has its own bases: years from 1900, months, weekdays and days of the year from 0.
   // March 1, 2013 is therefore month 2 and day 59, though day_of_year() numbers from 1. An isdst
   // of -1 leaves the daylight question to mktime().
   EXPECT_EQ(tm.tm_year, 113);
   EXPECT_EQ(tm.tm_mon, 2);
   EXPECT_EQ(tm.tm_mday, 1);
   EXPECT_EQ(tm.tm_hour, 12);
   EXPECT_EQ(tm.tm_min, 30);
   EXPECT_EQ(tm.tm_sec, 45);
   EXPECT_EQ(tm.tm_wday, 5);
   EXPECT_EQ(tm.tm_yday, 59);
   EXPECT_EQ(tm.tm_isdst, -1);
   LgrDate(1850, 6, 1).to_tm(tm);
   // Years before 1900 are limited to 0 instead of going negative.
   EXPECT_EQ(tm.tm_year, 0);
}

TEST(LgrDate, DayOfYearToDate)
{
   struct Case { std::int32_t yday, year; std::uint32_t month, day; };
   // Days below 1 become January 1, but days past the end of the year are not limited: they run on
   // in December. In 2013 December starts after day 334, so day 400 gives 400 - 334 = 66, and
   // callers must expect such a day number.
   Case const cases[] = {
      { 1, 2013, 1, 1 }, { 60, 2013, 3, 1 }, { 60, 2012, 2, 29 }, { 366, 2012, 12, 31 },
      { 365, 2013, 12, 31 }, { 400, 2013, 12, 66 }, { 0, 2013, 1, 1 }, { -5, 2013, 1, 1 },
      { 61, 2000, 3, 1 }, { 60, 1900, 3, 1 },
   };
   for(auto const &c : cases)
   {
      std::uint32_t month = 0, day = 0;
      Qel::day_of_year_to_date(c.yday, c.year, month, day);
      EXPECT_EQ(month, c.month) << c.yday << " " << c.year;
      EXPECT_EQ(day, c.day) << c.yday << " " << c.year;
   }
   // The third argument packs hour and minute as hhmm, so 1230 is 12:30, and the fraction of the
   // seconds becomes nanoseconds.
   EXPECT_EQ(split(LgrDate::from_year_day(2013, 60, 1230, 45.25)), (Split{ 2013, 3, 1, 12, 30, 45, 250000000 }));
   EXPECT_EQ(LgrDate::from_year_day(2013, 0, 0, 0).year(), 2013);
   // Year 0 stands for the current local year here, not for 2000 as in the parts constructor.
   EXPECT_EQ(LgrDate::from_year_day(0, 1, 0, 0).year(), LgrDate::local().year());
}

TEST(LgrDate, CompactDayOfYearText)
{
   // The text holds a two-digit year, the day of the year and the time. Years turn over between 49
   // and 50 as in the constructor, and day 000 is taken as January 1.
   struct Case { char const *text; Split expected; };
   Case const cases[] = {
      { "Y13D060T12:30:45C", { 2013, 3, 1, 12, 30, 45, 0 } },
      { "Y12D060T12:30:45C", { 2012, 2, 29, 12, 30, 45, 0 } },
      { "Y90D000T00:00:00C", { 1990, 1, 1, 0, 0, 0, 0 } },
      { "Y49D365T23:59:59C", { 2049, 12, 31, 23, 59, 59, 0 } },
      { "Y50D001T00:00:00C", { 1950, 1, 1, 0, 0, 0, 0 } },
      { "Y13D0:60T1:2:3C", { 2013, 3, 1, 1, 2, 3, 0 } },         // a stray colon is dropped
      { "", { 2000, 1, 1, 0, 0, 0, 0 } },
   };
   for(auto const &c : cases)
   {
      std::string const text(c.text);
      EXPECT_EQ(split(LgrDate::from_ydt_text(text.data(), std::uint32_t(text.size()))), c.expected) << c.text;
   }
}

TEST(LgrDate, HourWrapAcrossMidnight)
{
   struct Case { std::uint32_t a, b; std::int64_t days; };
   // The distance between the hours alone does not decide the shift: 6 and 18 are 12 hours apart
   // and move the date, while 10 and 23 are 13 apart and leave it.
   Case const cases[] = { { 23, 1, -1 }, { 1, 23, 1 }, { 3, 3, -1 }, { 10, 23, 0 }, { 23, 17, 0 }, { 6, 18, 1 } };
   for(auto const &c : cases)
   {
      LgrDate d(2013, 6, 15);
      Qel::adjust_date_for_hour_wrap(d, c.a, c.b);
      EXPECT_EQ((d - LgrDate(2013, 6, 15)).ns_since_1990(), c.days * LgrDate::nsec_per_day) << c.a << " " << c.b;
   }
}

TEST(LgrDate, ClocksFollowTheMode)
{
   ZoneGuard zone("XST-3");
   LgrDate const local = LgrDate::local();
   LgrDate const gmt = LgrDate::gmt();
   std::int64_t const offset = (local - gmt).ns_since_1990();
   // "XST-3" is three hours ahead of UTC. The two clocks are read one after the other, hence the
   // tolerance of five seconds.
   EXPECT_NEAR(double(offset), 3.0 * 3600e9, 5e9);
   EXPECT_EQ(local.nsec() % 1000000, 0u);

   // Modes 3 and 2 select the GMT and local clocks; 0 and the unknown value 7 both give the epoch
   // itself. The mode is shared by the whole process, so it is saved here and restored at the end.
   int const saved = LgrDate::system_clock_mode;
   LgrDate::system_clock_mode = 3;
   EXPECT_NEAR(double((LgrDate::system() - gmt).ns_since_1990()), 0.0, 5e9);
   LgrDate::system_clock_mode = 2;
   EXPECT_NEAR(double((LgrDate::system() - local).ns_since_1990()), 0.0, 5e9);
   LgrDate::system_clock_mode = 0;
   EXPECT_EQ(LgrDate::system().ns_since_1990(), 0);
   LgrDate::system_clock_mode = 7;
   EXPECT_EQ(LgrDate::system().ns_since_1990(), 0);
   LgrDate::system_clock_mode = saved;
}

TEST(LgrDate, LocalStandardTimeRemovesTheDaylightShift)
{
   // Between them the two zones keep daylight time all year round, one in each
   // hemisphere, so whatever the date one of them shows the shift.
   int shifted = 0;
   for(char const *zone : { "CET-1CEST,M3.5.0,M10.5.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3" })
   {
      ZoneGuard guard(zone);
      // The standard offset has to equal the zone's base, 1 hour for CET and 10 for AEST, whether
      // or not daylight time is in force today.
      std::int64_t const standard_offset = (LgrDate::local_standard() - LgrDate::gmt()).ns_since_1990();
      std::int64_t const offset = (LgrDate::local() - LgrDate::gmt()).ns_since_1990();
      double const base = zone[0] == 'C' ? 3600e9 : 36000e9;
      EXPECT_NEAR(double(standard_offset), base, 5e9) << zone;
      // Daylight time adds a full hour, so half an hour separates a real shift from the small
      // delay between clock reads.
      if(offset - standard_offset > LgrDate::nsec_per_min * 30)
         ++shifted;
   }
   EXPECT_GE(shifted, 1);
}
