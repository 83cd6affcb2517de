/*
 * Serves rows, cells and whole columns of a large text file from an index that an indexer fills on
 * its own thread, on a host or on the calling thread. The two sides meet in FIndexInfo: requests
 * go out as posts, and news comes back as window messages that MessageCatcher turns into line
 * counts and subscriber notices. A read looks in the index first; on a miss it either waits for
 * the indexer or parses the row here. Column and stamp passes need only the line starts and take
 * their fields straight from the file's bytes. The index must exist before the indexer starts, and
 * the indexer must stop before the file and index are let go.
 */
#include "plotwell/datafiles/TIndexedTextFile.h"

#include "plotwell/runtime/QelDateTimeScan.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <span>

namespace Plotwell
{
   namespace
   {
      constexpr char news_class[] = "PlotwellTextFileNews";
      constexpr std::uint8_t CR = 13, LF = 10, Quote = '"';
   }

   TIndexedTextFile::TIndexedTextFile()
   {
      // One registration serves every instance in the process; call_once also holds back a second
      // constructor until the first has finished it.
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(news_class, MessageCatcher); });
      FMessageHWnd = platform::create_window(news_class, "text file");
      // MessageCatcher is static and finds its object through this value. A message that comes
      // before it is set reads null there and goes to the default procedure.
      platform::set_window_user_data(FMessageHWnd, reinterpret_cast<std::uintptr_t>(this));
   }

   TIndexedTextFile::~TIndexedTextFile()
   {
      BeginDestroy();
      // The indexer posts its news to the window and works on the index, so it is stopped before
      // either of them goes.
      StopIndexer();
      platform::destroy_window(FMessageHWnd);
      FinalizeIndexInfo();
      CloseFile();
   }

   // What lparam means depends on the news in wparam: a request's id for LinesServed, a row number
   // for RowsParsed. Messages handled here return 1; the others get the platform's default answer.
   std::intptr_t TIndexedTextFile::MessageCatcher(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *file = reinterpret_cast<TIndexedTextFile *>(platform::window_user_data(window));
      if(file == nullptr || message != TM_INDEXER_NEWS)
         return platform::default_window_proc(window, message, wparam, lparam);
      // The id is the key under which RequestLines stored its request; the entry is dropped here,
      // and the news still goes on to HandleNews.
      if(wparam == IndexerNews::LinesServed)
         file->pending_requests.erase(lparam);
      if(wparam == IndexerNews::RowsParsed)
      {
         // The rows that showed as loading read now; a view repaints them.
         auto const block = file->FAskedBlocks.find((static_cast<std::uint32_t>(lparam) - 1) / TTextIndexer::BlockLines);
         // Only a block that RowState asked for and that is not yet marked served sends a notice,
         // so repeated news for one block repaints once.
         if(block != file->FAskedBlocks.end() && !block->second)
         {
            block->second = true;
            file->NotifySubscribers(file, ViewFileMessage::RowsArrived, 0);
         }
         return 1;
      }
      file->HandleNews(static_cast<std::uint32_t>(wparam), lparam);
      return 1;
   }

   // Each opening gets a fresh index. It has to be made before StartIndexer, which uses FIndexInfo
   // without a test for null.
   void TIndexedTextFile::InitializeIndexInfo()
   {
      FIndexInfo = std::make_shared<TIndexInfo>(FFilename);
   }

   void TIndexedTextFile::FinalizeIndexInfo()
   {
      FIndexInfo.reset();
   }

   // Returns whether the first lines are in by the time it returns. False is not final: when the
   // news arrives later, FirstLinesNews takes up what they tell.
   bool TIndexedTextFile::StartIndexer()
   {
      // State tied to the previous indexer is dropped first: served marks would make RowState
      // answer Ready for rows of the new index, and the old row parser was opened on the file as
      // it was.
      FAskedBlocks.clear();
      FFirstLinesTaken = false;
      FRowParser.reset();
      // Reset before the new indexer exists; done later, it could wipe out the signal the wait
      // below depends on.
      FIndexInfo->FReadyEvent.ResetEvent();
      FIndexer = MakeIndexer(FIndexInfo, FMessageHWnd);
      if(ParsesRowsHere() && !FIndexOnCallingThread)
      {
         // The first lines are read here, a bounded read, rather than waited
         // for; the indexer's queue takes posts before its thread stands.
         bool const walked = FIndexer->WalkFirstLinesHere();
         if(IndexesOnHost())
            FIndexer->StartHosted();
         else
            FIndexer->Start();
         return walked;
      }
      if(FIndexOnCallingThread)
         FIndexer->StartHere();
      else if(IndexesOnHost())
         FIndexer->StartHosted();
      else
         FIndexer->Start();
      // Two waits in turn, for the queue and then for the first lines, each given ReadyMs, so a
      // start may take up to the sum of both.
      FIndexer->WaitQueue(FWaits.ReadyMs);
      return FIndexInfo->FReadyEvent.WaitFor(FWaits.ReadyMs) == TWaitResult::wrSignaled;
   }

   // May be called with no indexer, as the destructor does after a reload that failed early.
   // Afterwards FIndexer is null, which ParseRowHere tests for.
   void TIndexedTextFile::StopIndexer()
   {
      if(FIndexer)
      {
         FIndexer->Shutdown();
         FIndexer.reset();
      }
   }

   // Asks the indexer to parse rows first to last, both included. Nothing is returned: the caller
   // looks in the index again, since the request may have been refused or have run out of time.
   void TIndexedTextFile::GetRows(std::uint32_t first, std::uint32_t last, bool wait)
   {
      if(!IndexerRunning() || !FIndexInfo)
         return;
      // Reset before the post. The other way round, an indexer that served the request at once
      // would have its signal erased, and the wait would run to its end.
      FIndexInfo->FRequestEvent.ResetEvent();
      if(!FIndexer->Post(TM_REQUEST_ROWS, first, static_cast<std::intptr_t>(last)))
         return;
      // On the calling thread the request has been served, or never will be.
      std::uint32_t const wait_ms = FIndexer->OnCallingThread() ? 0 : FWaits.RequestMs;
      if(wait && FIndexInfo->FRequestEvent.WaitFor(wait_ms) != TWaitResult::wrSignaled)
         FIndexInfo->FRequestGaveUp.store(true);
   }

   // The shared path of FindLine and FindCell: copy tries to take the entry from the index and
   // tells whether it was there. With ParsesRowsHere, row 10 and ask_last 110, rows 11 to 110 are
   // posted without a wait while row 10 is parsed on this thread.
   template <class Copy>
   bool TIndexedTextFile::Found(std::uint32_t row, std::uint32_t ask_last, Copy const &copy)
   {
      if(!FIndexInfo)
         return false;
      if(copy())
         return true;
      if(!ParsesRowsHere())
      {
         // An ask_last below row is raised to row, so the posted range holds at least the row
         // wanted. One more look follows the wait, whether it was signaled or not.
         GetRows(row, ask_last < row ? row : ask_last, true);
         return copy();
      }
      // The rows after it are left to the indexer (on the calling thread it
      // has parsed them, this one with them); this one is read now.
      if(ask_last > row)
         GetRows(row + 1, ask_last, false);
      // The index is tried again before parsing, because an indexer on the calling thread may have
      // stored the row during the post above.
      return copy() || (ParseRowHere(row) && copy());
   }

   // Parses one row into the index on this thread, and some of its neighbours when their starts
   // must be walked to anyway. Rows count from 1. True means at least one row was stored; the
   // caller still has to copy it out.
   bool TIndexedTextFile::ParseRowHere(std::uint32_t row)
   {
      if(row == 0 || !FIndexer || !FFileStream)
         return false;
      std::uint32_t through = row;
      // The start of a row in an irregular run is found by walking, so several rows share one
      // walk. With 16 together, row 50 takes rows 50 to 65. The count may lag behind: with
      // FTotalLines at 40 the min gives 40, and the max brings it back to 50.
      if(std::uint32_t const together = RowsParsedTogether(); together > 1
         && FIndexInfo->WithRuns([row](TRLEList &runs) { return runs.Lookup(static_cast<std::int32_t>(row)).Irregular; }))
         through = std::max(row, std::min(FTotalLines, row + together - 1));
      std::vector<std::uint64_t> starts;
      std::vector<bool> located;
      LineStarts(row, through, starts, located);
      if(located.empty() || !located[0])
         return false;
      try
      {
         // Opened at the first need and kept for later rows, until StartIndexer drops it.
         if(!FRowParser)
            FRowParser = std::make_unique<TFileParser>(FFilename);
      }
      catch(std::exception const &)
      {
         return false;   // the file is gone: the row reads as nothing
      }
      bool stored = false;
      for(std::size_t i = 0; i < starts.size() && located[i]; ++i)
      {
         auto const line = static_cast<std::int32_t>(row + i);
         // A neighbour the indexer has stored meanwhile is left alone. The first row is parsed
         // without this test, since the caller has just failed to find it.
         if(i > 0 && FIndexInfo->HasLine(line))
            continue;
         std::unique_ptr<TLineIndex> parsed = FIndexer->ParseWith(*FRowParser, line, starts[i]);
         // Failure on the wanted row ends the call; failure on a neighbour only leaves that one
         // out.
         if(!parsed)
         {
            if(i == 0)
               return false;
            continue;
         }
         FIndexInfo->StoreLine(std::move(parsed));
         stored = true;
      }
      return stored;
   }

   // Tells a view whether to draw a row or show it as loading, without waiting. Ready means "go
   // and read it", not "it is parsed": rows out of range, a stopped indexer and one on the calling
   // thread all answer Ready.
   TRowState TIndexedTextFile::RowState(std::uint32_t row)
   {
      if(row == 0 || row > FTotalLines || !FIndexInfo || !IndexerRunning() || FIndexer->OnCallingThread()
         || FIndexInfo->HasLine(static_cast<std::int32_t>(row)))
         return TRowState::Ready;
      std::uint32_t const block = (row - 1) / TTextIndexer::BlockLines;
      // The value stays false while the block is awaited and turns true once it is served. emplace
      // leaves an existing entry as it is, so each block is posted once however often its rows are
      // drawn.
      auto const [asked, first_ask] = FAskedBlocks.emplace(block, false);
      // Served and still not parsed (a line the file no longer holds whole): read as it is.
      if(asked->second)
         return TRowState::Ready;
      if(first_ask)
      {
         // With blocks of 100 lines, say, row 250 gives block 249 / 100 = 2 and so rows 201 to
         // 300, cut to the line count.
         std::uint32_t const first = block * TTextIndexer::BlockLines + 1;
         std::uint32_t const last = std::min(first + TTextIndexer::BlockLines - 1, FTotalLines);
         // A refused post brings no news, so the block is marked served at once; otherwise its
         // rows would show as loading for good.
         if(!FIndexer->Post(TM_REQUEST_ROWS, first, static_cast<std::intptr_t>(last)))
         {
            asked->second = true;
            return TRowState::Ready;
         }
      }
      return TRowState::Loading;
   }

   // Takes what the first lines tell once for each start of the indexer, and returns true only
   // from the call that did so. Called too early, it changes nothing and can be called again.
   bool TIndexedTextFile::TakeFirstLines()
   {
      if(FFirstLinesTaken || !FIndexInfo || !FIndexInfo->FReadyEvent.IsSet())
         return false;
      // Set before the hook runs, so a call made from inside FirstLinesTaken finds the work
      // claimed.
      FFirstLinesTaken = true;
      FirstLinesTaken();
      SettleColumns();
      return true;
   }

   std::int32_t TIndexedTextFile::FirstLinesWalked() const
   {
      return FIndexer && FIndexInfo && FIndexInfo->FReadyEvent.IsSet() ? FIndexer->FirstLinesWalked() : 0;
   }

   bool TIndexedTextFile::FindLine(std::uint32_t row, std::uint32_t ask_last, TIndexInfo::TLineCopy &line)
   {
      return Found(row, ask_last, [&] { return FIndexInfo->CopyLine(static_cast<std::int32_t>(row), line); });
   }

   // Callers here pass entry -1 to get the row's stamp, as text and as a value, together with its
   // line start.
   bool TIndexedTextFile::FindCell(std::uint32_t row, std::uint32_t ask_last, std::int32_t entry,
      TIndexInfo::TCellCopy &cell)
   {
      return Found(row, ask_last, [&] { return FIndexInfo->CopyCell(static_cast<std::int32_t>(row), entry, cell); });
   }

   // Asks for a range of lines without waiting. The copy of info stays in pending_requests until
   // LinesServed news with the same id comes back.
   void TIndexedTextFile::RequestLines(TLineRequestInfo const &info)
   {
      if(!IndexerRunning())
         return;
      std::intptr_t const id = next_request++;
      std::uintptr_t const range = static_cast<std::uintptr_t>(info.FFirstLine) << 32 | info.FLastLine;
      // Entered before the post, so the news finds its entry even if the request is served at
      // once. A refused post takes it out again, as no news will.
      pending_requests[id] = std::make_unique<TLineRequestInfo>(info);
      if(!FIndexer->Post(TM_READ_LINES, range, id))
         pending_requests.erase(id);
   }

   void TIndexedTextFile::IndexNewRecords()
   {
      if(IndexerRunning())
         FIndexer->Post(TM_LOCATE_NEW_LINES, 0, 0);
   }

   // Size is the only sign of change looked at, against the size last taken into FSize.
   void TIndexedTextFile::ReloadIfChanged()
   {
      if(FFileStream && FFileStream->Size() != FSize)
         Reload();
   }

   void TIndexedTextFile::RefreshSize()
   {
      if(FFileStream)
      {
         FSize = FFileStream->Size();
         InvalidateReadBuffer();   // bytes that came since are read anew
         // The row parser was opened by name and reads apart from FFileStream, so it has to be
         // told of the new size separately.
         if(FRowParser)
            FRowParser->Refresh();
      }
   }

   // Returns whether the column count changed, not whether it is known. A negative FFirstColumns
   // means the first lines have not given a count yet, and FMaxColumns is left as it was.
   bool TIndexedTextFile::SettleColumns()
   {
      std::int32_t const first = FIndexInfo ? FIndexInfo->FFirstColumns.load() : -1;
      if(first < 0)
         return false;
      // The wider of the header and the first lines wins: 5 header columns and 7 in the lines give
      // 7.
      std::uint32_t const columns = std::max(FHeaderColumns, static_cast<std::uint32_t>(first));
      bool const changed = columns != FMaxColumns;
      FMaxColumns = columns;
      return changed;
   }

   // Reads one field from position up to a separator outside quotes, a line end or the end of the
   // file; quotes stay in the text. Beyond FFieldLimit the text is cut and FFieldCut set. When
   // check is given, it is fed the same bytes as they pass.
   std::string TIndexedTextFile::ReadField(std::uint64_t position, bool at_line_start, std::uint8_t separator,
      bool track_quotes, TUtf8Check *check)
   {
      // A block at a time, as the line's text.
      std::string text;
      SeekTo(position);
      std::uint64_t at = position;
      // A block made up wholly of line ends leads on to the next one; the loop stops at the first
      // other byte and leaves at on it.
      for(std::string_view bytes = BytesAt(at); at_line_start && !bytes.empty(); bytes = BytesAt(at))
      {
         std::size_t i = 0;
         while(i < bytes.size() && (bytes[i] == static_cast<char>(CR) || bytes[i] == static_cast<char>(LF)))
            ++i;
         at += i;
         if(i < bytes.size())
            break;
      }
      bool quoted = false, cut = false;
      // A cut start is judged by the bytes up to the bound and a window past it.
      std::uint64_t const judged_end =
         FFieldLimit == SIZE_MAX ? UINT64_MAX : at + std::min<std::uint64_t>(FFieldLimit, UINT64_MAX / 4) + EncodingWindow;
      for(std::string_view bytes = BytesAt(at); !bytes.empty(); bytes = BytesAt(at))
      {
         // memchr from stop to stop, rather than a test of every byte
         char const *const data = bytes.data();
         // Equals the block's size when the block holds no line end; the field then runs on into
         // the next block, and quoted keeps its state across the border.
         std::size_t const end = TLineWalker::LineEndIn(data, bytes.size());
         std::size_t i = 0;
         while(i < end)
         {
            // Goes from quote to quote and looks for the separator only while outside them. In
            // a"b,c"d,e the quote at 1 opens and the one at 5 closes, so the comma at 3 is passed
            // over and the one at 7 ends the field.
            void const *const quote = track_quotes ? std::memchr(data + i, Quote, end - i) : nullptr;
            std::size_t const next_quote = quote != nullptr ? static_cast<std::size_t>(static_cast<char const *>(quote) - data) : end;
            if(!quoted)
               if(void const *const stop = std::memchr(data + i, separator, next_quote == end ? end - i : next_quote + 1 - i))
               {
                  i = static_cast<std::size_t>(static_cast<char const *>(stop) - data);
                  break;
               }
            i = next_quote == end ? end : next_quote + 1;
            if(next_quote < end)
               quoted = !quoted;
         }
         // The inner min keeps the subtraction from wrapping once at lies past judged_end; nothing
         // is fed then. Less fed than the field holds means the window is used up, so the check is
         // told and reading stops.
         if(check != nullptr)
         {
            // Past the bound the check reads on, no further than its window.
            std::size_t const fed = static_cast<std::size_t>(std::min<std::uint64_t>(i, judged_end - std::min(judged_end, at)));
            check->Feed(bytes.substr(0, fed));
            if(fed < i)
            {
               check->CutShort();
               break;
            }
         }
         // Until the cut, text is never longer than the limit, so the subtraction cannot wrap.
         // With a limit of 10, 8 bytes held and 5 more here, 3 are added to make 11, and the text
         // is then cut back for 10.
         if(!cut && i > FFieldLimit - text.size())
         {
            // One byte past the bound tells whether the bound splits a character.
            text.append(bytes.data(), FFieldLimit + 1 - text.size());
            text.resize(Utf8CutPoint(text, FFieldLimit));
            FFieldCut = cut = true;
            // With a check the loop goes on past the cut, but only to feed it: nothing more is
            // added to text.
            if(check == nullptr)
               break;
         }
         else if(!cut)
            text.append(bytes.data(), i);
         // Stopping inside the block means a separator or line end was met. Otherwise the whole
         // block belonged to the field and the next one follows.
         if(i < bytes.size())
            break;
         at += bytes.size();
      }
      return text;
   }

   // Reads an element with at most max_bytes of text, and sets cut when something was left out.
   // The bound reaches ReadField through members rather than parameters, so GetElement keeps its
   // plain signature.
   std::string TIndexedTextFile::GetElementPart(std::uint32_t row, std::int32_t column, std::size_t max_bytes, bool &cut)
   {
      FFieldLimit = max_bytes;
      FFieldCut = false;
      std::string text;
      try
      {
         text = GetElement(row, column);
      }
      catch(...)
      {
         FFieldLimit = SIZE_MAX;
         throw;
      }
      // SIZE_MAX stands for no bound. It is put back on the normal and the throwing path alike, or
      // later full reads would come out cut.
      FFieldLimit = SIZE_MAX;
      cut = FFieldCut;
      // A stamp or a value that a reader made of its field may still be long.
      if(text.size() > max_bytes)
      {
         text.resize(Utf8CutPoint(text, max_bytes));
         cut = true;
      }
      return text;
   }

   std::string TIndexedTextFile::ReadLineText(std::uint64_t position)
   {
      // A block at a time: a giant line is read at the speed of the disk.
      std::string text;
      SeekTo(position);
      std::string_view bytes = BytesAt(position);
      if(bytes.empty())
         return text;
      // The first byte is taken whatever it is, so a line end at position does not end the text at
      // once: LF, a, b, CR gives LF, a, b.
      text += bytes[0];
      bytes.remove_prefix(1);
      // at is the file position of the first byte in bytes, hence the + 1 for the byte already
      // taken. A block of 64 bytes read at 100 leaves 63 from 101, and the next is read at 164.
      for(std::uint64_t at = position + 1;;)
      {
         std::size_t const end = TLineWalker::LineEndIn(bytes.data(), bytes.size());
         text.append(bytes.data(), end);
         if(end < bytes.size())
            break;
         at += bytes.size();
         bytes = BytesAt(at);
         if(bytes.empty())
            break;
      }
      return text;
   }

   // Acts on the indexer's milestones. News still on its way when the index has been let go finds
   // FIndexInfo null and is dropped.
   void TIndexedTextFile::HandleNews(std::uint32_t news, std::intptr_t)
   {
      if(!FIndexInfo)
         return;
      if(news == IndexerNews::FirstLinesParsed)
         FirstLinesNews();
      else if(news == IndexerNews::LinesCounted)
      {
         // A negative total counts as no lines; cast straight to unsigned it would become a huge
         // count.
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         RefreshSize();
         NotifySubscribers(this, ViewFileMessage::LinesCounted, FTotalLines);
      }
      else if(news == IndexerNews::LocatingFinished)
      {
         FTotalLines = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         RefreshSize();
         if(FTotalLines != 0)
         {
            // Parsed by the indexer before its news: no wait, so no verdict by timing.
            TIndexInfo::TCellCopy last;
            // A last line whose stamp is empty is not counted as a row: 1000 lines become 999. If
            // the line is not in the index the copy fails and the count stands.
            if(FIndexInfo->CopyCell(static_cast<std::int32_t>(FTotalLines), -1, last) && last.DateStampString.empty())
               --FTotalLines;
         }
         if(FTotalLines == 0)
            FHasTimeStamp = false;
         NotifySubscribers(this, ViewFileMessage::LinesCounted, FTotalLines);
         // Cleared between the two notices: subscribers told of the final count still see the file
         // as loading, and those told of LoadingFinished see it done.
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::LoadingFinished, reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
      }
   }

   void TIndexedTextFile::FirstLinesNews()
   {
      // After a ready wait that ran out, what the first lines tell is taken here.
      std::uint32_t const columns = FMaxColumns;
      // False when the first lines were already taken, as after a start that did not run out of
      // time; subscribers then hear nothing twice. The column count is saved above because this
      // call may change it.
      if(!TakeFirstLines())
         return;
      if(FMaxColumns != columns)
         NotifySubscribers(this, ViewFileMessage::LinesCounted, FTotalLines);
      NotifySubscribers(this, ViewFileMessage::ColumnsChanged, InterfaceTag<iViewFile>(this));
   }

   TFormatSettings TIndexedTextFile::TableStampSettings(char const *long_time)
   {
      TFormatSettings settings = FormatSettings();
      // Separators and both patterns are fixed here, so stamps are read alike under any regional
      // setting; the remaining settings come from FormatSettings.
      settings.DateSeparator = '-';
      settings.TimeSeparator = ':';
      settings.ShortDateFormat = "yyyy-mm-dd";
      settings.LongTimeFormat = long_time;
      return settings;
   }

   // Converts a row's stamp text at the first need and keeps the result in the index. Zero is
   // returned for a row not found and for text that is no stamp, so callers cannot tell the two
   // apart.
   TDateTime TIndexedTextFile::StampOfRow(std::uint32_t row, std::uint32_t ask_last, TFormatSettings const &settings)
   {
      if(row == 0 || !FIndexInfo)
         return 0;
      TIndexInfo::TCellCopy line;
      if(!FindCell(row, ask_last, -1, line))
         return 0;
      // Zero also means "not converted yet", which is why only other values are returned without
      // parsing.
      if(line.DateStamp != 0)
         return line.DateStamp;
      TDateTime stamp = 0;
      if(!TryStrToDateTime(line.DateStampString, stamp, settings))
         stamp = 0;
      FIndexInfo->StoreDateStamp(static_cast<std::int32_t>(row), stamp);
      return stamp;
   }

   double TIndexedTextFile::GetElementDouble(std::uint32_t row, std::int32_t column)
   {
      double value = 0;
      // NaN marks a text that is no number, the same mark ReadColumn hands to its taker.
      if(!TryStrToFloat(GetElement(row, column), value))
         return std::nan("");
      return value;
   }

   std::string TIndexedTextFile::GetTimeStampString(std::uint32_t row)
   {
      if(row == 0 || row > FTotalLines)
         return std::string();
      TIndexInfo::TCellCopy line;
      // Asks for up to 100 rows ahead, as stamps tend to be read in sequence: row 950 of 1000 asks
      // through row 1000.
      if(!FindCell(row, std::min(row + 100, FTotalLines), -1, line))
         return std::string();
      return line.DateStampString;
   }

   // Reads the line afresh from the file but takes its start from the index alone. A row not
   // parsed yet gives an empty string, and no request is made for it.
   std::string TIndexedTextFile::GetLine(std::uint32_t row)
   {
      TIndexInfo::TCellCopy line;
      if(row == 0 || !FIndexInfo || !FIndexInfo->CopyCell(static_cast<std::int32_t>(row), -1, line))
         return std::string();
      return ReadLineText(line.LineStart);
   }

   // Builds everything anew for the same file name. The indexer goes first, since it may be
   // working on the index and the file that are let go next.
   void TIndexedTextFile::ReloadFile()
   {
      StopIndexer();
      CloseFile();
      FinalizeIndexInfo();
      // Stays set through the Reloaded notice, so subscribers can see during it that a reload is
      // under way. A throw from IndexFile clears it and sends no notice.
      FReloading = true;
      try
      {
         IndexFile(FFilename);
      }
      catch(...)
      {
         FReloading = false;
         throw;
      }
      NotifySubscribers(this, ViewFileMessage::Reloaded, reinterpret_cast<TObserverTag>(static_cast<iViewFile *>(this)));
      FReloading = false;
   }
}

