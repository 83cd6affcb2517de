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
      TFSFWordReader words(stream, size);
      std::uint64_t at = start;
      auto const going = [this] { return !Terminated(); };
      for(;;)
      {
         std::uint64_t const next = words.FindArray(at + 2, FArrayID, FAllArrays, going);
         if(next == TFSFWordReader::None || !sink(next, next - at))
            break;
         at = next;
      }
      start = at;
      return true;
   }
}
