#ifndef CORE_CHECKSUMS_H
#define CORE_CHECKSUMS_H

#include <cstdint>
#include <cstdio>

namespace Qel
{
   // Signature of the Zarvel packet protocol. A new signature starts from
   // 0xAAAA; pass an earlier result as the seed to continue it.
   std::uint16_t const signature_seed = 0xAAAA;
   std::uint16_t calc_signature(void const *bytes, std::uint32_t length, std::uint16_t seed = signature_seed);

   // The two bytes (high byte of the result first) that, appended to data of
   // the given signature, bring its signature to 0.
   std::uint16_t calc_sig_nullifier(std::uint16_t signature);

   // True when the last two bytes, first byte high, are the signature of the
   // bytes before them.
   bool check_signature(void const *bytes, std::uint32_t length);

   // Signature of the next byte_count bytes of the stream, continued from
   // seed. Reading stops early at the end of the stream or on a read error,
   // so the result then covers the bytes that were there; a count of 0 or less
   // reads nothing and returns the seed, as does a null stream.
   std::uint16_t calc_file_signature(std::FILE *in, std::int64_t byte_count, std::uint16_t seed = signature_seed);

   // CRC-32 (from 0) of everything from the stream's position to its end; 0
   // for a null stream.
   std::uint32_t crc32_of_file(std::FILE *in);

   // Sum of the low seven bits of every byte, modulo 8192.
   std::uint16_t calc_7bit_sum(void const *bytes, std::uint32_t length);
}

// CRC-32 of ISO 3309 (the values zlib gives), continued from previous; pass 0
// to start. These keep C++ linkage, so they stand beside zlib's crc32 as
// overloads rather than clashing with it.
std::uint32_t crc32(void const *bytes, std::uint32_t length, std::uint32_t previous = 0);

// The same over the bytes taken from the last to the first.
std::uint32_t crc32_reverse(void const *bytes, std::uint32_t length, std::uint32_t previous = 0);

#endif