namespace Plotwell
{
   namespace
   {
      // 1,048,576 bytes, the most that ReadColumn holds at one time.
      constexpr std::size_t ColumnBlock = std::size_t(1) << 20;
      constexpr std::uint32_t ColumnRows = 4096;   // rows looked up under one hold of the runs

      // Short is no verdict on the line: more bytes could still turn it into either of the others,
      // so the caller has to read again or take another way.
      enum class TFieldFound
      {
         Whole,     // text is the field
         Missing,   // the line ends first
         Short,     // the bytes end first
      };

      // Field n (0: the first) of the line at the start of data, as the
      // indexer counts the fields and ReadField reads the one found.
      template <class Fields>
      TFieldFound FieldOfLine(std::string_view data, std::int32_t n, Fields const &how, std::string_view &text) noexcept
      {
         // In 1,"a,b",3 with quotes tracked and n = 2, the comma at 1 is counted, the one at 4
         // lies in quotes, and the one at 7 is the second; the field starts at 8.
         std::size_t const size = data.size();
         std::size_t i = 0;
         // Line ends before the line are passed over, as a read at a line's start does.
         while(i < size && (data[i] == '\r' || data[i] == '\n'))
            ++i;
         if(i >= size)
            return TFieldFound::Short;
         // With CrOnlyEnds a lone LF does not end the line while fields are counted, though it
         // still ends the field that is read further down.
         auto const ends_line = [&how](char c) { return c == '\r' || (c == '\n' && !how.CrOnlyEnds); };
         // With PlainFirstField a quote inside the first field does not hide separators; tracking
         // begins after the first separator.
         bool track = how.TrackQuotes && !how.PlainFirstField;
         bool quoted = false;
         // Needed only to get past the first field; when n is 0 the loop at the bottom reads it. A
         // line end before the closing quote means the wanted field is missing.
         if(n > 0 && data[i] == '"')
         {
            // A quoted first field: to its closing quote, separators and all.
            std::size_t at = i + 1;
            while(at < size && data[at] != '"' && !ends_line(data[at]))
               ++at;
            if(at >= size)
               return TFieldFound::Short;
            if(data[at] != '"')
               return TFieldFound::Missing;
            i = at + 1;
            track = how.TrackQuotes;
         }
         // The step past each character includes the last separator, so i ends on the field's
         // first byte. For n = 0 the loop does not run.
         for(std::int32_t passed = 0; passed < n; ++i)
         {
            if(i >= size)
               return TFieldFound::Short;
            char const c = data[i];
            if(track && c == '"')
               quoted = !quoted;
            else if(ends_line(c))
               return TFieldFound::Missing;
            else if(c == how.Separator && !quoted)
            {
               ++passed;
               track = how.TrackQuotes;
            }
         }
         // The field itself: up to a separator outside quotes or any line end.
         std::size_t const start = i;
         quoted = false;
         for(; i < size; ++i)
         {
            char const c = data[i];
            if(how.TrackQuotes && c == '"')
               quoted = !quoted;
            else if(c == '\r' || c == '\n' || (c == how.Separator && !quoted))
               break;
         }
         // Running out of bytes leaves open whether the field goes on, so a last line with no line
         // end comes back Short even when all of it is here.
         if(i >= size)
            return TFieldFound::Short;
         // A view into the caller's bytes, good only until that buffer is read into again.
         text = data.substr(start, i - start);
         return TFieldFound::Whole;
      }
   }

