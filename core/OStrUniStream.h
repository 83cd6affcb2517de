#ifndef CORE_OSTRUNISTREAM_H
#define CORE_OSTRUNISTREAM_H

#include "core/StrUni.h"

#include <ostream>
#include <streambuf>

namespace Qel
{
   // Collects wide stream output (UTF-16 units) in a StrUni; no put area.
   class OStrUniStreamBuffer: public std::wstreambuf
   {
   public:
      explicit OStrUniStreamBuffer(StrUni const &initial = StrUni()): text(initial) {}
      ~OStrUniStreamBuffer() override = default;

      StrUni text;

   protected:
      int_type overflow(int_type c) override;
      std::streamsize xsputn(wchar_t const *s, std::streamsize n) override;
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
