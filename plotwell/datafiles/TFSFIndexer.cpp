#include "plotwell/datafiles/TFSFIndexer.h"

#include "plotwell/datafiles/TFSFLineLocator.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      constexpr int sampled_records = 101;
      // A record with more values than this (a zero-filled tail reads as
      // one) is cut there: its index would outgrow what the file's may take.
      constexpr std::size_t most_values = 1 << 20;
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
      std::uint64_t const bytes = stream->Size();
      size = bytes;
      auto const going = [this] { return !Terminated(); };
      // The reader's thread looks for it in the first bytes only; past them
      // the indexer's does. Words start where they do in the whole file.
      std::uint64_t const searched = WalkingHere() ? std::min(bytes, FirstSearchBytes) : bytes;
      std::uint64_t const first = TFSFWordReader(*stream, searched).FindArray(0, id(), FAllArrays, going);
      if(first == TFSFWordReader::None)
         return searched < bytes ? NotHere : NoData;
      if(bytes - first < 5)
         return first;
      // The first records and their sample are read within their bound, on either thread alike.
      words = std::make_unique<TFSFWordReader>(*stream, std::min(bytes, first + 2 * FirstLinesBytes));
      std::uint64_t at = first;
      std::uint64_t count = 0;
      for(int i = 0; i < sampled_records && !Terminated(); ++i)
      {
         std::uint64_t stop = 0;
         count = words->CountWords(at, id(), FAllArrays, stop);
         if(stop == TFSFWordReader::None)
         {
            // Only a record that reaches the end of the file is judged by it.
            if(words->Size() == bytes && count > bytes / 3)
               return NoData;
            break;
         }
         at = stop;
      }
      FExpectedElementCount = static_cast<std::int32_t>(std::clamp<std::uint64_t>(count, 1, 65535));
      return first;
   }

   void TFSFIndexer::FirstLinesDone()
   {
      if(stream)
         words = std::make_unique<TFSFWordReader>(*stream, size.load());
   }

   std::unique_ptr<TLineIndex> TFSFIndexer::Parse(TFSFWordReader *on, std::int32_t line, std::uint64_t start)
   {
      return NewLineIndex(line, start, on ? on->RecordValues(start, FAllArrays, most_values) : std::vector<std::uint32_t>());
   }

   std::unique_ptr<TLineIndex> TFSFIndexer::ParseLine(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(words.get(), line, start);
   }

   bool TFSFIndexer::Here()
   {
      if(here_words)
         return true;
      try
      {
         here_stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
      }
      catch(std::exception const &)
      {
         return false;
      }
      here_words = std::make_unique<TFSFWordReader>(*here_stream, size.load());
      return true;
   }

   std::unique_ptr<TLineIndex> TFSFIndexer::ParseWith(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(Here() ? here_words.get() : nullptr, line, start);
   }

   bool TFSFIndexer::RecordStartsHere(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
      std::int32_t last, std::vector<std::uint64_t> &starts)
   {
      starts.clear();
      if(Here())
         starts = Starts(*here_words, from_line, from_position, first, last);
      return true;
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
      return Starts(*words, from_line, from_position, first, last);
   }

   std::vector<std::uint64_t> TFSFIndexer::Starts(TFSFWordReader &on, std::int32_t from_line,
      std::uint64_t from_position, std::int32_t first, std::int32_t last)
   {
      auto const going = [this] { return !Terminated(); };
      return RecordStarts(from_line, from_position, first, last, UINT64_MAX,
         [&](std::uint64_t at) { return on.FindArray(at + 2, id(), FAllArrays, going); });
   }
}
