#include "plotwell/datafiles/TCDFLines.h"

#include <algorithm>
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
   }

   TCDFLines::TCDFLines(TFileStream const &stream_, std::uint64_t size_):
      stream(stream_), size(size_), capacity(static_cast<std::size_t>(std::clamp<std::uint64_t>(size_, 1, BlockSize))),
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

   bool TCDFLines::MatchesId(std::uint64_t position, std::uint32_t id)
   {
      if(digits_of != id)
      {
         digits = std::to_string(id);
         digits_of = id;
      }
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
