#ifndef TESTSUPPORT_HANDCLOCK_H
#define TESTSUPPORT_HANDCLOCK_H

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>
#include <ctime>

namespace testsupport
{
   // A tick count set by hand, for a platform::ScopedClock; the wall clock
   // stands at 1970. Read on any thread.
   struct HandClock: platform::ClockSource
   {
      std::atomic<std::uint32_t> now{1000};

      std::uint32_t tick() const noexcept override
      { return now.load(); }
      timespec wall() const noexcept override
      { return timespec{0, 0}; }
      void advance(std::uint32_t milliseconds) noexcept
      { now += milliseconds; }
   };
}

#endif
