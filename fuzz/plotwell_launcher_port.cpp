// Reads arbitrary bytes as Plotwell's "ToolbarPort" text: no port for an
// empty text, otherwise the integer it holds or the launcher's usual port.
#include "plotwell/app/LauncherPort.h"
#include "plotwell/runtime/IntegerText.h"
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
   std::int32_t value = 0;
   if(port && !Plotwell::TryStrToIntText(text.c_str(), value) && *port != Plotwell::TQelSocketIPCClient::DefaultIpPort)
      std::abort();
   return 0;
}
