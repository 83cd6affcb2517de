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
      std::lock_guard<std::mutex> guard(lock);
      signalled = true;
      if(manual_reset)
         changed.notify_all();
      else
         changed.notify_one();
   }

   void Condition::reset()
   {
      std::lock_guard<std::mutex> guard(lock);
      signalled = false;
   }

   bool Condition::wait(std::uint32_t milliseconds)
   {
      std::unique_lock<std::mutex> guard(lock);
      auto const is_set = [this] { return signalled; };
      if(milliseconds == infinite)
         changed.wait(guard, is_set);
      else if(!changed.wait_for(guard, std::chrono::milliseconds(milliseconds), is_set))
         return false;
      if(!manual_reset)
         signalled = false;
      return true;
   }
}
