#ifndef CORE_OSTRUNISTREAM_H
#define CORE_OSTRUNISTREAM_H

#include "core/StrStreamBuffer.h"
#include "core/StrUni.h"

#include <ostream>

namespace Qel
{
   // Collects wide stream output (UTF-16 units) in a StrUni; no put area.
   class OStrUniStreamBuffer: public StrStreamBuffer<wchar_t, StrUni>
   {
   public:
      explicit OStrUniStreamBuffer(StrUni const &initial = StrUni()): StrStreamBuffer(initial) {}
   };

   class OStrUniStream: public std::wostream
   {
   public:
      explicit OStrUniStream(StrUni const &initial = StrUni());

      StrUni const &str() const { return buffer.text; }
      // Later writes append after the new text.
      StrUni const &str(StrUni const &text)
      {
         buffer.text = text;
         return buffer.text;
      }

   private:
      OStrUniStreamBuffer buffer;
   };
}

#endif
