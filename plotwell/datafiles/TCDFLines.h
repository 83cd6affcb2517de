#ifndef PLOTWELL_DATAFILES_TCDFLINES_H
#define PLOTWELL_DATAFILES_TCDFLINES_H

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
   // The lines of a comma-delimited array file, read through one large
   // block and searched with memchr. A line ends at CR, LF or CR LF; its
   // first field is the array id. With one id shown, a record starts at the
   // first byte of a line whose leading number is the id (lines of other
   // ids are passed over); with all arrays every line with text is a
   // record, and one after the first starts right after the line end byte
   // that closes the text before it (the LF of a CR LF pair). One thread
   // only.
   class TCDFLines
   {
   public:
      static constexpr std::uint64_t None = UINT64_MAX;
      static constexpr std::size_t BlockSize = 1 << 20;

      TCDFLines(TFileStream const &stream, std::uint64_t size, std::size_t block_size = BlockSize);
      ~TCDFLines();
      TCDFLines(TCDFLines const &) = delete;
      TCDFLines &operator=(TCDFLines const &) = delete;

      std::uint64_t Size() const noexcept { return size; }

      // The first record's start; None when the file has none.
      std::uint64_t FirstRecord(std::uint32_t id, bool all, std::function<bool()> const &going = {});
      // The start of the record after the one at start; None at the end,
      // or when the search passes the limit.
      std::uint64_t NextRecord(std::uint64_t start, std::uint32_t id, bool all, std::uint64_t limit = UINT64_MAX);

      // The records after the one at start, as NextRecord finds them one
      // by one, found a block at a time: take(starts, count) gets the starts
      // of each block's records in order (at most Batch at once, none for a
      // block without one) and answers false to stop.
      static constexpr std::size_t Batch = 1024;
      void ForEachRecord(std::uint64_t start, std::uint32_t id, bool all,
         std::function<bool(std::uint64_t const *starts, std::size_t count)> const &take);
      // What ForEachRecord finds, found in pieces of piece bytes by the
      // helpers and this thread (WalkInPieces), each piece read through a
      // reader of its own with blocks of block bytes; going is asked while
      // a piece is awaited.
      void ForEachRecordInPieces(TScanHelpers &helpers, std::uint64_t start, std::uint32_t id, bool all,
         std::uint64_t piece, std::size_t block, std::function<bool(std::uint64_t const *starts, std::size_t count)> const &take,
         std::function<bool()> const &going = {});

      // The offsets from start of the record's values: after each comma of
      // its line (and 0 first with all arrays). At most limit of them.
      std::vector<std::uint32_t> RecordOffsets(std::uint64_t start, bool all, std::size_t limit = SIZE_MAX);
      // The commas of the record's line.
      std::uint64_t Commas(std::uint64_t start);

      // The byte at the position; -1 at or past the end.
      int ByteAt(std::uint64_t position)
      {
         if(position - origin < length)
            return buffer[position - origin];
         return SlowByteAt(position);
      }
      // The first CR or LF at or after the position; the size when none.
      std::uint64_t LineEnd(std::uint64_t from);
      // The first byte at or after the position that is no CR or LF.
      std::uint64_t SkipLineEnds(std::uint64_t from)
      {
         for(;; ++from)
         {
            int const c = ByteAt(from);
            if(c != 13 && c != 10)
               return from < size ? from : size;
         }
      }
      // Whether the text at the position begins with the id's digits and no further digit.
      bool MatchesId(std::uint64_t position, std::uint32_t id);

   private:
      using TTake = std::function<bool(std::uint64_t const *starts, std::size_t count)>;
      // The starts ForEachRecord from start finds from the position on and
      // before limit, as it finds them before it holds one back: with all
      // arrays the last start of the file is a record only once text
      // follows it (the caller's to tell, with RecordFollows).
      void ScanPiece(std::uint64_t start, std::uint64_t from, std::uint64_t limit, std::uint32_t id, bool all,
         TTake const &take);
      // Whether text follows the position: a record starts there.
      bool RecordFollows(std::uint64_t position) { return SkipLineEnds(position) < size; }
      // The scan from start up to limit; after_end tells whether the byte
      // before start ends a line; hold keeps the last start back.
      struct TScan
      {
         std::uint64_t start, limit, after_end;
         bool all, hold;
      };
      void Scan(TScan const &scan, std::uint32_t id, TTake const &take);
      // ForEachRecord over the lanes L; the AVX2 copy inlines all of it.
      template <class L>
      void ScanRecords(TScan const &scan, std::uint32_t id, TTake const &take);
      // With the id's width fixed when it is short (0 otherwise).
      template <class L, std::size_t Width>
      void ScanRecordsOf(TScan const &scan, TTake const &take);
      PLOTWELL_AVX2 __attribute__((flatten)) void ScanRecordsAvx2(TScan const &scan, std::uint32_t id,
         TTake const &take);
      int SlowByteAt(std::uint64_t position);
      bool Load(std::uint64_t at);
      // Calls on_comma(position) for each comma of the line from at on, until it answers false.
      template <class OnComma>
      void ForEachComma(std::uint64_t at, OnComma &&on_comma);
      bool Held(std::uint64_t at) const noexcept { return at >= origin && at < origin + length; }
      void SetDigits(std::uint32_t id);

      TFileStream const &stream;
      std::uint64_t const size;
      std::size_t const capacity;
      std::unique_ptr<std::uint8_t[]> buffer;
      std::uint64_t origin = 0;
      std::size_t length = 0;
      // The last searches for CR and LF in the block: from where, and what they found (None: not in the block).
      std::uint64_t cr_from = None, cr_at = None;
      std::uint64_t lf_from = None, lf_at = None;
      // The digits of the id last matched.
      std::uint32_t digits_of = UINT32_MAX;
      std::string digits;
   };
}

#endif
