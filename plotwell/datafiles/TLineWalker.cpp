#include "plotwell/datafiles/TLineWalker.h"

#include <cstring>

namespace Plotwell
{
   TLineWalker::TLineWalker(TFileStream const &stream_, std::uint8_t delimiter_, std::size_t block_size_,
      TLineEnds ends_):
      stream(stream_), delimiter(delimiter_), block_size(block_size_), ends(ends_), buffer(new std::uint8_t[block_size_])
   {
   }

   bool TLineWalker::ByteAt(std::uint64_t at, std::uint64_t size, std::uint8_t &byte)
   {
      if(at >= size)
         return false;
      if((at < origin || at >= origin + length) && !Load(at, size))
         return false;
      byte = buffer[static_cast<std::size_t>(at - origin)];
      return true;
   }

   TLineWalker::TPiece TLineWalker::NextDelimitedPiece(std::uint64_t start, std::uint64_t size)
   {
      std::uint64_t at = start;
      std::uint8_t byte = 0;
      while(ByteAt(at, size, byte) && byte != 13 && byte != 10 && byte != 0)
         ++at;
      if(at >= size)
         return TPiece{size, false};
      ++at;
      while(ByteAt(at, size, byte) && (byte == 13 || byte == 10 || byte == ' '))
         ++at;
      return TPiece{at, true};
   }

   bool TLineWalker::Load(std::uint64_t at, std::uint64_t size)
   {
      std::size_t want = block_size;
      if(at >= size)
         return false;
      if(size - at < want)
         want = static_cast<std::size_t>(size - at);
      length = stream.ReadAt(at, buffer.get(), want);
      origin = at;
      FindNul(0);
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
         if(at < origin || at >= origin + length)
            if(!Load(at, size))
               return TPiece{size, false};
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - origin));
         if(first_nul < offset)
            FindNul(offset);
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
      std::int32_t first, std::int32_t last, std::uint64_t size)
   {
      std::vector<std::uint64_t> starts;
      if(last < first)
         return starts;
      std::int32_t line = from_line;
      std::uint64_t line_start = from_position;
      std::uint64_t piece_start = from_position;
      for(;;)
      {
         TPiece const piece = NextPiece(piece_start, size);
         bool const more = piece.Terminated && piece.End < size;
         if(!more || Counts(piece.End - piece_start))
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
