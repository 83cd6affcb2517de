#ifndef PLOTWELL_DATAFILES_TFSFWORDS_H
#define PLOTWELL_DATAFILES_TFSFWORDS_H

#include "plotwell/datafiles/ByteLanes.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/TPieceScan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The 2-byte words of a final-storage file, most significant byte first,
   // told apart by their first byte and by bits 10 to 12. A text run's bytes
   // after its word, up to and including the next 0xFF, belong to it; every
   // walk of the file (the record search, the parse, the sampling) passes
   // them over alike, so all of them see the same records. A last lone byte
   // is no word.
   namespace FSFWord
   {
      enum class TKind
      {
         ArrayId,      // first byte 0xFC: starts an array, id in the second byte
         LowRes,       // bits 10 to 12 not all set: magnitude and decimals
         HighId,       // first byte 0xFD, 0xFE or 0xFF: the number in bits 0 to 9
         PassedOver,   // first byte 0x3C to 0x3F
         TextRun,      // first byte 0x7D
         TwoWordStart  // any other word with bits 10 to 12 set
      };

      constexpr TKind Kind(std::uint16_t word) noexcept
      {
         if((word & 0x1C00) != 0x1C00)
            return TKind::LowRes;
         std::uint8_t const high = static_cast<std::uint8_t>(word >> 8);
         if(high == 0xFC)
            return TKind::ArrayId;
         if(high >= 0xFD)
            return TKind::HighId;
         if(high >= 0x3C && high <= 0x3F)
            return TKind::PassedOver;
         if(high == 0x7D)
            return TKind::TextRun;
         return TKind::TwoWordStart;
      }

      // Whether the word gives a value of its own (a column).
      constexpr bool IsValue(TKind kind) noexcept
      {
         return kind == TKind::LowRes || kind == TKind::HighId || kind == TKind::TextRun;
      }

      // m in decimal, at least d digits, "." before the last d digits.
      std::string LowResText(std::uint16_t word);
      // The number in bits 0 to 9 and a blank.
      std::string HighIdText(std::uint16_t word);
      // A word with bits 10 to 12 set met where a value stands, and the two
      // bytes after it: "0.0000" for a zero magnitude, "-" before it when bit
      // 14 is set; no digits for another magnitude.
      std::string TwoWordText(std::uint16_t word, std::uint8_t b3, std::uint8_t b4);
      // A text run's bytes (before its 0xFF) as UTF-8, each byte one
      // character of ISO 8859-1.
      std::string RunText(std::string const &bytes);
   }

   // Reads the words of a final-storage file through one large block. One
   // per thread. The size is fixed at creation: bytes past it are not read.
   class TFSFWordReader
   {
   public:
      static constexpr std::size_t DefaultBlock = 1 << 20;
      static constexpr std::uint64_t None = UINT64_MAX;

      // Over the stream's first size bytes.
      TFSFWordReader(TFileStream const &stream, std::uint64_t size, std::size_t block_size = DefaultBlock);
      ~TFSFWordReader();

      std::uint64_t Size() const noexcept { return size; }

      // The word at the position; false when fewer than two bytes are left.
      bool WordAt(std::uint64_t position, std::uint16_t &word);
      // Where the word after the one at the position starts (a text run's
      // bytes passed over); at most the size.
      std::uint64_t After(std::uint64_t position, std::uint16_t word);

      // From a word start, the first array-id word of the id (any id when
      // any is set); None when the file ends first or keep_going says no
      // (asked once a block).
      std::uint64_t FindArray(std::uint64_t from, std::uint8_t id, bool any,
         std::function<bool()> const &keep_going = {});

      // The array-id words of the id (any when any is set) after the word
      // at start, as FindArray finds them one by one, found a block at a
      // time: take(positions, count) gets each block's in order (at most
      // Batch at once, none for a block without one) and answers false to stop.
      static constexpr std::size_t Batch = 1024;
      void ForEachArray(std::uint64_t start, std::uint8_t id, bool any,
         std::function<bool(std::uint64_t const *positions, std::size_t count)> const &take);

      // What ForEachArray finds, found in pieces of piece bytes by the
      // helpers and this thread (WalkInPieces), each piece read through a
      // reader of its own with blocks of block bytes; going is asked while
      // a piece is awaited.
      void ForEachArrayInPieces(TScanHelpers &helpers, std::uint64_t start, std::uint8_t id, bool any,
         std::uint64_t piece, std::size_t block,
         std::function<bool(std::uint64_t const *positions, std::size_t count)> const &take,
         std::function<bool()> const &going = {});

      // The offsets from start of the values of the record whose array-id
      // word stands at start, up to the next array-id word or the end (the
      // id word itself first when with_id is set); at most limit of them.
      std::vector<std::uint32_t> RecordValues(std::uint64_t start, bool with_id, std::size_t limit = SIZE_MAX);

      // The words from start (an array-id word) up to the next array-id
      // word of the id (any when any is set), two-word starts not counted;
      // stop is that word's position, None when the end of the file came first.
      std::uint64_t CountWords(std::uint64_t start, std::uint8_t id, bool any, std::uint64_t &stop);

   private:
      using TTake = std::function<bool(std::uint64_t const *positions, std::size_t count)>;
      // ForEachArray over the lanes L; the AVX2 copy inlines all of it.
      template <class L, bool Any>
      TScanPoint ScanArrays(TScanPoint from, std::uint64_t limit, std::uint8_t id, TTake const &take);
      PLOTWELL_AVX2 __attribute__((flatten)) TScanPoint ScanArraysAvx2(TScanPoint from, std::uint64_t limit,
         std::uint8_t id, bool any, TTake const &take);
      // The array-id words as ForEachArray finds them, from a word start
      // (or a text run's bytes) up to limit: the words that start before
      // it. Gives where the next word starts (limit or the byte after it),
      // or limit in a run still open there; where it stopped at the end
      // of the file or when take said no.
      TScanPoint ScanPiece(TScanPoint from, std::uint64_t limit, std::uint8_t id, bool any, TTake const &take);
      bool Load(std::uint64_t at);
      // The byte after the next 0xFF from the position on, when it comes
      // before limit; limit in the run otherwise.
      TScanPoint SkipRun(std::uint64_t from, std::uint64_t limit);
      std::uint64_t SkipRun(std::uint64_t from) { return SkipRun(from, size).at; }

      TFileStream const &stream;
      std::uint64_t const size;
      std::size_t const block_size;
      std::unique_ptr<std::uint8_t[]> buffer;
      std::uint64_t origin = 0;
      std::size_t length = 0;
   };
}

#endif
