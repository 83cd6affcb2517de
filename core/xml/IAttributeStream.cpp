/*
 * Runs wide stream extraction over the characters of an attribute's own string, which must
 * therefore stay unchanged while the stream is in use.
 */
#include "core/xml/IAttributeStream.h"

#include "core/CrtNumPut.h"
#include "core/xml/Element.h"

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         StrUni const &value_of(Element &element, StrUni const &name, StrUni const &name_space)
         {
            return element.attribute(name, name_space);
         }
      }

      // The attribute is looked up twice, for pointer and length; both must give the same string.
      IAttributeStream::IAttributeStream(Element &element, StrUni const &name, StrUni const &name_space):
         IBuffStreamw(value_of(element, name, name_space).contents(), value_of(element, name, name_space).length())
      {
         imbue(crt_classic_locale());
      }

      IAttributeStream::~IAttributeStream()
      { }
   }
}
