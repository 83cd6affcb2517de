/*
 * Writes a tag whose body is the string from content() instead of a list of children. The name is
 * optional, and the inherited helpers leave out the start and end tags when it is empty.
 */
#include "core/html/ContentTag.h"

namespace Qel
{
   namespace Html
   {
      ContentTag::ContentTag(StrAsc const &name_):
         Tag(name_, false)
      { }

      ContentTag::~ContentTag()
      { }

      void ContentTag::set_attribute(StrAsc const &, StrAsc const &)
      {
         throw invalid_tag_operation();
      }

      // Adding by name ends here as well, because Tag's overload passes its new tag to this
      // virtual method.
      Tag::value_type ContentTag::add_tag(value_type)
      {
         throw invalid_tag_operation();
      }

      // True even when no start tag was written: the parent writes the content and the end only
      // after a true result, so a nameless text would otherwise vanish.
      bool ContentTag::format_start(std::wostream &out)
      {
         write_named_start(out);
         return true;
      }

      bool ContentTag::format_start(std::ostream &out)
      {
         write_named_start(out);
         return true;
      }

      void ContentTag::format_children(std::wostream &out) { write_raw(out, content()); }
      void ContentTag::format_children(std::ostream &out) { write_raw(out, content()); }
      void ContentTag::format_end(std::wostream &out) { write_named_end(out); }
      void ContentTag::format_end(std::ostream &out) { write_named_end(out); }
   }
}
