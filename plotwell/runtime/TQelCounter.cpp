/*
 * Measures elapsed milliseconds from a start stamp, taken either from the system tick count or
 * from the time of day. The two kinds wrap at different values, so the start stamp and the counter
 * type must change together.
 */
#include "plotwell/runtime/TQelCounter.h"

#include "platform/Clock.h"

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t ms_per_day = 86400000;
   }

   TQelCounter::TQelCounter(): TQelCounter(ctMsIntoDay)
   {
   }

   TQelCounter::TQelCounter(TCounterType type): start(Stamp(type)), FCounterType(type)
   {
   }

   void TQelCounter::SetCounterType(TCounterType type) noexcept
   {
      FCounterType = type;
      start = Stamp(type);
   }

   std::uint32_t TQelCounter::reset() noexcept
   {
      // One stamp ends the old interval and starts the new one, so no time is lost between them.
      std::uint32_t const now = Stamp(FCounterType);
      std::uint32_t const passed = Elapsed(FCounterType, start, now);
      start = now;
      return passed;
   }

   std::uint32_t TQelCounter::elapsed() const noexcept
   {
      return Elapsed(FCounterType, start, Stamp(FCounterType));
   }

   std::uint32_t TQelCounter::Stamp(TCounterType type) noexcept
   {
      if(type == ctMsSystemUp)
         return platform::tick_count();
      timespec const now = platform::wall_clock();
      // The second remainder keeps the result within 0 to 86399 even for negative seconds.
      std::int64_t const second_of_day = ((now.tv_sec % 86400) + 86400) % 86400;
      return static_cast<std::uint32_t>(second_of_day * 1000 + now.tv_nsec / 1000000);
   }

   std::uint32_t TQelCounter::Elapsed(TCounterType type, std::uint32_t from, std::uint32_t to) noexcept
   {
      // Unsigned subtraction survives the wrap: from 4294967290 to 5 gives 11.
      if(type == ctMsSystemUp)
         return to - from;
      // A smaller end stamp means midnight has passed: from 86399000 to 500 gives 1500. Whole days
      // are not counted.
      return to >= from ? to - from : to + ms_per_day - from;
   }
}
