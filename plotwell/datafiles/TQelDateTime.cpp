/*
 * Converts between a 64-bit count of nanoseconds since 1990-01-01 and calendar parts, TDateTime
 * and TSystemTime, and divides such counts. Conversions out of the count first split it into a day
 * number and a time within that day, floored so that moments before 1990 come out right.
 * Conversions into it multiply days and time parts up and add them. The division operators all go
 * through IDivMod64, which settles the zero and overflow cases in one place.
 */
#include "plotwell/datafiles/TQelDateTime.h"

#include "plotwell/runtime/Exceptions.h"

#include <limits>

namespace Plotwell
{
   namespace
   {
      // Unsigned arithmetic wraps modulo 2^64, where signed overflow would be undefined; cast
      // back, the bits give the right result for negative values too.
      std::uint64_t wrap(std::int64_t value) noexcept
      {
         return static_cast<std::uint64_t>(value);
      }

      // Days since 1990-01-01 and nanoseconds into that day (0 up).
      void split(TQelDateTime value, std::int64_t &days, std::int64_t &nanoseconds) noexcept
      {
         // Division cuts towards zero, so a value of -1 gives day 0 and -1 ns; the correction
         // makes it day -1 and the last nanosecond of 1989-12-31.
         days = value.Value / NSecsPerDay;
         nanoseconds = value.Value % NSecsPerDay;
         if(nanoseconds < 0)
         {
            nanoseconds += NSecsPerDay;
            --days;
         }
      }
   }

   // Year, month and day below 1 are raised to 1. The time parts are not limited and carry over:
   // hour 25 is 1:00 on the next day, hour -1 is 23:00 on the day before.
   TQelDateTime SetQelDateTime(std::int64_t Year, std::int64_t Month, std::int64_t Day, std::int64_t Hour,
      std::int64_t Min, std::int64_t Sec, std::int64_t NSec) noexcept
   {
      std::int64_t const days = CivilToJulianDay(Year < 1 ? 1 : Year, Month < 1 ? 1 : Month, Day < 1 ? 1 : Day)
         - JulianDayOf1990;
      std::uint64_t const value = wrap(days) * wrap(NSecsPerDay) + wrap(Hour) * wrap(NSecsPerHour)
         + wrap(Min) * wrap(NSecsPerMin) + wrap(Sec) * wrap(NSecsPerSec) + wrap(NSec);
      return TQelDateTime(static_cast<std::int64_t>(value));
   }

   // Works in whole milliseconds, the unit of the time stamp; a date too far from 1990 wraps.
   TQelDateTime TQelDateTime::FromDateTime(TDateTime value) noexcept
   {
      TTimeStamp const stamp = DateTimeToTimeStamp(value);
      std::uint64_t const days = wrap(stamp.Date) - wrap(static_cast<std::int64_t>(DateTimeOf1990));
      return TQelDateTime(static_cast<std::int64_t>(days * wrap(NSecsPerDay) + wrap(stamp.Time) * wrap(NSecsPerMSec)));
   }

   TDateTime TQelDateTime::ToDateTime() const noexcept
   {
      std::int64_t days = 0, nanoseconds = 0;
      split(*this, days, nanoseconds);
      TTimeStamp stamp;
      stamp.Date = days + static_cast<std::int64_t>(DateTimeOf1990);
      // Cuts off what is below a millisecond: 1.9 ms becomes 1. The split keeps this from being
      // negative.
      stamp.Time = static_cast<std::int32_t>(nanoseconds / NSecsPerMSec);
      return TimeStampToDateTime(stamp);
   }

