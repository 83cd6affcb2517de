/*
 * Sends out text collected through the stream base, between the start and end of a named tag.
 * str() is read at format time, so text written up to then is included. Nothing is escaped on the
 * way: whoever writes plain text must replace the markup characters first, as Text::escape does.
 */
#include "core/StringStreamTag.h"

namespace Qel
{
   namespace Html
   {
      StringStreamTag::StringStreamTag(StrAsc const &name_):
         Tag(name_, false)
      { }

      StringStreamTag::~StringStreamTag()
      { }

      void StringStreamTag::set_attribute(StrAsc const &, StrAsc const &)
      {
         throw invalid_tag_operation();
      }

      Tag::value_type StringStreamTag::add_tag(value_type)
      {
         throw invalid_tag_operation();
      }

      bool StringStreamTag::format_start(std::wostream &out)
      {
         write_named_start(out);
         return true;
      }

      bool StringStreamTag::format_start(std::ostream &out)
      {
         write_named_start(out);
         return true;
      }

      void StringStreamTag::format_children(std::wostream &out) { write_raw(out, str()); }
      void StringStreamTag::format_children(std::ostream &out) { write_raw(out, str()); }
      void StringStreamTag::format_end(std::wostream &out) { write_named_end(out); }
      void StringStreamTag::format_end(std::ostream &out) { write_named_end(out); }
   }
}
