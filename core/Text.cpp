/*
 * Holds a text and writes it between the start and end of an optional tag. Escaping happens once,
 * in the constructor, and formatting sends the stored bytes as they are, so plain text meant for
 * set_text has to go through escape first.
 */
#include "core/Text.h"

namespace Qel
{
   namespace Html
   {
      Text::Text(StrAsc const &text_, StrAsc const &name_, bool raw):
         Tag(name_, false),
         text(raw ? text_ : escape(text_))
      { }

      Text::~Text()
      { }

      void Text::set_attribute(StrAsc const &, StrAsc const &)
      {
         throw invalid_tag_operation();
      }

      Tag::value_type Text::add_tag(value_type)
      {
         throw invalid_tag_operation();
      }

      bool Text::format_start(std::wostream &out)
      {
         write_named_start(out);
         return true;
      }

      bool Text::format_start(std::ostream &out)
      {
         write_named_start(out);
         return true;
      }

      void Text::format_children(std::wostream &out) { write_raw(out, text); }
      void Text::format_children(std::ostream &out) { write_raw(out, text); }
      void Text::format_end(std::wostream &out) { write_named_end(out); }
      void Text::format_end(std::ostream &out) { write_named_end(out); }

      void Text::set_text(StrAsc const &text_)
      {
         text = text_;
      }

      StrAsc Text::escape(StrAsc const &text)
      {
         StrAsc rtn;
         // A single pass over the source, so the "&" of an added reference is not escaped again:
         // "a<b&c" becomes "a&lt;b&amp;c". The bytes of multi-byte UTF-8 characters are all above
         // 0x7F and pass through untouched.
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            char const ch = text.c_str()[i];
            if(ch == '&')
               rtn += "&amp;";
            else if(ch == '<')
               rtn += "&lt;";
            else if(ch == '>')
               rtn += "&gt;";
            else
               rtn.append_char(ch);
         }
         return rtn;
      }
   }
}
