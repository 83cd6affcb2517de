#ifndef CORE_IBUFFSTREAMW_H
#define CORE_IBUFFSTREAMW_H

#include "core/IBuffStream.h"

namespace Qel
{
   using IBuffStreamBufw = BasicIBuffStreamBuf<wchar_t>;

   // Wide input stream over a caller's characters.
   using IBuffStreamw = BasicIBuffStream<wchar_t>;
}

#endif
