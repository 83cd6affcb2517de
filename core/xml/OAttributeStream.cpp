/*
 * Sends formatted wide output to the end of an attribute's string, reusing the element buffer's
 * appending with a different target.
 */
#include "core/xml/OAttributeStream.h"

#include "core/CrtNumPut.h"
#include "core/xml/Element.h"

namespace Qel
{
   namespace Xml
   {
      OAttributeBuff::OAttributeBuff(Element &element, StrUni const &name, StrUni const &name_space):
         OElementBuff(element.attribute(name, name_space))
      { }

      OAttributeBuff::~OAttributeBuff()
      { }

      // The holder is the first base, so the buffer is constructed before std::wostream receives
      // its address.
      OAttributeStream::OAttributeStream(Element &element, StrUni const &name, StrUni const &name_space):
         buffer_holder(element, name, name_space),
         std::wostream(&buffer)
      {
         imbue(crt_classic_locale());
      }

      OAttributeStream::~OAttributeStream()
      { }
   }
}
