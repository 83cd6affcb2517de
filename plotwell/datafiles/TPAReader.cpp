/*
 * Splits an array file into tokens and finds arrays and their values in it. The searches
 * (GetPRAValue, SeekArray, FirstRecord, NextRecord) share the cursor pos and the flag found, so
 * each call changes where the next one begins. RecordOffsets, IsArrayStart and the small helpers
 * work on positions passed to them and leave the cursor alone. The size is taken once at
 * construction, and the parser must outlive the reader.
 */
#include "plotwell/datafiles/TPAReader.h"

#include "plotwell/runtime/AsciiText.h"

#include <cmath>
#include <string>

namespace Plotwell
{
   namespace
   {
      // NaN fails the first test, so a token without a readable number matches no id; 100.4
      // matches id 100.
      bool rounds_to(double value, std::uint32_t id) noexcept
      {
         return std::isfinite(value) && std::fabs(value) < 4e9 && std::nearbyint(value) == static_cast<double>(id);
      }

      bool is_digit(int c) noexcept
      {
         return c >= '0' && c <= '9';
      }
   }

   TPAReader::TPAReader(TFileParser &parser_): parser(parser_), size(parser_.FileSize())
   {
   }

   int TPAReader::ByteAt(std::uint64_t position)
   {
      if(position >= size)
         return -1;
      // Straight from the block held: most bytes asked for lie in it.
      std::string_view const bytes = parser.BytesAt(position);
      // A byte that cannot be read counts as 0, neither digit nor separator, so SkipSeparators
      // stops at it.
      return bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes.front());
   }

   std::uint64_t TPAReader::TokenEnd(std::uint64_t position)
   {
      while(position < size)
      {
         std::string_view const bytes = parser.BytesAt(position);
         // Returning size for unreadable bytes makes the callers' loops end.
         if(bytes.empty())
            return size;
         for(std::size_t i = 0; i < bytes.size(); ++i)
            if(IsSeparator(static_cast<std::uint8_t>(bytes[i])))
               return position + i;
         position += bytes.size();
      }
      return size;
   }

   std::uint64_t TPAReader::SkipSeparators(std::uint64_t position)
   {
      while(position < size && IsSeparator(ByteAt(position)))
         ++position;
      return position;
   }

   int TPAReader::Location(std::uint64_t token)
   {
      int const tens = ByteAt(token), ones = ByteAt(token + 1);
      return is_digit(tens) && is_digit(ones) ? (tens - '0') * 10 + ones - '0' : -1;
   }

   double TPAReader::TokenValue(std::uint64_t token, std::uint64_t end)
   {
      std::string text;
      for(std::uint64_t at = token + 2; at < end && text.size() < 64; ++at)
         text += static_cast<char>(ByteAt(at));
      double value = 0;
      return TryStrToFloat(text, value) ? value : std::nan("");
   }

   double TPAReader::GetPRAValue(int location, bool back)
   {
      std::uint64_t const start = pos;
      found = false;
      while(pos < size)
      {
         std::uint64_t const token = pos;
         int const tens = ByteAt(token), ones = ByteAt(token + 1);
         // Starting behind the two location bytes makes every pass move on, even where they are
         // separators.
         std::uint64_t const end = TokenEnd(std::min(token + 2, size));
         pos = SkipSeparators(end);
         if(tens == '0' && ones == '0' + location)
         {
            found = true;
            double const value = TokenValue(token, end);
            if(back)
               pos = token;
            return value;
         }
         // Checked after a token that did not match: one starting 2000 bytes past start is still
         // read, one at 2001 is not.
         if(pos - start > SearchBytes)
            break;
      }
      return 0;
   }

   bool TPAReader::SeekArray(std::uint32_t id, bool step)
   {
      for(bool first = true;; first = false)
      {
         // A token of another id leaves the cursor on itself, so the next pass has to step over it
         // or would find it again without end.
         if(step || !first)
            pos += IdTokenBytes;
         double const value = GetPRAValue(1, true);
         // A failed search also returns 0, which would pass for id 0 without the test of found.
         if(found && rounds_to(value, id))
            return true;
         if(EndOfFile())
            return false;
      }
   }

   std::uint64_t TPAReader::FirstRecord(std::uint32_t id, bool all)
   {
      if(all)
         return size > 0 ? 0 : None;
      // No step here, as the array may begin at offset 0.
      pos = 0;
      return SeekArray(id, false) ? pos : None;
   }

   std::uint64_t TPAReader::NextRecord(std::uint64_t start, std::uint32_t id, bool all)
   {
      pos = start;
      if(!all)
         return SeekArray(id, true) ? pos : None;
      // A search that gives up goes on from where it stopped, so every record found is an array's start.
      pos += IdTokenBytes;
      for(;;)
      {
         GetPRAValue(1, true);
         if(found)
            return pos;
         if(EndOfFile())
            return None;
      }
   }

   bool TPAReader::IsArrayStart(std::uint64_t token, std::uint32_t id, bool all)
   {
      if(Location(token) != 1)
         return false;
      return all || rounds_to(TokenValue(token, TokenEnd(token + 2)), id);
   }

   std::vector<std::uint32_t> TPAReader::RecordOffsets(std::uint64_t start, std::uint32_t id, bool all,
      std::size_t limit)
   {
      std::vector<std::uint32_t> offsets;
      if(all)
         offsets.push_back(0);
      std::size_t const first_value = offsets.size();
      int previous = 0;
      for(std::uint64_t at = SkipSeparators(start), first = at; at < size;)
      {
         // The next array ends this one, also when its location follows on (after 00).
         if(at != first && IsArrayStart(at, id, all))
            break;
         int const location = Location(at);
         at = SkipSeparators(TokenEnd(std::min(at + 2, size)));
         // With id 100, the record 01+0100. 02+5 03+6 and a final blank adds 9, 14 and 19; the 19
         // lies past the last value and is dropped below, leaving 9 and 14.
         if(location == previous + 1 || (location == 0 && previous == 99))
         {
            // One offset more than limit is let in, because the last one is dropped at the end.
            if(at - start > UINT32_MAX || offsets.size() - first_value > limit)
               break;
            offsets.push_back(static_cast<std::uint32_t>(at - start));
         }
         // Another array's id token, also one right after an id token.
         else if(location == 1)
            break;
         // Also set for a token that did not follow on, so the sequence resumes from it: after 01
         // 02 05 06, 05 adds no offset but 06 does.
         previous = location;
      }
      // The last offset points past the record's last value.
      if(offsets.size() > first_value)
         offsets.pop_back();
      return offsets;
   }
}
