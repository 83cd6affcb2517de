#ifndef TESTSUPPORT_PLOTWELL_SLICEDPUMP_H
#define TESTSUPPORT_PLOTWELL_SLICEDPUMP_H

#include "platform/MessageLoop.h"

#include <chrono>
#include <functional>

namespace testsupport::plotwell
{
   // Pumps the GUI thread's messages in short slices until the condition
   // holds: for conditions that another thread or process changes without
   // posting to us (a peer on a socket, a socket thread's counters).
   inline bool PumpInSlices(std::function<bool()> const &until,
      std::chrono::milliseconds timeout = std::chrono::seconds(10))
   {
      auto const deadline = std::chrono::steady_clock::now() + timeout;
      while(std::chrono::steady_clock::now() < deadline)
         if(platform::pump_until(until, std::chrono::milliseconds(5)))
            return true;
      return until();
   }
}

#endif
