/*
 * Converts between calendar parts, day counts and the nanosecond count by passing the parts
 * through the TQelDateTime functions. DateTimeToQELtime goes by way of qelSetTimeComponents, so
 * both give the same count for the same parts.
 */
#include "plotwell/datafiles/QelTypes.h"

#include "plotwell/datafiles/TQelDateTime.h"

namespace Plotwell
{
   int qelSetTimeComponents(std::int64_t &result, std::int32_t year, std::int32_t month, std::int32_t day,
      std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t nanosecond) noexcept
   {
      result = SetQelDateTime(year, month, day, hour, minute, second, nanosecond).Value;
      return 0;
   }

   int qelGetTimeComponents(std::int32_t &year, std::int32_t &month, std::int32_t &day, std::int32_t &hour,
      std::int32_t &minute, std::int32_t &second, std::int32_t &nanosecond, std::int64_t const *value) noexcept
   {
      // A null value reads as count 0, which is 1990-01-01 00:00:00.
      TQelDateTime const time(value != nullptr ? *value : 0);
      GetDateComponents(time, year, month, day);
      GetTimeComponents(time, hour, minute, second, nanosecond);
      return 0;
   }

   std::int64_t DateTimeToQELtime(TDateTime value) noexcept
   {
      TDateParts const parts = DecodeDateTime(value);
      std::int64_t result = 0;
      // Milliseconds become nanoseconds within the second: 250 is passed as 250,000,000.
      qelSetTimeComponents(result, static_cast<std::int32_t>(parts.Year), parts.Month, parts.Day, parts.Hour,
         parts.Minute, parts.Second, static_cast<std::int32_t>(parts.MilliSecond * NSecsPerMSec));
      return result;
   }
}
