#include "core/SecureString.h"

#include <string.h>

namespace Qel
{
   void SecureString::wipe(StrUni &text) noexcept
   {
      ::explicit_bzero(text.contents(), sizeof(wchar_t) * text.capacity());
      text.cut(0);
   }

   void SecureString::wipe(StrAsc &text) noexcept
   {
      ::explicit_bzero(text.contents(), text.capacity());
      text.cut(0);
   }

   void SecureString::wipe(std::string &text) noexcept
   {
      ::explicit_bzero(text.data(), text.capacity());
      text.clear();
   }

   void SecureString::assign(StrUni const &source)
   {
      if(&source == &text)
         return;
      wipe(text);
      // a buffer that grew while the characters went in would leave the
      // first part behind, unwiped
      text.reserve(source.length());
      text = source;
   }
}
