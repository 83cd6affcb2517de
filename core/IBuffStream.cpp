/*
 * Lets a std::istream read a memory block in place, without a copy, so the block must outlive the
 * stream. The get area spans the whole block; seekoff turns its offset into an absolute position
 * and leaves the bounds check to seekpos.
 */
#include "core/IBuffStream.h"

namespace Qel
{
   IBuffStreamBuf::IBuffStreamBuf(void const *data, std::size_t length)
   {
      // the get area is only ever read
      char *begin = const_cast<char *>(static_cast<char const *>(data));
      if(!begin)
         length = 0;
      setg(begin, begin, begin + length);
   }

   IBuffStreamBuf::pos_type IBuffStreamBuf::seekoff(
      off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which)
   {
      off_type base;
      if(way == std::ios_base::beg)
         base = 0;
      else if(way == std::ios_base::cur)
         base = gptr() - eback();
      else if(way == std::ios_base::end)
         base = egptr() - eback();
      else
         return pos_type(off_type(-1));
      // an offset that would overflow the target cannot lie inside the block
      off_type target;
      if(__builtin_add_overflow(base, offset, &target))
         return pos_type(off_type(-1));
      return seekpos(pos_type(target), which);
   }

   IBuffStreamBuf::pos_type IBuffStreamBuf::seekpos(pos_type position, std::ios_base::openmode which)
   {
      off_type const target = off_type(position);
      // A target equal to the length is allowed; the next read then meets the end.
      if(which != std::ios_base::in || target < 0 || target > egptr() - eback())
         return pos_type(off_type(-1));
      setg(eback(), eback() + target, egptr());
      return position;
   }

   // The base is built before the buffer member, so it starts with none; rdbuf attaches it and
   // clears the error state that the null buffer set.
   IBuffStream::IBuffStream(void const *data, std::size_t length):
      std::istream(nullptr),
      buffer(data, length)
   { rdbuf(&buffer); }
}
