/*
 * Turns a data file into bytes and tokens through one buffered block. The token methods draw their
 * bytes from ReadByte, which loads a block when the position leaves the buffered one, puts the
 * byte in FCurrentCharacter and leaves FPos one past it. They hand over to one another through
 * that pair, so whether a method starts from the current byte or first reads a new one decides
 * which calls can follow it. BytesAt and CopyBytes share the buffer but leave the position and the
 * current byte alone.
 */
#include "plotwell/datafiles/TFileParser.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10, Blank = 32, Quote = '"';
   }

   TFileParser::TFileParser(std::string const &name):
      stream(name), FSize(stream.Size())
   {
   }

   TFileParser::~TFileParser() = default;

   void TFileParser::LoadBlock(std::uint64_t block)
   {
      // Only the bytes below the size are ever read from the block: a small
      // file gets a small buffer, and bytes a short read missed (the file
      // shrank) read as 0.
      std::uint64_t const start = block * BlockSize;
      std::size_t const wanted = FSize > start ? static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, FSize - start)) : 0;
      // The buffer only grows; a shorter last block reuses the larger one, with the bytes past its
      // end left stale and unread.
      if(FCapacity < wanted)
      {
         FReadBuffer.reset(new std::uint8_t[wanted]);
         FCapacity = wanted;
      }
      std::size_t const got = wanted > 0 ? stream.ReadAt(start, FReadBuffer.get(), wanted) : 0;
      if(got < wanted)
         std::memset(FReadBuffer.get() + got, 0, wanted - got);
      FBufferID = block;
      ReloadBuffer = false;
   }

   // Since FPos ends one past the byte read, FPos >= FSize in the loops below means that the
   // current byte is the last one, or lies beyond the end. That is why they handle the byte first
   // and test for the end afterwards.
   void TFileParser::ReadByte()
   {
      std::uint64_t const block = FPos / BlockSize;
      if(ReloadBuffer || block != FBufferID)
         LoadBlock(block);
      FCurrentCharacter = FPos >= FSize ? 0 : FReadBuffer[FPos % BlockSize];
      ++FPos;
   }

   // The view points into the shared buffer, so it holds only until another block is loaded, be it
   // by a later BytesAt, CopyBytes or ReadByte. ReadByte finds its own block again by comparing
   // with FBufferID.
   std::string_view TFileParser::BytesAt(std::uint64_t position)
   {
      if(position >= FSize)
         return std::string_view();
      std::uint64_t const block = position / BlockSize;
      if(ReloadBuffer || block != FBufferID)
         LoadBlock(block);
      std::size_t const offset = static_cast<std::size_t>(position % BlockSize);
      std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize - offset, FSize - position));
      return std::string_view(reinterpret_cast<char const *>(FReadBuffer.get()) + offset, count);
   }

   std::size_t TFileParser::CopyBytes(std::uint64_t position, void *out, std::size_t count)
   {
      std::size_t done = 0;
      while(done < count)
      {
         // One piece ends at its block's end: 10 bytes from position 65530 come as 6 from block 0
         // and 4 from block 1.
         std::string_view const piece = BytesAt(position + done);
         if(piece.empty())
            break;
         std::size_t const take = std::min(piece.size(), count - done);
         std::memcpy(static_cast<char *>(out) + done, piece.data(), take);
         done += take;
      }
      return done;
   }

   // Reads nothing: the current byte stays the one last read until the next ReadByte. A reload
   // already pending is kept, even when the target lies in the buffered block.
   void TFileParser::SeekTo(std::uint64_t position) noexcept
   {
      FPos = position;
      if(position / BlockSize != FBufferID)
         ReloadBuffer = true;
   }

   void TFileParser::ResetFileLocation() noexcept
   {
      FPos = 0;
      FLineNumber = 0;
      ReloadBuffer = true;
   }

   std::uint64_t TFileParser::FileSize()
   {
      if(FSize == 0)
      {
         FSize = stream.Size();
         ReloadBuffer = true;   // a block read before held none of it
      }
      return FSize;
   }

   std::uint8_t TFileParser::GetNextCharacter(bool IgnoreSpaces, bool IgnoreReturns)
   {
      ReadByte();
      auto const skipped = [&](std::uint8_t c) {
         return (IgnoreSpaces && c == Blank) || (IgnoreReturns && (c == CR || c == LF));
      };
      // The end stops the skipping, so a file whose last byte is a blank gives that blank even
      // with IgnoreSpaces.
      while(skipped(FCurrentCharacter) && FPos < FSize)
         ReadByte();
      return FCurrentCharacter;
   }

   bool TFileParser::Match(std::uint8_t c, bool IgnoreSpaces)
   {
      // Once a line feed or blank starts the skip, GetNextCharacter passes over blanks, CR and LF
      // together, whatever IgnoreSpaces says.
      while((FCurrentCharacter == LF || (IgnoreSpaces && FCurrentCharacter == Blank)) && FPos < FSize)
         GetNextCharacter(true, true);
      return FCurrentCharacter == c;
   }

   // Reads at least one byte, and passes over 0x14 bytes along with blanks and line ends; the
   // first other byte becomes the current one.
   void TFileParser::SkipSpaces()
   {
      do
         GetNextCharacter(true, true);
      while(FCurrentCharacter == 0x14 && FPos < FSize);
   }

   // The first byte after the line ends has already been read on return, so the next line's text
   // starts at the current byte; blank lines vanish with the rest.
   bool TFileParser::AtEndOfLine()
   {
      if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         return false;
      while((FCurrentCharacter == CR || FCurrentCharacter == LF) && FPos < FSize)
         ReadByte();
      return true;
   }

   // Stops with the line end as the current byte, where AtEndOfLine or MatchText can take over. It
   // reads before it tests: called on the CR of a CR LF pair, it stops at the LF.
   void TFileParser::NextLine()
   {
      do
         ReadByte();
      while(FCurrentCharacter != CR && FCurrentCharacter != LF && FPos < FSize);
   }

   bool TFileParser::RawMatch(std::string_view set)
   {
      for(;;)
      {
         ReadByte();
         // Tested before the end, so a match on the file's last byte still counts.
         if(set.find(static_cast<char>(FCurrentCharacter)) != std::string_view::npos)
            return true;
         if(FPos >= FSize)
            return false;
      }
   }

   bool TFileParser::IsAlpha(std::uint8_t c) noexcept
   {
      return IsAsciiLetter(static_cast<char>(c)) || c == '_';
   }

   bool TFileParser::IsDigit(std::uint8_t c) noexcept
   {
      return c >= '0' && c <= '9';
   }

   bool TFileParser::IsAlphaNumeric(std::uint8_t c) noexcept
   {
      // Signs and the point count too, so "-1.5" or "T_10-cm" reads as one name.
      return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
   }

   std::string TFileParser::GetUTF8String()
   {
      std::string text;
      if(!Match(Quote, true))
         return text;
      // Blanks and line ends right after the opening quote are dropped here; blanks further in are
      // kept, so "  a b" gives "a b".
      GetNextCharacter(true, true);
      // FPos equals FSize while the last byte is current, so that byte is still taken; the 0 read
      // beyond it is not.
      while(FCurrentCharacter != Quote && FPos <= FSize)
      {
         if(FCurrentCharacter != CR && FCurrentCharacter != LF)
         {
            text += static_cast<char>(FCurrentCharacter);
            // The rest of a multi-byte character is read raw, so none of its bytes is tested as a
            // quote or a line end.
            for(int i = Utf8ContinuationBytes(FCurrentCharacter); i > 0 && FPos < FSize; --i)
            {
               ReadByte();
               text += static_cast<char>(FCurrentCharacter);
            }
         }
         if(FPos >= FSize)
            break;
         GetNextCharacter(false, true);
      }
      Match(Quote, true);
      return text;
   }

   std::string TFileParser::GetUTF8Name(bool IgnoreSpaces)
   {
      std::string name;
      if(!IsAlphaNumeric(FCurrentCharacter))
      {
         DoOnError("name expected");
         return name;
      }
      while(IsAlphaNumeric(FCurrentCharacter))
      {
         name += static_cast<char>(FCurrentCharacter);
         if(FPos >= FSize)
            break;
         // With IgnoreSpaces a blank does not end the name but drops out of it: "ab cd" gives
         // "abcd". A line end always ends it.
         GetNextCharacter(IgnoreSpaces, false);
      }
      return name;
   }

   // Unlike GetUTF8Name it reads a new byte first. Only that first byte must be a name character;
   // after it any byte is taken up to the stop, which stays the current byte.
   std::string TFileParser::GetUTF8StringUntilMatch(std::string_view set, bool IgnoreSpaces)
   {
      std::string text;
      GetNextCharacter(true, true);
      if(!IsAlphaNumeric(FCurrentCharacter))
      {
         DoOnError("No string found at this location");
         return text;
      }
      // With IgnoreSpaces a blank in the set does not stop the text and is kept: for the set ", "
      // the input "Air temp,C" gives "Air temp", otherwise "Air".
      auto const stops = [&](std::uint8_t c) {
         return set.find(static_cast<char>(c)) != std::string_view::npos && !(IgnoreSpaces && c == Blank);
      };
      while(!stops(FCurrentCharacter))
      {
         text += static_cast<char>(FCurrentCharacter);
         if(FPos >= FSize)
            break;
         ReadByte();
      }
      return text;
   }

   // Leaves the delimiter, when it follows, as the current byte. As each call begins by reading
   // the next byte, repeated calls walk a list such as "a","b".
   std::string TFileParser::GetUTF8StringBeforeDelimiter(std::uint8_t delimiter)
   {
      GetNextCharacter(false, true);
      std::string text = GetUTF8String();
      GetNextCharacter(false, true);
      Match(delimiter, true);
      return text;
   }

   std::uint32_t TFileParser::GetCardinal()
   {
      if(!IsDigit(FCurrentCharacter))
      {
         DoOnError("cardinal expected");
         return 0;
      }
      std::uint64_t value = 0;
      bool overflow = false;
      while(IsDigit(FCurrentCharacter))
      {
         value = value * 10 + (FCurrentCharacter - '0');
         // Setting the value back to 0 keeps it from overflowing 64 bits however many digits
         // follow, while the flag remembers the failure. 4294967295 is the largest number
         // accepted; the remaining digits are still consumed.
         if(value > std::numeric_limits<std::uint32_t>::max())
         {
            overflow = true;
            value = 0;
         }
         if(FPos >= FSize)
            break;
         GetNextCharacter(false, true);
      }
      if(overflow)
      {
         DoOnError("cardinal expected");
         return 0;
      }
      return static_cast<std::uint32_t>(value);
   }

   float TFileParser::GetSingle()
   {
      std::string text;
      auto const numeric = [](std::uint8_t c) { return IsDigit(c) || c == '+' || c == '-' || c == '.'; };
      // No exponent is taken: "1.5e3" gives 1.5 and leaves the "e" current. The text is capped at
      // 64 characters.
      while(numeric(FCurrentCharacter) && text.size() < 64)
      {
         text += static_cast<char>(FCurrentCharacter);
         if(FPos >= FSize)
            break;
         GetNextCharacter(false, true);
      }
      double value = 0;
      if(!TryStrToFloat(text, value))
      {
         DoOnError("floating point value expected");
         return 0;
      }
      return static_cast<float>(value);
   }

   bool TFileParser::MatchText(std::string_view text)
   {
      if(text.empty() || (FCurrentCharacter != 0 && FCurrentCharacter != CR && FCurrentCharacter != LF))
         return false;
      while((FCurrentCharacter == 0 || FCurrentCharacter == CR || FCurrentCharacter == LF) && FPos < FSize)
         ReadByte();
      // The line's first byte has been read already, so it lies one before FPos.
      std::uint64_t const start = FPos - 1;
      for(std::size_t i = 0; i < text.size(); ++i)
      {
         if(i > 0)
            GetNextCharacter(false, true);
         if(FCurrentCharacter != static_cast<std::uint8_t>(text[i]))
            return false;
      }
      // Only a match goes back. The current byte is then the last one compared, not a line end, so
      // another MatchText needs a new line start first.
      SeekTo(start);
      return true;
   }

   bool TFileParser::MatchID(std::int32_t id)
   {
      if(FCurrentCharacter != 0 && FCurrentCharacter != CR && FCurrentCharacter != LF)
         return false;
      while((FCurrentCharacter == 0 || FCurrentCharacter == CR || FCurrentCharacter == LF) && FPos < FSize)
         ReadByte();
      std::uint64_t const start = FPos - 1;
      std::string const text = IntToStr(id);
      std::size_t compared = 0;
      while(compared < text.size())
      {
         if(FCurrentCharacter != static_cast<std::uint8_t>(text[compared]))
            return false;
         ++compared;
         ReadByte();
      }
      // A longer number is another id: 12 does not match a line starting with "123". At the end of
      // the file the byte read is 0, so a number that ends the file can match.
      if(IsDigit(FCurrentCharacter))
         return false;
      SeekTo(start);
      return true;
   }

   bool TFileParser::MatchBytes(std::string_view bytes, std::uint64_t limit)
   {
      // An empty pattern matches at once, without moving, even at the limit.
      if(bytes.empty())
         return true;
      while(FPos < limit)
      {
         ReadByte();
         if(FCurrentCharacter != static_cast<std::uint8_t>(bytes[0]))
            continue;
         std::size_t matched = 1;
         while(matched < bytes.size() && FPos < limit)
         {
            ReadByte();
            if(FCurrentCharacter != static_cast<std::uint8_t>(bytes[matched]))
               break;
            ++matched;
         }
         if(matched == bytes.size())
            return true;
         JumpBackwardBy(matched);   // the bytes read after the first one, the mismatch included
      }
      SeekTo(limit);
      return false;
   }

   std::uint32_t TFileParser::BinaryGetCardinal()
   {
      std::uint32_t value = 0;
      for(int i = 0; i < 4; ++i)
      {
         ReadByte();
         // Least significant byte first: 01 02 00 00 gives 513. The cast comes before the shift so
         // that a high top byte is not shifted into the sign of an int.
         value |= static_cast<std::uint32_t>(FCurrentCharacter) << (8 * i);
      }
      return value;
   }

   std::uint16_t TFileParser::BinaryGetWord()
   {
      ReadByte();
      std::uint16_t value = FCurrentCharacter;
      ReadByte();
      return static_cast<std::uint16_t>(value | FCurrentCharacter << 8);
   }

   // A derived parser can override this to report or raise; here the token methods simply go on to
   // return their empty or 0 result.
   void TFileParser::DoOnError(std::string_view)
   {
   }
}
