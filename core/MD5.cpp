/*
 * Computes an MD5 digest over data that may arrive in pieces. MD5Init has to come first, then
 * MD5Update any number of times, then MD5Final. The context carries the running state, the bit
 * count and the bytes of an unfinished block; transform folds each full 64-byte block into the
 * state.
 */
#include "core/MD5.h"

#include <cstring>

namespace Qel
{
   namespace
   {
      // n must lie between 1 and 31, since a shift by 32 is undefined; the table below uses 4 to
      // 23.
      std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

      // Builds the word byte by byte, so the result does not depend on the machine's byte order:
      // 01 02 03 04 gives 0x04030201. The casts come before the shifts to keep the arithmetic
      // unsigned.
      std::uint32_t load_le(unsigned char const *p)
      {
         return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
            (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
      }

      void store_le(unsigned char *p, std::uint32_t v)
      {
         p[0] = static_cast<unsigned char>(v);
         p[1] = static_cast<unsigned char>(v >> 8);
         p[2] = static_cast<unsigned char>(v >> 16);
         p[3] = static_cast<unsigned char>(v >> 24);
      }

      // One row for each round of 16 steps, indexed by the step number.
      constexpr int shifts[64] = {
         7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
         5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
         4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
         6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21 };

      constexpr std::uint32_t constants[64] = {
         0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
         0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
         0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
         0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
         0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
         0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
         0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
         0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391 };

      void transform(std::uint32_t state[4], unsigned char const block[64])
      {
         std::uint32_t x[16];
         for(int i = 0; i < 16; ++i)
            x[i] = load_le(block + 4 * i);
         std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
         for(int i = 0; i < 64; ++i)
         {
            std::uint32_t f;
            int g;
            // g picks the message word. The factors 5, 3 and 7 are odd, so each round uses all 16
            // words once; the second starts with 1, 6, 11.
            if(i < 16)      { f = (b & c) | (~b & d); g = i; }
            else if(i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
            else if(i < 48) { f = b ^ c ^ d;          g = (3 * i + 5) % 16; }
            else            { f = c ^ (b | ~d);       g = (7 * i) % 16; }
            std::uint32_t const next = b + rotl(a + f + constants[i] + x[g], shifts[i]);
            // The order matters: each variable is passed on before it is overwritten.
            a = d; d = c; c = b; b = next;
         }
         state[0] += a; state[1] += b; state[2] += c; state[3] += d;
      }
   }

   void MD5Init(MD5_CTX *context)
   {
      context->count_low = context->count_high = 0;
      context->state[0] = 0x67452301;
      context->state[1] = 0xEFCDAB89;
      context->state[2] = 0x98BADCFE;
      context->state[3] = 0x10325476;
      std::memset(context->buffer, 0, sizeof(context->buffer));
   }

   void MD5Update(MD5_CTX *context, void const *bytes, std::int32_t length)
   {
      if(length <= 0)
         return;
      auto const *input = static_cast<unsigned char const *>(bytes);
      std::uint32_t const len = static_cast<std::uint32_t>(length);
      // Bytes waiting in the buffer, derived from the bit count: after 100 bytes, 800 / 8 mod 64
      // is 36.
      std::uint32_t const index = (context->count_low >> 3) & 0x3F;
      std::uint32_t const added_bits = len << 3;
      context->count_low += added_bits;
      // An unsigned sum smaller than what was added has wrapped, so a carry is due.
      if(context->count_low < added_bits)
         ++context->count_high;
      // The three top bits that the shift by 3 pushed out of added_bits.
      context->count_high += len >> 29;

      std::uint32_t const part = 64 - index;
      std::uint32_t i = 0;
      // With 36 bytes waiting and 100 new ones, 28 complete the buffer, 64 are transformed
      // straight from the input and 8 are left for the buffer.
      if(len >= part)
      {
         std::memcpy(context->buffer + index, input, part);
         transform(context->state, context->buffer);
         for(i = part; i + 63 < len; i += 64)
            transform(context->state, input + i);
         std::memcpy(context->buffer, input + i, len - i);
      }
      else
         std::memcpy(context->buffer + index, input, len);
   }

   void MD5Final(MD5_CTX *context, unsigned char digest[16])
   {
      // Pad a copy so that the context itself stays as it was.
      MD5_CTX work = *context;
      unsigned char bits[8];
      // The count is stored first because the padding below goes through MD5Update, which raises
      // it.
      store_le(bits, work.count_low);
      store_le(bits + 4, work.count_high);
      std::uint32_t const index = (work.count_low >> 3) & 0x3F;
      // Pads to 56 bytes modulo 64, leaving room for the 8 count bytes, and always by at least
      // one: 3 waiting bytes need 53, 56 need a full 64.
      std::uint32_t const pad_len = index < 56 ? 56 - index : 120 - index;
      static unsigned char const padding[64] = { 0x80 };
      MD5Update(&work, padding, static_cast<std::int32_t>(pad_len));
      MD5Update(&work, bits, 8);
      for(int i = 0; i < 4; ++i)
         store_le(digest + 4 * i, work.state[i]);
   }
}
