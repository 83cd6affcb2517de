#ifndef PLATFORM_MUTEX_H
#define PLATFORM_MUTEX_H

#include "platform/ThreadSafety.h"

#include <mutex>
#include <shared_mutex>

namespace platform
{
   // The standard mutexes, annotated for the thread-safety analysis: members
   // that one of them guards say so with QEL_GUARDED_BY, and LockGuard takes it
   // for a scope. Both meet Lockable, so std::condition_variable_any waits on
   // them: a wait under a LockGuard hands it the mutex itself, which the
   // analysis then sees held throughout.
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

   protected:
      Std &native() noexcept
      { return mutex; }

   private:
      Std mutex;
   };

   using Mutex = BasicMutex<std::mutex>;
   // Re-entrant for the thread that holds it, as a critical section is.
   using RecursiveMutex = BasicMutex<std::recursive_mutex>;

   // Many readers or one writer: SharedLockGuard reads, LockGuard writes.
   class QEL_CAPABILITY("mutex") SharedMutex: public BasicMutex<std::shared_mutex>
   {
   public:
      void lock_shared() QEL_ACQUIRE_SHARED()
      { native().lock_shared(); }
      void unlock_shared() QEL_RELEASE_SHARED()
      { native().unlock_shared(); }
   };

   class QEL_SCOPED_CAPABILITY SharedLockGuard
   {
   public:
      explicit SharedLockGuard(SharedMutex &mutex) QEL_ACQUIRE_SHARED(mutex):
         mutex(mutex)
      { mutex.lock_shared(); }
      ~SharedLockGuard() QEL_RELEASE()
      { mutex.unlock_shared(); }
      SharedLockGuard(SharedLockGuard const &) = delete;
      SharedLockGuard &operator=(SharedLockGuard const &) = delete;

   private:
      SharedMutex &mutex;
   };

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
