/*
 * Appends formatted wide output straight to an element's text: the stream formats, and the buffer
 * passes single characters through overflow and runs through xsputn.
 */
#include "core/xml/OElementStream.h"

#include "core/CrtNumPut.h"
#include "core/xml/Element.h"

namespace Qel
{
   namespace Xml
   {
      OElementBuff::OElementBuff(Element &element):
         target(element.text())
      { }

      OElementBuff::~OElementBuff()
      { }

      OElementBuff::int_type OElementBuff::overflow(int_type ch)
      {
         // An eof argument carries no character, so nothing is appended and a non-eof value
         // reports success.
         if(traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
         target.append_char(traits_type::to_char_type(ch));
         return ch;
      }

      std::streamsize OElementBuff::xsputn(wchar_t const *s, std::streamsize n)
      {
         if(n > 0)
            target.append(s, static_cast<std::uint32_t>(n));
         return n;
      }

      // Base order matters: the buffer must exist before the stream takes its address.
      OElementStream::OElementStream(Element &element):
         buffer_holder(element),
         std::wostream(&buffer)
      {
         imbue(crt_classic_locale());
      }

      OElementStream::~OElementStream()
      { }
   }
}
