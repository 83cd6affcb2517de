/*
 * Finds where the pieces and lines of a text file begin and end, as absolute file positions,
 * through one buffered block. Load alone fills that block; the searches ask Held first and load
 * again only when their position lies outside it, so a piece may span several blocks. The stops
 * found ahead are remembered as offsets into the block, which holds good only while searches move
 * forward, so Load and LineStarts reset them. A stop check that says yes makes Load fail, and the
 * searches take that as the end of the file.
 */
#include "plotwell/datafiles/TLineWalker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10, Blank = ' ';

      // The first occurrence of c in data[from, length), or length; kept
      // in next (SIZE_MAX: not searched), and searched again only once passed.
      std::size_t next_of(std::uint8_t const *data, std::size_t from, std::size_t length, std::uint8_t c,
         std::size_t &next) noexcept
      {
         // A remembered hit answers every search that starts at or before it, so a file without CR
         // is scanned for one once per block, not once per line. This needs from to grow: after a
         // search from 10 found a CR at 50, a search from 5 would miss one at 7.
         if(next == SIZE_MAX || next < from)
         {
            void const *found = from < length ? std::memchr(data + from, c, length - from) : nullptr;
            next = found != nullptr ? static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - data) : length;
         }
         return next;
      }
   }

   // The stream is kept by reference and must outlive the walker. No buffer is allocated until the
   // first Load.
   TLineWalker::TLineWalker(TFileStream const &stream_, std::uint8_t delimiter_, std::size_t block_size_,
      TLineEnds ends_):
      stream(stream_), delimiter(delimiter_), block_size(block_size_), ends(ends_)
   {
   }

   // from must not exceed held, as the unsigned held - at would wrap around.
   std::size_t TLineWalker::SkipZeros(std::uint8_t const *data, std::size_t from, std::size_t held) noexcept
   {
      std::size_t at = from;
      while(at < held && at % 8 != 0)
      {
         if(data[at] != 0)
            return at;
         ++at;
      }
      // A word at a time, four words to a step.
      while(held - at >= 32)
      {
         std::uint64_t words[4];
         std::memcpy(words, data + at, sizeof words);
         if((words[0] | words[1] | words[2] | words[3]) != 0)
            break;
         at += 32;
      }
      // Finds the exact byte in the step that broke off, or in a tail shorter than 32 bytes. With
      // from 3, held 100 and the first other byte at 50, bytes 3 to 7 go singly, 8 to 39 in one
      // step, and this loop walks from 40 to 50.
      while(at < held && data[at] == 0)
         ++at;
      return at;
   }

   std::size_t TLineWalker::LineEndIn(char const *data, std::size_t size, bool cr_only) noexcept
   {
      constexpr std::size_t window = 256;
      for(std::size_t from = 0; from < size; from += window)
      {
         char const *const part = data + from;
         std::size_t const length = std::min(window, size - from);
         std::size_t end = length;
         if(void const *cr = std::memchr(part, CR, length))
            end = static_cast<std::size_t>(static_cast<char const *>(cr) - part);
         // LF is looked for only in front of the CR, so the earlier of the two wins: with CR at 40
         // and LF at 41 the result is 40.
         if(!cr_only)
            if(void const *lf = std::memchr(part, LF, end))
               end = static_cast<std::size_t>(static_cast<char const *>(lf) - part);
         if(end < length)
            return from + end;
      }
      return size;
   }

   std::uint64_t TLineWalker::ZerosEnd(std::uint64_t start, std::uint64_t size)
   {
      std::uint64_t at = start;
      while(at < size)
      {
         if(!Held(at) && !Load(at, size))
            return size;
         // The block may reach past size when it was loaded for a larger one, so only the bytes
         // before size count.
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - origin));
         std::size_t const end = SkipZeros(buffer.get(), static_cast<std::size_t>(at - origin), held);
         if(end < held)
            return origin + end;
         at = origin + held;
         if(held < length)
            break;
      }
      return size;
   }

   TLineWalker::TPiece TLineWalker::NextDelimitedPiece(std::uint64_t start, std::uint64_t size)
   {
      // Up to the first CR or LF ...
      std::uint64_t at = start;
      // For "a", CR, LF, blank, LF, "b" this loop stops behind the CR at 2, and the next one moves
      // on to 5, where "b" starts.
      for(;;)
      {
         if(at >= size || (!Held(at) && !Load(at, size)))
            return TPiece{size, false};
         std::uint8_t const *const data = buffer.get();
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - origin));
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         std::size_t const end = std::min(next_of(data, offset, length, CR, next_cr), next_of(data, offset, length, LF, next_lf));
         if(end < held)
         {
            at = origin + end + 1;
            break;
         }
         at = origin + held;
         if(held < length)
            return TPiece{size, false};
      }
      // ... with every CR, LF and blank after it.
      for(;;)
      {
         // A line end was already seen, so the piece counts as terminated even when nothing more
         // can be read.
         if(at >= size || (!Held(at) && !Load(at, size)))
            return TPiece{at, true};
         std::uint8_t const *const data = buffer.get();
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - origin));
         std::size_t offset = static_cast<std::size_t>(at - origin);
         while(offset < held && (data[offset] == CR || data[offset] == LF || data[offset] == Blank))
            ++offset;
         at = origin + offset;
         if(offset < held || held < length)
            return TPiece{at, true};
      }
   }

   bool TLineWalker::Load(std::uint64_t at, std::uint64_t size)
   {
      std::size_t want = block_size;
      if(at >= size)
         return false;
      // Asked before the read, so a stop leaves the held block as it was. The flag stays set from
      // then on.
      if(stop_check && stop_check())
      {
         stopped = true;
         return false;
      }
      if(size - at < want)
         want = static_cast<std::size_t>(size - at);
      // a small file gets a small buffer: a walker is made for every file opened
      if(want > capacity)
      {
         // Grows at least twofold up to block_size, which want never exceeds: with 1 MiB blocks a
         // first want of 300 gives 4096 bytes, a later one of 5000 gives 8192.
         capacity = std::min(block_size, std::max(want, std::max<std::size_t>(capacity * 2, 4096)));
         length = 0;
         buffer.reset(new std::uint8_t[capacity]);
      }
      length = stream.ReadAt(at, buffer.get(), want);
      origin = at;
      // the NULs are looked for once a piece asks (the walk finds its own)
      next_cr = next_lf = SIZE_MAX;
      first_nul = SIZE_MAX;
      return length > 0;
   }

   void TLineWalker::FindNul(std::size_t from) noexcept
   {
      void const *nul = from < length ? std::memchr(buffer.get() + from, 0, length - from) : nullptr;
      first_nul = nul != nullptr ? static_cast<std::size_t>(static_cast<std::uint8_t const *>(nul) - buffer.get()) : length;
   }

   TLineWalker::TPiece TLineWalker::NextPiece(std::uint64_t start, std::uint64_t size)
   {
      if(ends == TLineEnds::Delimited)
         return NextDelimitedPiece(start, size);
      std::uint64_t at = start;
      for(;;)
      {
         if(at >= size)
            return TPiece{size, false};
         if(!Held(at) && !Load(at, size))
            return TPiece{size, false};
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - origin));
         // Only a NUL at the piece's first byte opens a run; one further on ends the piece.
         // ZerosEnd may replace the block, so offset and held are not used after it.
         if(at == start && buffer[offset] == 0)
         {
            std::uint64_t const end = ZerosEnd(start, size);
            return end < size ? TPiece{end, true, true} : TPiece{size, false};
         }
         if(first_nul == SIZE_MAX)
            FindNul(0);
         if(first_nul < offset)
            FindNul(offset);
         // The search goes no further than the next NUL, so the earlier stop ends the piece: with
         // LF as delimiter, "ab", NUL, "cd", LF gives ends 3 and 6.
         std::size_t const limit = first_nul < held ? first_nul + 1 : held;
         void const *found = std::memchr(buffer.get() + offset, delimiter, limit - offset);
         if(found != nullptr)
            return TPiece{origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - buffer.get()) + 1, true};
         if(first_nul < held)
            return TPiece{origin + first_nul + 1, true};
         at = origin + held;
         if(held < length || held == 0)
            return TPiece{size, false};
      }
   }

   std::vector<std::uint64_t> TLineWalker::LineStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t size, std::uint64_t limit)
   {
      std::vector<std::uint64_t> starts;
      if(last < first)
         return starts;
      // A walk may start before where the last one ended: what that one
      // found ahead in the block is searched for again, the block kept.
      next_cr = next_lf = first_nul = SIZE_MAX;
      std::uint64_t const bound = std::min(size, limit);
      std::int32_t line = from_line;
      std::uint64_t line_start = from_position;
      std::uint64_t piece_start = from_position;
      for(;;)
      {
         TPiece const piece = NextPiece(piece_start, bound);
         bool const more = piece.Terminated && piece.End < bound;
         // A walk cut short by the limit or a stop knows no more settled starts.
         if(!more && (stopped || bound < size))
            break;
         // The piece that reaches the end of the file settles the current line whatever its
         // length, as nothing after it can move the start.
         if(!more || Counts(piece, piece_start))
         {
            if(line >= first)
               starts.push_back(line_start);
            if(!more || line >= last)
               break;
            ++line;
         }
         line_start = piece.End;
         piece_start = piece.End;
      }
      return starts;
   }
}
