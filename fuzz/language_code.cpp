// Language codes come from directory names and the environment: any text must
// give an id or 0, and any id its texts, without fault.
#include "core/Languages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Qel::StrAsc code;
   code.assign(reinterpret_cast<char const *>(data), static_cast<std::uint32_t>(size));
   std::uint32_t const id = Qel::language_id_from_code(code);
   if(id != 0 && Qel::language_code_for(id).length() == 0)
      std::abort();

   std::uint32_t raw = 0;
   std::memcpy(&raw, data, size < sizeof(raw) ? size : sizeof(raw));
   Qel::language_code_for(raw);
   Qel::locale_name_for(raw);
   Qel::system_locale_name_for(raw);
   Qel::language_display_name(raw);
   return 0;
}
