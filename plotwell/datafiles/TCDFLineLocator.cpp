/*
 * Walks a file's record starts with a TCDFLines of its own, in pieces with the scan helpers when
 * InPieces says so and on this thread alone otherwise, and hands each batch with the sink to
 * HandOn.
 */
#include "plotwell/datafiles/TCDFLineLocator.h"

#include "plotwell/datafiles/TCDFLines.h"
#include "plotwell/datafiles/TPieceScan.h"

namespace Plotwell
{
   TCDFLineLocator::TCDFLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event, std::uint32_t array_id, bool all_arrays):
      TTextLineLocator(std::move(info), indexer_window, 13, TLineEnds::Delimited, start, waits, locator_event),
      FArrayID(array_id), FAllArrays(all_arrays)
   {
   }

   TCDFLineLocator::~TCDFLineLocator()
   {
      // The thread has to end here: WalkRecords reads FArrayID and FAllArrays, which are gone by
      // the time the base's destructor runs.
      Terminate();
      WaitFor();
   }

   bool TCDFLineLocator::WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
      TRecordSink const &sink)
   {
      TCDFLines lines(stream, size, ScanBlock);
      std::uint64_t at = start;
      auto const hand_on = [&](std::uint64_t const *starts, std::size_t count) { return HandOn(sink, starts, count, at); };
      TScanHelpers &helpers = TScanHelpers::Instance();
      if(InPieces(helpers, start, size))
         lines.ForEachRecordInPieces(helpers, start, FArrayID, FAllArrays, PieceBytes, ScanBlock, hand_on,
            [this] { return !Terminated(); });
      else
         lines.ForEachRecord(start, FArrayID, FAllArrays, hand_on);
      start = at;
      return true;
   }
}
