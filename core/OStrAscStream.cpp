#include "core/OStrAscStream.h"

#include <climits>

namespace Qel
{
   OStrAscStreamBuffer::int_type OStrAscStreamBuffer::overflow(int_type c)
   {
      if(traits_type::eq_int_type(c, traits_type::eof()))
         return traits_type::not_eof(c);
      text.append_char(traits_type::to_char_type(c));
      return c;
   }

   std::streamsize OStrAscStreamBuffer::xsputn(char const *s, std::streamsize n)
   {
      // the buffer counts in 32 bits
      std::streamsize done = 0;
      while(done < n)
      {
         std::streamsize const step = n - done < std::streamsize(INT32_MAX) ? n - done : std::streamsize(INT32_MAX);
         text.append(s + done, std::uint32_t(step));
         done += step;
      }
      return n;
   }

   OStrAscStream::OStrAscStream(StrAsc const &initial):
      std::ostream(nullptr),
      buffer(initial)
   { rdbuf(&buffer); }
}
