/*
 * Keeps delayed calls in a queue and runs those that have come due on the thread that calls
 * CheckTimer.
 */
#include "plotwell/runtime/TThreadContextOneShot.h"

namespace Plotwell
{
   void TThreadContextOneShot::start(TQelOneShotMethod const &method, std::uint32_t msec)
   {
      delayQueue.Insert(TQelOneShotEvent{method, msec, 0}, delayCtr.reset());
   }

   bool TThreadContextOneShot::cancel(TQelOneShotMethod const &method)
   {
      return delayQueue.Remove(method);
   }

   void TThreadContextOneShot::CheckTimer()
   {
      delayQueue.TakeDue(delayCtr.elapsed(), rdyQueue);
      while(!rdyQueue.empty())
      {
         // Copied and removed before the call, so a nested CheckTimer cannot run it again.
         TQelOneShotEvent const event = rdyQueue.back();
         rdyQueue.pop_back();
         RunOneShotCall(event.method);
      }
   }
}
