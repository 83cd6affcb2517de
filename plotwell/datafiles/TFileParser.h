#ifndef PLOTWELL_DATAFILES_TFILEPARSER_H
#define PLOTWELL_DATAFILES_TFILEPARSER_H

#include "plotwell/datafiles/TFileStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The byte and token reader of the data files: one 64 KiB block buffer
   // over the file, a 64-bit position, and the small token vocabulary of the
   // text formats. The size is the size at creation; bytes at or beyond it
   // read as 0 and never fail. Moving within the buffered block costs no
   // read. One parser per thread; never shared.
   //
   // The "current byte" is the byte last read; most token operations start
   // from it or from the next one, as each says. Token errors go to
   // DoOnError, which does nothing: the token is then empty or 0.
   class TFileParser
   {
   public:
      static constexpr std::uint64_t BlockSize = 0x10000;

      // Opens the file read-only; raises EFOpenError when it cannot.
      explicit TFileParser(std::string const &name);
      virtual ~TFileParser();

      std::string const &FileName() const noexcept { return stream.FileName(); }

      void ReadByte();
      void SeekTo(std::uint64_t position) noexcept;
      void JumpForwardBy(std::uint64_t count) noexcept { SeekTo(FPos + count); }
      void JumpBackwardBy(std::uint64_t count) noexcept { SeekTo(FPos - count); }
      void ResetFileLocation() noexcept;
      // True when the next byte to read is the last one or beyond.
      bool EndOfFile() const noexcept { return FPos + 1 >= FSize; }
      // The size at creation; read again when that was 0.
      std::uint64_t FileSize();
      std::uint64_t Position() const noexcept { return FPos; }
      // Takes the file's size anew (it may have grown) and drops the block.
      void Refresh() noexcept
      {
         FSize = stream.Size();
         ReloadBuffer = true;
      }
      // Reads no further than size bytes into the file, as if it ended there.
      void LimitTo(std::uint64_t size) noexcept
      {
         if(size < FSize)
            FSize = size;
      }
      std::uint8_t CurrentCharacter() const noexcept { return FCurrentCharacter; }

      // The bytes from the position to the end of their block (and not past
      // the size); empty at the end. Moves nothing: a scanner that walks a
      // long stretch a block at a time, not a byte at a time.
      std::string_view BytesAt(std::uint64_t position);
      // Copies up to count bytes from the position on (fewer at the size);
      // returns how many. Moves nothing.
      std::size_t CopyBytes(std::uint64_t position, void *out, std::size_t count);

      // Reads a byte, then more while the byte is in the skip set (blank
      // with IgnoreSpaces; CR and LF with IgnoreReturns) and before the end.
      std::uint8_t GetNextCharacter(bool IgnoreSpaces, bool IgnoreReturns);

      // Passes over line feeds (and blanks with IgnoreSpaces), then tells
      // whether the current byte is c, which stays unread.
      bool Match(std::uint8_t c, bool IgnoreSpaces);
      void SkipSpaces();
      // At CR or LF: passes over every CR and LF that follows, true.
      bool AtEndOfLine();
      void NextLine();
      // Reads until the current byte is in the set (or the end); whether it is.
      bool RawMatch(std::string_view set);

      static bool IsAlpha(std::uint8_t c) noexcept;
      static bool IsDigit(std::uint8_t c) noexcept;
      static bool IsAlphaNumeric(std::uint8_t c) noexcept;

      // A double-quoted string (line ends inside dropped); empty when no
      // quote comes. The closing quote stays the current byte.
      std::string GetUTF8String();
      std::string GetString() { return GetUTF8String(); }
      // Letters, digits, "_", "+", "-" and "." from the current byte on.
      std::string GetUTF8Name(bool IgnoreSpaces);
      std::string GetName(bool IgnoreSpaces) { return GetUTF8Name(IgnoreSpaces); }
      std::string GetUTF8StringUntilMatch(std::string_view set, bool IgnoreSpaces);
      std::string GetStringUntilMatch(std::string_view set, bool IgnoreSpaces)
      {
         return GetUTF8StringUntilMatch(set, IgnoreSpaces);
      }
      std::string GetUTF8StringBeforeDelimiter(std::uint8_t delimiter);
      std::string GetStringBeforeDelimiter(std::uint8_t delimiter) { return GetUTF8StringBeforeDelimiter(delimiter); }
      std::uint32_t GetCardinal();
      float GetSingle();

      // Only at a line start (the current byte NUL, CR or LF): after those,
      // whether the text follows; on a match the position goes back so it
      // is read again.
      bool MatchText(std::string_view text);
      // Whether the line's leading number is id, as MatchText.
      bool MatchID(std::int32_t id);
      // Searches forward for the bytes; true with the position after them,
      // false with the position at the limit.
      bool MatchBytes(std::string_view bytes, std::uint64_t limit);

      std::uint32_t BinaryGetCardinal();
      std::uint16_t BinaryGetWord();

      virtual void DoOnError(std::string_view reason);

      // The bytes read of the file so far, for the tests of bounded reads.
      std::uint64_t BytesRead() const noexcept { return stream.BytesRead(); }

   private:
      void LoadBlock(std::uint64_t block);

      TFileStream stream;
      std::uint64_t FSize = 0;
      std::uint64_t FPos = 0;
      std::uint64_t FLineNumber = 0;
      std::uint8_t FCurrentCharacter = 0;
      std::unique_ptr<std::uint8_t[]> FReadBuffer;   // up to a block, no more than the file holds
      std::size_t FCapacity = 0;
      bool ReloadBuffer = true;
      std::uint64_t FBufferID = 0;
   };
}

#endif
