/*
 * Reads the leading digits and wraps at 16 bits: "80x" gives 80 and "70000" gives 4464.
 */
#include "tunewright/session/LauncherPort.h"

#include <cstdlib>
#include <cstring>

namespace Tunewright
{
   std::optional<std::uint16_t> launcher_port(char const *text)
   {
      if(text == nullptr || std::strlen(text) >= launcher_port_buffer)
         return std::nullopt;
      return static_cast<std::uint16_t>(std::strtoul(text, nullptr, 10) & 0xFFFF);
   }
}
