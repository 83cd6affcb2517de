#ifndef FUZZ_MESSAGERECORDS_H
#define FUZZ_MESSAGERECORDS_H

#include <cstddef>
#include <cstdint>

// The input of the fuzz targets that play server messages to clients: each
// record is one byte choosing the message type from the target's table, one
// byte of body length, the body (cut at the end of the input).
template <std::size_t Types, class Deliver>
void for_each_record(
   std::uint8_t const *data, std::size_t size, std::uint32_t const (&types)[Types], Deliver const &deliver)
{
   std::size_t i = 0;
   while(i + 2 <= size)
   {
      std::uint32_t const type = types[data[i] % Types];
      std::size_t length = data[i + 1];
      i += 2;
      if(length > size - i)
         length = size - i;
      if(!deliver(type, data + i, static_cast<std::uint32_t>(length)))
         return;
      i += length;
   }
}

#endif
