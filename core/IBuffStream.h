#ifndef CORE_IBUFFSTREAM_H
#define CORE_IBUFFSTREAM_H

#include <cstddef>
#include <istream>
#include <streambuf>

namespace Qel
{
   // Reads a caller's characters in place; they are neither copied nor owned
   // and must outlive the buffer without changing meanwhile.
   template <class CharT>
   class BasicIBuffStreamBuf: public std::basic_streambuf<CharT>
   {
   public:
      using pos_type = typename std::basic_streambuf<CharT>::pos_type;
      using off_type = typename std::basic_streambuf<CharT>::off_type;

      BasicIBuffStreamBuf(CharT const *start, std::size_t count)
      {
         // the get area is only ever read
         CharT *begin = const_cast<CharT *>(start);
         this->setg(begin, begin, begin + (begin ? count : 0));
      }

   protected:
      // Only the input direction alone can seek; the end of the block is a
      // valid position.
      pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override
      {
         off_type base;
         if(way == std::ios_base::beg)
            base = 0;
         else if(way == std::ios_base::cur)
            base = this->gptr() - this->eback();
         else if(way == std::ios_base::end)
            base = this->egptr() - this->eback();
         else
            return pos_type(off_type(-1));
         // an offset that would overflow the target cannot lie inside the block
         off_type target;
         if(__builtin_add_overflow(base, offset, &target))
            return pos_type(off_type(-1));
         return seekpos(pos_type(target), which);
      }

      pos_type seekpos(pos_type position, std::ios_base::openmode which) override
      {
         off_type const target = off_type(position);
         if(which != std::ios_base::in || target < 0 || target > this->egptr() - this->eback())
            return pos_type(off_type(-1));
         this->setg(this->eback(), this->eback() + target, this->egptr());
         return position;
      }
   };

   namespace IBuffStreamHelpers
   {
      // Holds the buffer so that it is built before the stream that uses it.
      template <class CharT>
      struct buffer_holder
      {
         BasicIBuffStreamBuf<CharT> buffer;
         buffer_holder(CharT const *start, std::size_t count): buffer(start, count) { }
      };
   }

   template <class CharT>
   class BasicIBuffStream: private IBuffStreamHelpers::buffer_holder<CharT>, public std::basic_istream<CharT>
   {
   public:
      BasicIBuffStream(CharT const *start, std::size_t count):
         IBuffStreamHelpers::buffer_holder<CharT>(start, count),
         std::basic_istream<CharT>(&this->buffer)
      { }
   };

   using IBuffStreamBuf = BasicIBuffStreamBuf<char>;

   // Narrow input stream over a caller's memory block.
   class IBuffStream: public BasicIBuffStream<char>
   {
   public:
      IBuffStream(void const *data, std::size_t length):
         BasicIBuffStream<char>(static_cast<char const *>(data), length)
      { }
   };
}

#endif
