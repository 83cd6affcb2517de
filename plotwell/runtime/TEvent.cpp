#include "plotwell/runtime/TEvent.h"

#include <chrono>

namespace Plotwell
{
   void TEvent::SetEvent()
   {
      {
         std::lock_guard<std::mutex> guard(lock);
         set = true;
      }
      changed.notify_all();
   }

   void TEvent::ResetEvent()
   {
      std::lock_guard<std::mutex> guard(lock);
      set = false;
   }

   bool TEvent::IsSet() const
   {
      std::lock_guard<std::mutex> guard(lock);
      return set;
   }

   TWaitResult TEvent::WaitFor(std::uint32_t timeout_ms)
   {
      std::unique_lock<std::mutex> guard(lock);
      if(timeout_ms == INFINITE)
      {
         changed.wait(guard, [this] { return set; });
         return TWaitResult::wrSignaled;
      }
      return changed.wait_for(guard, std::chrono::milliseconds(timeout_ms), [this] { return set; })
         ? TWaitResult::wrSignaled
         : TWaitResult::wrTimeout;
   }
}
