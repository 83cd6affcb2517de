// Compiled into both modules: each is loaded on its own.
#include "tools/ivralibstub/Exports.h"

#include <cstdlib>
#include <cstring>

namespace ivralibstub
{
   char const *setting(char const *name)
   {
      char const *value = std::getenv(name);
      return value != nullptr ? value : "";
   }

   bool start_fails() { return std::strcmp(setting("IVRALIBSTUB_START_FAIL"), "1") == 0; }
}
