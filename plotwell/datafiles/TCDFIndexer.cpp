#include "plotwell/datafiles/TCDFIndexer.h"

#include "plotwell/datafiles/TCDFLineLocator.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      constexpr int sampled_lines = 101;
      // The sample ends here at the latest: the records of a rare id may lie far apart.
      constexpr std::uint64_t sample_bytes = 4 << 20;
      // A line with more values than this is cut there: its index would
      // outgrow the 0.1 % of the file that the index may take.
      constexpr std::size_t most_values = 1 << 20;
   }

   TCDFIndexer::TCDFIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
      std::uint32_t array_id, bool all_arrays):
      TArrayIndexer(std::move(info), owner, waits, array_id, all_arrays)
   {
   }

   TCDFIndexer::~TCDFIndexer()
   {
      Shutdown();
   }

   void TCDFIndexer::Entering()
   {
      if(TraceListening("trace"))
         trace("$" + IntToHex(reinterpret_cast<std::uintptr_t>(this), 16) + " procedure tcdfindexer.execute Entering");
   }

   std::uint64_t TCDFIndexer::SkipHeader(TFileParser &)
   {
      // The header parser reads only the first MiB; the first record may come later.
      stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
      std::uint64_t const bytes = stream->Size();
      size = bytes;
      // The reader's thread looks for it in the first bytes only; past them the indexer's does.
      std::uint64_t const searched = WalkingHere() ? std::min(bytes, FirstSearchBytes) : bytes;
      std::uint64_t first = TCDFLines::None;
      {
         TCDFLines search(*stream, searched);
         first = search.FirstRecord(FArrayID, FAllArrays, [this] { return !Terminated(); });
      }
      lines = std::make_unique<TCDFLines>(*stream, bytes);
      // An id cut by the end of the search may read as the id.
      if(first != TCDFLines::None && !FAllArrays && searched < bytes && !lines->MatchesId(first, FArrayID))
         first = TCDFLines::None;
      if(first == TCDFLines::None)
         return searched < bytes ? NotHere : NoData;
      // The first lines and their sample are read within their bound, on either thread alike.
      lines = std::make_unique<TCDFLines>(*stream, std::min(bytes, first + 2 * FirstLinesBytes));
      std::uint64_t at = first;
      for(int i = 1; i < sampled_lines && !Terminated(); ++i)
      {
         std::uint64_t const next = lines->NextRecord(at, FArrayID, FAllArrays, first + sample_bytes);
         if(next == TCDFLines::None)
            break;
         at = next;
      }
      FExpectedElementCount = static_cast<std::int32_t>(std::clamp<std::uint64_t>(lines->Commas(at) + 1, 1, 65535));
      return first;
   }

   void TCDFIndexer::FirstLinesDone()
   {
      if(stream)
         lines = std::make_unique<TCDFLines>(*stream, size.load());
   }

   std::unique_ptr<TLineIndex> TCDFIndexer::Parse(TCDFLines *on, std::int32_t line, std::uint64_t start)
   {
      return NewLineIndex(line, start, on ? on->RecordOffsets(start, FAllArrays, most_values) : std::vector<std::uint32_t>());
   }

   std::unique_ptr<TLineIndex> TCDFIndexer::ParseLine(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(lines.get(), line, start);
   }

   bool TCDFIndexer::Here()
   {
      if(here_lines)
         return true;
      try
      {
         here_stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
      }
      catch(std::exception const &)
      {
         return false;
      }
      here_lines = std::make_unique<TCDFLines>(*here_stream, size.load());
      return true;
   }

   std::unique_ptr<TLineIndex> TCDFIndexer::ParseWith(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(Here() ? here_lines.get() : nullptr, line, start);
   }

   bool TCDFIndexer::RecordStartsHere(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
      std::int32_t last, std::vector<std::uint64_t> &starts)
   {
      starts.clear();
      if(Here())
         starts = RecordStarts(from_line, from_position, first, last, UINT64_MAX,
            [&](std::uint64_t at) { return here_lines->NextRecord(at, FArrayID, FAllArrays); });
      return true;
   }

   std::unique_ptr<TTextLineLocator> TCDFIndexer::MakeLocator(platform::WindowHandle indexer_window, std::uint8_t,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event)
   {
      return std::make_unique<TCDFLineLocator>(FIndexInfo, indexer_window, start, waits, locator_event, FArrayID,
         FAllArrays);
   }

   std::vector<std::uint64_t> TCDFIndexer::LineStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t, std::uint64_t limit)
   {
      if(!lines)
         return {};
      return RecordStarts(from_line, from_position, first, last, limit,
         [&](std::uint64_t at) { return lines->NextRecord(at, FArrayID, FAllArrays, limit); });
   }
}
