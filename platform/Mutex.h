#ifndef PLATFORM_MUTEX_H
#define PLATFORM_MUTEX_H

#include "platform/ThreadSafety.h"

#include <mutex>

namespace platform
{
   // The standard mutexes, annotated for the thread-safety analysis: members
   // that one of them guards say so with QEL_GUARDED_BY, and LockGuard takes it
   // for a scope. Both meet Lockable, so std::unique_lock and
   // std::condition_variable_any take them too.
   template <class Std>
   class QEL_CAPABILITY("mutex") BasicMutex
   {
   public:
      BasicMutex() = default;
      BasicMutex(BasicMutex const &) = delete;
      BasicMutex &operator=(BasicMutex const &) = delete;

      void lock() QEL_ACQUIRE()
      { mutex.lock(); }
      void unlock() QEL_RELEASE()
      { mutex.unlock(); }
      bool try_lock() QEL_TRY_ACQUIRE(true)
      { return mutex.try_lock(); }

   private:
      Std mutex;
   };

   using Mutex = BasicMutex<std::mutex>;
   // Re-entrant for the thread that holds it, as a critical section is.
   using RecursiveMutex = BasicMutex<std::recursive_mutex>;

   template <class M>
   class QEL_SCOPED_CAPABILITY LockGuard
   {
   public:
      explicit LockGuard(M &mutex) QEL_ACQUIRE(mutex):
         mutex(mutex)
      { mutex.lock(); }
      ~LockGuard() QEL_RELEASE()
      { mutex.unlock(); }
      LockGuard(LockGuard const &) = delete;
      LockGuard &operator=(LockGuard const &) = delete;

   private:
      M &mutex;
   };
}

#endif
