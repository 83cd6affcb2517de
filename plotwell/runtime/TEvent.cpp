/*
 * A flag under a mutex, with a condition variable that wakes the threads waiting for it. Waiters
 * test the flag in a loop, since a wake-up alone does not prove that it is set.
 */
#include "plotwell/runtime/TEvent.h"

#include <chrono>

namespace Plotwell
{
   void TEvent::SetEvent()
   {
      {
         platform::LockGuard guard(lock);
         set = true;
      }
      changed.notify_all();
   }

   void TEvent::ResetEvent()
   {
      platform::LockGuard guard(lock);
      set = false;
   }

   bool TEvent::IsSet() const
   {
      platform::LockGuard guard(lock);
      return set;
   }

   TWaitResult TEvent::WaitFor(std::uint32_t timeout_ms)
   {
      // The waits take the mutex itself, so the analysis sees it held
      // wherever set is read.
      platform::LockGuard guard(lock);
      if(timeout_ms == INFINITE)
      {
         while(!set)
            changed.wait(lock);
         return TWaitResult::wrSignaled;
      }
      auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
      // The deadline is fixed once, so early wake-ups do not lengthen the wait. On timeout the
      // flag decides, as it may have been set at the last moment.
      while(!set)
         if(changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return set ? TWaitResult::wrSignaled : TWaitResult::wrTimeout;
      return TWaitResult::wrSignaled;
   }
}
