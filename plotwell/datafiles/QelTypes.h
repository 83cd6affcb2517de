#ifndef PLOTWELL_DATAFILES_QELTYPES_H
#define PLOTWELL_DATAFILES_QELTYPES_H

#include "plotwell/runtime/TDateTime.h"

#include <cstdint>

namespace Plotwell
{
   // The time library's two functions, on the calendar of TQelDateTime;
   // both return 0.

   // result: the nanoseconds since 1990-01-01 00:00:00 of the parts, as
   // SetQelDateTime gives them.
   int qelSetTimeComponents(std::int64_t &result, std::int32_t year, std::int32_t month, std::int32_t day,
      std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t nanosecond) noexcept;

   // The calendar parts of the count: month 1 to 12, hour 0 to 23, minute
   // and second 0 to 59, nanosecond 0 to 999,999,999 within the second.
   int qelGetTimeComponents(std::int32_t &year, std::int32_t &month, std::int32_t &day, std::int32_t &hour,
      std::int32_t &minute, std::int32_t &second, std::int32_t &nanosecond, std::int64_t const *value) noexcept;

   // A day count, rounded to the millisecond, as the nanosecond count.
   std::int64_t DateTimeToQELtime(TDateTime value) noexcept;
}

#endif
