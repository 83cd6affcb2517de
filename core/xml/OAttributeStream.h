#ifndef CORE_XML_OATTRIBUTESTREAM_H
#define CORE_XML_OATTRIBUTESTREAM_H

#include "core/xml/OElementStream.h"

namespace Qel
{
   namespace Xml
   {
      // As OElementBuff, appending to one attribute value; the attribute is
      // created empty when absent.
      class OAttributeBuff: public OElementBuff
      {
      public:
         OAttributeBuff(Element &element, StrUni const &name, StrUni const &name_space = StrUni());
         ~OAttributeBuff() override;
      };

      class OAttributeStream: private OElementStreamHelpers::buffer_holder<OAttributeBuff>, public std::wostream
      {
      public:
         OAttributeStream(Element &element, StrUni const &name, StrUni const &name_space = StrUni());
         ~OAttributeStream() override;
      };
   }
}

#endif
