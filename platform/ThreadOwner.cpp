/*
 * Stores the constructing thread's id once and compares each caller's id with it. The stored id is
 * const, so reading it needs no lock.
 */
#include "platform/ThreadOwner.h"

#include "platform/ThreadId.h"

#include <stdexcept>
#include <string>

namespace platform
{
   ThreadOwner::ThreadOwner() noexcept:
      owner(current_thread_id())
   { }

   bool ThreadOwner::is_current() const noexcept
   {
      return current_thread_id() == owner;
   }

   void ThreadOwner::check(char const *method) const
   {
      if(!is_current())
         throw std::logic_error(std::string(method) + " called from a thread other than its owner's");
   }
}
