#ifndef CORE_CONDITION_H
#define CORE_CONDITION_H

#include "platform/Mutex.h"

#include <condition_variable>
#include <cstdint>

namespace Qel::Win32
{
   // An event object on which threads wait and wake each other. A manual-reset
   // condition stays signalled until reset; an auto-reset one releases one
   // waiter and returns to not signalled. Safe to set, reset and wait on from
   // any thread; destroyed by its owner once nobody waits on it.
   class Condition
   {
   public:
      static constexpr std::uint32_t infinite = 0xFFFFFFFF;

      // Names were for sharing an event between processes, which nothing here
      // does: a named condition is as private as an unnamed one.
      Condition(char const *name, bool initial_state, bool manual_reset);
      Condition(Condition const &) = delete;
      Condition &operator=(Condition const &) = delete;
      virtual ~Condition() = default;

      void set();
      void reset();

      // True when the condition was signalled within the time (in
      // milliseconds, or infinite); false on a time-out.
      bool wait(std::uint32_t milliseconds);

   private:
      platform::Mutex lock;
      std::condition_variable_any changed;
      bool signalled QEL_GUARDED_BY(lock);
      bool const manual_reset;
   };
}

#endif
