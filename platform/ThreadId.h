#ifndef PLATFORM_THREADID_H
#define PLATFORM_THREADID_H

#include <cstdint>

namespace platform
{
   // The kernel's id of the calling thread; never 0, so 0 can mean "no thread".
   std::uint32_t current_thread_id() noexcept;
}

#endif
