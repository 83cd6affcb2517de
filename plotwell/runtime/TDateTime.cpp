/*
 * Converts between floating day counts, calendar dates and clock times by way of Julian day
 * numbers and whole milliseconds. DecodeDateTime rounds the value into a time stamp first and
 * takes both date and clock parts from that, so a time that rounds up to midnight also moves the
 * date. The TryEncode functions check their ranges first and leave the output untouched when they
 * return false.
 */
#include "plotwell/runtime/TDateTime.h"

#include <cmath>

namespace Plotwell
{
   std::int64_t CivilToJulianDay(std::int64_t year, std::int64_t month, std::int64_t day) noexcept
   {
      // March-based years put the leap day last; 128-bit sums keep absurd
      // parts from overflowing (the result then wraps).
      __int128 y = year, m = month;
      if(m < 3)
      {
         // January and February count as months 10 and 11 of the year before.
         m += 9;
         y -= 1;
      }
      else
         m -= 3;
      __int128 const c = y / 100;
      __int128 const ya = y % 100;
      // For 1899-12-30, m is 9, c 18 and ya 99: 657436 + 36159 + 275 + 30 + 1721119 gives 2415019.
      __int128 const days = (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day + 1721119;
      return static_cast<std::int64_t>(static_cast<unsigned __int128>(days));
   }

   void JulianDayToCivil(std::int64_t julian_day, std::int64_t &year, std::int64_t &month, std::int64_t &day) noexcept
   {
      // Undoes the sum above by peeling off centuries, years and months in turn. Day 2415019 gives
      // century 18, yc 99, day 305 of the March-based year and m 9, hence 30 December 1899.
      __int128 e = 4 * (static_cast<__int128>(julian_day) - 1721119) - 1;
      __int128 const century = e / 146097;
      e = (e - 146097 * century) / 4;
      __int128 const yc = (4 * e + 3) / 1461;
      __int128 const d = ((4 * e + 3) - 1461 * yc + 4) / 4;
      __int128 const m = (5 * d - 3) / 153;
      day = static_cast<std::int64_t>(((5 * d - 3) - 153 * m + 5) / 5);
      __int128 y = 100 * century + yc;
      if(m < 10)
         month = static_cast<std::int64_t>(m + 3);
      else
      {
         // Months 10 and 11 are January and February, which belong to the next civil year.
         month = static_cast<std::int64_t>(m - 9);
         y += 1;
      }
      year = static_cast<std::int64_t>(y);
   }

   bool IsLeapYear(std::int64_t year) noexcept
   {
      return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
   }

   int DaysInMonth(std::int64_t year, int month) noexcept
   {
      static int const lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      if(month < 1 || month > 12)
         return 0;
      return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
   }

   TTimeStamp DateTimeToTimeStamp(TDateTime value) noexcept
   {
      double const limit = 9.2e18;
      // NaN counts as day 0. The clamp must come before the cast, because converting a double
      // outside the 64-bit range is undefined; 9.2e18 lies just below that range's end.
      double ms = std::isnan(value) ? 0.0 : std::nearbyint(value * static_cast<double>(MSecsPerDay));
      if(ms > limit)
         ms = limit;
      else if(ms < -limit)
         ms = -limit;
      std::int64_t const whole = static_cast<std::int64_t>(ms);
      TTimeStamp stamp;
      stamp.Date = whole / MSecsPerDay;
      std::int64_t const rest = whole % MSecsPerDay;
      // Division truncates toward zero, so -1.25 gives -108000000 ms, Date -1 and rest -21600000,
      // whose magnitude is 06:00.
      stamp.Time = static_cast<std::int32_t>(rest < 0 ? -rest : rest);
      return stamp;
   }

   TDateTime TimeStampToDateTime(TTimeStamp stamp) noexcept
   {
      double const fraction = static_cast<double>(stamp.Time) / static_cast<double>(MSecsPerDay);
      double const date = static_cast<double>(stamp.Date);
      // Before day 0 the fraction is subtracted: Date -1 with 21600000 ms gives -1.25. Values
      // between -1 and 0 split to Date 0 and therefore come back positive.
      return stamp.Date >= 0 ? date + fraction : date - fraction;
   }

   bool TryEncodeDate(int year, int month, int day, TDateTime &value) noexcept
   {
      if(year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
         return false;
      value = static_cast<double>(CivilToJulianDay(year, month, day) - JulianDayOf18991230);
      return true;
   }

   bool TryEncodeTime(int hour, int minute, int second, int milliseconds, TDateTime &value) noexcept
   {
      if(hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliseconds < 0
         || milliseconds > 999)
         return false;
      value = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + milliseconds) / static_cast<double>(MSecsPerDay);
      return true;
   }

   TDateParts DecodeDateTime(TDateTime value) noexcept
   {
      TTimeStamp const stamp = DateTimeToTimeStamp(value);
      TDateParts parts;
      std::int64_t month = 0, day = 0;
      JulianDayToCivil(stamp.Date + JulianDayOf18991230, parts.Year, month, day);
      parts.Month = static_cast<int>(month);
      parts.Day = static_cast<int>(day);
      parts.Hour = stamp.Time / 3600000;
      parts.Minute = stamp.Time / 60000 % 60;
      parts.Second = stamp.Time / 1000 % 60;
      parts.MilliSecond = stamp.Time % 1000;
      // 1899-12-30 was a Saturday.
      std::int64_t const weekday = ((stamp.Date + 6) % 7 + 7) % 7;
      // The double remainder keeps the weekday from 0 to 6 for negative dates too: Date 0 gives 7,
      // Date -1 gives 6, a Friday.
      parts.DayOfWeek = static_cast<int>(weekday) + 1;
      return parts;
   }
}
