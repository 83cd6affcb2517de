#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <cstdint>

namespace platform
{
   // Milliseconds of CLOCK_MONOTONIC, truncated to 32 bits so that unsigned
   // differences wrap as the Windows tick count does.
   std::uint32_t tick_count() noexcept;
}

#endif
