/*
 * An exclusive lock between processes, held through flock on a descriptor that stays open for the
 * object's life, with a flag that lets repeated calls skip the system call.
 */
#include "platform/NamedLock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
   NamedLock::NamedLock(std::string const &path):
      fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)),
      locked(false)
   {
      if(fd < 0)
         throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + path);
   }

   NamedLock::~NamedLock()
   {
      unlock();
      ::close(fd);
   }

   bool NamedLock::try_lock()
   {
      // Locks don't nest: once held, further calls change nothing and one unlock frees it.
      if(!locked)
         locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      return locked;
   }

   void NamedLock::lock()
   {
      while(!locked)
      {
         // A signal can break off the wait, so EINTR goes round again.
         if(::flock(fd, LOCK_EX) == 0)
            locked = true;
         else if(errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot take a lock");
      }
   }

   void NamedLock::unlock()
   {
      if(locked)
         ::flock(fd, LOCK_UN);
      locked = false;
   }
}
