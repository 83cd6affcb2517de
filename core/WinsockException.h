#ifndef CORE_WINSOCKEXCEPTION_H
#define CORE_WINSOCKEXCEPTION_H

#include "core/MsgExcept.h"

#include <cstdint>

namespace Qel::Win32
{
   // A failed socket call. The code given (or errno when it is 0) is stored
   // as the Windows socket code it corresponds to (ECONNREFUSED is 10061);
   // an errno without one is kept as it is. The text is the message, then
   // "\",\"", the code and "\",\"" and the description of the code when there
   // is one.
   class WinsockException: public MsgExcept
   {
   public:
      WinsockException(char const *message_, int error_code_ = 0);
      WinsockException(WinsockException const &other) = default;

      std::uint32_t get_error_code() const
      { return error_code; }

      // The Windows socket code of an errno value; 0 when there is none.
      static std::uint32_t windows_code(int errno_value);
      // The Windows socket code of a getaddrinfo() error (EAI_NONAME is
      // 11001); 0 when there is none.
      static std::uint32_t windows_code_of_gai(int gai_error);
      // The description of a Windows socket code; nullptr when there is none.
      static char const *describe(std::uint32_t code);

   private:
      std::uint32_t error_code;
   };

   // Held by each program for its lifetime, before any socket exists. On this
   // system there is no socket library to start; what it does is make a write
   // to a closed socket fail with EPIPE instead of killing the process, which
   // is how sockets behave where the library came from.
   class WinsockInitialisor
   {
   public:
      WinsockInitialisor();
      WinsockInitialisor(WinsockInitialisor const &) = delete;
      WinsockInitialisor &operator=(WinsockInitialisor const &) = delete;
      virtual ~WinsockInitialisor();
   };
}

#endif
