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

   TCDFLines::TCDFLines(TFileStream const &stream_, std::uint64_t size_, std::size_t block_size):
      stream(stream_), size(size_),
      capacity(static_cast<std::size_t>(std::clamp<std::uint64_t>(size_, 1, std::max<std::size_t>(block_size, 1)))),
      buffer(new std::uint8_t[capacity])
   {
   }

   TCDFLines::~TCDFLines() = default;

   bool TCDFLines::Load(std::uint64_t at)
   {
      origin = at;
      length = at < size ? stream.ReadAt(at, buffer.get(), static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size - at))) : 0;
      cr_from = lf_from = None;
      return length > 0;
   }

   int TCDFLines::SlowByteAt(std::uint64_t position)
   {
      if(position >= size || !Load(position))
         return -1;
      return buffer[0];
   }

   std::uint64_t TCDFLines::LineEnd(std::uint64_t from)
   {
      auto const search = [this](std::uint64_t at, std::uint8_t byte, std::uint64_t &searched_from, std::uint64_t &found) {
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
      return !is_digit(ByteAt(position + digits.size()));
   }

   std::uint64_t TCDFLines::FirstRecord(std::uint32_t id, bool all, std::function<bool()> const &going)
   {
      if(all)
         return SkipLineEnds(0) < size ? 0 : None;
      std::uint64_t at = SkipLineEnds(0);
      for(int lines = 0; at < size; ++lines)
      {
         if(MatchesId(at, id))
            return at;
         if(lines % lines_per_check == 0 && going && !going())
            return None;
         at = SkipLineEnds(LineEnd(at));
      }
      return None;
   }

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

   void TCDFLines::ForEachRecord(std::uint64_t start, std::uint32_t id, bool all,
      std::function<bool(std::uint64_t const *starts, std::size_t count)> const &take)
   {
      SetDigits(id);
      std::size_t const width = digits.size();
      // An id of up to 8 digits is compared as one word.
      std::uint64_t id_word = 0, id_mask = 0;
      if(width <= 8)
      {
         std::uint8_t ones[8] = {};
         std::memset(ones, 0xFF, width);
         std::memcpy(&id_word, digits.data(), width);
         std::memcpy(&id_mask, ones, sizeof ones);
      }
      std::uint64_t found[Batch];
      std::size_t n = 0;
      // With all arrays: the record that starts after the last line end
      // byte that closed a text, once more text follows.
      std::uint64_t pending = None;
      // Whether the byte before the window is CR or LF; the record's own
      // first byte counts as a line's start, which is no next record.
      bool after_end = true;
      // Whether text follows the pending record's first byte.
      bool text_after = false;
      std::uint64_t at = start;
      while(at < size)
      {
         if(!Held(at) && !Load(at))
            break;
         std::uint8_t const *const data = buffer.get();
         std::size_t const held = length;
         // The CR and LF bytes of each window of 64, bit i for byte i: a line
         // costs a bit or two, not a search of its own.
         for(std::size_t w = static_cast<std::size_t>(at - origin); w < held; w += 64)
         {
            std::size_t const count = std::min<std::size_t>(64, held - w);
            std::uint64_t const ends = LineEndMask(data + w, count);
            std::uint64_t const valid = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
            std::uint64_t const before = ends << 1 | (after_end ? 1 : 0);
            std::uint64_t const texts = ~ends & before & valid;
            std::uint64_t const closes = ends & ~before;
            after_end = (ends >> (count - 1) & 1) != 0;
            if(all)
            {
               // Each close after the first makes the one before a record:
               // text stood between them. The last waits for text after it.
               if(n > Batch - 64)
               {
                  if(!take(found, n))
                     return;
                  n = 0;
               }
               std::uint64_t rest = closes;
               if(pending == None && rest != 0)
               {
                  pending = origin + w + static_cast<std::size_t>(std::countr_zero(rest)) + 1;
                  rest &= rest - 1;
               }
               for(; rest != 0; rest &= rest - 1)
               {
                  found[n++] = pending;
                  pending = origin + w + static_cast<std::size_t>(std::countr_zero(rest)) + 1;
               }
               if(closes != 0)
                  text_after = (texts >> (63 - std::countl_zero(closes))) != 0;
               else
                  text_after = text_after || texts != 0;
               continue;
            }
            for(std::uint64_t events = texts; events != 0; events &= events - 1)
            {
               auto const bit = static_cast<std::size_t>(std::countr_zero(events));
               std::uint64_t const position = origin + w + bit;
               if(position == start)
                  continue;
               std::size_t const offset = w + bit;
               bool matches = false;
               if(id_mask != 0 && offset + 8 < held)
               {
                  std::uint64_t word = 0;
                  std::memcpy(&word, data + offset, 8);
                  matches = ((word ^ id_word) & id_mask) == 0 && !is_digit(data[offset + width]);
               }
               else if(offset + width < held)
                  matches = std::memcmp(data + offset, digits.data(), width) == 0 && !is_digit(data[offset + width]);
               else
               {
                  // The id runs past the block: read its bytes alone.
                  std::uint8_t text[12] = {};
                  std::size_t const want = static_cast<std::size_t>(std::min<std::uint64_t>(width + 1, size - position));
                  std::size_t const got = stream.ReadAt(position, text, want);
                  matches = got >= width && std::memcmp(text, digits.data(), width) == 0
                     && (got == width || !is_digit(text[width]));
               }
               if(!matches)
                  continue;
               found[n++] = position;
               if(n == Batch)
               {
                  if(!take(found, n))
                     return;
                  n = 0;
               }
            }
         }
         at = origin + held;
         if(!take(found, n))
            return;
         n = 0;
      }
      if(all && pending != None && text_after)
      {
         found[n++] = pending;
         take(found, n);
      }
   }

   template <class OnComma>
   void TCDFLines::ForEachComma(std::uint64_t at, OnComma &&on_comma)
   {
      std::uint64_t const end = LineEnd(at);
      while(at < end)
      {
         if(!Held(at) && !Load(at))
            break;
         std::size_t const offset = static_cast<std::size_t>(at - origin);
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

   std::vector<std::uint32_t> TCDFLines::RecordOffsets(std::uint64_t start, bool all, std::size_t limit)
   {
      std::vector<std::uint32_t> offsets;
      std::uint64_t const at = SkipLineEnds(start);
      if(at >= size || limit == 0)
         return offsets;
      if(all)
         offsets.push_back(0);
      ForEachComma(at, [&](std::uint64_t comma) {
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
