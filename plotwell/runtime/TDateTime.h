#ifndef PLOTWELL_RUNTIME_TDATETIME_H
#define PLOTWELL_RUNTIME_TDATETIME_H

#include <cstdint>

namespace Plotwell
{
   // The floating day count the viewer shows and scans time stamps in: the
   // whole part counts days since 1899-12-30, the fraction is the time of
   // day; before that day the fraction still counts forward from midnight
   // (-1.25 is 1899-12-29 06:00).
   using TDateTime = double;

   constexpr std::int64_t MSecsPerDay = 86400000;
   constexpr std::int64_t JulianDayOf18991230 = 2415019;

   // The one calendar of the viewer (proleptic Gregorian), on Julian day
   // numbers. CivilToJulianDay carries months above 12 and days beyond the
   // month into the following ones; it takes years from 0 on.
   std::int64_t CivilToJulianDay(std::int64_t year, std::int64_t month, std::int64_t day) noexcept;
   void JulianDayToCivil(std::int64_t julian_day, std::int64_t &year, std::int64_t &month, std::int64_t &day) noexcept;

   bool IsLeapYear(std::int64_t year) noexcept;
   int DaysInMonth(std::int64_t year, int month) noexcept;

   // A day count split into its day and its milliseconds of the day, rounded
   // to the nearest millisecond (halves to even), under the rule above.
   // Values beyond the range of the 64-bit count are held at its ends.
   struct TTimeStamp
   {
      std::int64_t Date = 0;   // days since 1899-12-30
      std::int32_t Time = 0;   // 0 to 86399999
   };
   TTimeStamp DateTimeToTimeStamp(TDateTime value) noexcept;
   TDateTime TimeStampToDateTime(TTimeStamp stamp) noexcept;

   // Year 1 to 9999, month 1 to 12, day within the month.
   bool TryEncodeDate(int year, int month, int day, TDateTime &value) noexcept;
   // Hour 0 to 23, minute and second 0 to 59, milliseconds 0 to 999.
   bool TryEncodeTime(int hour, int minute, int second, int milliseconds, TDateTime &value) noexcept;

   struct TDateParts
   {
      std::int64_t Year = 0;
      int Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
      int DayOfWeek = 0;   // 1 Sunday to 7 Saturday
   };
   TDateParts DecodeDateTime(TDateTime value) noexcept;
}

#endif
