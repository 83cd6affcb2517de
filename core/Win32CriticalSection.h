#ifndef CORE_WIN32CRITICALSECTION_H
#define CORE_WIN32CRITICALSECTION_H

#include "platform/Mutex.h"

namespace Qel::Win32
{
   // The library's lock: re-entrant for the thread that holds it. Members it
   // guards say so with QEL_GUARDED_BY and are reached under a
   // platform::LockGuard, so the clang build checks every use.
   class QEL_CAPABILITY("mutex") Win32CriticalSection
   {
   public:
      Win32CriticalSection() = default;
      Win32CriticalSection(Win32CriticalSection const &) = delete;
      Win32CriticalSection &operator=(Win32CriticalSection const &) = delete;
      virtual ~Win32CriticalSection() = default;

      void lock() QEL_ACQUIRE()
      { mutex.lock(); }
      void unlock() QEL_RELEASE()
      { mutex.unlock(); }
      bool try_lock() QEL_TRY_ACQUIRE(true)
      { return mutex.try_lock(); }

   private:
      platform::RecursiveMutex mutex;
   };
}

#endif