   // Finds where lines begin to to start, both included. starts[i] counts only where located[i] is
   // true; regular lines are answered by the runs, the others by a walk through the file.
   void TIndexedTextFile::LineStarts(std::uint32_t begin, std::uint32_t to, std::vector<std::uint64_t> &starts,
      std::vector<bool> &located)
   {
      std::vector<TRLEList::TLineLookup> found;
      // All lookups share one hold of the runs, and the walks that read the file come after it is
      // released. The 64-bit row lets the loop end even when to is the largest 32-bit value.
      FIndexInfo->WithRuns([&](TRLEList &runs) {
         for(std::uint64_t row = begin; row <= to; ++row)
            found.push_back(runs.Lookup(static_cast<std::int32_t>(row)));
      });
      std::size_t const count = found.size();
      starts.assign(count, 0);
      located.assign(count, false);
      for(std::size_t i = 0; i < count;)
      {
         // From the first line the runs do not know, the rest stay unlocated.
         if(!found[i].Found)
            break;
         if(!found[i].Irregular)
         {
            starts[i] = found[i].Position;
            located[i++] = true;
            continue;
         }
         // Later lines of an irregular run: walked to from the run's first line.
         std::size_t j = i;
         while(j + 1 < count && found[j + 1].Irregular && found[j + 1].RunFirstLine == found[i].RunFirstLine)
            ++j;
         std::vector<std::uint64_t> walked;
         if(Indexer() == nullptr
            || !Indexer()->RecordStartsHere(found[i].RunFirstLine, found[i].Position, static_cast<std::int32_t>(begin + i),
               static_cast<std::int32_t>(begin + j), walked))
            walked = WalkLineStarts(found[i], begin + i, begin + j);
         // A walk may give fewer starts than asked, for instance when the file ends; the lines
         // left over stay unlocated.
         for(std::size_t k = 0; k < walked.size() && i + k <= j; ++k)
         {
            starts[i + k] = walked[k];
            located[i + k] = true;
         }
         i = j + 1;
      }
   }

