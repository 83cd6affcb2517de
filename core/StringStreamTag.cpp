#include "core/StringStreamTag.h"

#include "core/StrUni.h"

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
         write_start(out);
         return true;
      }

      bool StringStreamTag::format_start(std::ostream &out)
      {
         write_start(out);
         return true;
      }

      void StringStreamTag::format_children(std::wostream &out)
      {
         std::string const text(str());
         StrUni wide;
         wide.append_utf8(text.data(), static_cast<std::uint32_t>(text.size()));
         out.write(wide.contents(), static_cast<std::streamsize>(wide.length()));
      }

      void StringStreamTag::format_children(std::ostream &out)
      {
         std::string const text(str());
         out.write(text.data(), static_cast<std::streamsize>(text.size()));
      }

      void StringStreamTag::format_end(std::wostream &out)
      {
         if(name.length() != 0)
            write_end(out);
      }

      void StringStreamTag::format_end(std::ostream &out)
      {
         if(name.length() != 0)
            write_end(out);
      }
   }
}
