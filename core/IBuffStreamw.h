#ifndef CORE_IBUFFSTREAMW_H
#define CORE_IBUFFSTREAMW_H

#include <cstddef>
#include <istream>
#include <streambuf>

namespace Qel
{
   // Read-only buffer over a caller's wide characters, read in place. The
   // characters must outlive the buffer and must not change meanwhile.
   class IBuffStreamBufw: public std::wstreambuf
   {
   public:
      IBuffStreamBufw(wchar_t const *start, std::size_t count);
      ~IBuffStreamBufw() override;

   protected:
      // Only the input side can be positioned; any other request fails.
      pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
      pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
   };

   namespace IBuffStreamwHelpers
   {
      // Holds the buffer so that it is built before the stream that uses it.
      struct buffer_holder
      {
         IBuffStreamBufw buffer;
         buffer_holder(wchar_t const *start, std::size_t count): buffer(start, count) { }
      };
   }

   // Wide input stream over a caller's characters.
   class IBuffStreamw: private IBuffStreamwHelpers::buffer_holder, public std::wistream
   {
   public:
      IBuffStreamw(wchar_t const *start, std::size_t count);
      ~IBuffStreamw() override;
   };
}

#endif