   // An impossible date gives 0, which is also the true value of 1990-01-01 at midnight. The time
   // fields are not checked.
   TQelDateTime TQelDateTime::FromSystemTime(TSystemTime const &record) noexcept
   {
      int const year = record.wYear, month = record.wMonth, day = record.wDay;
      if(year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
         return TQelDateTime(0);
      int day_of_year = day;
      for(int m = 1; m < month; ++m)
         day_of_year += DaysInMonth(year, m);
      // Whole years, their leap days and the day of the year, less the same sum for 1990-01-01:
      // 726350 + 497 - 19 + 4 + 1 = 726833, so that day becomes 0.
      std::int64_t const days = std::int64_t(year) * 365 + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400
         + day_of_year - 726833;
      return TQelDateTime(days * NSecsPerDay + record.wHour * NSecsPerHour + record.wMinute * NSecsPerMin
         + record.wSecond * NSecsPerSec + record.wMilliseconds * NSecsPerMSec);
   }

   // A 64-bit count of nanoseconds reaches about 292 years either side of 1990, so the year fits
   // its 16 bits. Anything below a millisecond is cut off.
   TSystemTime TQelDateTime::ToSystemTime() const noexcept
   {
      std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, nanosecond = 0;
      GetDateComponents(*this, year, month, day);
      GetTimeComponents(*this, hour, minute, second, nanosecond);
      TSystemTime record;
      record.wYear = static_cast<std::uint16_t>(year);
      record.wMonth = static_cast<std::uint16_t>(month);
      record.wDay = static_cast<std::uint16_t>(day);
      record.wHour = static_cast<std::uint16_t>(hour);
      record.wMinute = static_cast<std::uint16_t>(minute);
      record.wSecond = static_cast<std::uint16_t>(second);
      record.wMilliseconds = static_cast<std::uint16_t>(nanosecond / NSecsPerMSec);
      return record;
   }

   void TQelDateTimeToTDateTime(TQelDateTime in, TDateTime &out) noexcept
   {
      out = in.ToDateTime();
   }

   // An impossible date sets out to 0 rather than leaving it as it was.
   void TSystemTimeToTQelDateTime(TSystemTime const &in, TQelDateTime &out) noexcept
   {
      out = TQelDateTime::FromSystemTime(in);
   }

   // The floored day number puts a moment just before midnight of 1990-01-01 in 1989.
   void GetDateComponents(TQelDateTime in, std::int32_t &Year, std::int32_t &Month, std::int32_t &Day) noexcept
   {
      std::int64_t days = 0, nanoseconds = 0;
      split(in, days, nanoseconds);
      std::int64_t year = 0, month = 0, day = 0;
      JulianDayToCivil(JulianDayOf1990 + days, year, month, day);
      Year = static_cast<std::int32_t>(year);
      Month = static_cast<std::int32_t>(month);
      Day = static_cast<std::int32_t>(day);
   }

   void GetTimeComponents(TQelDateTime in, std::int32_t &Hour, std::int32_t &Min, std::int32_t &Sec,
      std::int32_t &NSec) noexcept
   {
      std::int64_t days = 0, nanoseconds = 0;
      split(in, days, nanoseconds);
      // For 3725000000007 ns into the day this is 3725, giving 1 hour, 2 minutes, 5 seconds and 7
      // ns.
      std::int64_t const seconds = nanoseconds / NSecsPerSec;
      NSec = static_cast<std::int32_t>(nanoseconds % NSecsPerSec);
      Sec = static_cast<std::int32_t>(seconds % 60);
      Min = static_cast<std::int32_t>(seconds / 60 % 60);
      Hour = static_cast<std::int32_t>(seconds / 3600);
   }

   // Quotients are cut towards zero and the remainder takes the dividend's sign: -7 by 2 gives -3
   // and -1. A zero divisor raises before either result is written.
   void IDivMod64(std::int64_t Dividend, std::int64_t Divisor, std::int64_t &Quotient, std::int64_t &Remainder)
   {
      if(Divisor == 0)
         throw EDivByZero("Division by zero");
      // Dividing the smallest 64-bit value by -1 overflows, which is undefined for both / and %,
      // so this divisor never reaches them.
      if(Divisor == -1)
      {
         // The one quotient beyond 64 bits wraps, as the other operators do.
         Quotient = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(Dividend));
         Remainder = 0;
         return;
      }
      Quotient = Dividend / Divisor;
      Remainder = Dividend % Divisor;
   }

   // An integer quotient despite the name: 7 by 2 gives 3.
   std::int64_t truediv(std::int64_t Dividend, std::int64_t Divisor)
   {
      std::int64_t quotient = 0, remainder = 0;
      IDivMod64(Dividend, Divisor, quotient, remainder);
      return quotient;
   }

   std::int64_t operator/(TQelDateTime a, std::int64_t b)
   {
      return truediv(a.Value, b);
   }

   // Raises EDivByZero when b is 1990-01-01 at midnight, whose value is 0.
   std::int64_t operator/(std::int64_t a, TQelDateTime b)
   {
      return truediv(a, b.Value);
   }

   // Before 1990 the remainder is negative or 0, so unlike split this does not give the time of
   // day there.
   std::int64_t operator%(TQelDateTime a, std::int64_t b)
   {
      std::int64_t quotient = 0, remainder = 0;
      IDivMod64(a.Value, b, quotient, remainder);
      return remainder;
   }

   std::int64_t operator%(std::int64_t a, TQelDateTime b)
   {
      std::int64_t quotient = 0, remainder = 0;
      IDivMod64(a, b.Value, quotient, remainder);
      return remainder;
   }
}
