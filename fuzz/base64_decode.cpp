// Base64 decoding of any text, narrow and wide: never fails, and whatever it
// yields encodes to a text that decodes back to the same bytes.
#include "core/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   void check_round_trip(Qel::StrBin const &bytes)
   {
      Qel::StrAsc text;
      Qel::base64_encode_text(text, bytes.contents(), bytes.length());
      Qel::StrBin again;
      Qel::base64_decode(again, text.c_str(), text.length());
      if(again.length() != bytes.length() || std::memcmp(again.contents(), bytes.contents(), bytes.length()) != 0)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Qel::StrBin narrow;
   Qel::base64_decode(narrow, reinterpret_cast<char const *>(data), size);
   if(narrow.length() > (size + 3) / 4 * 3)
      std::abort();
   check_round_trip(narrow);

   std::wstring wide;
   for(std::size_t i = 0; i + 1 < size; i += 2)
      wide += wchar_t(data[i] | (data[i + 1] << 8));
   Qel::StrBin from_wide;
   Qel::base64_decode(from_wide, wide.data(), wide.size());
   check_round_trip(from_wide);
   return 0;
}
