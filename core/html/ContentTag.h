#ifndef CORE_HTML_CONTENTTAG_H
#define CORE_HTML_CONTENTTAG_H

#include "core/html/Tag.h"

namespace Qel
{
   namespace Html
   {
      // Base of the tags that hold a text of their own instead of children:
      // they take no attributes and no children (invalid_tag_operation), and
      // write their start and end tags only when they have a name.
      class ContentTag: public Tag
      {
      public:
         explicit ContentTag(StrAsc const &name);
         ~ContentTag() override;

         void set_attribute(StrAsc const &name, StrAsc const &value) override;
         using Tag::add_tag;
         value_type add_tag(value_type child) override;
         bool format_start(std::wostream &out) override;
         bool format_start(std::ostream &out) override;
         void format_children(std::wostream &out) override;
         void format_children(std::ostream &out) override;
         void format_end(std::wostream &out) override;
         void format_end(std::ostream &out) override;

      protected:
         // The UTF-8 text to write, unchanged.
         virtual StrAsc const &content() const = 0;
      };
   }
}

#endif
