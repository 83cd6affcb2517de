// Reads arbitrary bytes as Plotwell's "ToolbarPort" text: no port for an
// empty text, otherwise the decimal number it holds or the launcher's usual
// port.
#include "plotwell/app/LauncherPort.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const text(reinterpret_cast<char const *>(data), size);
   std::optional<std::int32_t> const port = Plotwell::LauncherPort(text.c_str());
   if(port.has_value() != (text.c_str()[0] != '\0'))
      std::abort();
   if(!port || *port == Plotwell::TQelSocketIPCClient::DefaultIpPort)
      return 0;
   // Any other number comes from a sign and decimal digits that make it.
   std::string read(text.c_str());
   if(read[0] == '+')
      read.erase(0, 1);
   std::size_t const digits = read[0] == '-' ? 1 : 0;
   if(read.size() == digits || read.find_first_not_of("0123456789", digits) != std::string::npos
      || std::stoll(read) != *port)
      std::abort();
   return 0;
}
