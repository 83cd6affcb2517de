// The registry store's file reader: any bytes are refused or read, and what
// is read writes back to a text that reads the same.
#include "platform/RegistryData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string_view const text(reinterpret_cast<char const *>(data), size);
   platform::RegistryData hive;
   if(platform::RegistryData::parse(text, hive))
      return 0;
   std::string const written = hive.format();
   platform::RegistryData again;
   if(platform::RegistryData::parse(written, again) || !(again == hive) || again.format() != written)
      std::abort();
   return 0;
}
