// Arbitrary bytes walked as a comma-delimited and as a final-storage array
// file in pieces, with no helpers: the first byte sets the piece size, the
// second the id (odd: all arrays). The pieces must find the records one
// scan finds, record by record, whatever the piece bounds cut.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TCDFLines.h"
#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/TPieceScan.h"
#include "testsupport/plotwell/RecordStarts.h"

#include <cstdint>

namespace
{
   using testsupport::first_and_scanned;

   // The records one scan finds from the first, and those the pieces find.
   template <class OneScan, class InPieces>
   void expect_alike(std::uint64_t first, std::uint64_t none, OneScan &&one_scan, InPieces &&in_pieces)
   {
      if(first_and_scanned(first, none, one_scan) != first_and_scanned(first, none, in_pieces))
         __builtin_trap();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 2)
      return 0;
   std::uint64_t const piece = 1 + data[0] % 80;
   std::uint8_t const id = data[1];
   bool const all = (id & 1) != 0;
   fuzzharness::MemoryFile const input(data + 2, size - 2);
   if(!input.Ok())
      return 0;
   static Plotwell::TScanHelpers none(0);
   Plotwell::TFileStream const stream(input.Path());
   Plotwell::TCDFLines lines(stream, stream.Size(), 64);
   std::uint32_t const cdf_id = id / 2;
   expect_alike(lines.FirstRecord(cdf_id, all), Plotwell::TCDFLines::None,
      [&](std::uint64_t at, auto const &take) { lines.ForEachRecord(at, cdf_id, all, take); },
      [&](std::uint64_t at, auto const &take) { lines.ForEachRecordInPieces(none, at, cdf_id, all, piece, 64, take); });
   Plotwell::TFSFWordReader words(stream, stream.Size(), 64);
   expect_alike(words.FindArray(0, id, all), Plotwell::TFSFWordReader::None,
      [&](std::uint64_t at, auto const &take) { words.ForEachArray(at, id, all, take); },
      [&](std::uint64_t at, auto const &take) { words.ForEachArrayInPieces(none, at, id, all, piece, 64, take); });
   return 0;
}
