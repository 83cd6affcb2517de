#ifndef PLOTWELL_APP_LINEENDMASK_H
#define PLOTWELL_APP_LINEENDMASK_H

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plotwell
{
   // Which of up to 64 bytes are CR or LF, bit i for byte i. Looking at 64
   // bytes at once costs what one short memchr costs, and a line end is
   // then one bit to count past: the text view's indexer walks millions of
   // short lines.
   inline std::uint64_t LineEndMaskTail(std::uint8_t const *bytes, std::size_t count) noexcept
   {
      std::uint64_t mask = 0;
      for(std::size_t i = 0; i < count && i < 64; ++i)
         if(bytes[i] == 10 || bytes[i] == 13)
            mask |= std::uint64_t(1) << i;
      return mask;
   }

#if defined(__x86_64__)
   inline std::uint64_t LineEndMask64(std::uint8_t const *bytes) noexcept
   {
      __m128i const lf = _mm_set1_epi8(10);
      __m128i const cr = _mm_set1_epi8(13);
      std::uint64_t mask = 0;
      for(int k = 0; k < 4; ++k)
      {
         __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(bytes + 16 * k));
         auto const bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf),
            _mm_cmpeq_epi8(v, cr))));
         mask |= std::uint64_t(bits) << (16 * k);
      }
      return mask;
   }
#else
   inline std::uint64_t LineEndMask64(std::uint8_t const *bytes) noexcept
   {
      return LineEndMaskTail(bytes, 64);
   }
#endif

   // The mask of the bytes from bytes on, of which count are there.
   inline std::uint64_t LineEndMask(std::uint8_t const *bytes, std::size_t count) noexcept
   {
      return count >= 64 ? LineEndMask64(bytes) : LineEndMaskTail(bytes, count);
   }

   // The masks as a type, for a walk made for them.
   struct TLineEndMasks
   {
      static std::uint64_t Of(std::uint8_t const *bytes, std::size_t count) noexcept
      {
         return LineEndMask(bytes, count);
      }
   };

#if defined(__x86_64__)
   // The same with the 32-byte compares of AVX2, for processors that have them.
   __attribute__((target("avx2"))) inline std::uint64_t LineEndMask64Avx2(std::uint8_t const *bytes) noexcept
   {
      __m256i const lf = _mm256_set1_epi8(10);
      __m256i const cr = _mm256_set1_epi8(13);
      __m256i const low = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(bytes));
      __m256i const high = _mm256_loadu_si256(reinterpret_cast<__m256i const *>(bytes + 32));
      auto const a = static_cast<std::uint32_t>(
         _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(low, cr))));
      auto const b = static_cast<std::uint32_t>(
         _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(high, lf), _mm256_cmpeq_epi8(high, cr))));
      return std::uint64_t(a) | std::uint64_t(b) << 32;
   }

   struct TLineEndMasksAvx2
   {
      __attribute__((target("avx2"))) static std::uint64_t Of(std::uint8_t const *bytes, std::size_t count) noexcept
      {
         return count >= 64 ? LineEndMask64Avx2(bytes) : LineEndMaskTail(bytes, count);
      }
   };

   inline bool HaveAvx2() noexcept
   {
      return __builtin_cpu_supports("avx2");
   }
#else
   using TLineEndMasksAvx2 = TLineEndMasks;
   inline bool HaveAvx2() noexcept
   {
      return false;
   }
#endif
}

#endif
