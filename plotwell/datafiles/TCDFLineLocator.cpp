#include "plotwell/datafiles/TCDFLineLocator.h"

#include "plotwell/datafiles/TCDFLines.h"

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
      Terminate();
      WaitFor();
   }

   bool TCDFLineLocator::WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
      TRecordSink const &sink)
   {
      // A block read is scanned while it is still in the core's own cache.
      TCDFLines lines(stream, size, 256 * 1024);
      std::uint64_t at = start;
      lines.ForEachRecord(start, FArrayID, FAllArrays, [&](std::uint64_t const *starts, std::size_t count) {
         return HandOn(sink, starts, count, at);
      });
      start = at;
      return true;
   }
}
