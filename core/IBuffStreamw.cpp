/*
 * Lets a wide input stream read and seek within a caller's characters without copying them;
 * seekpos hands its work to seekoff, which checks the target before it moves the read pointer.
 */
#include "core/IBuffStreamw.h"

namespace Qel
{
   IBuffStreamBufw::IBuffStreamBufw(wchar_t const *start, std::size_t count)
   {
      // A null start reads as an empty block, and count is then ignored.
      static wchar_t empty = 0;
      wchar_t *begin = const_cast<wchar_t *>(start ? start : &empty);
      setg(begin, begin, begin + (start ? count : 0));
   }

   IBuffStreamBufw::~IBuffStreamBufw()
   { }

   IBuffStreamBufw::pos_type IBuffStreamBufw::seekoff(
      off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
   {
      pos_type const failed(off_type(-1));
      if(which != std::ios_base::in)
         return failed;
      off_type const size = egptr() - eback();
      off_type base;
      if(dir == std::ios_base::beg)
         base = 0;
      else if(dir == std::ios_base::cur)
         base = gptr() - eback();
      else if(dir == std::ios_base::end)
         base = size;
      else
         return failed;
      // Tested before adding, so that the sum cannot leave the block: with 10 characters and the
      // pointer at 4, offsets from -4 to 6 pass.
      if((off < 0 && -off > base) || (off > 0 && off > size - base))
         return failed;
      off_type const target = base + off;
      setg(eback(), eback() + target, egptr());
      return pos_type(target);
   }

   IBuffStreamBufw::pos_type IBuffStreamBufw::seekpos(pos_type pos, std::ios_base::openmode which)
   {
      return seekoff(off_type(pos), std::ios_base::beg, which);
   }

   IBuffStreamw::IBuffStreamw(wchar_t const *start, std::size_t count):
      buffer_holder(start, count),
      std::wistream(&buffer)
   { }

   IBuffStreamw::~IBuffStreamw()
   { }
}
