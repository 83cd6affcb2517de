#ifndef TUNEWRIGHT_SESSION_MUTEX_H
#define TUNEWRIGHT_SESSION_MUTEX_H

#include "core/StrAsc.h"

#include <memory>

namespace platform
{
   class NamedLock;
}

namespace Qel::Win32
{
   // A mutex between the processes of the user, named in a folder of the
   // user's own: a lock file there. A mutex whose holder died is free, as an
   // abandoned one is taken. Belongs to one thread.
   class Mutex
   {
   public:
      // OsException "Qel::Win32::Mutex construction failed" when the lock
      // file cannot be made; with initially_owned it tries to take it at once.
      Mutex(StrAsc const &folder, StrAsc const &name, bool initially_owned);
      Mutex(Mutex const &) = delete;
      Mutex &operator=(Mutex const &) = delete;
      // Releases it when owned.
      ~Mutex();

      // Takes it without waiting; the result is also the owned flag.
      bool try_lock();
      bool is_owned() const noexcept
      { return owned; }

   private:
      std::unique_ptr<platform::NamedLock> lock;
      bool owned;
   };
}

#endif
