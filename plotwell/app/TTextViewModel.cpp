/*
 * Serves lines of a file while an indexer may still be walking it. LoadFile and Reload start an
 * indexer on a fresh index; its reports reach MessageCatcher through the hidden window, and
 * LinesCounted adopts the new index, total and long limit. GetLine looks a line up there and, in
 * an irregular block, scans forward with a finder that reads through Parser. Between a reload and
 * its first report FShownIndex is still the old index, which keeps the old lines readable.
 */
#include "plotwell/app/TTextViewModel.h"

#include "plotwell/app/TTextLineFinder.h"
#include "plotwell/app/ViewLineText.h"
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/WindowMessages.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      char const *const MessageClass = "TMDITextFormMessages";
      char const *const Context = "TextFile";
   }

   TTextViewModel::TTextViewModel()
   {
      FMessageHWnd = CreateHiddenWindow(MessageClass, &TTextViewModel::MessageCatcher, this);
   }

   TTextViewModel::~TTextViewModel()
   {
      // The indexer posts to the window, so it has to end before the window goes.
      StopIndexer();
      DestroyHiddenWindow(FMessageHWnd, MessageClass);
   }

   std::intptr_t TTextViewModel::MessageCatcher(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *const self = HiddenWindowOwner<TTextViewModel>(window);
      if(self == nullptr || message != TM_INDEXER_NEWS)
         return platform::default_window_proc(window, message, wparam, lparam);
      if(wparam == IndexerNews::LinesCounted)
         self->LinesCounted();
      return 1;
   }

   void TTextViewModel::LoadFile(std::string const &Filename)
   {
      // Opened before anything changes: if this throws, an earlier file, its index and its indexer
      // stay as they were.
      auto parser = std::make_unique<TFileParser>(Filename);
      StopIndexer();
      Parser = std::move(parser);
      FScanFinder.reset();
      FFilename = Filename;
      FViewMode = vmText;
      StartIndexer();
      // Running out of time is not an error: LinesCounted takes what is counted by then, perhaps
      // nothing, and later reports bring the rest.
      FIndexInfo->FReadyEvent.WaitFor(ReadyWaitMs);
      LinesCounted();
   }

   void TTextViewModel::Reload()
   {
      if(FViewMode != vmText || Parser == nullptr)
         return;
      StopIndexer();
      // The reports of the old indexer not yet taken would read the new
      // index: they go with the window.
      DestroyHiddenWindow(FMessageHWnd, MessageClass);
      FMessageHWnd = CreateHiddenWindow(MessageClass, &TTextViewModel::MessageCatcher, this);
      StartIndexer();
   }

   void TTextViewModel::StartIndexer()
   {
      FIndexInfo = std::make_shared<TIndexInfo>(FFilename);
      FIndexer = FIndexerMaker ? FIndexerMaker(FIndexInfo, FFilename, FMessageHWnd)
                               : std::make_unique<TTextViewIndexer>(FIndexInfo, FFilename, FMessageHWnd);
      FIndexing = true;
      if(FIndexHere)
         FIndexer->RunHere();
      else
         FIndexer->Start();
   }

   void TTextViewModel::StopIndexer()
   {
      // Freeing it asks it to end and waits.
      FIndexer.reset();
      FIndexing = false;
   }

   void TTextViewModel::LinesCounted()
   {
      if(FIndexer == nullptr)
         return;
      if(FShownIndex != FIndexInfo)
      {
         // A new index: the file may have changed since the reader took its size.
         FShownIndex = FIndexInfo;
         // The remembered scan position belongs to the old index, and the finder keeps the size it
         // was made with; either one, if kept, could give wrong line starts.
         FScanLine = 0;
         Parser->Refresh();
         FScanFinder.reset();
      }
      FShownLongLimit = FIndexer->Sample().LongLimit();
      FTotalLines = static_cast<std::uint32_t>(std::max(0, FIndexInfo->TotalLines()));
      // If the walk ends between the reading of the total and this line, the total is an old one;
      // the final report, posted after done is set, then brings the right one.
      FIndexing = !FIndexer->Done();
      if(OnLinesCounted)
         OnLinesCounted();
   }

   TTextLineFinder &TTextViewModel::ScanFinder()
   {
      if(FScanFinder == nullptr)
         FScanFinder = std::make_unique<TTextLineFinder>(
            [this](std::uint64_t offset, void *out, std::size_t count, int &error) {
               // CopyBytes hands back no error code, so a failed read shows as a short count,
               // which the finder raises and GetLine turns into an empty line.
               error = 0;
               return Parser->CopyBytes(offset, out, count);
            },
            Parser->FileSize(), TFileParser::BlockSize);
      return *FScanFinder;
   }

   std::uint64_t TTextViewModel::ScanTo(std::int32_t from_line, std::uint64_t from_position, std::int32_t line)
   {
      std::int32_t at_line = from_line;
      std::uint64_t at = from_position;
      // Lines read one after another continue where the last scan stopped.
      if(FScanLine >= from_line && FScanLine <= line)
      {
         at_line = FScanLine;
         at = FScanStart;
      }
      TTextLineFinder &finder = ScanFinder();
      for(; at_line < line && at < finder.Size(); ++at_line)
         at = finder.LineEnd(at, FShownLongLimit);
      // Both are set only after the loop, so that a read that throws leaves the earlier pair
      // intact.
      FScanLine = at_line;
      FScanStart = at;
      return at;
   }

   std::string TTextViewModel::GetLine(std::uint32_t LineNumber)
   {
      bool cut = false;
      return GetLine(LineNumber, UINT64_MAX, cut);
   }

   std::string TTextViewModel::GetLine(std::uint32_t LineNumber, std::uint64_t max_bytes, bool &cut)
   {
      cut = false;
      if(LineNumber == 0 || LineNumber >= FTotalLines || FShownIndex == nullptr || Parser == nullptr)
         return std::string();
      auto const line = static_cast<std::int32_t>(LineNumber);
      TRLEList::TLineLookup const found = FShownIndex->WithRuns([line](TRLEList &runs) { return runs.Lookup(line); });
      if(!found.Found)
         return std::string();
      std::uint64_t start = found.Position;
      std::uint64_t end = 0;
      try
      {
         if(found.Length != 0)
            end = start + found.Length;
         else
         {
            // A checkpoint among lines of varying length: found by the walk's own rules.
            if(found.Irregular)
               start = ScanTo(found.RunFirstLine, found.Position, line);
            end = ScanFinder().LineEnd(start, FShownLongLimit);
         }
      }
      catch(std::exception const &)
      {
         return std::string();
      }
      end = std::min(end, Parser->FileSize());
      // max_bytes counts raw bytes of the file, line end included: with a limit of 16384, a line
      // of 16384 bytes is whole and one of 16385 is cut.
      if(end - start > max_bytes)
      {
         end = start + max_bytes;
         cut = true;
      }
      std::string bytes(static_cast<std::size_t>(end > start ? end - start : 0), '\0');
      bytes.resize(Parser->CopyBytes(start, bytes.data(), bytes.size()));
      return DecodeTextLine(bytes);
   }

   std::uint64_t TTextViewModel::BytesRead() const noexcept
   {
      return Parser ? Parser->BytesRead() : 0;
   }

   std::string TTextViewModel::ShownLine(std::uint32_t LineNumber)
   {
      bool cut = false;
      std::string text = GetLine(LineNumber, ShownLineBytes, cut);
      return cut ? text + "\xE2\x80\xA6" : text;
   }

   std::string TTextViewModel::ProgressText() const
   {
      if(FIndexer == nullptr)
         return std::string();
      std::size_t const slash = FFilename.rfind('/');
      std::string const name = slash == std::string::npos ? FFilename : FFilename.substr(slash + 1);
      // The count comes from the index being filled, not from FTotalLines: after a reload it
      // starts anew while the old lines are still shown.
      if(FIndexing)
         return getStrFormat("tv_IndexingLines", Context, "Indexing %s: %d lines",
            {name, static_cast<int>(std::max(0, FIndexInfo->TotalLines()))});
      // The reason is final here: the indexer sets it before done, and with an indexer present
      // FIndexing is false only once done was seen.
      std::string const reason = FIndexer->StopReason();
      if(reason.empty())
         return std::string();
      return getStrFormat("tv_IndexingStopped", Context, "Indexing %s stopped: %s", {name, reason});
   }
}
