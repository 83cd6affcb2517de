#include "plotwell/datafiles/TFSFLineLocator.h"

#include "plotwell/datafiles/TFSFWords.h"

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
      Terminate();
      WaitFor();
   }

   bool TFSFLineLocator::WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
      TRecordSink const &sink)
   {
      // A block read is scanned while it is still in the core's own cache.
      TFSFWordReader words(stream, size, 256 * 1024);
      std::uint64_t at = start;
      words.ForEachArray(start, FArrayID, FAllArrays, [&](std::uint64_t const *positions, std::size_t count) {
         return HandOn(sink, positions, count, at);
      });
      start = at;
      return true;
   }
}
