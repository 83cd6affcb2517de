#ifndef CORE_OSTRASCSTREAM_H
#define CORE_OSTRASCSTREAM_H

#include "core/StrAsc.h"
#include "core/StrStreamBuffer.h"

namespace Qel
{
   // Collects narrow stream output in a StrAsc. There is no put area, so every
   // character reaches the text at once.
   using OStrAscStreamBuffer = StrStreamBuffer<char, StrAsc>;

   class OStrAscStream: public BasicOStrStream<char, StrAsc>
   {
   public:
      explicit OStrAscStream(StrAsc const &initial = StrAsc()): BasicOStrStream(initial) {}
   };
}

#endif
