/*
 * Converts a settings value's UTF-16 text to UTF-8 and back; Kind is not checked, so the value
 * must hold text.
 */
#include "plotwell/runtime/TQelValue.h"

#include "plotwell/runtime/TextEncoding.h"

namespace Plotwell
{
   std::string TQelValue::AsUTF8() const
   {
      std::string bytes;
      for(char16_t const *unit = AsString; unit != nullptr && *unit != 0; ++unit)
      {
         // Low byte first: U+20AC goes in as AC 20.
         bytes.push_back(static_cast<char>(*unit & 0xFF));
         bytes.push_back(static_cast<char>(*unit >> 8));
      }
      std::size_t replaced = 0;
      return Utf16ToUtf8(bytes, false, replaced);
   }

   std::u16string TQelValue::AsStr() const
   {
      std::size_t replaced = 0;
      return Utf8ToUtf16(AsUTF8(), replaced);
   }
}
