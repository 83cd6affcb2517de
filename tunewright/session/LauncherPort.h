#ifndef TUNEWRIGHT_SESSION_LAUNCHERPORT_H
#define TUNEWRIGHT_SESSION_LAUNCHERPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Tunewright
{
   // The variable fits a buffer of this many characters, its end included;
   // a longer text is as good as unset.
   inline constexpr std::size_t launcher_port_buffer = 20;

   // The launcher's port from the text of "ToolbarPort": decimal as the C
   // runtime's unsigned conversion reads it (0 for no number), low 16 bits;
   // none for a null text or one of launcher_port_buffer characters or more.
   std::optional<std::uint16_t> launcher_port(char const *text);
}

#endif
