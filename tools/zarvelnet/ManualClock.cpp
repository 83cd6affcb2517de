/*
 * Replaces the process clocks with two stored counters that move only on request, and puts the
 * saved clock mode back on destruction.
 */
#include "tools/zarvelnet/ManualClock.h"

#include "core/LgrDate.h"

namespace zarvelnet
{
   ManualClock::ManualClock(std::uint32_t start_tick, std::int64_t wall_seconds):
      ticks(start_tick),
      wall_ms(wall_seconds * 1000),
      saved_mode(Qel::LgrDate::system_clock_mode.load()),
      scope(*this)
   {
      // A mode other than 0 was chosen earlier and is left alone.
      if(saved_mode == 0)
         Qel::LgrDate::system_clock_mode = 3;
   }

   ManualClock::~ManualClock()
   {
      Qel::LgrDate::system_clock_mode = saved_mode;
   }

   timespec ManualClock::wall() const noexcept
   {
      std::int64_t seconds = wall_ms / 1000;
      std::int64_t rest = wall_ms % 1000;
      // Division rounds toward zero, but the nanoseconds must not be negative: -1500 ms gives -1
      // and -500, corrected to -2 s and 500 ms.
      if(rest < 0)
      {
         rest += 1000;
         --seconds;
      }
      return timespec{static_cast<std::time_t>(seconds), static_cast<long>(rest * 1000000)};
   }

   void ManualClock::advance(std::uint32_t milliseconds)
   {
      ticks += milliseconds;
      wall_ms += milliseconds;
   }

   void ManualClock::shift_wall(std::int64_t milliseconds)
   {
      wall_ms += milliseconds;
   }
}
