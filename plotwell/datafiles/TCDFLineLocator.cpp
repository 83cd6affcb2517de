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
      TCDFLines lines(stream, size);
      std::uint64_t at = start;
      for(;;)
      {
         std::uint64_t const next = lines.NextRecord(at, FArrayID, FAllArrays);
         if(next == TCDFLines::None || !sink(next, next - at))
            break;
         at = next;
      }
      start = at;
      return true;
   }
}
