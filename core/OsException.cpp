/*
 * Builds the two texts of a failed system call: a quoted field list in message and a readable
 * sentence, both made once in the constructor by format_text.
 */
#include "core/OsException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Qel::Win32
{
   OsException::OsException(char const *message_):
      MsgExcept(message_),
      error_code(static_cast<std::uint32_t>(errno))
   {
      format_text();
      errno = 0;
   }

   OsException::OsException(std::uint32_t error_code_, char const *message_):
      MsgExcept(message_),
      error_code(error_code_)
   { format_text(); }

   // A null description becomes an empty one, because null would make format_text ask strerror_r
   // about a code that is no errno value.
   OsException::OsException(std::uint32_t error_code_, char const *message_, char const *description):
      MsgExcept(message_),
      error_code(error_code_)
   { format_text(description != nullptr ? description : ""); }

   void OsException::format_text(char const *description)
   {
      // Copied before the code is added, so "open failed" with code 2 reads "open failed: No such
      // file or directory" here, while message gets the quoted fields.
      readable_text = message;
      if(error_code == 0)
         return;
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%u", static_cast<unsigned>(error_code));
      message += "\",\"";
      message += digits;
      char buf[256];
      char const *system_text =
         description != nullptr ? description : strerror_r(static_cast<int>(error_code), buf, sizeof(buf));
      if(system_text != nullptr && *system_text != 0)
      {
         StrAsc line(system_text);
         line.cut(line.find("\r\n", 0, true));
         message += "\",\"";
         message += line;
         readable_text += ": ";
         readable_text += line;
      }
   }
}

namespace Qel
{
   StrAsc readable_error(std::exception const &error)
   {
      // The pointer form of the cast gives null for other exceptions instead of throwing.
      if(auto const *os = dynamic_cast<Win32::OsException const *>(&error))
         return os->readable();
      return StrAsc(error.what());
   }
}
