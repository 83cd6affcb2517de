#ifndef CORE_OSEXCEPTION_H
#define CORE_OSEXCEPTION_H

#include "core/MsgExcept.h"

#include <cstdint>

namespace Qel::Win32
{
   // A failed system call: the message, then "\",\"", the errno value and
   // "\",\"" and the first line of strerror's text (nothing is added for 0).
   class OsException: public MsgExcept
   {
   public:
      // Takes the code from errno, then sets errno to 0.
      explicit OsException(char const *message_);
      // Leaves errno alone.
      OsException(std::uint32_t error_code_, char const *message_);
      OsException(OsException const &other) = default;

      std::uint32_t get_error_code() const
      { return error_code; }

   private:
      void format_text();

      std::uint32_t error_code;
   };
}

#endif
