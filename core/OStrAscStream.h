#ifndef CORE_OSTRASCSTREAM_H
#define CORE_OSTRASCSTREAM_H

#include "core/StrAsc.h"
#include "core/StrStreamBuffer.h"

#include <ostream>

namespace Qel
{
   // Collects narrow stream output in a StrAsc. There is no put area, so every
   // character reaches the text at once.
   class OStrAscStreamBuffer: public StrStreamBuffer<char, StrAsc>
   {
   public:
      explicit OStrAscStreamBuffer(StrAsc const &initial = StrAsc()): StrStreamBuffer(initial) {}
   };

   class OStrAscStream: public std::ostream
   {
   public:
      explicit OStrAscStream(StrAsc const &initial = StrAsc());

      StrAsc const &str() const { return buffer.text; }
      // Later writes append after the new text.
      StrAsc const &str(StrAsc const &text)
      {
         buffer.text = text;
         return buffer.text;
      }

   private:
      OStrAscStreamBuffer buffer;
   };
}

#endif
