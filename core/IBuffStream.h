#ifndef CORE_IBUFFSTREAM_H
#define CORE_IBUFFSTREAM_H

#include <cstdint>
#include <istream>
#include <streambuf>

namespace Qel
{
   // Reads a caller's memory block in place; the block is neither copied nor
   // owned and must outlive the buffer.
   class IBuffStreamBuf: public std::streambuf
   {
   public:
      IBuffStreamBuf(void const *data, std::size_t length);
      ~IBuffStreamBuf() override = default;

   protected:
      // Only the input direction alone can seek; the end of the block is a valid
      // position.
      pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
      pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
   };

   class IBuffStream: public std::istream
   {
   public:
      IBuffStream(void const *data, std::size_t length);

   private:
      IBuffStreamBuf buffer;
   };
}

#endif
