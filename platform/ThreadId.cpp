/*
 * Casts the kernel's signed thread id to an unsigned one.
 */
#include "platform/ThreadId.h"

#include <unistd.h>

namespace platform
{
   std::uint32_t current_thread_id() noexcept
   {
      return static_cast<std::uint32_t>(gettid());
   }
}
