#include "plotwell/datafiles/TPAIndexer.h"

#include "plotwell/datafiles/TPALineLocator.h"

namespace Plotwell
{
   namespace
   {
      // A record with more values than this is cut there (the index may
      // take 0.1 % of the file).
      constexpr std::size_t most_values = 1 << 20;
   }

   TPAIndexer::TPAIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
      std::uint32_t array_id, bool all_arrays):
      TArrayIndexer(std::move(info), owner, waits, array_id, all_arrays)
   {
   }

   TPAIndexer::~TPAIndexer()
   {
      Shutdown();
   }

   double TPAIndexer::GetPRAValue(int location, bool back)
   {
      return reader ? reader->GetPRAValue(location, back) : 0;
   }

   bool TPAIndexer::SeekArray(std::uint32_t id, bool step)
   {
      return reader && reader->SeekArray(id, step);
   }

   std::uint64_t TPAIndexer::SkipHeader(TFileParser &)
   {
      // The header parser reads only the first MiB; the first array may come later.
      parser = std::make_unique<TFileParser>(FIndexInfo->FFilename);
      reader = std::make_unique<TPAReader>(*parser);
      std::uint64_t const first = reader->FirstRecord(FArrayID, FAllArrays);
      return first == TPAReader::None ? NoData : first;
   }

   std::unique_ptr<TLineIndex> TPAIndexer::ParseLine(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      if(!reader)
         return nullptr;
      std::vector<std::uint32_t> const offsets = reader->RecordOffsets(start, FArrayID, FAllArrays, most_values);
      // A record without values has no index; its cells are empty.
      if(offsets.empty())
         return nullptr;
      return NewLineIndex(line, start, offsets);
   }

   std::unique_ptr<TTextLineLocator> TPAIndexer::MakeLocator(platform::WindowHandle indexer_window, std::uint8_t,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event)
   {
      return std::make_unique<TPALineLocator>(FIndexInfo, indexer_window, start, waits, locator_event, FArrayID,
         FAllArrays);
   }

   std::vector<std::uint64_t> TPAIndexer::LineStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t, std::uint64_t limit)
   {
      if(!reader)
         return {};
      return RecordStarts(from_line, from_position, first, last, limit,
         [&](std::uint64_t at) { return reader->NextRecord(at, FArrayID, FAllArrays); });
   }
}
