#ifndef PLOTWELL_DATAFILES_TPAREADER_H
#define PLOTWELL_DATAFILES_TPAREADER_H

#include "plotwell/datafiles/TFileParser.h"

#include <cstdint>
#include <vector>

namespace Plotwell
{
   // The tokens of a printable-ASCII array file, read from a cursor over a
   // parser. A token is a two-digit location, a sign and the value's
   // digits, up to a blank, CR or LF (or the end of the file); an array
   // begins with the token of location 01 whose value is its id, written
   // as four digits and a point, so that the id token and its separator
   // take 9 bytes: a search for the next array steps over them. One thread only.
   class TPAReader
   {
   public:
      static constexpr std::uint64_t None = UINT64_MAX;
      // A search for a location gives up this far past where it began.
      static constexpr std::uint64_t SearchBytes = 2000;
      static constexpr std::uint64_t IdTokenBytes = 9;

      explicit TPAReader(TFileParser &parser);

      std::uint64_t Position() const noexcept { return pos; }
      void SeekTo(std::uint64_t position) noexcept { pos = position; }
      bool EndOfFile() const noexcept { return pos + 1 >= size; }

      // From the cursor, the value of the first token of that location (1
      // to 9), read with its sign; with back the cursor is then at the
      // token's start, else after it and its separators. 0 when none comes
      // within SearchBytes or before the end (the cursor stays where the
      // search stopped); Found tells which.
      double GetPRAValue(int location, bool back);
      bool Found() const noexcept { return found; }

      // The next array of the id from the cursor, stepping over the current
      // array's id token first when step is set; the cursor is then at its
      // id token. False at the end of the file.
      bool SeekArray(std::uint32_t id, bool step);
      // The start of the record after the one at start: of the id, or of
      // any id with all; None at the end.
      std::uint64_t NextRecord(std::uint64_t start, std::uint32_t id, bool all);
      // The first record's start (0 with all arrays); None when there is none.
      std::uint64_t FirstRecord(std::uint32_t id, bool all);

      // The offsets from start of the values of the record there: each
      // token whose location follows on from the one before it (00 after
      // 99) gives the offset of the token after it, the last one dropped;
      // with all arrays the id token (offset 0) comes first. The walk ends
      // at the next array's start, at a location 01 that does not follow on,
      // or at the end; at most limit values.
      std::vector<std::uint32_t> RecordOffsets(std::uint64_t start, std::uint32_t id, bool all,
         std::size_t limit = SIZE_MAX);

      // Whether the byte separates tokens.
      static bool IsSeparator(int c) noexcept { return c == ' ' || c == 13 || c == 10; }

   private:
      int ByteAt(std::uint64_t position);
      // The end of the token at the position: its first separator, or the size.
      std::uint64_t TokenEnd(std::uint64_t position);
      std::uint64_t SkipSeparators(std::uint64_t position);
      // The token's location (its two first bytes as digits); -1 when they are none.
      int Location(std::uint64_t token);
      // The token's value: its bytes after the location, read as a number (NaN when they are none).
      double TokenValue(std::uint64_t token, std::uint64_t end);
      bool IsArrayStart(std::uint64_t token, std::uint32_t id, bool all);

      TFileParser &parser;
      std::uint64_t const size;
      std::uint64_t pos = 0;
      bool found = false;
   };
}

#endif
