#ifndef FUZZ_BYTESOURCE_H
#define FUZZ_BYTESOURCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzing
{
   // Hands out a fuzz input byte by byte; zeros once it is used up.
   struct ByteSource
   {
      std::uint8_t const *data;
      std::size_t size;
      std::size_t at = 0;

      bool more() const
      { return at < size; }
      std::uint8_t byte()
      { return at < size ? data[at++] : 0; }
      // A count byte, then up to that many bytes.
      std::vector<std::uint8_t> bytes()
      {
         std::size_t count = byte();
         std::vector<std::uint8_t> rtn;
         while(count-- > 0 && more())
            rtn.push_back(byte());
         return rtn;
      }
   };
}

#endif
