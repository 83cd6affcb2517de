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
      // For codes that are not errno values (a resolver's result): the text
      // of the code is given by the caller.
      OsException(std::uint32_t error_code_, char const *message_, char const *description);
      OsException(OsException const &other) = default;

      std::uint32_t get_error_code() const
      { return error_code; }

      // For a person: the message, then ": " and the system's text of the
      // code in words (the message alone for 0).
      StrAsc const &readable() const
      { return readable_text; }

   private:
      void format_text(char const *description = nullptr);

      std::uint32_t error_code;
      StrAsc readable_text;
   };
}

namespace Qel
{
   // What a person reads of a failure: an OsException's readable(), any
   // other exception's what().
   StrAsc readable_error(std::exception const &error);
}

#endif
