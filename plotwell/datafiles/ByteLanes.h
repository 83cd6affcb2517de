#ifndef PLOTWELL_DATAFILES_BYTELANES_H
#define PLOTWELL_DATAFILES_BYTELANES_H

// The byte compares of the array readers' record scans, 64 bytes at a time,
// each giving a mask (bit i for byte i): the lines' ends, where an id's
// digits stand, and the marks of final-storage words. A scan is written once
// over a lane type and compiled for each: SSE2 (every x86-64), AVX2 where
// the processor has it (HaveAvx2; a scan's AVX2 copy is a PLOTWELL_AVX2
// function that inlines these), and a byte at a time elsewhere. Vectors
// are passed only inside these functions and kept in keys reached by
// reference, so a copy compiled without AVX2 never passes one.
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Plotwell::ByteLanes
{
   // What a final-storage scan looks for in 64 bytes, bit i for byte i.
   struct TStorageMarks
   {
      std::uint64_t ids = 0;    // 0xFC, the first byte of an array-id word
      std::uint64_t own = 0;    // the byte after is the id sought
      std::uint64_t runs = 0;   // 0x7D, the first byte of a text run's word
      std::uint64_t stops = 0;  // 0xFF, the last byte of a text run
   };

   // Writes base + i for each bit i of bits, in order, to out; how many.
   // Ahead are written whatever bits holds (out has room for them): a
   // window of as many records as a window mostly holds costs no branch.
   template <int Ahead>
   inline std::size_t Spread(std::uint64_t bits, std::uint64_t base, std::uint64_t *out) noexcept
   {
      auto const count = static_cast<std::size_t>(std::popcount(bits));
      for(int k = 0; k < Ahead; ++k)
      {
         out[k] = base + static_cast<unsigned>(std::countr_zero(bits));
         bits &= bits - 1;
      }
      for(std::size_t k = Ahead; bits != 0; ++k, bits &= bits - 1)
         out[k] = base + static_cast<unsigned>(std::countr_zero(bits));
      return count;
   }

   // A byte at a time: what the lanes compute, for processors without them.
   // A scan makes its keys once (the bytes it compares with, spread over
   // the lanes) and hands them to each window's compares.
   struct Plain
   {
      static bool Digit(std::uint8_t byte) noexcept { return byte >= '0' && byte <= '9'; }

      // An id's digits (at most 16).
      struct TCommaKey
      {
         char digits[16] = {};
         std::size_t width = 0;
         TCommaKey(char const *digits_, std::size_t width_) noexcept: width(width_ < 16 ? width_ : 16)
         {
            for(std::size_t k = 0; k < width; ++k)
               digits[k] = digits_[k];
         }
      };

      // CR and LF in at[0, 64).
      static std::uint64_t LineEnds(TCommaKey const &, std::uint8_t const *at) noexcept
      {
         std::uint64_t mask = 0;
         for(int i = 0; i < 64; ++i)
            mask |= std::uint64_t(at[i] == 13 || at[i] == 10) << i;
         return mask;
      }

      // Where the key's digits stand with no digit after them, from at[0,
      // 64) on: reads at[0, 64 + width). Fixed is the width when known
      // before (the compares then unrolled), else 0.
      template <std::size_t Fixed>
      static std::uint64_t Ids(TCommaKey const &key, std::uint8_t const *at) noexcept
      {
         std::size_t const width = Fixed != 0 ? Fixed : key.width;
         std::uint64_t mask = 0;
         for(int i = 0; i < 64; ++i)
         {
            bool match = !Digit(at[i + width]);
            for(std::size_t k = 0; k < width && match; ++k)
               match = at[i + k] == static_cast<std::uint8_t>(key.digits[k]);
            mask |= std::uint64_t(match) << i;
         }
         return mask;
      }

      struct TStorageKey
      {
         std::uint8_t id;
         explicit TStorageKey(std::uint8_t id_) noexcept: id(id_) {}
      };

      // Reads at[0, 65); own only when Own is set.
      template <bool Own>
      static TStorageMarks StorageMarks(TStorageKey const &key, std::uint8_t const *at) noexcept
      {
         TStorageMarks marks;
         for(int i = 0; i < 64; ++i)
         {
            marks.ids |= std::uint64_t(at[i] == 0xFC) << i;
            if(Own)
               marks.own |= std::uint64_t(at[i + 1] == key.id) << i;
            marks.runs |= std::uint64_t(at[i] == 0x7D) << i;
            marks.stops |= std::uint64_t(at[i] == 0xFF) << i;
         }
         return marks;
      }
   };

#if defined(__x86_64__)
   struct Sse2
   {
      static __m128i Load(std::uint8_t const *at) noexcept
      {
         return _mm_loadu_si128(reinterpret_cast<__m128i const *>(at));
      }
      static std::uint64_t Bits(__m128i v, int shift) noexcept
      {
         return std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(v))) << shift;
      }

      struct TCommaKey
      {
         __m128i cr, lf, zero, nine, digits[16];
         std::size_t width;
         TCommaKey(char const *digits_, std::size_t width_) noexcept:
            cr(_mm_set1_epi8(13)), lf(_mm_set1_epi8(10)), zero(_mm_set1_epi8('0')), nine(_mm_set1_epi8(9)),
            width(width_ < 16 ? width_ : 16)
         {
            for(std::size_t k = 0; k < width; ++k)
               digits[k] = _mm_set1_epi8(digits_[k]);
         }
      };

      static std::uint64_t LineEnds(TCommaKey const &key, std::uint8_t const *at) noexcept
      {
         std::uint64_t mask = 0;
         for(int k = 0; k < 64; k += 16)
         {
            __m128i const v = Load(at + k);
            mask |= Bits(_mm_or_si128(_mm_cmpeq_epi8(v, key.cr), _mm_cmpeq_epi8(v, key.lf)), k);
         }
         return mask;
      }

      template <std::size_t Fixed>
      static std::uint64_t Ids(TCommaKey const &key, std::uint8_t const *at) noexcept
      {
         std::size_t const width = Fixed != 0 ? Fixed : key.width;
         std::uint64_t mask = 0;
         for(int k = 0; k < 64; k += 16)
         {
            // a - '0' at most 9 unsigned: a digit
            __m128i const after = _mm_sub_epi8(Load(at + k + width), key.zero);
            __m128i const digit = _mm_cmpeq_epi8(_mm_min_epu8(after, key.nine), after);
            __m128i match = _mm_cmpeq_epi8(Load(at + k), key.digits[0]);
            for(std::size_t j = 1; j < width; ++j)
               match = _mm_and_si128(match, _mm_cmpeq_epi8(Load(at + k + j), key.digits[j]));
            mask |= Bits(_mm_andnot_si128(digit, match), k);
         }
         return mask;
      }

      struct TStorageKey
      {
         __m128i array, run, stop, id;
         explicit TStorageKey(std::uint8_t id_) noexcept:
            array(_mm_set1_epi8(static_cast<char>(0xFC))), run(_mm_set1_epi8(0x7D)),
            stop(_mm_set1_epi8(static_cast<char>(0xFF))), id(_mm_set1_epi8(static_cast<char>(id_)))
         {
         }
      };

      template <bool Own>
      static TStorageMarks StorageMarks(TStorageKey const &key, std::uint8_t const *at) noexcept
      {
         TStorageMarks marks;
         for(int k = 0; k < 64; k += 16)
         {
            __m128i const v = Load(at + k);
            marks.ids |= Bits(_mm_cmpeq_epi8(v, key.array), k);
            if(Own)
               marks.own |= Bits(_mm_cmpeq_epi8(Load(at + k + 1), key.id), k);
            marks.runs |= Bits(_mm_cmpeq_epi8(v, key.run), k);
            marks.stops |= Bits(_mm_cmpeq_epi8(v, key.stop), k);
         }
         return marks;
      }
   };

   // Every processor with AVX2 has BMI1 and POPCNT too: bit counts and
   // searches are single instructions in the AVX2 copies.
