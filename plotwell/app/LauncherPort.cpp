/*
 * Turns the launcher's port text into a number, with nothing, the parsed value or the default port
 * as the three outcomes.
 */
#include "plotwell/app/LauncherPort.h"

#include "plotwell/runtime/TQelSocketIPCClient.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace Plotwell
{
   std::optional<std::int32_t> LauncherPort(char const *text)
   {
      if(text == nullptr || *text == '\0')
         return std::nullopt;
      char const *first = text;
      char const *const last = text + std::strlen(text);
      // from_chars takes a minus sign, not a plus.
      if(*first == '+' && first + 1 != last && first[1] != '-')
         ++first;
      std::int32_t value = 0;
      auto const [end, error] = std::from_chars(first, last, value);
      // Both tests are needed: "80x" parses as 80 without an error but stops at the x.
      if(error != std::errc() || end != last)
         return TQelSocketIPCClient::DefaultIpPort;
      return value;
   }
}
