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
      return tokens ? tokens->reader.GetPRAValue(location, back) : 0;
   }

   bool TPAIndexer::SeekArray(std::uint32_t id, bool step)
   {
      return tokens && tokens->reader.SeekArray(id, step);
   }

   std::uint64_t TPAIndexer::SkipHeader(TFileParser &)
   {
      // The header parser reads only the first MiB; the first array may come later.
      std::string const &name = FIndexInfo->FFilename;
      tokens = std::make_unique<TTokens>(name, UINT64_MAX);
      std::uint64_t const bytes = tokens->parser.FileSize();
      // The reader's thread looks for it in the first bytes only; past them the indexer's does.
      std::uint64_t const searched = WalkingHere() ? std::min(bytes, FirstSearchBytes) : bytes;
      std::uint64_t first = searched < bytes ? TTokens(name, searched).reader.FirstRecord(FArrayID, FAllArrays)
                                             : tokens->reader.FirstRecord(FArrayID, FAllArrays);
      // An id token cut by the end of the search may read as the id: it
      // must be found again with the bytes after the search.
      if(first != TPAReader::None && searched < bytes
         && TTokens(name, std::min(bytes, searched + TPAReader::SearchBytes)).reader.FirstRecord(FArrayID, FAllArrays)
            != first)
         first = TPAReader::None;
      if(first == TPAReader::None)
         return searched < bytes ? NotHere : NoData;
      // The first records are read within their bound, on either thread alike.
      tokens = std::make_unique<TTokens>(name, std::min(bytes, first + 2 * FirstLinesBytes));
      return first;
   }

   void TPAIndexer::FirstLinesDone()
   {
      try
      {
         tokens = std::make_unique<TTokens>(FIndexInfo->FFilename, UINT64_MAX);
      }
      catch(std::exception const &)
      {
         tokens.reset();   // the file is gone: its records read as nothing
      }
   }

   std::unique_ptr<TLineIndex> TPAIndexer::Parse(TPAReader *on, std::int32_t line, std::uint64_t start)
   {
      if(on == nullptr)
         return nullptr;
      std::vector<std::uint32_t> const offsets = on->RecordOffsets(start, FArrayID, FAllArrays, most_values);
      // A record without values has no index; its cells are empty.
      if(offsets.empty())
         return nullptr;
      return NewLineIndex(line, start, offsets);
   }

   std::unique_ptr<TLineIndex> TPAIndexer::ParseLine(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(tokens ? &tokens->reader : nullptr, line, start);
   }

   bool TPAIndexer::Here()
   {
      if(here_tokens)
         return true;
      try
      {
         here_tokens = std::make_unique<TTokens>(FIndexInfo->FFilename, UINT64_MAX);
      }
      catch(std::exception const &)
      {
         return false;
      }
      return true;
   }

   std::unique_ptr<TLineIndex> TPAIndexer::ParseWith(TFileParser &, std::int32_t line, std::uint64_t start)
   {
      return Parse(Here() ? &here_tokens->reader : nullptr, line, start);
   }

   bool TPAIndexer::RecordStartsHere(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
      std::int32_t last, std::vector<std::uint64_t> &starts)
   {
      starts.clear();
      if(Here())
         starts = RecordStarts(from_line, from_position, first, last, UINT64_MAX,
            [&](std::uint64_t at) { return here_tokens->reader.NextRecord(at, FArrayID, FAllArrays); });
      return true;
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
      if(!tokens)
         return {};
      return RecordStarts(from_line, from_position, first, last, limit,
         [&](std::uint64_t at) { return tokens->reader.NextRecord(at, FArrayID, FAllArrays); });
   }
}
