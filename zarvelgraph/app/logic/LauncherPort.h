#ifndef ZARVELGRAPH_APP_LOGIC_LAUNCHERPORT_H
#define ZARVELGRAPH_APP_LOGIC_LAUNCHERPORT_H

#include <cstdint>
#include <optional>

namespace ZarvelGraph
{
   // Longer texts in "ToolbarPort" are no port (a port has at most 5 digits).
   inline constexpr std::size_t max_launcher_port_text = 9;

   // The launcher's port from the text of "ToolbarPort", read as the C
   // runtime's unsigned conversion reads it (decimal, 0 for no number), low
   // 16 bits; none for a text longer than max_launcher_port_text.
   std::optional<std::uint16_t> launcher_port(char const *text);
}

#endif
