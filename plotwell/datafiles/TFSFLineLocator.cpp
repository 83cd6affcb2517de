/*
 * Finds record starts by walking the file's array-id words, in one pass or split into pieces among
 * helpers, and passes each batch of positions to the base class's HandOn.
 */
#include "plotwell/datafiles/TFSFLineLocator.h"

#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/TPieceScan.h"

namespace Plotwell
{
   TFSFLineLocator::TFSFLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event, std::uint8_t array_id, bool all_arrays):
      TTextLineLocator(std::move(info), indexer_window, 13, TLineEnds::Delimited, start, waits, locator_event),
      FArrayID(array_id), FAllArrays(all_arrays)
   {
   }

   TFSFLineLocator::~TFSFLineLocator()
   {
      // The thread has to end here, not in a base destructor, since it may still be inside
      // WalkRecords and using this class's fields.
      Terminate();
      WaitFor();
   }

   bool TFSFLineLocator::WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
      TRecordSink const &sink)
   {
      std::uint64_t at = start;
      auto const hand_on = [&](std::uint64_t const *positions, std::size_t count) {
         return HandOn(sink, positions, count, at);
      };
      TScanHelpers &helpers = TScanHelpers::Instance();
      TFSFWordReader words(stream, size, ScanBlock);
      // Only the split walk asks Terminated() itself; the plain one ends early only when hand_on
      // returns false.
      if(InPieces(helpers, start, size))
         words.ForEachArrayInPieces(helpers, start, FArrayID, FAllArrays, PieceBytes, ScanBlock, hand_on,
            [this] { return !Terminated(); });
      else
         words.ForEachArray(start, FArrayID, FAllArrays, hand_on);
      start = at;
      return true;
   }
}
