#ifndef PLOTWELL_DATAFILES_TLINEWALKER_H
#define PLOTWELL_DATAFILES_TLINEWALKER_H

#include "plotwell/datafiles/TFileStream.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Plotwell
{
   // How the pieces of a text file end.
   enum class TLineEnds
   {
      // At the record delimiter (CR or LF) or a NUL byte; a piece of 2 bytes
      // or less (a blank line, the LF of a CR LF pair) is no line.
      Record,
      // At the first CR, LF or NUL, together with every CR, LF and blank
      // after it; every piece is a line (the delimited-text reader's rule).
      Delimited
   };

   // Walks a text file piece by piece. Reads go through one large block
   // (1 MiB), searched with memchr; each block is searched for NUL once.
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
      };

      // The piece that starts at start, in a file of the given size.
      TPiece NextPiece(std::uint64_t start, std::uint64_t size);

      // Whether a piece of that length starts a line.
      bool Counts(std::uint64_t length) const noexcept { return ends == TLineEnds::Delimited || length > 2; }

      // From the exact start of line from_line, the starts of the lines
      // first to last (within the file as it is now); fewer when it ends first.
      std::vector<std::uint64_t> LineStarts(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
         std::int32_t last, std::uint64_t size);

      // Calls on_piece(end, length) for every piece that ends before size,
      // from start on, until it returns false; returns the start of the
      // piece it stopped in front of (the piece that runs to the end of
      // the file, or the one after the refused one). The locator's loop.
      template <class OnPiece>
      std::uint64_t Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece);

      // Drops the buffered block, so bytes written since are seen.
      void Forget() noexcept { length = 0; }

   private:
      bool Load(std::uint64_t at, std::uint64_t size);
      void FindNul(std::size_t from) noexcept;
      TPiece NextDelimitedPiece(std::uint64_t start, std::uint64_t size);
      bool ByteAt(std::uint64_t at, std::uint64_t size, std::uint8_t &byte);

      TFileStream const &stream;
      std::uint8_t const delimiter;
      std::size_t const block_size;
      TLineEnds const ends;
      std::unique_ptr<std::uint8_t[]> buffer;
      std::uint64_t origin = 0;    // file position of buffer[0]
      std::size_t length = 0;      // bytes held
      std::size_t first_nul = 0;   // first NUL at or after the last search point; length when none
   };

   template <class OnPiece>
   std::uint64_t TLineWalker::Walk(std::uint64_t start, std::uint64_t size, OnPiece &&on_piece)
   {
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
      while(at < size)
      {
         if(at < origin || at >= origin + length)
            if(!Load(at, size))
               break;
         std::uint8_t const *const data = buffer.get();
         std::size_t offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = length;
         while(offset < held)
         {
            if(first_nul < offset)
               FindNul(offset);
            std::size_t const limit = first_nul < held ? first_nul + 1 : held;
            void const *found = std::memchr(data + offset, delimiter, limit - offset);
            std::size_t end = 0;
            if(found != nullptr)
               end = static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - data) + 1;
            else if(first_nul < held)
               end = first_nul + 1;
            else
               break;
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
