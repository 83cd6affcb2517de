#include "core/Trace.h"

namespace Qel
{
   void trace(char const *, ...) noexcept
   { }
}