#define PLOTWELL_AVX2 __attribute__((target("avx2,bmi,popcnt")))
   struct Avx2
   {
      PLOTWELL_AVX2 static __m256i Load(std::uint8_t const *at) noexcept
      {
         return _mm256_loadu_si256(reinterpret_cast<__m256i const *>(at));
      }
      PLOTWELL_AVX2 static std::uint64_t Bits(__m256i v, int shift) noexcept
      {
         return std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(v))) << shift;
      }

      struct TCommaKey
      {
         __m256i cr, lf, zero, nine, digits[16];
         std::size_t width;
         PLOTWELL_AVX2 TCommaKey(char const *digits_, std::size_t width_) noexcept:
            cr(_mm256_set1_epi8(13)), lf(_mm256_set1_epi8(10)), zero(_mm256_set1_epi8('0')),
            nine(_mm256_set1_epi8(9)), width(width_ < 16 ? width_ : 16)
         {
            for(std::size_t k = 0; k < width; ++k)
               digits[k] = _mm256_set1_epi8(digits_[k]);
         }
      };

      PLOTWELL_AVX2 static std::uint64_t LineEnds(TCommaKey const &key, std::uint8_t const *at) noexcept
      {
         std::uint64_t mask = 0;
         for(int k = 0; k < 64; k += 32)
         {
            __m256i const v = Load(at + k);
            mask |= Bits(_mm256_or_si256(_mm256_cmpeq_epi8(v, key.cr), _mm256_cmpeq_epi8(v, key.lf)), k);
         }
         return mask;
      }

      template <std::size_t Fixed>
      PLOTWELL_AVX2 static std::uint64_t Ids(TCommaKey const &key, std::uint8_t const *at) noexcept
      {
         std::size_t const width = Fixed != 0 ? Fixed : key.width;
         std::uint64_t mask = 0;
         for(int k = 0; k < 64; k += 32)
         {
            __m256i const after = _mm256_sub_epi8(Load(at + k + width), key.zero);
            __m256i const digit = _mm256_cmpeq_epi8(_mm256_min_epu8(after, key.nine), after);
            __m256i match = _mm256_cmpeq_epi8(Load(at + k), key.digits[0]);
            for(std::size_t j = 1; j < width; ++j)
               match = _mm256_and_si256(match, _mm256_cmpeq_epi8(Load(at + k + j), key.digits[j]));
            mask |= Bits(_mm256_andnot_si256(digit, match), k);
         }
         return mask;
      }

      struct TStorageKey
      {
         __m256i array, run, stop, id;
         PLOTWELL_AVX2 explicit TStorageKey(std::uint8_t id_) noexcept:
            array(_mm256_set1_epi8(static_cast<char>(0xFC))), run(_mm256_set1_epi8(0x7D)),
            stop(_mm256_set1_epi8(static_cast<char>(0xFF))), id(_mm256_set1_epi8(static_cast<char>(id_)))
         {
         }
      };

      template <bool Own>
      PLOTWELL_AVX2 static TStorageMarks StorageMarks(TStorageKey const &key, std::uint8_t const *at) noexcept
      {
         TStorageMarks marks;
         for(int k = 0; k < 64; k += 32)
         {
            __m256i const v = Load(at + k);
            marks.ids |= Bits(_mm256_cmpeq_epi8(v, key.array), k);
            if(Own)
               marks.own |= Bits(_mm256_cmpeq_epi8(Load(at + k + 1), key.id), k);
            marks.runs |= Bits(_mm256_cmpeq_epi8(v, key.run), k);
            marks.stops |= Bits(_mm256_cmpeq_epi8(v, key.stop), k);
         }
         return marks;
      }
   };

   // Whether the AVX2 copies may run: the processor has AVX2 and they are
   // not turned off (the tests run both copies).
   bool HaveAvx2() noexcept;
   void AllowAvx2(bool allow) noexcept;
#else
#define PLOTWELL_AVX2
   using Sse2 = Plain;
   using Avx2 = Plain;
   inline bool HaveAvx2() noexcept
   {
      return false;
   }
   inline void AllowAvx2(bool) noexcept {}
#endif
}

#endif
