#ifndef CORE_SMALLUTILS_H
#define CORE_SMALLUTILS_H

#include <cstddef>
#include <cstdint>

namespace Qel
{
   // Milliseconds from the tick count start to now, in unsigned 32-bit
   // arithmetic so that it stays right across the counter's wrap.
   std::uint32_t counter_diff(std::uint32_t start);
   inline std::uint32_t counter_diff(std::uint32_t start, std::uint32_t now)
   { return now - start; }

   // Milliseconds since local midnight.
   std::uint32_t msec_since_midnight();

   // Address space the process can still take, in bytes: what is left under
   // its address-space limit, or under the user address range without one.
   std::uint64_t get_available_memory();

   // Offset of the first occurrence of the pattern, or buffer_len when there
   // is none. The pattern must be shorter than the buffer to be found.
   std::uint32_t find_bytes(void const *buffer, std::uint32_t buffer_len, void const *pattern, std::uint32_t pattern_len);

   // Reverses the bytes in place; returns the number of swaps (length / 2).
   std::uint32_t reverse_byte_order(void *bytes, std::uint32_t length);

   // Name of a data-file type code of the type detection ("TOA5" for 2);
   // "unknown" for any other code.
   char const *data_file_type_name(std::uint32_t code);
}

#endif
