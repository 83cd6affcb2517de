/*
 * Holds a string that is ready to be written, so escaping happens when the text comes in and not
 * on output.
 */
#include "core/html/Text.h"

namespace Qel
{
   namespace Html
   {
      Text::Text(StrAsc const &text_, StrAsc const &name_, bool raw):
         ContentTag(name_),
         text(raw ? text_ : escape(text_))
      { }

      Text::~Text()
      { }

      // Not escaped even when the constructor did so; pass the text through escape() first where
      // it is needed.
      void Text::set_text(StrAsc const &text_)
      {
         text = text_;
      }

      // One pass over the input, so the "&" of an inserted reference is not escaped again: a<b&c
      // becomes a&lt;b&amp;c. Quotes are left as they are.
      StrAsc Text::escape(StrAsc const &text)
      {
         StrAsc rtn;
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
