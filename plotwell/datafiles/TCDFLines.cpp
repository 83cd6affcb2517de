/*
 * Finds where the records of a comma-delimited array file start and where the values of a record
 * lie. Bytes are asked for by file position and come from one block, loaded anew when the position
 * lies outside it, so a call such as ByteAt or LineEnd can replace the bytes under a pointer kept
 * from before. FirstRecord and NextRecord go line by line; ForEachRecord turns 64 bytes at a time
 * into bit masks of line ends and picks the starts from those. ForEachRecordInPieces gives each
 * piece a reader of its own, since the methods of one reader share its block, last searches and
 * digits.
 */
#include "plotwell/datafiles/TCDFLines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;
      // How many lines a search passes between two looks at its stop check.
      constexpr int lines_per_check = 4096;

      bool is_digit(int c) noexcept
      {
         return c >= '0' && c <= '9';
      }

      // Which of data[0, count) (64 at most) are CR or LF, bit i for byte i.
      std::uint64_t LineEndMask(std::uint8_t const *data, std::size_t count) noexcept
      {
         std::uint64_t mask = 0;
#if defined(__SSE2__)
         // The lanes read 64 bytes whatever the count, so a shorter window goes byte by byte
         // below.
         if(count == 64)
         {
            __m128i const cr = _mm_set1_epi8(CR), lf = _mm_set1_epi8(LF);
            for(int k = 0; k < 4; ++k)
            {
               __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(data + 16 * k));
               auto const bits = static_cast<std::uint32_t>(
                  _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
               mask |= std::uint64_t(bits) << (16 * k);
            }
            return mask;
         }
#endif
         for(std::size_t i = 0; i < count; ++i)
            if(data[i] == CR || data[i] == LF)
               mask |= std::uint64_t(1) << i;
         return mask;
      }
   }

   // The block is no larger than the file, but one byte at least, even for an empty file or a
   // block size of 0.
   TCDFLines::TCDFLines(TFileStream const &stream_, std::uint64_t size_, std::size_t block_size):
      stream(stream_), size(size_),
      capacity(static_cast<std::size_t>(std::clamp<std::uint64_t>(size_, 1, std::max<std::size_t>(block_size, 1)))),
      buffer(new std::uint8_t[capacity])
   {
   }

   TCDFLines::~TCDFLines() = default;

   // Fills the block from the position on, as far as capacity and file reach. False means nothing
   // was read; the block is then empty and Held is false for any position.
   bool TCDFLines::Load(std::uint64_t at)
   {
      origin = at;
      length = at < size ? stream.ReadAt(at, buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size - at))) : 0;
      // Both searches tell of the bytes just replaced; kept, they would have LineEnd answer from
      // the old block.
      cr_from = lf_from = None;
      return length > 0;
   }

   int TCDFLines::SlowByteAt(std::uint64_t position)
   {
      if(position >= size || !Load(position))
         return -1;
      return buffer[0];
   }

   // The searches for CR and LF are remembered apart, so in a file with LF alone the search for CR
   // runs once over a block and not once a line.
   std::uint64_t TCDFLines::LineEnd(std::uint64_t from)
   {
      auto const search = [this](std::uint64_t at, std::uint8_t byte, std::uint64_t &searched_from, std::uint64_t &found) {
         // The last result still holds when its search began at or before this position and found
         // nothing, or a byte not yet passed: an LF found at 40 from 0 also answers 10, while 41
         // searches again.
         if(searched_from != None && searched_from <= at && (found == None || found >= at))
            return;
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         void const *hit = std::memchr(buffer.get() + offset, byte, length - offset);
         searched_from = at;
         found = hit == nullptr ? None : origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(hit) - buffer.get());
      };
      while(from < size)
      {
         if(!Held(from) && !Load(from))
            return size;
         search(from, CR, cr_from, cr_at);
         search(from, LF, lf_from, lf_at);
         std::uint64_t const first = std::min(cr_at, lf_at);
         if(first != None)
            return first;
         from = origin + length;
      }
      return size;
   }

   void TCDFLines::SetDigits(std::uint32_t id)
   {
      if(digits_of != id)
      {
         digits = std::to_string(id);
         digits_of = id;
      }
   }

   // Id 12 matches "12,5" but not "123,5": the byte after the digits decides, so the fast way
   // needs that byte in the block too.
   bool TCDFLines::MatchesId(std::uint64_t position, std::uint32_t id)
   {
      SetDigits(id);
      // Mostly the line's first bytes are in the block.
      if(position - origin + digits.size() < length)
      {
         std::uint8_t const *const at = buffer.get() + (position - origin);
         return std::memcmp(at, digits.data(), digits.size()) == 0 && !is_digit(at[digits.size()]);
      }
      for(std::size_t i = 0; i < digits.size(); ++i)
         if(ByteAt(position + i) != static_cast<std::uint8_t>(digits[i]))
            return false;
      // ByteAt gives -1 at the file's end, which is no digit, so an id that ends the file matches.
      return !is_digit(ByteAt(position + digits.size()));
   }

   // With all arrays the answer is 0 even when line ends come first; NextRecord and RecordOffsets
   // pass over them from there.
   std::uint64_t TCDFLines::FirstRecord(std::uint32_t id, bool all, std::function<bool()> const &going)
   {
      if(all)
         return SkipLineEnds(0) < size ? 0 : None;
      std::uint64_t at = SkipLineEnds(0);
      for(int lines = 0; at < size; ++lines)
      {
         if(MatchesId(at, id))
            return at;
         // Asked at the first line passed and then at every 4096th; a stop gives the same None as
         // a file without the id.
         if(lines % lines_per_check == 0 && going && !going())
            return None;
         at = SkipLineEnds(LineEnd(at));
      }
      return None;
   }

   // With all arrays "1,2\r\n3,4" gives 4 from 0, the LF after the closing CR; the next call skips
   // that LF first, or it would take it for the end of another line. The limit counts with one id
   // only and is held against the line end before a line, so the record returned can itself lie
   // past it.
   std::uint64_t TCDFLines::NextRecord(std::uint64_t start, std::uint32_t id, bool all, std::uint64_t limit)
   {
      if(all)
      {
         std::uint64_t const end = LineEnd(SkipLineEnds(start));
         if(end >= size)
            return None;
         // Mostly the next line's text follows at once.
         int const next = ByteAt(end + 1);
         if(next != CR && next != LF)
            return next < 0 ? None : end + 1;
         return SkipLineEnds(end + 1) >= size ? None : end + 1;
      }
      std::uint64_t end = LineEnd(start);
      while(end < size && end <= limit)
      {
         std::uint64_t const line = SkipLineEnds(end);
         if(line >= size)
            break;
         if(MatchesId(line, id))
            return line;
         end = LineEnd(line);
      }
      return None;
   }

   void TCDFLines::ForEachRecord(std::uint64_t start, std::uint32_t id, bool all, TTake const &take)
   {
      // The record's own first byte is no line start of the next record
      // (one id), nor is a line end byte there a close (all arrays).
      Scan(TScan{start, size, all ? 1u : 0u, all, true}, id, take);
   }

   // Pieces that meet share no start and lose none: with one id a line belongs to the piece
   // holding its first byte, with all arrays a start belongs to the piece holding the line end
   // byte before it. The byte before the piece is looked up because it decides whether the piece's
   // first byte begins a line or closes a text.
   void TCDFLines::ScanPiece(std::uint64_t start, std::uint64_t from, std::uint64_t limit, std::uint32_t id, bool all,
      TTake const &take)
   {
      if(from == start)
      {
         Scan(TScan{start, limit, all ? 1u : 0u, all, false}, id, take);
         return;
      }
      int const before = from > 0 ? ByteAt(from - 1) : -1;
      Scan(TScan{from, limit, before == CR || before == LF ? 1u : 0u, all, false}, id, take);
   }

   void TCDFLines::ForEachRecordInPieces(TScanHelpers &helpers, std::uint64_t start, std::uint32_t id, bool all,
      std::uint64_t piece, std::size_t block, TTake const &take, std::function<bool()> const &going)
   {
      TPieceWalk walk;
      walk.start = start;
      walk.end = size;
      walk.piece = piece;
      walk.scan = [this, start, id, all, block](TScanPoint from, std::uint64_t limit, TPieceFinds &found,
                     std::atomic<bool> const &stop) {
         // A reader serves one thread, so a piece takes nothing from this one but the stream and
         // the size.
         TCDFLines lines(stream, size, block);
         lines.ScanPiece(start, from.at, limit, id, all, [&](std::uint64_t const *starts, std::size_t count) {
            found.Add(starts, count);
            // The flag carries no other data with it, so a relaxed load will do; a piece sees the
            // stop at its next batch.
            return !stop.load(std::memory_order_relaxed);
         });
         return TScanPoint{std::max(from.at, limit), false};
      };
      // The last line end closes a record only when text follows.
      if(all)
         walk.last_counts = [this](std::uint64_t position) { return RecordFollows(position); };
      walk.going = going;
      WalkInPieces(helpers, walk, take);
   }

   void TCDFLines::Scan(TScan const &scan, std::uint32_t id, TTake const &take)
   {
      // Chosen at run time: the AVX2 copy is a function apart because its instructions must not
      // run on a processor without them.
      if(ByteLanes::HaveAvx2())
         ScanRecordsAvx2(scan, id, take);
      else
         ScanRecords<ByteLanes::Sse2>(scan, id, take);
   }

   void TCDFLines::ScanRecordsAvx2(TScan const &scan, std::uint32_t id, TTake const &take)
   {
      ScanRecords<ByteLanes::Avx2>(scan, id, take);
   }

   template <class L>
   void TCDFLines::ScanRecords(TScan const &scan, std::uint32_t id, TTake const &take)
   {
      // The key of the lanes is built from these digits, so they have to be set before the scan.
      SetDigits(id);
      // Mostly an id of a few digits: their compares unrolled.
      switch(scan.all ? 0 : digits.size())
      {
      case 1:
         return ScanRecordsOf<L, 1>(scan, take);
      case 2:
         return ScanRecordsOf<L, 2>(scan, take);
      case 3:
         return ScanRecordsOf<L, 3>(scan, take);
      case 4:
         return ScanRecordsOf<L, 4>(scan, take);
      default:
         return ScanRecordsOf<L, 0>(scan, take);
      }
   }

   // Goes block by block, and window by window in each. The state of a window's last byte is
   // carried on in after_end, also into the next block, so a CR LF pair or a line start split
   // between two windows is judged as if it were whole.
   template <class L, std::size_t Width>
   void TCDFLines::ScanRecordsOf(TScan const &scan, TTake const &take)
   {
      bool const all = scan.all;
      std::size_t const width = Width != 0 ? Width : digits.size();
      typename L::TCommaKey const key(digits.data(), width);
      // Room for the starts Spread writes ahead of the count.
      std::uint64_t found[Batch + 4];
      std::size_t n = 0;
      // With all arrays a record starts after each line end byte that
      // closes a text, but the last such start only once text follows: the
      // last start found is held back from the taker until the next one.
      bool const hold = all && scan.hold;
      auto const hand_on = [&]() {
         if(!hold || n == 0)
         {
            bool const going = take(found, n);
            n = 0;
            return going;
         }
         // With a lone start held back this hands on a count of 0, which still lets the taker stop
         // the scan.
         bool const going = take(found, n - 1);
         found[0] = found[n - 1];
         n = 1;
         return going;
      };
      // The starts of a window's records, bit i for byte base + i.
      auto const hand = [&](std::uint64_t bits, std::uint64_t base) __attribute__((always_inline)) {
         // A line is mostly 20 to 60 bytes long.
         n += all ? ByteLanes::Spread<2>(bits, base, found + n) : ByteLanes::Spread<1>(bits, base, found + n);
      };
      // Whether the byte before the window is CR or LF.
      std::uint64_t after_end = scan.after_end;
      // Line starts (one id) and line end bytes (all arrays) before end are this scan's.
      std::uint64_t const end = std::min(scan.limit, size);
      std::uint64_t at = scan.start;
      while(at < end)
      {
         if(!Held(at) && !Load(at))
            break;
         std::uint8_t const *const data = buffer.get();
         std::size_t const held = length;
         std::size_t const stop = static_cast<std::size_t>(std::min<std::uint64_t>(end - origin, held));
         std::size_t w = static_cast<std::size_t>(at - origin);
         // Windows of 64 whose bytes, and those of an id at their last
         // byte, lie in the block: a lane at a time, a line start a bit.
         if(all)
            for(; w + 64 <= stop; w += 64)
            {
               // A window yields 64 starts at most: with 960 in the array they just fit, with 961
               // the batch goes out first.
               if(n > Batch - 64 && !hand_on())
                  return;
               std::uint64_t const ends = L::LineEnds(key, data + w);
               // A line end byte closes a text when the byte before it is none: in "a\r\nb" bits 1
               // and 2 are line ends, only bit 1 closes, and the record starts one further, at
               // byte 2.
               std::uint64_t const closes = ends & ~(ends << 1 | after_end);
               after_end = ends >> 63;
               hand(closes, origin + w + 1);
            }
         else
            for(; w + 64 + width + 1 <= held && w + 64 <= stop; w += 64)
            {
               if(n > Batch - 64 && !hand_on())
                  return;
               std::uint64_t const ends = L::LineEnds(key, data + w);
               // Here a text byte right after a line end begins a line: in "a\r\nb" that is bit 3.
               std::uint64_t const texts = ~ends & (ends << 1 | after_end);
               after_end = ends >> 63;
               hand(texts & L::template Ids<Width>(key, data + w), origin + w);
            }
         // The block's last bytes a line start at a time.
         for(; w < stop; w += 64)
         {
            if(n > Batch - 64 && !hand_on())
               return;
            std::size_t const count = std::min<std::size_t>(64, stop - w);
            std::uint64_t const ends = LineEndMask(data + w, count);
            // A shift by 64 is undefined, hence the case apart. Without this mask the bits past
            // count, zero in ends, would pass for text and could give a false line start.
            std::uint64_t const valid = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
            std::uint64_t const before = ends << 1 | after_end;
            after_end = ends >> (count - 1) & 1;
            std::uint64_t const base = origin + w;
            if(all)
            {
               hand(ends & ~before, base + 1);
               continue;
            }
            for(std::uint64_t events = ~ends & before & valid; events != 0; events &= events - 1)
            {
               auto const bit = static_cast<std::size_t>(std::countr_zero(events));
               std::uint64_t const position = base + bit;
               std::size_t const offset = w + bit;
               bool matches = false;
               if(offset + width < held)
                  matches = std::memcmp(data + offset, digits.data(), width) == 0 && !is_digit(data[offset + width]);
               else
               {
                  // The id runs past the block: read its bytes alone.
                  std::uint8_t text[12] = {};
                  // Read through the stream, since ByteAt would reload the buffer that data points
                  // into. The 12 bytes take the 10 digits of the largest 32-bit id and the byte
                  // after it.
                  std::size_t const want = static_cast<std::size_t>(std::min<std::uint64_t>(width + 1, size - position));
                  std::size_t const got = stream.ReadAt(position, text, want);
                  matches = got >= width && std::memcmp(text, digits.data(), width) == 0
                     && (got == width || !is_digit(text[width]));
               }
               if(matches)
                  found[n++] = position;
            }
         }
         at = origin + stop;
         if(!hand_on())
            return;
      }
      // The start held back is a record when text follows it.
      if(hold && n > 0 && SkipLineEnds(found[0]) < size)
         take(found, n);
   }

   template <class OnComma>
   void TCDFLines::ForEachComma(std::uint64_t at, OnComma &&on_comma)
   {
      std::uint64_t const end = LineEnd(at);
      while(at < end)
      {
         // LineEnd may have moved the block on towards the end of a long line; it is then loaded
         // again from here.
         if(!Held(at) && !Load(at))
            break;
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         // Cut at the line end, or commas of the next line in the same block would be taken too.
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(end - origin, length));
         void const *hit = std::memchr(buffer.get() + offset, ',', held - offset);
         if(hit == nullptr)
         {
            at = origin + held;
            continue;
         }
         std::uint64_t const comma = origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(hit) - buffer.get());
         if(!on_comma(comma))
            break;
         at = comma + 1;
      }
   }

   // Offsets count from start, not from the first text byte: for "\n7,1.5,2" with start on the LF,
   // the commas at 2 and 6 give 3 and 7, with 0 before them for all arrays. The list is empty when
   // no text follows start or the limit is 0.
   std::vector<std::uint32_t> TCDFLines::RecordOffsets(std::uint64_t start, bool all, std::size_t limit)
   {
      std::vector<std::uint32_t> offsets;
      std::uint64_t const at = SkipLineEnds(start);
      if(at >= size || limit == 0)
         return offsets;
      if(all)
         offsets.push_back(0);
      ForEachComma(at, [&](std::uint64_t comma) {
         // An offset has to fit 32 bits; the first that does not ends the list.
         if(offsets.size() >= limit || comma + 1 - start > UINT32_MAX)
            return false;
         offsets.push_back(static_cast<std::uint32_t>(comma + 1 - start));
         return true;
      });
      return offsets;
   }

   std::uint64_t TCDFLines::Commas(std::uint64_t start)
   {
      std::uint64_t count = 0;
      std::uint64_t const at = SkipLineEnds(start);
      if(at < size)
         ForEachComma(at, [&](std::uint64_t) {
            ++count;
            return true;
         });
      return count;
   }
}
