#ifndef PLATFORM_SYSTEMTIME_H
#define PLATFORM_SYSTEMTIME_H

namespace platform
{
   // A broken-down wall-clock reading, in the shape the library's clocks use.
   struct SystemTime
   {
      int year;         // four digits
      int month;        // 1 to 12
      int day;          // 1 to 31
      int hour;
      int minute;
      int second;
      int milliseconds; // truncated, never rounded up
   };

   // The local wall clock, together with what the zone says about daylight time
   // at that instant.
   struct LocalClock
   {
      SystemTime time;
      bool daylight;      // daylight saving time in force
      int daylight_bias;  // minutes to add to daylight time to get standard time
   };

   LocalClock read_local_clock();

   // The UTC wall clock.
   SystemTime read_utc_clock();
}

#endif
