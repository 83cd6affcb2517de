#include "platform/Clock.h"

#include <ctime>

namespace platform
{
   std::uint32_t tick_count() noexcept
   {
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      std::uint64_t const ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
      return static_cast<std::uint32_t>(ms);
   }
}
