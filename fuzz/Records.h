#ifndef FUZZ_RECORDS_H
#define FUZZ_RECORDS_H

#include <cstddef>
#include <cstdint>

namespace fuzzing
{
   // Splits fuzz input into records: one byte choosing an entry of the table,
   // one byte of body length (cut to what is left), the body. Calls
   // use(entry, body, length) for each until it returns false.
   template <class Entry, std::size_t Count, class Use>
   void for_each_record(std::uint8_t const *data, std::size_t size, Entry const (&table)[Count], Use const &use)
   {
      std::size_t i = 0;
      while(i + 2 <= size)
      {
         Entry const &entry = table[data[i] % Count];
         std::size_t length = data[i + 1];
         i += 2;
         if(length > size - i)
            length = size - i;
         if(!use(entry, data + i, static_cast<std::uint32_t>(length)))
            return;
         i += length;
      }
   }
}

#endif
