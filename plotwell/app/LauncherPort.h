#ifndef PLOTWELL_APP_LAUNCHERPORT_H
#define PLOTWELL_APP_LAUNCHERPORT_H

#include <cstdint>
#include <optional>

namespace Plotwell
{
   // The launcher's port from the text of "ToolbarPort": none when there is
   // no text (the launcher did not start us); the decimal number it holds
   // (an optional sign, then digits, within 32 bits); the launcher's usual
   // port when it holds anything else. A number that is no port fails at
   // the connection, which says so.
   std::optional<std::int32_t> LauncherPort(char const *text);
}

#endif
