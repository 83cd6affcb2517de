/*
 * Turns a fixed-width text field into narrow, wide or JSON output. Each formatter starts from
 * get_text, so bytes after the first zero are not written; the wide and JSON forms decode that
 * text before they handle its characters.
 */
#include "messaging/broker/valuetypes/VAscii.h"

#include "core/json/String.h"
#include "core/StrUni.h"

#include <ostream>

namespace Ivra::Broker::ValueTypes
{
   namespace
   {
      // Replaces one character by one, so the length stays the same: a CR LF pair becomes two
      // spaces.
      template <class C>
      C translated(C c)
      {
         if(c == C('\r') || c == C('\n'))
            return C(' ');
         if(c == C('"'))
            return C('\'');
         return c;
      }
   }

   Qel::StrAsc VAscii::get_text() const
   {
      char const *bytes = reinterpret_cast<char const *>(get_storage());
      std::uint32_t length = 0;
      // The width is tested before the byte is read, because text that fills the field has no zero
      // to stop at. A 4-byte field holding A, B, 0, C gives "AB".
      while(length < get_size() && bytes[length] != 0)
         ++length;
      return Qel::StrAsc(bytes, length);
   }

   void VAscii::format_ascii(std::ostream &out, bool translate) const
   {
      Qel::StrAsc const text = get_text();
      for(char c: text)
         out.put(translate ? translated(c) : c);
   }

   void VAscii::format_ascii_w(std::wostream &out, bool translate) const
   {
      Qel::StrUni text;
      text.append_utf8(get_text());
      for(wchar_t c: text)
         out.put(translate ? translated(c) : c);
   }

   void VAscii::format_ascii_quoted(std::ostream &out) const
   {
      Qel::StrUni text;
      text.append_utf8(get_text());
      out << '"';
      Qel::Json::format_string(out, Qel::Json::make_ascii_string(text));
      out << '"';
   }
}
