#include "core/Checksums.h"

#include <algorithm>

namespace
{
   inline std::uint32_t rotate_low(std::uint16_t sig)
   {
      std::uint32_t const low = sig & 0xFFu;
      return ((low << 1) | (low >> 7)) & 0xFFu;
   }

   inline std::uint16_t sig_step(std::uint16_t sig, unsigned char b)
   {
      std::uint32_t const new_low = (rotate_low(sig) + (sig >> 8) + b) & 0xFFu;
      return static_cast<std::uint16_t>(((sig << 8) & 0xFF00u) | new_low);
   }

   // The byte that makes the next low byte of the signature 0.
   inline unsigned char nullifying_byte(std::uint16_t sig)
   {
      return static_cast<unsigned char>((0x100u - ((rotate_low(sig) + (sig >> 8)) & 0xFFu)) & 0xFFu);
   }

   // Remainders of the 4-bit values; two half-byte steps per byte keep the
   // table small.
   std::uint32_t const crc_table[16] = {
      0x00000000u, 0x1DB71064u, 0x3B6E20C8u, 0x26D930ACu,
      0x76DC4190u, 0x6B6B51F4u, 0x4DB26158u, 0x5005713Cu,
      0xEDB88320u, 0xF00F9344u, 0xD6D6A3E8u, 0xCB61B38Cu,
      0x9B64C2B0u, 0x86D3D2D4u, 0xA00AE278u, 0xBDBDF21Cu};

   inline std::uint32_t crc_step(std::uint32_t c, unsigned char b)
   {
      c = (c >> 4) ^ crc_table[(c ^ b) & 0x0Fu];
      c = (c >> 4) ^ crc_table[(c ^ (b >> 4)) & 0x0Fu];
      return c;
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
         if(got < want)
            break;
         byte_count -= static_cast<std::int64_t>(got);
      }
      return sig;
   }

   std::uint32_t crc32_of_file(std::FILE *in)
   {
      unsigned char buffer[128];
      std::uint32_t crc = 0;
      std::size_t got;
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
      return static_cast<std::uint16_t>(sum & 0x1FFFu);
   }
}

std::uint32_t crc32(void const *bytes, std::uint32_t length, std::uint32_t previous)
{
   if(length == 0)
      return previous;
   auto const *p = static_cast<unsigned char const *>(bytes);
   std::uint32_t c = ~previous;
   for(std::uint32_t i = 0; i < length; ++i)
      c = crc_step(c, p[i]);
   return ~c;
}

std::uint32_t crc32_reverse(void const *bytes, std::uint32_t length, std::uint32_t previous)
{
   if(length == 0)
      return previous;
   auto const *p = static_cast<unsigned char const *>(bytes);
   std::uint32_t c = ~previous;
   for(std::uint32_t i = length; i > 0; --i)
      c = crc_step(c, p[i - 1]);
   return ~c;
}
