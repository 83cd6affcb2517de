/*
 * Reads the monotonic and the wall clock, each first asking one process-wide atomic pointer for a
 * substitute source; scopes swap that pointer and put the old one back, so they must end in
 * reverse order.
 */
#include "platform/Clock.h"

#include <atomic>

namespace platform
{
   namespace
   {
      std::atomic<ClockSource const *> override_source{nullptr};
   }

   std::uint32_t tick_count() noexcept
   {
      if(ClockSource const *source = override_source.load(std::memory_order_acquire))
         return source->tick();
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      std::uint64_t const ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
      // Keeps the low 32 bits: 4294967295 ms is followed by 0, after about 49.7 days.
      return static_cast<std::uint32_t>(ms);
   }

   timespec wall_clock() noexcept
   {
      if(ClockSource const *source = override_source.load(std::memory_order_acquire))
         return source->wall();
      timespec ts{};
      clock_gettime(CLOCK_REALTIME, &ts);
      return ts;
   }

   ScopedClock::ScopedClock(ClockSource const &source):
      previous(override_source.exchange(&source, std::memory_order_acq_rel))
   { }

   ScopedClock::~ScopedClock()
   {
      override_source.store(previous, std::memory_order_release);
   }
}
