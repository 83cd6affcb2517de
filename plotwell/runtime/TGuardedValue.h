#ifndef PLOTWELL_RUNTIME_TGUARDEDVALUE_H
#define PLOTWELL_RUNTIME_TGUARDEDVALUE_H

#include "platform/Mutex.h"

#include <utility>

namespace Plotwell
{
   // A process-wide value that start-up or a test replaces while other
   // threads may read it: each reading is a copy, taken under the lock, so
   // a handler read out of it runs with no lock held.
   template<class T>
   class TGuardedValue
   {
   public:
      T Get() const
      {
         platform::LockGuard guard(lock);
         return value;
      }
      void Set(T next)
      {
         platform::LockGuard guard(lock);
         value = std::move(next);
      }

   private:
      mutable platform::Mutex lock;
      T value QEL_GUARDED_BY(lock){};
   };
}

#endif
