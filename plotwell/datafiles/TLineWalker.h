#ifndef PLOTWELL_DATAFILES_TLINEWALKER_H
#define PLOTWELL_DATAFILES_TLINEWALKER_H

#include "plotwell/datafiles/TFileStream.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Plotwell
{
   // How the pieces of a text file end.
   enum class TLineEnds
   {
      // At the record delimiter (CR or LF) or a NUL byte; a piece of 2 bytes
      // or less (a blank line, the LF of a CR LF pair) is no line. A run of
      // NUL bytes at a piece's start is one piece that is no line (as its
      // one-byte pieces would be), so a zero-filled gap costs one scan.
      Record,
      // At the first CR or LF, together with every CR, LF and blank after
      // it; every piece is a line (the delimited-text reader's rule). A NUL
      // byte is text like any other.
      Delimited
   };

   // Walks a text file piece by piece. Reads go through one large block
   // (1 MiB unless the walker is made with another); each block is searched for each line end once. Before each block it asks the stop check, if one is set: a
   // walk asked to stop ends there, within one block, as if the file ended.
   //
   // The rules of the text readers' line index: line 1 starts after the
   // header (for Record ends: after the header's last delimiter); after
   // that, each piece that counts and ends before the end of the file
   // starts a line where it ends, and one that does not count moves the
   // start of the current line past itself.
   class TLineWalker
   {
   public:
      static constexpr std::size_t DefaultBlock = 1 << 20;

      TLineWalker(TFileStream const &stream, std::uint8_t delimiter, std::size_t block_size = DefaultBlock,
         TLineEnds ends = TLineEnds::Record);

      struct TPiece
      {
         std::uint64_t End = 0;    // after the delimiter or NUL; the size when none came
         bool Terminated = false;
         bool Zeros = false;       // a run of NUL bytes (Record ends), no line
      };

      // The piece that starts at start, in a file of the given size.
      TPiece NextPiece(std::uint64_t start, std::uint64_t size);

      // Whether a piece of that length starts a line (Walk hands a run of
      // NUL bytes on with length 0).
      bool Counts(std::uint64_t length) const noexcept { return ends == TLineEnds::Delimited || length > 2; }
      bool Counts(TPiece const &piece, std::uint64_t start) const noexcept
      {
         return !piece.Zeros && Counts(piece.End - start);
      }

      // From the exact start of line from_line, the starts of the lines
      // first to last (within the file as it is now); fewer when it ends
      // first. With a limit, only lines whose start is settled before it:
      // the walk reads no piece that ends beyond it.
      std::vector<std::uint64_t> LineStarts(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
         std::int32_t last, std::uint64_t size, std::uint64_t limit = UINT64_MAX);

      // Asked before each block is read; true ends the walk.
      void SetStopCheck(std::function<bool()> check) { stop_check = std::move(check); }
      // Whether a walk ended because the stop check said so.
      bool Stopped() const noexcept { return stopped; }

      // Calls on_piece(end, length) for every piece that ends before size,
      // from start on, until it returns false; returns the start of the
      // piece it stopped in front of (the piece that runs to the end of
      // the file, or the one after the refused one). The locator's loop.
      template <class OnPiece>
      std::uint64_t Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece);

      // The same for a taker that can also take many lines at once (Record
      // ends): many.Room() tells how many it takes now (fewer than 2: it
      // wants each piece), many.Step() the length each must have (0: any
      // that counts), many.Take(n, end, length) takes n pieces that each end
      // at the delimiter before the end of the file and count as lines (more
      // than 2 bytes, no NUL), the last ending at end with that length.
      // Whole 64-byte windows of such pieces are then counted, not visited
      // line by line.
      template <class OnPiece, class Many>
      std::uint64_t Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece, Many &&many);

      // Drops the buffered block, so bytes written since are seen.
      void Forget() noexcept { length = 0; }

      // The first byte other than NUL in data[from, held); held when none.
      static std::size_t SkipZeros(std::uint8_t const *data, std::size_t from, std::size_t held) noexcept;

      // Which of the bytes data[0, count) (64 at most) are the delimiter or
      // NUL, bit i for byte i. Sixteen bytes are compared at once where the
      // processor can: a line end is then one bit, not a memchr of its own.
      static std::uint64_t StopMask(std::uint8_t const *data, std::size_t count, std::uint8_t delimiter) noexcept;
      // Of 64 bytes from data on: the delimiters in the result, the NULs in nuls.
      static std::uint64_t DelimiterMask64(std::uint8_t const *data, std::uint8_t delimiter, std::uint64_t &nuls) noexcept;

      // The first CR or LF (with cr_only: CR) in data[0, size); size when
      // none. Looked for a window at a time, so that finding a line's end
      // costs what the line costs, not what the block holds.
      static std::size_t LineEndIn(char const *data, std::size_t size, bool cr_only = false) noexcept;

   private:
      bool Load(std::uint64_t at, std::uint64_t size);
      void FindNul(std::size_t from) noexcept;
      TPiece NextDelimitedPiece(std::uint64_t start, std::uint64_t size);
      // The end of the NUL run that starts at start: the first other byte, or size.
      std::uint64_t ZerosEnd(std::uint64_t start, std::uint64_t size);
      bool Held(std::uint64_t at) const noexcept { return at >= origin && at < origin + length; }

      TFileStream const &stream;
      std::uint8_t const delimiter;
      std::size_t const block_size;
      TLineEnds const ends;
      std::unique_ptr<std::uint8_t[]> buffer;
      std::size_t capacity = 0;    // grown up to block_size by what a load wants
      std::uint64_t origin = 0;    // file position of buffer[0]
      std::size_t length = 0;      // bytes held
      std::size_t first_nul = SIZE_MAX;   // first NUL at or after the last search point; length when none, SIZE_MAX: not searched
      std::size_t next_cr = SIZE_MAX;   // the next CR and LF (Delimited ends); SIZE_MAX: not searched
      std::size_t next_lf = SIZE_MAX;
      std::function<bool()> stop_check;
      bool stopped = false;
   };

   inline std::uint64_t TLineWalker::StopMask(std::uint8_t const *data, std::size_t count,
      std::uint8_t delimiter) noexcept
   {
      std::uint64_t mask = 0;
#if defined(__SSE2__)
      if(count >= 64)
      {
         __m128i const wanted = _mm_set1_epi8(static_cast<char>(delimiter));
         __m128i const nul = _mm_setzero_si128();
         for(int k = 0; k < 4; ++k)
         {
            __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(data + 16 * k));
            auto const bits = static_cast<std::uint32_t>(
               _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, wanted), _mm_cmpeq_epi8(v, nul))));
            mask |= std::uint64_t(bits) << (16 * k);
         }
         return mask;
      }
