#ifndef CORE_XML_OELEMENTSTREAM_H
#define CORE_XML_OELEMENTSTREAM_H

#include "core/StrUni.h"

#include <ostream>
#include <streambuf>

namespace Qel
{
   namespace Xml
   {
      class Element;

      // Appends every character written to a wide string of an element; has
      // no storage of its own.
      class OElementBuff: public std::wstreambuf
      {
      public:
         explicit OElementBuff(Element &element);
         ~OElementBuff() override;

      protected:
         explicit OElementBuff(StrUni &target_): target(target_) { }
         int_type overflow(int_type ch) override;
         std::streamsize xsputn(wchar_t const *s, std::streamsize n) override;

      private:
         StrUni &target;
      };

      namespace OElementStreamHelpers
      {
         template <class Buffer>
         struct buffer_holder
         {
            Buffer buffer;
            template <class... Args>
            explicit buffer_holder(Args &&...args): buffer(args...) { }
         };
      }

      // Wide output stream in the classic locale that appends to the
      // element's text (it does not clear it first).
      class OElementStream: private OElementStreamHelpers::buffer_holder<OElementBuff>, public std::wostream
      {
      public:
         explicit OElementStream(Element &element);
         ~OElementStream() override;
      };
   }
}

#endif
