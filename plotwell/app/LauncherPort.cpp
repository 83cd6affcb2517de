#include "plotwell/app/LauncherPort.h"

#include "plotwell/runtime/IntegerText.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"

namespace Plotwell
{
   std::optional<std::int32_t> LauncherPort(char const *text)
   {
      if(text == nullptr || *text == '\0')
         return std::nullopt;
      return StrToIntDef(text, TQelSocketIPCClient::DefaultIpPort);
   }
}
