// Packet signatures and CRC-32 over arbitrary bytes: the nullifier must bring
// any signature to 0, and split computations must equal one pass.
#include "core/Checksums.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Checks the checksum functions against each other, not against known values: each result is fed
// back into a second computation that must agree, and a mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::uint32_t const len = static_cast<std::uint32_t>(size);
   std::uint16_t const sig = Qel::calc_signature(data, len);
   std::uint16_t const null = Qel::calc_sig_nullifier(sig);

   std::vector<std::uint8_t> framed(data, data + size);
   framed.push_back(static_cast<std::uint8_t>(null >> 8));
   framed.push_back(static_cast<std::uint8_t>(null & 0xFF));
   if(Qel::calc_signature(framed.data(), len + 2) != 0)
      std::abort();

   // Overwrites the nullifier with the signature itself, high byte first, so the length stays len
   // + 2.
   framed[size] = static_cast<std::uint8_t>(sig >> 8);
   framed[size + 1] = static_cast<std::uint8_t>(sig & 0xFF);
   if(!Qel::check_signature(framed.data(), len + 2))
      std::abort();

   std::uint32_t const half = len / 2;
   if(crc32(data + half, len - half, crc32(data, half)) != crc32(data, len))
      std::abort();
   // The reverse form starts with the tail: for 5 bytes, the last 3 give the seed for the first 2.
   if(crc32_reverse(data, half, crc32_reverse(data + half, len - half)) != crc32_reverse(data, len))
      std::abort();
   Qel::calc_7bit_sum(data, len);
   return 0;
}
