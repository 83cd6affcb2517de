// Reads arbitrary text as a spin control's number: it never fails, and the
// number it gives, written in decimal, reads back as itself, also with the
// rest of the text after it.
#include "settings/panel/logic/SpinText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string_view const text(reinterpret_cast<char const *>(data), size);
   std::int32_t const value = read_spin_text(text);
   std::string const written = std::to_string(value);
   if(read_spin_text(written) != value)
      std::abort();
   if(read_spin_text(written + "x" + std::string(text)) != value)
      std::abort();
   return 0;
}
