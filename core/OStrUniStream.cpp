#include "core/OStrUniStream.h"

#include <climits>

namespace Qel
{
   OStrUniStreamBuffer::int_type OStrUniStreamBuffer::overflow(int_type c)
   {
      if(traits_type::eq_int_type(c, traits_type::eof()))
         return traits_type::not_eof(c);
      text.append_char(traits_type::to_char_type(c));
      return c;
   }

   std::streamsize OStrUniStreamBuffer::xsputn(wchar_t const *s, std::streamsize n)
   {
      std::streamsize done = 0;
      while(done < n)
      {
         std::streamsize const step = n - done < std::streamsize(INT32_MAX) ? n - done : std::streamsize(INT32_MAX);
         text.append(s + done, std::uint32_t(step));
         done += step;
      }
      return n;
   }

   OStrUniStream::OStrUniStream(StrUni const &initial):
      std::wostream(nullptr),
      buffer(initial)
   { rdbuf(&buffer); }
}
