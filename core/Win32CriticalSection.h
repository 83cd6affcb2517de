#ifndef CORE_WIN32CRITICALSECTION_H
#define CORE_WIN32CRITICALSECTION_H

#include <mutex>

namespace Qel::Win32
{
   // The library's lock: re-entrant for the thread that holds it. Meets
   // Lockable, so std::lock_guard and std::unique_lock take it.
   class Win32CriticalSection
   {
   public:
      Win32CriticalSection() = default;
      Win32CriticalSection(Win32CriticalSection const &) = delete;
      Win32CriticalSection &operator=(Win32CriticalSection const &) = delete;
      virtual ~Win32CriticalSection() = default;

      void lock()
      { mutex.lock(); }
      void unlock()
      { mutex.unlock(); }
      bool try_lock()
      { return mutex.try_lock(); }

   private:
      std::recursive_mutex mutex;
   };
}

#endif
