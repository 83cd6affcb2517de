/*
 * Runs wide stream extraction directly over an element's character data, with the classic locale
 * keeping number formats independent of the global one.
 */
#include "core/xml/IElementStream.h"

#include "core/CrtNumPut.h"
#include "core/xml/Element.h"

namespace Qel
{
   namespace Xml
   {
      IElementStream::IElementStream(Element const &element):
         IBuffStreamw(element.get_cdata_wstr().contents(), element.get_cdata_wstr().length())
      {
         imbue(crt_classic_locale());
      }

      IElementStream::~IElementStream()
      { }
   }
}
