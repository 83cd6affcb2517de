#ifndef CORE_XML_IATTRIBUTESTREAM_H
#define CORE_XML_IATTRIBUTESTREAM_H

#include "core/IBuffStreamw.h"
#include "core/StrUni.h"

namespace Qel
{
   namespace Xml
   {
      class Element;

      // Reads an attribute value in place, in the classic locale; an absent
      // attribute is created empty first.
      class IAttributeStream: public IBuffStreamw
      {
      public:
         IAttributeStream(Element &element, StrUni const &name, StrUni const &name_space = StrUni());
         ~IAttributeStream() override;
      };
   }
}

#endif
