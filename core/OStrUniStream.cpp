/*
 * The wide stream gets its buffer only after that member exists.
 */
#include "core/OStrUniStream.h"

namespace Qel
{
   OStrUniStream::OStrUniStream(StrUni const &initial):
      std::wostream(nullptr),
      buffer(initial)
   { rdbuf(&buffer); }
}
