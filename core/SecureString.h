#ifndef CORE_SECURESTRING_H
#define CORE_SECURESTRING_H

#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <string>

namespace Qel
{
   // A secret text (a password). Its characters lie in one buffer, sized
   // before they are copied in, that is wiped when the text is replaced or
   // the object goes, so that no copy stays behind in freed memory. It
   // gives the StrUni it holds to the calls that take one.
   class SecureString
   {
   public:
      SecureString() = default;
      SecureString(StrUni const &text)
      { assign(text); }
      SecureString(SecureString const &other)
      { assign(other.text); }
      SecureString &operator=(SecureString const &other)
      {
         if(this != &other)
            assign(other.text);
         return *this;
      }
      SecureString &operator=(StrUni const &other)
      {
         assign(other);
         return *this;
      }
      ~SecureString()
      { wipe(text); }

      operator StrUni const &() const noexcept
      { return text; }
      StrUni const &get() const noexcept
      { return text; }
      std::uint32_t length() const noexcept
      { return text.length(); }
      void clear() noexcept
      { wipe(text); }

      // Wipe all the storage of a text that held a secret and empty it.
      static void wipe(StrUni &text) noexcept;
      static void wipe(StrAsc &text) noexcept;
      static void wipe(std::string &text) noexcept;

   private:
      void assign(StrUni const &source);

      StrUni text;
   };
}

#endif
