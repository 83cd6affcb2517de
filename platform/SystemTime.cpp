/*
 * Turns one reading of wall_clock() into broken-down local or UTC time; both readers share from_tm
 * for the conversion.
 */
#include "platform/SystemTime.h"

#include "platform/Clock.h"

#include <ctime>

namespace platform
{
   namespace
   {
      // tm counts years from 1900 and months from 0. The division truncates, so 999999999 ns gives
      // 999 ms.
      SystemTime from_tm(std::tm const &tm, long nsec)
      {
         return SystemTime{
            tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(nsec / 1000000)};
      }
   }

   LocalClock read_local_clock()
   {
      timespec const ts = wall_clock();
      // localtime_r need not read TZ itself; tzset also fills the global timezone
      // that gives the standard offset.
      tzset();
      std::tm tm{};
      localtime_r(&ts.tv_sec, &tm);
      LocalClock rtn{from_tm(tm, ts.tv_nsec), tm.tm_isdst > 0, 0};
      if(rtn.daylight)
      {
         long const standard_offset = -timezone;
         // With a standard offset of 3600 and 7200 in force, (3600 - 7200) / 60 gives -60.
         rtn.daylight_bias = static_cast<int>((standard_offset - tm.tm_gmtoff) / 60);
      }
      return rtn;
   }

   SystemTime read_utc_clock()
   {
      timespec const ts = wall_clock();
      std::tm tm{};
      gmtime_r(&ts.tv_sec, &tm);
      return from_tm(tm, ts.tv_nsec);
   }
}
