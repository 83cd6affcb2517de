/*
 * The base class is built before the buffer member, so the buffer is attached afterwards.
 */
#include "core/OStrAscStream.h"

namespace Qel
{
   OStrAscStream::OStrAscStream(StrAsc const &initial):
      std::ostream(nullptr),
      buffer(initial)
   { rdbuf(&buffer); }
}
