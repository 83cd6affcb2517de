/*
 * Reads a port number from a short decimal text.
 */
#include "zarvelgraph/app/logic/LauncherPort.h"

#include <cstdlib>
#include <cstring>

namespace ZarvelGraph
{
   std::optional<std::uint16_t> launcher_port(char const *text)
   {
      if(std::strlen(text) > max_launcher_port_text)
         return std::nullopt;
      // The mask wraps larger numbers: 65537 gives 1.
      return static_cast<std::uint16_t>(std::strtoul(text, nullptr, 10) & 0xFFFF);
   }
}
