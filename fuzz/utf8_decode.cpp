// Decodes arbitrary bytes as UTF-8 (with the code page fallback), encodes the
// result back and checks that the round trip keeps every unit.
#include "core/StrUni.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 1 << 20)
      return 0;
   auto const *bytes = reinterpret_cast<char const *>(data);
   auto const count = static_cast<std::uint32_t>(size);

   Qel::StrUni strict;
   bool const valid = strict.try_append_utf8(bytes, count);

   Qel::StrUni decoded(L"p");
   decoded.append_utf8(bytes, count);
   decoded.cut(0, 1);
   if(valid)
   {
      if(!(decoded.compare(strict, true) == 0 && decoded.length() == strict.length()))
         std::abort();
   }
   else
   {
      // the fallback takes every byte as one unit
      if(decoded.length() != count)
         std::abort();
      for(std::uint32_t i = 0; i < count; ++i)
      {
         if(decoded.contents()[i] != Qel::cp1252_to_unit(data[i]))
            std::abort();
      }
   }

   Qel::StrAsc encoded;
   decoded.to_utf8(encoded);
   Qel::StrUni again;
   if(!again.try_append_utf8(encoded.c_str(), encoded.length()))
      std::abort();
   if(again.length() != decoded.length() || again.compare(decoded, true) != 0)
      std::abort();

   Qel::StrAsc multi;
   decoded.to_multi(multi);
   return 0;
}
