#ifndef TOOLS_ZARVELNET_MANUALCLOCK_H
#define TOOLS_ZARVELNET_MANUALCLOCK_H

#include "platform/Clock.h"

#include <cstdint>

namespace zarvelnet
{
   // The tick count and the wall clock of the process, moved only by hand,
   // for as long as the object lives. While it lives the library's system
   // time reads UTC unless a clock mode was set already.
   class ManualClock final: public platform::ClockSource
   {
   public:
      // Wall clock 2024-03-01 12:00:00 UTC.
      static std::int64_t constexpr default_wall_seconds = 1709294400;

      explicit ManualClock(std::uint32_t start_tick = 100000, std::int64_t wall_seconds = default_wall_seconds);
      ~ManualClock() override;

      std::uint32_t tick() const noexcept override { return ticks; }
      timespec wall() const noexcept override;

      // Both clocks move on together.
      void advance(std::uint32_t milliseconds);
      // The wall clock alone, by a signed step.
      void shift_wall(std::int64_t milliseconds);
      void set_tick(std::uint32_t value) { ticks = value; }

   private:
      std::uint32_t ticks;
      std::int64_t wall_ms;
      int saved_mode;
      platform::ScopedClock scope;
   };
}

#endif
