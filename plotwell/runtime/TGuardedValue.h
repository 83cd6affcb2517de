#ifndef PLOTWELL_RUNTIME_TGUARDEDVALUE_H
#define PLOTWELL_RUNTIME_TGUARDEDVALUE_H

#include <mutex>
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
         std::lock_guard<std::mutex> guard(lock);
         return value;
      }
      void Set(T next)
      {
         std::lock_guard<std::mutex> guard(lock);
         value = std::move(next);
      }

   private:
      mutable std::mutex lock;
      T value{};
   };
}

#endif