   // The fallback when there is no indexer or it cannot give the starts. The walker is kept
   // between calls, so a column pass does not build one for each run.
   std::vector<std::uint64_t> TIndexedTextFile::WalkLineStarts(TRLEList::TLineLookup const &run, std::uint64_t first,
      std::uint64_t last)
   {
      // A walker over the stream of now: a reload opens another.
      if(!FColumnWalker || FColumnWalkerStream != FFileStream.get())
      {
         // The indexer's own line ends: a delimited file's blanks after a line end are of that end.
         FColumnWalker = Indexer() != nullptr ? std::make_unique<TLineWalker>(*FFileStream, Indexer()->RecordDelimiter(),
                                                   TLineWalker::DefaultBlock, Indexer()->LineEnds())
                                             : std::make_unique<TLineWalker>(*FFileStream, std::uint8_t('\n'));
         // Kept only to be compared with the current stream; the walker's stream is owned by
         // FFileStream.
         FColumnWalkerStream = FFileStream.get();
      }
      // The size is asked at each walk, so a kept walker can also reach lines appended after it
      // was made.
      return FColumnWalker->LineStarts(run.RunFirstLine, run.Position, static_cast<std::int32_t>(first),
         static_cast<std::int32_t>(last), FFileStream->Size());
   }

   TDateTime TIndexedTextFile::StampOfText(std::string const &text, TFormatSettings const &settings)
   {
      TDateTime stamp = 0;
      return TryStrToDateTime(text, stamp, settings) ? stamp : 0;
   }

