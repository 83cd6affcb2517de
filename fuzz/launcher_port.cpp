// Reads arbitrary bytes as the launcher's "ToolbarPort" text: a text of at
// most nine characters is a port, anything longer none.
#include "zarvelgraph/app/logic/LauncherPort.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string const text(reinterpret_cast<char const *>(data), size);
   auto const port = ZarvelGraph::launcher_port(text.c_str());
   if(port.has_value() != (std::strlen(text.c_str()) <= ZarvelGraph::max_launcher_port_text))
      std::abort();
   return 0;
}
