#ifndef PLOTWELL_RUNTIME_TTHREADCONTEXTONESHOT_H
#define PLOTWELL_RUNTIME_TTHREADCONTEXTONESHOT_H

#include "plotwell/runtime/TQelCounter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <vector>

namespace Plotwell
{
   // One-shot calls of a worker thread that polls them: queued as the GUI
   // thread's service queues them, but fired by CheckTimer, which the
   // owning thread calls; calls due at once fire last queued first. Belongs
   // to one thread and locks nothing.
   class TThreadContextOneShot: public TObject
   {
   public:
      TThreadContextOneShot() = default;

      void start(TQelOneShotMethod const &method, std::uint32_t msec);
      bool cancel(TQelOneShotMethod const &method);
      void CheckTimer();
      std::size_t Waiting() const noexcept { return delayQueue.Count(); }

   private:
      TQelOneShotQueue delayQueue;
      std::vector<TQelOneShotEvent> rdyQueue;
      TQelCounter delayCtr{ctMsSystemUp};
   };
}

#endif