   // Reads stamps from the first bytes of each line, without parsing whole rows into the index.
   // Where the fields cannot be walked or the pass has no stamp settings, the base class does the
   // work row by row.
   std::vector<TDateTime> TIndexedTextFile::GetTimeStamps(std::vector<std::uint32_t> const &rows)
   {
      TLineFields const how = LineFields();
      TFormatSettings settings;
      if(!how.Walkable || !FIndexInfo || !FFileStream || !PassStampSettings(settings))
         return TViewFile::GetTimeStamps(rows);
      std::vector<TDateTime> stamps;
      stamps.reserve(rows.size());
      std::vector<std::uint64_t> starts;
      std::vector<bool> located;
      std::vector<char> bytes(256);   // a stamp of more is read as a row's
      auto const ends_line = [&how](char c) { return c == '\r' || (c == '\n' && !how.CrOnlyEnds); };
      for(std::uint32_t const row: rows)
      {
         // Every requested row adds exactly one entry, so the result lines up with rows by
         // position; a row out of range gets 0.
         if(row < 1 || row > FTotalLines)
         {
            stamps.push_back(0);
            continue;
         }
         LineStarts(row, row, starts, located);
         std::string_view line;
         // The view covers only the bytes really read, which are fewer near the end of the file.
         // An unlocated row leaves it empty and ends up with GetTimeStamp.
         if(!located.empty() && located[0])
            line = std::string_view(bytes.data(), FFileStream->ReadAt(starts[0], bytes.data(), bytes.size()));
         if(!located.empty() && located[0] && starts[0] == 0 && line.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark)
            line.remove_prefix(Utf8ByteOrderMark.size());
         // Line ends before the line are passed over; then the stamp, in quotes or (where
         // the format takes one) up to the separator.
         std::size_t at = 0;
         while(at < line.size() && (line[at] == '\r' || line[at] == '\n'))
            ++at;
         // npos stays when no stamp was recognised, and the row's own reader takes over. For a
         // quoted stamp of 19 characters at the line's start, from is 1 and end 20.
         std::size_t from = at, end = std::string_view::npos;
         if(at < line.size() && line[at] == '"')
         {
            from = at + 1;
            for(end = from; end < line.size() && line[end] != '"' && !ends_line(line[end]); ++end)
            {
            }
         }
         else if(how.PlainStamp && at < line.size())
         {
            // Leading blanks are skipped unless the blank is the separator, where skipping would
            // run into the next field.
            if(how.Separator != ' ')
               while(from < line.size() && line[from] == ' ')
                  ++from;
            for(end = from; end < line.size() && line[end] != how.Separator && !ends_line(line[end]); ++end)
            {
            }
         }
         // A stamp that runs past the bytes read, none, or an empty one: as the row's.
         if(end == std::string_view::npos || end >= line.size() || end == from)
            stamps.push_back(GetTimeStamp(row));
         else
            stamps.push_back(StampOfText(std::string(line.substr(from, end - from)), settings));
      }
      return stamps;
   }

