#ifndef CORE_BASE64_H
#define CORE_BASE64_H

#include "core/StrAsc.h"
#include "core/StrBin.h"

#include <cstddef>
#include <ostream>

namespace Qel
{
   // Base64 with the standard alphabet and "=" padding.

   // Writes "\r\n" after every 64 characters written.
   void base64_encode(std::ostream &out, void const *data, std::size_t length);

   // Writes a single "\n" after every 64 characters written.
   void base64_encode(std::wostream &out, void const *data, std::size_t length);

   // The encoding with no line breaks; out is replaced.
   void base64_encode_text(StrAsc &out, void const *data, std::size_t length);

   // Decodes group by group, skipping white space between groups. Nothing
   // is reported: a character outside the alphabet counts as the value 64,
   // and positions past the end of the text count as "A". out is replaced.
   void base64_decode(StrBin &out, char const *text, std::size_t length);

   // The same over wide text; each character is looked up by its low 8 bits.
   void base64_decode(StrBin &out, wchar_t const *text, std::size_t length);
}

#endif
