#ifndef CORE_XML_IELEMENTSTREAM_H
#define CORE_XML_IELEMENTSTREAM_H

#include "core/IBuffStreamw.h"
#include "core/StrUni.h"

namespace Qel
{
   namespace Xml
   {
      class Element;

      // Reads the element's text in place, in the classic locale; the text
      // must not change while the stream exists.
      class IElementStream: public IBuffStreamw
      {
      public:
         explicit IElementStream(Element const &element);
         ~IElementStream() override;
      };
   }
}

#endif
