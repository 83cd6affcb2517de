/*
 * Wraps a named lock at folder/name, passing on the system's error code as an OsException when it
 * cannot be made.
 */
#include "tunewright/session/Mutex.h"

#include "core/OsException.h"
#include "platform/NamedLock.h"

#include <system_error>

namespace Qel::Win32
{
   Mutex::Mutex(StrAsc const &folder, StrAsc const &name, bool initially_owned):
      owned(false)
   {
      try
      {
         lock = std::make_unique<platform::NamedLock>((folder + "/" + name).c_str());
      }
      catch(std::system_error const &e)
      {
         throw OsException(static_cast<std::uint32_t>(e.code().value()), "Qel::Win32::Mutex construction failed");
      }
      if(initially_owned)
         try_lock();
   }

   Mutex::~Mutex() = default;

   bool Mutex::try_lock()
   {
      // Each attempt overwrites the flag, so a refused one leaves it false.
      owned = lock->try_lock();
      return owned;
   }
}
