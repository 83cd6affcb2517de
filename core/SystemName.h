#ifndef CORE_SYSTEMNAME_H
#define CORE_SYSTEMNAME_H

#include "core/StrUni.h"

#include <string>

namespace Qel
{
   // The UTF-8 form the system takes for a name held as UTF-16 units: surrogate
   // pairs become one four-byte sequence, as the file system expects.
   std::string system_name(StrUni const &name);
}

#endif
