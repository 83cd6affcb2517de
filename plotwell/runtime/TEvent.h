#ifndef PLOTWELL_RUNTIME_TEVENT_H
#define PLOTWELL_RUNTIME_TEVENT_H

#include "platform/Mutex.h"

#include <condition_variable>
#include <cstdint>

namespace Plotwell
{
   enum class TWaitResult
   {
      wrSignaled,
      wrTimeout
   };

   constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

   // A manual-reset event without a name: set, it stays set (and lets every
   // waiter through) until reset. Safe on any thread.
   class TEvent
   {
   public:
      explicit TEvent(bool initially_set = false): set(initially_set) {}
      TEvent(TEvent const &) = delete;
      TEvent &operator=(TEvent const &) = delete;

      void SetEvent();
      void ResetEvent();
      bool IsSet() const;

      // Waits at most timeout_ms milliseconds (INFINITE: without end).
      TWaitResult WaitFor(std::uint32_t timeout_ms);

   private:
      mutable platform::Mutex lock;
      std::condition_variable_any changed;
      bool set QEL_GUARDED_BY(lock);
   };
}

#endif
