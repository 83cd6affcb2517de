#include "core/Condition.h"

#include <chrono>

namespace Qel::Win32
{
   Condition::Condition(char const *, bool initial_state, bool manual_reset_):
      signalled(initial_state),
      manual_reset(manual_reset_)
   { }

   void Condition::set()
   {
      // Notified under the lock: a waiter that wakes and destroys the object
      // cannot do so while set still touches it.
      platform::LockGuard guard(lock);
      signalled = true;
      if(manual_reset)
         changed.notify_all();
      else
         changed.notify_one();
   }

   void Condition::reset()
   {
      platform::LockGuard guard(lock);
      signalled = false;
   }

   bool Condition::wait(std::uint32_t milliseconds)
   {
      // The waits take the mutex itself, so the analysis sees it held.
      platform::LockGuard guard(lock);
      if(milliseconds == infinite)
      {
         while(!signalled)
            changed.wait(lock);
      }
      else
      {
         auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
         while(!signalled)
            if(changed.wait_until(lock, deadline) == std::cv_status::timeout && !signalled)
               return false;
      }
      if(!manual_reset)
         signalled = false;
      return true;
   }
}
