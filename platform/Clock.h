#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <cstdint>
#include <ctime>

namespace platform
{
   // Milliseconds of CLOCK_MONOTONIC, truncated to 32 bits so that unsigned
   // differences wrap as the Windows tick count does.
   std::uint32_t tick_count() noexcept;

   // The wall clock (CLOCK_REALTIME): seconds and nanoseconds since 1970 UTC.
   timespec wall_clock() noexcept;

   // What the two clocks read instead of the system's while a ScopedClock
   // names it: tests, benchmarks and fuzz targets drive time by hand. Both
   // readings may be taken on any thread.
   class ClockSource
   {
   public:
      virtual ~ClockSource() = default;
      virtual std::uint32_t tick() const noexcept = 0;
      virtual timespec wall() const noexcept = 0;
   };

   // Puts a clock source in force for its lifetime and the previous one (or
   // the system's clocks) back after it. Scopes nest; make and end them on one
   // thread while no other thread is reading the clocks through the one ended.
   class ScopedClock
   {
   public:
      explicit ScopedClock(ClockSource const &source);
      ~ScopedClock();
      ScopedClock(ScopedClock const &) = delete;
      ScopedClock &operator=(ScopedClock const &) = delete;

   private:
      ClockSource const *previous;
   };
}

#endif
