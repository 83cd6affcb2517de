#include "plotwell/datafiles/TFSFIndexer.h"

#include "plotwell/datafiles/TFSFLineLocator.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      constexpr int sampled_records = 101;
   }

   TFSFIndexer::TFSFIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
      std::uint32_t array_id, bool all_arrays):
      TArrayIndexer(std::move(info), owner, waits, array_id, all_arrays)
   {
   }

   TFSFIndexer::~TFSFIndexer()
   {
      Shutdown();
   }

   std::uint64_t TFSFIndexer::SkipHeader(TFileParser &)
   {
      // The header parser reads only the first MiB; the records may start later.
      if(!FAllArrays && FArrayID > 255)
         return NoData;
      stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
      std::uint64_t const size = stream->Size();
      words = std::make_unique<TFSFWordReader>(*stream, size);
      auto const going = [this] { return !Terminated(); };
      std::uint64_t const first = words->FindArray(0, id(), FAllArrays, going);
      if(first == TFSFWordReader::None || size - first < 5)
         return first == TFSFWordReader::None ? NoData : first;
      std::uint64_t at = first;
      std::uint64_t count = 0;
      for(int i = 0; i < sampled_records && !Terminated(); ++i)
      {
         std::uint64_t stop = 0;
         count = words->CountWords(at, id(), FAllArrays, stop);
         if(stop == TFSFWordReader::None)
         {
            if(count > size / 3)
               return NoData;
            break;
         }
         at = stop;
      }
      FExpectedElementCount = static_cast<std::int32_t>(std::clamp<std::uint64_t>(count, 1, 65535));
      return first;
   }

   std::unique_ptr<TLineIndex> TFSFIndexer::ParseLine(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return NewLineIndex(line, start, words ? words->RecordValues(start, FAllArrays) : std::vector<std::uint32_t>());
   }

   std::unique_ptr<TTextLineLocator> TFSFIndexer::MakeLocator(platform::WindowHandle indexer_window, std::uint8_t,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event)
   {
      return std::make_unique<TFSFLineLocator>(FIndexInfo, indexer_window, start, waits, locator_event, id(),
         FAllArrays);
   }

   // Records are found by their ids' words, which a walk of the file's
   // blocks stops between; the limit of a line walk does not apply.
   std::vector<std::uint64_t> TFSFIndexer::LineStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t, std::uint64_t)
   {
      if(!words)
         return {};
      auto const going = [this] { return !Terminated(); };
      return RecordStarts(from_line, from_position, first, last, UINT64_MAX,
         [&](std::uint64_t at) { return words->FindArray(at + 2, id(), FAllArrays, going); });
   }
}
