#ifndef CORE_STRINGSTREAMTAG_H
#define CORE_STRINGSTREAMTAG_H

#include "core/OStrAscStream.h"
#include "core/Tag.h"

namespace Qel
{
   namespace Html
   {
      // A tag whose content is whatever was written to it as a stream, sent
      // out unchanged. Takes no attributes and no children.
      class StringStreamTag: public Tag, public OStrAscStream
      {
      public:
         explicit StringStreamTag(StrAsc const &name = StrAsc());
         ~StringStreamTag() override;

         void set_attribute(StrAsc const &name, StrAsc const &value) override;
         using Tag::add_tag;
         value_type add_tag(value_type child) override;
         bool format_start(std::wostream &out) override;
         bool format_start(std::ostream &out) override;
         void format_children(std::wostream &out) override;
         void format_children(std::ostream &out) override;
         void format_end(std::wostream &out) override;
         void format_end(std::ostream &out) override;
      };
   }
}

#endif
