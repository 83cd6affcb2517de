#ifndef PLOTWELL_DATAFILES_TQELDATETIME_H
#define PLOTWELL_DATAFILES_TQELDATETIME_H

#include "plotwell/runtime/TDateTime.h"

#include <compare>
#include <cstdint>

namespace Plotwell
{
   constexpr std::int64_t NSecsPerMSec = 1000000;
   constexpr std::int64_t NSecsPerSec = 1000000000;
   constexpr std::int64_t NSecsPerMin = 60 * NSecsPerSec;
   constexpr std::int64_t NSecsPerHour = 60 * NSecsPerMin;
   constexpr std::int64_t NSecsPerDay = 24 * NSecsPerHour;
   constexpr std::int64_t JulianDayOf1990 = 2447893;
   constexpr double DateTimeOf1990 = 32874.0;

   // The platform's calendar record: year, month, day of week (not read or
   // written here), day, hour, minute, second, milliseconds.
   struct TSystemTime
   {
      std::uint16_t wYear = 0;
      std::uint16_t wMonth = 0;
      std::uint16_t wDayOfWeek = 0;
      std::uint16_t wDay = 0;
      std::uint16_t wHour = 0;
      std::uint16_t wMinute = 0;
      std::uint16_t wSecond = 0;
      std::uint16_t wMilliseconds = 0;

      friend bool operator==(TSystemTime const &, TSystemTime const &) = default;
   };

   // The viewer's exact time: nanoseconds since 1990-01-01 00:00:00, no time
   // zone, proleptic Gregorian calendar. Arithmetic wraps at 64 bits and
   // never fails (but for a division by zero, which raises EDivByZero).
   //
   // Values before 1990 that are not whole days belong to the day they fall
   // in (the day is floored), so their time parts stay within range; dates
   // before 1899-12-30 become day counts by the TDateTime rule (the fraction
   // counts forward from midnight).
   struct TQelDateTime
   {
      std::int64_t Value = 0;

      constexpr TQelDateTime() noexcept = default;
      constexpr explicit TQelDateTime(std::int64_t value) noexcept: Value(value) {}

      // Rounded to the nearest millisecond (halves to even).
      static TQelDateTime FromDateTime(TDateTime value) noexcept;
      // Everything below a millisecond is dropped.
      TDateTime ToDateTime() const noexcept;
      // 0 unless year 1 to 9999, month 1 to 12 and the day within the month;
      // hour, minute, second and milliseconds are not checked.
      static TQelDateTime FromSystemTime(TSystemTime const &record) noexcept;
      TSystemTime ToSystemTime() const noexcept;

      constexpr explicit operator std::int64_t() const noexcept { return Value; }
      explicit operator double() const noexcept { return ToDateTime(); }

      friend TQelDateTime operator+(TQelDateTime a, TQelDateTime b) noexcept
      {
         return TQelDateTime(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.Value) + static_cast<std::uint64_t>(b.Value)));
      }
      friend TQelDateTime operator-(TQelDateTime a, TQelDateTime b) noexcept
      {
         return TQelDateTime(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.Value) - static_cast<std::uint64_t>(b.Value)));
      }
      friend TQelDateTime operator-(TQelDateTime a) noexcept
      {
         return TQelDateTime(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a.Value)));
      }
      friend TQelDateTime operator+(TQelDateTime a) noexcept { return a; }

      // Truncating toward zero; the remainder has the dividend's sign.
      friend std::int64_t operator/(TQelDateTime a, std::int64_t b);
      friend std::int64_t operator/(std::int64_t a, TQelDateTime b);
      friend std::int64_t operator%(TQelDateTime a, std::int64_t b);
      friend std::int64_t operator%(std::int64_t a, TQelDateTime b);

      friend constexpr auto operator<=>(TQelDateTime, TQelDateTime) noexcept = default;
   };

   // Seven calendar parts to the count. Year, month or day below 1 count as
   // 1; parts beyond their ranges carry into the following units (month 14
   // of 2020 is February 2021).
   TQelDateTime SetQelDateTime(std::int64_t Year, std::int64_t Month, std::int64_t Day, std::int64_t Hour,
      std::int64_t Min, std::int64_t Sec, std::int64_t NSec) noexcept;

   void TQelDateTimeToTDateTime(TQelDateTime in, TDateTime &out) noexcept;
   void TSystemTimeToTQelDateTime(TSystemTime const &in, TQelDateTime &out) noexcept;

   void GetDateComponents(TQelDateTime in, std::int32_t &Year, std::int32_t &Month, std::int32_t &Day) noexcept;
   void GetTimeComponents(TQelDateTime in, std::int32_t &Hour, std::int32_t &Min, std::int32_t &Sec,
      std::int32_t &NSec) noexcept;

   // Signed division giving both results, truncating toward zero, the
   // remainder with the dividend's sign; raises EDivByZero for 0.
   void IDivMod64(std::int64_t Dividend, std::int64_t Divisor, std::int64_t &Quotient, std::int64_t &Remainder);
   std::int64_t truediv(std::int64_t Dividend, std::int64_t Divisor);
}

#endif