#endif
      for(std::size_t i = 0; i < count && i < 64; ++i)
         if(data[i] == delimiter || data[i] == 0)
            mask |= std::uint64_t(1) << i;
      return mask;
   }

   inline std::uint64_t TLineWalker::DelimiterMask64(std::uint8_t const *data, std::uint8_t delimiter,
      std::uint64_t &nuls) noexcept
   {
      std::uint64_t mask = 0;
      nuls = 0;
#if defined(__SSE2__)
      __m128i const wanted = _mm_set1_epi8(static_cast<char>(delimiter));
      __m128i const nul = _mm_setzero_si128();
      for(int k = 0; k < 4; ++k)
      {
         __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(data + 16 * k));
         mask |= std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))) << (16 * k);
         nuls |= std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul)))) << (16 * k);
      }
#else
      for(std::size_t i = 0; i < 64; ++i)
      {
         mask |= std::uint64_t(data[i] == delimiter) << i;
         nuls |= std::uint64_t(data[i] == 0) << i;
      }
#endif
      return mask;
   }

   namespace LineWalkerHelpers
   {
      // std::popcount is a library call where the build may not assume the
      // processor's own instruction; this is a dozen plain ones.
      constexpr std::size_t BitCount(std::uint64_t x) noexcept
      {
         x = x - ((x >> 1) & 0x5555555555555555ull);
         x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
         x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
         return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
      }

      // A taker of single pieces only.
      struct NoMany
      {
         static constexpr std::size_t Room() noexcept { return 0; }
         static constexpr std::uint64_t Step() noexcept { return 0; }
         static constexpr void Take(std::size_t, std::uint64_t, std::uint64_t) noexcept { }
      };
   }

   template <class OnPiece>
   std::uint64_t TLineWalker::Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece)
   {
      return Walk(start, size, std::forward<OnPiece>(on_piece), LineWalkerHelpers::NoMany());
   }

   template <class OnPiece, class Many>
   std::uint64_t TLineWalker::Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece, Many &&many)
   {
      using LineWalkerHelpers::BitCount;
      if(ends == TLineEnds::Delimited)
      {
         std::uint64_t at = start;
         for(;;)
         {
            TPiece const piece = NextPiece(at, size);
            if(!piece.Terminated || piece.End >= size || !on_piece(piece.End, piece.End - at))
               return at;
            at = piece.End;
         }
      }
      std::uint64_t piece_start = start;
      std::uint64_t at = start;
      bool zeros = false;   // piece_start opens a run of NUL bytes that goes on
      while(at < size)
      {
         if(!Held(at))
            if(!Load(at, size))
               break;
         std::uint8_t const *const data = buffer.get();
         std::size_t offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = length;
         // The stops of data[window, window_end), bit 0 for byte window.
         std::size_t window = 0, window_end = 0;
         std::uint64_t stops = 0;
         while(offset < held)
         {
            if(zeros || (origin + offset == piece_start && data[offset] == 0))
            {
               offset = SkipZeros(data, offset, held);
               zeros = offset == held;
               if(zeros)
                  break;
               std::uint64_t const run_end = origin + offset;
               if(run_end >= size || !on_piece(run_end, 0))
                  return piece_start;
               piece_start = run_end;
               continue;
            }
            std::size_t const room = many.Room();
            std::uint64_t const step = room >= 2 ? many.Step() : 0;
            // (lines of one length are checked by the first and last stop of
            // a window, which tell where at most two such stops lie)
            if(room >= 2 && offset + 64 < held && (step == 0 || step >= 32))
            {
               // Whole windows of lines from the search point on, counted:
               // the stops are the delimiters, each more than 2 bytes (or
               // exactly step) after the one before (piece_start - 1 stands
               // before the first).
               std::uint64_t last = piece_start - 1, before_last = 0;
               std::size_t taken = 0;
               std::size_t scan = offset;
               for(; scan + 64 < held; scan += 64)
               {
                  std::uint64_t nuls = 0;
                  std::uint64_t const found = DelimiterMask64(data + scan, delimiter, nuls);
                  if(found == 0)
                  {
                     if(nuls != 0)
                        break;
                     continue;
                  }
                  std::size_t const n = BitCount(found);
                  std::uint64_t const first = origin + scan + static_cast<std::size_t>(std::countr_zero(found));
                  std::uint64_t const top = origin + scan + 63 - static_cast<std::size_t>(std::countl_zero(found));
                  if(nuls != 0 || taken + n > room)
                     break;
                  if(step == 0 ? first - last <= 2 || ((found & (found >> 1)) | (found & (found >> 2))) != 0
                               : first - last != step || n > 2 || top - first != (n - 1) * step)
                     break;
                  if(n >= 2)
                  {
                     std::uint64_t const rest = found & ~(std::uint64_t(1) << (top - origin - scan));
                     before_last = origin + scan + 63 - static_cast<std::size_t>(std::countl_zero(rest));
                  }
                  else
                     before_last = last;
                  last = top;
                  taken += n;
               }
               if(taken > 0)
               {
                  many.Take(taken, last + 1, last - before_last);
                  piece_start = last + 1;
                  offset = static_cast<std::size_t>(piece_start - origin);
                  continue;
               }
            }
            // The piece ends after the next delimiter or NUL, found in the
            // window's mask: a bit to count past per line, no call.
            std::size_t stop = offset;
            for(;;)
            {
               if(stop >= window_end)
               {
                  if(stop >= held)
                     break;
                  window = stop;
                  window_end = std::min(held, stop + 64);
                  stops = StopMask(data + stop, window_end - stop, delimiter);
               }
               std::uint64_t const ahead = stops >> (stop - window);
               if(ahead != 0)
               {
                  stop += static_cast<std::size_t>(std::countr_zero(ahead));
                  break;
               }
               stop = window_end;
            }
            if(stop >= held)
               break;
            std::size_t const end = stop + 1;
            std::uint64_t const piece_end = origin + end;
            if(piece_end >= size)
               return piece_start;
            if(!on_piece(piece_end, piece_end - piece_start))
               return piece_start;
            piece_start = piece_end;
            offset = end;
         }
         at = origin + held;
         if(held == 0)
            break;
      }
      return piece_start;
   }
}

#endif
