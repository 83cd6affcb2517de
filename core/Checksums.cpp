/*
 * Computes a 16-bit running signature, CRC-32 values and a seven-bit sum over memory or C streams.
 * The signature functions rest on sig_step, which takes one byte at a time, so a result passed
 * back as the seed continues the run. The stream versions use this to feed block after block
 * through the memory versions.
 */
#include "core/Checksums.h"

#include <algorithm>

#include <zlib.h>

namespace
{
   inline std::uint32_t rotate_low(std::uint16_t sig)
   {
      std::uint32_t const low = sig & 0xFFu;
      return ((low << 1) | (low >> 7)) & 0xFFu;
   }

   // The old low byte moves to the high half; the new low byte is the sum of the rotated low byte,
   // the old high byte and b. From 0xAAAA with b = 1: 0xAA rotates to 0x55, 0x55 + 0xAA + 1 =
   // 0x100, so the result is 0xAA00.
   inline std::uint16_t sig_step(std::uint16_t sig, unsigned char b)
   {
      std::uint32_t const new_low = (rotate_low(sig) + (sig >> 8) + b) & 0xFFu;
      return static_cast<std::uint16_t>(((sig << 8) & 0xFF00u) | new_low);
   }

   // The byte that makes the next low byte of the signature 0.
   inline unsigned char nullifying_byte(std::uint16_t sig)
   {
      // The outer mask matters when the sum is already 0: 0x100 then becomes 0.
      return static_cast<unsigned char>((0x100u - ((rotate_low(sig) + (sig >> 8)) & 0xFFu)) & 0xFFu);
   }
}

namespace Qel
{
   std::uint16_t calc_signature(void const *bytes, std::uint32_t length, std::uint16_t seed)
   {
      auto const *p = static_cast<unsigned char const *>(bytes);
      std::uint16_t sig = seed;
      for(std::uint32_t i = 0; i < length; ++i)
         sig = sig_step(sig, p[i]);
      return sig;
   }

   std::uint16_t calc_sig_nullifier(std::uint16_t signature)
   {
      unsigned char const b1 = nullifying_byte(signature);
      // b2 has to be worked out from the signature that b1 leaves. The first step makes the low
      // byte 0, the second moves that 0 up and makes the new low byte 0 too. For 0xAAAA, b1 is
      // 0x01 and b2 is 0x56, giving 0x0156.
      unsigned char const b2 = nullifying_byte(sig_step(signature, b1));
      return static_cast<std::uint16_t>((b1 << 8) | b2);
   }

   bool check_signature(void const *bytes, std::uint32_t length)
   {
      if(length < 2)
         return false;
      auto const *p = static_cast<unsigned char const *>(bytes);
      std::uint16_t const stored = static_cast<std::uint16_t>((p[length - 2] << 8) | p[length - 1]);
      return calc_signature(p, length - 2) == stored;
   }

   std::uint16_t calc_file_signature(std::FILE *in, std::int64_t byte_count, std::uint16_t seed)
   {
      unsigned char buffer[512];
      std::uint16_t sig = seed;
      while(in != nullptr && byte_count > 0)
      {
         std::size_t const want = static_cast<std::size_t>(std::min<std::int64_t>(byte_count, sizeof(buffer)));
         std::size_t const got = std::fread(buffer, 1, want, in);
         sig = calc_signature(buffer, static_cast<std::uint32_t>(got), sig);
         // A short read means the end or an error; without this stop, byte_count might never reach
         // 0.
         if(got < want)
            break;
         byte_count -= static_cast<std::int64_t>(got);
      }
      return sig;
   }

   std::uint32_t crc32_of_file(std::FILE *in)
   {
      unsigned char buffer[16384];
      std::uint32_t crc = 0;
      std::size_t got;
      // With the buffer first, this call picks the overload from the header; zlib's own takes the
      // running value first.
      while(in != nullptr && (got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
         crc = ::crc32(buffer, static_cast<std::uint32_t>(got), crc);
      return crc;
   }

   std::uint16_t calc_7bit_sum(void const *bytes, std::uint32_t length)
   {
      auto const *p = static_cast<unsigned char const *>(bytes);
      std::uint32_t sum = 0;
      for(std::uint32_t i = 0; i < length; ++i)
         sum += p[i] & 0x7Fu;
      // The sum may wrap at 2^32 without harm, since 8192 divides 2^32.
      return static_cast<std::uint16_t>(sum & 0x1FFFu);
   }
}

// zlib's tables and folding give the same values many times faster than a
// byte at a time.
std::uint32_t crc32(void const *bytes, std::uint32_t length, std::uint32_t previous)
{
   // zlib answers a null buffer with its starting value, which would lose previous.
   if(length == 0)
      return previous;
   return static_cast<std::uint32_t>(::crc32(previous, static_cast<Bytef const *>(bytes), length));
}

std::uint32_t crc32_reverse(void const *bytes, std::uint32_t length, std::uint32_t previous)
{
   auto const *p = static_cast<unsigned char const *>(bytes);
   unsigned char turned[4096];
   std::uint32_t crc = previous;
   while(length > 0)
   {
      std::uint32_t const piece = std::min<std::uint32_t>(length, sizeof(turned));
      // Pieces are taken from the end. For 5000 bytes the first holds offsets 4999 down to 904,
      // the second 903 down to 0.
      for(std::uint32_t i = 0; i < piece; ++i)
         turned[i] = p[length - 1 - i];
      crc = static_cast<std::uint32_t>(::crc32(crc, turned, piece));
      length -= piece;
   }
   return crc;
}
