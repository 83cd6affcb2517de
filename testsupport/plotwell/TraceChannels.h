#ifndef TESTSUPPORT_PLOTWELL_TRACECHANNELS_H
#define TESTSUPPORT_PLOTWELL_TRACECHANNELS_H

#include "plotwell/runtime/Trace.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <atomic>
#include <cstdint>

namespace testsupport::plotwell
{
   // Trace channels of a runtime folder of their own, on a trace clock that
   // jumps past any silence earlier tests left on a channel (a channel
   // that found no listener is not probed again for a while).
   struct TraceChannels
   {
      ScratchDir scratch;
      EnvGuard runtime{"XDG_RUNTIME_DIR", scratch.str().c_str()};

      TraceChannels()
      {
         now() += 100000;
         Plotwell::SetTraceClock([] { return now().load(); });
      }
      ~TraceChannels() { Plotwell::SetTraceClock(nullptr); }
      TraceChannels(TraceChannels const &) = delete;
      TraceChannels &operator=(TraceChannels const &) = delete;

      static std::atomic<std::uint32_t> &now()
      {
         static std::atomic<std::uint32_t> clock{0};
         return clock;
      }
   };
}

#endif
