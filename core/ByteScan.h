#ifndef CORE_BYTESCAN_H
#define CORE_BYTESCAN_H

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qel::ByteScan
{
   namespace Helpers
   {
      constexpr std::uint64_t ones = 0x0101010101010101ull;

      // The high bit of every byte of word that equals c. The lowest byte
      // marked is always a true match (a borrow can mark bytes above it).
      constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char c)
      {
         std::uint64_t const t = word ^ (ones * c);
         return (t - ones) & ~t & (ones * 0x80);
      }

      // Index of the first byte in memory order that found marks.
      inline unsigned first_marked(std::uint64_t found)
      {
         if constexpr(std::endian::native == std::endian::little)
            return static_cast<unsigned>(std::countr_zero(found)) >> 3;
         else
            return static_cast<unsigned>(std::countl_zero(found)) >> 3;
      }
   }

   // The first byte of [p, end) that is one of Stops, else end. Readers call
   // it for runs of plain text, which are mostly a few bytes long: eight bytes
   // a step without a branch per byte.
   template <char... Stops>
   char const *find_first(char const *p, char const *end)
   {
      using namespace Helpers;
#if defined(__SSE2__)
      // sixteen bytes a step where the processor compares them at once
      while(end - p >= 16)
      {
         __m128i const block = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
         __m128i found = _mm_setzero_si128();
         ((found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(Stops)))), ...);
         unsigned const mask = static_cast<unsigned>(_mm_movemask_epi8(found));
         if(mask != 0)
            return p + std::countr_zero(mask);
         p += 16;
      }
#endif
      while(end - p >= 8)
      {
         std::uint64_t word;
         std::memcpy(&word, p, sizeof(word));
         std::uint64_t const found = (bytes_equal(word, static_cast<unsigned char>(Stops)) | ...);
         if(found != 0)
            return p + first_marked(found);
         p += 8;
      }
      while(p < end && ((*p != Stops) && ...))
         ++p;
      return p;
   }
}

#endif
