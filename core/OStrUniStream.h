#ifndef CORE_OSTRUNISTREAM_H
#define CORE_OSTRUNISTREAM_H

#include "core/StrStreamBuffer.h"
#include "core/StrUni.h"

namespace Qel
{
   // Collects wide stream output (UTF-16 units) in a StrUni; no put area.
   using OStrUniStreamBuffer = StrStreamBuffer<wchar_t, StrUni>;

   class OStrUniStream: public BasicOStrStream<wchar_t, StrUni>
   {
   public:
      explicit OStrUniStream(StrUni const &initial = StrUni()): BasicOStrStream(initial) {}
   };
}

#endif
