#ifndef PLATFORM_NAMEDLOCK_H
#define PLATFORM_NAMEDLOCK_H

#include <string>

namespace platform
{
   // An exclusive lock between the processes of a user: flock on a file.
   // The system frees it when its holder ends, however it ends, so a lock
   // left by a killed process is simply free. One object per holder; not
   // shared between threads.
   class NamedLock
   {
   public:
      // Opens (creating, 0600) the lock file; std::system_error when it
      // cannot. Holds nothing yet.
      explicit NamedLock(std::string const &path);
      NamedLock(NamedLock const &) = delete;
      NamedLock &operator=(NamedLock const &) = delete;
      ~NamedLock();

      // True when this object now holds the lock; never waits.
      bool try_lock();
      // Waits until this object holds the lock; std::system_error on failure.
      void lock();
      void unlock();
      bool is_locked() const noexcept
      { return locked; }

   private:
      int fd;
      bool locked;
   };

   // Holds a NamedLock for a scope.
   class NamedLockGuard
   {
   public:
      explicit NamedLockGuard(NamedLock &lock_):
         lock(lock_)
      { lock.lock(); }
      ~NamedLockGuard()
      { lock.unlock(); }
      NamedLockGuard(NamedLockGuard const &) = delete;
      NamedLockGuard &operator=(NamedLockGuard const &) = delete;

   private:
      NamedLock &lock;
   };
}

#endif
