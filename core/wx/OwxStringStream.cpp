/*
 * Turns narrow bytes into toolkit text through UTF-16 units, and toolkit text back into bytes
 * through the current converter. Block writes and single characters reach the stream buffer by
 * separate paths, but both append to the same text and reuse one scratch string.
 */
#include "core/wx/OwxStringStream.h"

#include "core/StrStreamBuffer.h"
#include "core/Utf16.h"

#include <wx/strconv.h>


namespace
{
   void append_units(wxString &text, wchar_t const *units, std::size_t count)
   {
      std::wstring const points(Qel::utf16_to_code_points(units, count));
      text.append(points.c_str(), points.size());
   }
}

OwxStringStreamBuffer::int_type OwxStringStreamBuffer::overflow(int_type c)
{
   // End-of-file asks for no character to be stored; returning it unchanged would signal a failure
   // to the stream.
   if(traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
   char const ch = traits_type::to_char_type(c);
   if(static_cast<unsigned char>(ch) < 0x80)
   {
      text.append(wxUniChar(static_cast<unsigned char>(ch)));
      return c;
   }
   // a lone byte outside ASCII cannot be UTF-8; take it in code page 1252
   scratch.clear();
   // The byte 0x80, for example, comes out as the euro sign, U+20AC.
   scratch.append_mb(&ch, 1);
   append_units(text, scratch.c_str(), scratch.length());
   return c;
}

std::streamsize OwxStringStreamBuffer::xsputn(char const *s, std::streamsize n)
{
   Qel::append_in_pieces(s, n, [this](char const *piece, std::uint32_t count) {
      scratch.clear();
      scratch.append_utf8(piece, count);
      // up to the first zero character
      append_units(text, scratch.c_str(), Qel::StrUni::measure(scratch.c_str()));
   });
   // All n bytes count as taken even if a zero character cut a piece short; a smaller count would
   // put the stream in a failed state.
   return n;
}

wxString make_wxString(Qel::StrUni const &text)
{
   wxString rtn;
   append_units(rtn, text.c_str(), text.length());
   return rtn;
}

wxString make_wxString(Qel::StrAsc const &text)
{
   if(text.length() == 0)
      return wxString();
   return make_wxString(Qel::StrUni(text, true));
}

wxString make_wxString(char const *text)
{ return make_wxString(Qel::StrAsc(text)); }

Qel::StrAsc make_StrAsc(wxString const &text)
{
   wxCharBuffer const converted(text.mb_str(*wxConvCurrent));
   if(!converted.data())
      return Qel::StrAsc();
   return Qel::StrAsc(converted.data(), std::uint32_t(converted.length()));
}