   // Gives the taker a number, or NaN, for each row in ascending order. It returns false as soon
   // as the taker does, and true after the last row, also when the range is empty.
   bool TIndexedTextFile::ReadColumn(std::uint32_t first, std::uint32_t last, std::int32_t column, TColumnTake const &take)
   {
      TLineFields const how = LineFields();
      if(column <= 0 || !how.Walkable || !FIndexInfo || !FFileStream)
      {
         TBlockHold const hold(*this);
         return TViewFile::ReadColumn(first, last, column, take);
      }
      // Row 0 becomes row 1 and the end is held to the line count; if that leaves last below
      // first, no row is read.
      first = std::max(first, 1u);
      last = std::min(last, FTotalLines);
      double const nan = std::numeric_limits<double>::quiet_NaN();
      // No bigger than the file, and not cleared: a pass over a few rows of
      // a small file cleared a mebibyte.
      std::size_t const block_size = static_cast<std::size_t>(std::clamp<std::uint64_t>(FSize, 1, ColumnBlock));
      auto const block_bytes = std::make_unique_for_overwrite<char[]>(block_size);
      std::span<char> const block(block_bytes.get(), block_size);
      std::uint64_t origin = 0;
      std::size_t held = 0;
      // The bytes from at to the end of the block, read anew when at is not held or lies near its end.
      auto bytes_at = [&](std::uint64_t at, bool again) -> std::string_view {
         // Lines in order mostly fall into the block already held, so one read serves many rows.
         // With 1,048,576 bytes held from 0, a line at 1,048,500 has 76 bytes; if they prove too
         // few, again rereads from the line itself.
         if(again || at < origin || at >= origin + held)
         {
            origin = at;
            held = FFileStream->ReadAt(at, block.data(), block.size());
         }
         return std::string_view(block.data() + (at - origin), held - (at - origin));
      };
      auto field_at = [&](std::uint64_t start, bool again, std::string_view &text) {
         std::string_view data = bytes_at(start, again);
         // The indexer passes over a byte order mark at the file's start.
         if(start == 0 && data.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark)
            data.remove_prefix(Utf8ByteOrderMark.size());
         return FieldOfLine(data, column, how, text);
      };
      std::vector<std::uint64_t> starts;
      std::vector<bool> located;
      // The 64-bit counter cannot wrap when last is near the top of the 32-bit range. Rows 1 to
      // 10000 go as 1 to 4096, 4097 to 8192 and 8193 to 10000.
      for(std::uint64_t from = first; from <= last; from += ColumnRows)
      {
         auto const to = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, from + ColumnRows - 1));
         auto const begin = static_cast<std::uint32_t>(from);
         LineStarts(begin, to, starts, located);
         std::size_t const count = starts.size();
         for(std::size_t i = 0; i < count; ++i)
         {
            std::uint32_t const row = begin + static_cast<std::uint32_t>(i);
            double value = nan;
            // A row whose start is not known keeps NaN and is still handed to the taker, so no row
            // is left out.
            if(located[i])
            {
               std::string_view text;
               TFieldFound found = field_at(starts[i], false, text);
               // The first try may be short just because the line lies near the block's end, so it
               // is repeated with the block starting at the line.
               if(found == TFieldFound::Short)
                  found = field_at(starts[i], true, text);
               if(found == TFieldFound::Short)
                  value = GetElementDouble(row, column);   // a line longer than a block, or the file's last
               else if(found == TFieldFound::Missing || !TryStrToFloat(text, value))
                  value = nan;
            }
            if(!take(row, value))
               return false;
         }
      }
      return true;
   }
}
