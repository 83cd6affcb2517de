#ifndef FUZZ_BYTESOURCE_H
#define FUZZ_BYTESOURCE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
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
      // A double: a byte below the table's size picks its value, any other
      // is followed by eight raw bytes.
      template <std::size_t N>
      double real(double const (&specials)[N])
      {
         std::uint8_t const pick = byte();
         if(pick < N)
            return specials[pick];
         std::uint8_t raw[8];
         for(std::uint8_t &b: raw)
            b = byte();
         double value = 0;
         std::memcpy(&value, raw, sizeof value);
         return value;
      }
   };
}

#endif
