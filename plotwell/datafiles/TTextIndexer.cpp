/*
 * Builds the line index of a text file in the background and keeps its owner window informed. The
 * header and the first lines are walked at once so that a table can be shown early; a separate
 * locator then finds the positions of the remaining lines, and lines are parsed block by block
 * when rows are requested. The work runs on the indexer's own thread, on a shared host or on the
 * calling thread. Requests and the locator's news arrive as messages in an inbox; one pass handles
 * them, runs at most one parsing job and answers the requests that are complete. Results go into
 * the shared TIndexInfo, news to the owner through Relay.
 */
#include "plotwell/datafiles/TTextIndexer.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TIndexHost.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <mutex>

#include <poll.h>

namespace Plotwell
{
   namespace
   {
      constexpr char queue_class[] = "PlotwellTextIndexerQueue";
      constexpr std::uint32_t block_lines = TTextIndexer::BlockLines;
      constexpr std::uint32_t wake_message = 0x0400;   // ends the idle wait, nothing more
      // The first lines are walked to here at most before the file is ready:
      // a zero-filled gap or a giant line is left to the locator.
      constexpr std::uint64_t first_lines_bytes = TTextIndexer::FirstLinesBytes;

      std::uint32_t block_of(std::uint32_t line) noexcept
      {
         return (line - 1) / block_lines;
      }
   }

   TTextIndexer::TTextIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits_):
      FIndexInfo(std::move(info)), FOwnerWindowHandle(owner), waits(waits_)
   {
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(queue_class, QueueProc); });
   }

   TTextIndexer::~TTextIndexer()
   {
      Shutdown();
   }

   // May run twice, from a derived destructor and again from the base one: entered and
   // here_running are cleared before the work they guard, so the host is left and Close is called
   // once.
   void TTextIndexer::Shutdown()
   {
      Terminate();
      if(hosted)
      {
         if(entered)
         {
            entered = false;
            TIndexHost::Instance().Leave(*this);
         }
         return;
      }
      if(on_calling_thread)
      {
         if(here_running)
         {
            here_running = false;
            Close();
         }
         return;
      }
      if(!Started())
         return;
      FLEvent.SetEvent();   // ends a wait for the first lines at once
      platform::post_message(queue_window.load(), wake_message, 0, 0);
      WaitFor();
   }

   std::intptr_t TTextIndexer::QueueProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
      std::intptr_t lparam)
   {
      // Open stores the indexer in the window after creating it; a message that finds none stored
      // is dropped. On the calling thread no loop of the indexer's own empties the inbox, so the
      // message is worked off at once.
      if(auto *indexer = reinterpret_cast<TTextIndexer *>(platform::window_user_data(window)))
      {
         indexer->inbox.push_back(platform::Message{window, message, wparam, lparam});
         if(indexer->on_calling_thread)
            indexer->Drive();
      }
      return 0;
   }

   void TTextIndexer::StartHere()
   {
      if(Started() || on_calling_thread)
         return;
      // Set before Open, because StartLocator reads it to choose where the locator runs.
      // here_running is still false during Open, so Drive does nothing then and messages wait in
      // the inbox.
      on_calling_thread = true;
      here_running = Open();
      if(!here_running)
         Close();
   }

   void TTextIndexer::StartHosted()
   {
      if(Started() || on_calling_thread || hosted)
         return;
      hosted = true;
      entered = true;
      host_running.store(true);
      TIndexHost::Instance().Enter(*this);
   }

   bool TTextIndexer::Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      if(!on_calling_thread)
      {
         if(platform::WindowHandle const window = queue_window.load(); window != platform::WindowHandle::none)
            return platform::post_message(window, message, wparam, lparam);
         // The window is looked at again under the lock, for Open may have published it since the
         // first look. Without the second look a message could land in early after Open had
         // emptied it and stay there.
         platform::LockGuard guard(early_lock);
         if(queue_window.load() == platform::WindowHandle::none)
         {
            if(Finished())
               return false;
            early.push_back(platform::Message{platform::WindowHandle::none, message, wparam, lparam});
            return true;
         }
         return platform::post_message(queue_window.load(), message, wparam, lparam);
      }
      if(!here_running)
         return false;
      inbox.push_back(platform::Message{queue_window.load(), message, wparam, lparam});
      Drive();
      return true;
   }

   void TTextIndexer::Drive()
   {
      // Handling a message can lead back here through Post or QueueProc. The inner call returns at
      // once and the outer loop picks up what was added to the inbox.
      if(driving || !here_running)
         return;
      driving = true;
      try
      {
         for(bool more = true; more && !Terminated();)
         {
            // Noted before Pass empties the inbox. The loop ends after a pass that had neither
            // messages nor a job.
            bool const had_messages = !inbox.empty();
            more = Pass() || had_messages;
         }
      }
      catch(...)
      {
         driving = false;
         throw;
      }
      driving = false;
   }

   void TTextIndexer::Relay(std::uint32_t news, std::intptr_t data)
   {
      platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, news, data);
   }

   void TTextIndexer::Execute()
   {
      Entering();
      bool const working = Open();
      std::shared_ptr<platform::MessageLoop> const loop = platform::MessageLoop::current();
      while(working && !Terminated())
      {
         loop->dispatch_pending();
         // Sleeps only when no job ran and neither the inbox nor the loop holds a message. The
         // timeout lets the loop look at Terminated again even if nothing wakes it.
         if(!Pass() && inbox.empty() && loop->queued() == 0)
         {
            pollfd wake{loop->wake_fd(), POLLIN, 0};
            ::poll(&wake, 1, static_cast<int>(waits.PollMs));
         }
      }
      Close();
   }

   bool TTextIndexer::Open()
   {
      platform::WindowHandle const window = platform::create_window(queue_class, "indexer");
      platform::set_window_user_data(window, reinterpret_cast<std::uintptr_t>(this));
      {
         // Publishing the window and moving the early messages happen under one lock, so each
         // message goes either to early before this point or to the window after it, and the early
         // ones keep their order.
         platform::LockGuard guard(early_lock);
         queue_window.store(window);
         for(platform::Message &message: early)
         {
            message.window = window;
            inbox.push_back(message);
         }
         early.clear();
      }
      queue_ready.SetEvent();
      try
      {
         // After a completed WalkFirstLinesHere the parser, the stream and the walker built on it
         // are already in place and must not be replaced.
         if(!first_walk_done)
         {
            FFileParser = std::make_unique<TFileParser>(FIndexInfo->FFilename);
            walker_stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
         }
      }
      catch(std::exception const &e)
      {
         trace(std::string("Indexer: ") + e.what());
         // Whoever waits for the first lines is released even though the file could not be opened;
         // the owner then hears of zero lines and a finished search.
         FIndexInfo->SettleFirstColumns();
         FIndexInfo->FReadyEvent.SetEvent();
         Relay(IndexerNews::LinesCounted, 0);
         Relay(IndexerNews::LocatingFinished, 0);
         return false;
      }
      LocateLines();
      // Without runs and without a locator there is nothing to serve, and the caller goes on to
      // Close.
      return !FIndexInfo->WithRuns([](TRLEList &runs) { return runs.Count() == 0; }) || LineLocator;
   }

   bool TTextIndexer::Pass()
   {
      std::vector<platform::Message> messages;
      // Taking the whole inbox first means that messages arriving during the handling wait for the
      // next pass and cannot disturb this loop.
      messages.swap(inbox);
      // Of the locator's counts only the newest matters.
      std::size_t newest_count = messages.size();
      // With counts 500, 800 and 1200 in one batch, only the 1200 is handled. If there is no
      // count, the index stays at the size and matches no message.
      for(std::size_t i = 0; i < messages.size(); ++i)
         if(messages[i].message == TM_INDEXER_NEWS && messages[i].wparam == IndexerNews::LinesCounted)
            newest_count = i;
      for(std::size_t i = 0; i < messages.size() && !Terminated(); ++i)
      {
         platform::Message const &message = messages[i];
         if(message.message == TM_INDEXER_NEWS && message.wparam == IndexerNews::LinesCounted && i != newest_count)
            continue;
         Handle(message);
      }
      // One job per pass keeps the indexer responsive: new messages, such as a request that raises
      // another block's priority, are seen before the next job is chosen.
      bool const worked = RunJob();
      ServeRequests();
      return worked;
   }

   void TTextIndexer::Close()
   {
      FIndexInfo->SettleFirstColumns();
      // Set here too, so that a reader waiting for the first lines is released when the indexer
      // ends before reaching them.
      FIndexInfo->FReadyEvent.SetEvent();
      if(LineLocator)
      {
         if(hosted)
            TIndexHost::Instance().Finish(*LineLocator, true);
         // The locator was given the queue window's handle, so it is stopped and waited for before
         // the window is destroyed.
         LineLocator->Terminate();
         LineLocator->WaitFor();
         LineLocator.reset();
      }
      platform::destroy_window(queue_window.load());
   }

   bool TTextIndexer::WalkFirstLinesHere()
   {
      if(Started() || on_calling_thread || hosted || first_walk_done)
         return first_walk_done;
      try
      {
         FFileParser = std::make_unique<TFileParser>(FIndexInfo->FFilename);
         walker_stream = std::make_unique<TFileStream>(FIndexInfo->FFilename);
      }
      catch(std::exception const &)
      {
         FFileParser.reset();
         walker_stream.reset();
         return false;   // Open meets it again and tells it
      }
      walking_here = true;
      WalkFirstLines(false);
      walking_here = false;
      // True says that the file could be opened. If the header walk answered NotHere,
      // first_walk_done is false again and Open repeats the walk.
      return true;
   }

   void TTextIndexer::WalkFirstLines(bool on_its_thread)
   {
      first_walk_done = true;
      TIndexInfo &info = *FIndexInfo;
      TFileParser header(info.FFilename);
      header.LimitTo(HeaderReadLimit);
      if(std::uint8_t const fixed = FixedDelimiter())
         delimiter.store(fixed);
      else
      {
         // LF when fewer CRs than LFs come among the first ten line ends.
         int crs = 0, lfs = 0;
         for(std::uint64_t at = 0; crs + lfs <= 9;)
         {
            std::string_view const bytes = header.BytesAt(at);
            if(bytes.empty())
               break;
            for(std::size_t i = 0; i < bytes.size() && crs + lfs <= 9; ++i)
            {
               crs += bytes[i] == 13;
               lfs += bytes[i] == 10;
            }
            at += bytes.size();
         }
         // A file with CR LF pairs counts five of each and gets CR, as does one without any line
         // end; a file with LF alone counts 0 against 10 and gets LF.
         delimiter.store(crs < lfs ? 10 : 13);
         header.ResetFileLocation();
      }
      std::uint64_t const data_position = SkipHeader(header);
      if(data_position == NotHere)
      {
         // The indexer's thread walks them all, from its own opening.
         first_walk_done = false;
         return;
      }
      if(TraceListening("trace"))
         trace(DataPositionTrace() + IntToStr(static_cast<std::int64_t>(data_position)));
      std::uint64_t const size = FFileParser->FileSize();
      bool const after_delimiter = LineEnds() == TLineEnds::Record;
      // Fewer than five bytes after the header count as no data: a header ending at 200 in a file
      // of 204 bytes gives 205 > 204. Position 0 has no delimiter before it, and the subtraction
      // of 1 below would wrap.
      if(data_position == NoData || data_position + 5 > size || (after_delimiter && data_position == 0))
      {
         // No data lines: nothing to locate.
         no_data = true;
         info.SetTotalLines(0);
         FirstLinesDone();
         info.SettleFirstColumns();
         info.FReadyEvent.SetEvent();
         return;
      }
      walker = std::make_unique<TLineWalker>(*walker_stream, delimiter.load(), TLineWalker::DefaultBlock, LineEnds());
      walker->SetStopCheck([this] { return Terminated(); });
      // After a header whose last line ends in the record delimiter, the
      // locator starts on that delimiter; otherwise line 1 starts where the header ends.
      std::uint64_t first_line = data_position;
      std::uint64_t const limit = data_position + first_lines_bytes;
      bool have_first = true;
      if(after_delimiter)
      {
         first_locator_start = TLocatorStart{0, data_position - 1};
         TLineWalker::TPiece const header_end = walker->NextPiece(data_position - 1, std::min(size, limit));
         have_first = header_end.Terminated && header_end.End < std::min(size, limit);
         first_line = header_end.End;
      }
      else
         first_locator_start = TLocatorStart{1, data_position};
      // The gate is waited for in short steps so that a termination is noticed. Leaving here skips
      // the ready event, which Close sets.
      while(on_its_thread && waits.FirstLinesGate != nullptr
            && waits.FirstLinesGate->WaitFor(waits.PollMs) != TWaitResult::wrSignaled)
         if(Terminated())
            return;
      // The first lines are walked to here, under the locator's rules, so
      // the table need not wait for the locator.
      if(have_first && !Terminated())
      {
         std::vector<std::uint64_t> const starts = LineStarts(1, first_line, 1, 100, size, limit);
         auto const walked = static_cast<std::int32_t>(starts.size());
         first_walked.store(walked);
         std::int32_t total = info.FTotalLines.load();
         // Raises the total to the lines walked but never lowers a larger one; a failed exchange
         // reloads total and the test is made again.
         while(total < walked && !info.FTotalLines.compare_exchange_weak(total, walked))
         {
         }
         ParseLines(1, starts);
         blocks[0].covered = static_cast<std::uint32_t>(walked);
      }
      FirstLinesDone();
      info.SettleFirstColumns();
      // Set last, so that a reader woken by it finds the lines stored and the columns settled.
      info.FReadyEvent.SetEvent();
   }

   void TTextIndexer::LocateLines()
   {
      if(!first_walk_done)
         WalkFirstLines(true);
      if(Terminated())
         return;
      TIndexInfo &info = *FIndexInfo;
      if(no_data)
      {
         Relay(IndexerNews::FirstLinesParsed, 0);
         Relay(IndexerNews::LinesCounted, 0);
         Relay(IndexerNews::LocatingFinished, 0);
         return;
      }
      FLEvent.ResetEvent();
      StartLocator(first_locator_start);
      Relay(IndexerNews::FirstLinesParsed, 0);
      Relay(IndexerNews::LinesCounted, info.TotalLines());
      if(TraceListening("trace"))
      {
         std::string const line = FirstLinesTrace();
         if(!line.empty())
            trace(line);
      }
   }

   // The locator runs the way its indexer does. On the calling thread it runs inside this call, so
   // all it depends on must be set up before.
   void TTextIndexer::StartLocator(TLocatorStart start)
   {
      LineLocator = MakeLocator(queue_window.load(), delimiter.load(), start, waits, &FLEvent);
      LineLocator->FinishedTrace = LocatorFinishedTrace();
      if(on_calling_thread)
         LineLocator->RunHere();
      else if(hosted)
         TIndexHost::Instance().Locate(*LineLocator);
      else
         LineLocator->Start();
   }

   std::unique_ptr<TTextLineLocator> TTextIndexer::MakeLocator(platform::WindowHandle indexer_window,
      std::uint8_t delimiter_, TLocatorStart start, TIndexWaits const &waits_, TEvent *locator_event)
   {
      return std::make_unique<TTextLineLocator>(FIndexInfo, indexer_window, delimiter_, LineEnds(), start, waits_,
         locator_event);
   }

   std::vector<std::uint64_t> TTextIndexer::LineStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t size, std::uint64_t limit)
   {
      return walker->LineStarts(from_line, from_position, first, last, size, limit);
   }

   void TTextIndexer::Handle(platform::Message const &message)
   {
      switch(message.message)
      {
      case TM_REQUEST_ROWS:
         RequestRows(static_cast<std::uint32_t>(message.wparam), static_cast<std::uint32_t>(message.lparam));
         break;
      case TM_READ_LINES:
      {
         auto const first = static_cast<std::uint32_t>(message.wparam >> 32);
         auto const last = static_cast<std::uint32_t>(message.wparam & 0xFFFFFFFFu);
         std::uint32_t const total = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
         if(first >= 1 && first <= last)
            ReadLines(first, std::min(last, total));
         // Sent even when the range was empty or past the end, with the sender's own value handed
         // back, so that the request is always answered.
         Relay(IndexerNews::LinesServed, message.lparam);
         break;
      }
      case TM_LOCATE_NEW_LINES:
         LocateNewLines();
         break;
      case TM_INDEXER_NEWS:
         if(message.wparam == IndexerNews::LinesCounted)
         {
            if(ReparsesPastFewerLines())
               LowerCounted(static_cast<std::uint32_t>(std::max<std::intptr_t>(message.lparam, 0)));
            Relay(IndexerNews::LinesCounted, message.lparam);
         }
         else if(message.wparam == IndexerNews::LocatingFinished && LineLocator)
         {
            if(hosted)
               TIndexHost::Instance().Finish(*LineLocator, false);
            // The resume point is read once the locator has ended and before it is destroyed;
            // LocateNewLines continues from it.
            LineLocator->WaitFor();
            resume = LineLocator->ResumePoint();
            located_once = true;
            LineLocator.reset();
            // The reader judges the last line when loading ends: it is
            // parsed here first, so the reader looks it up without a wait.
            if(std::int32_t const total = FIndexInfo->TotalLines(); total > 0 && JudgesLastLine())
               ReadLines(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total));
            Relay(IndexerNews::LinesCounted, FIndexInfo->TotalLines());
            Relay(IndexerNews::LocatingFinished, 0);
         }
         break;
      default:
         break;
      }
   }

   void TTextIndexer::RequestRows(std::uint32_t first, std::uint32_t last)
   {
      auto const total = static_cast<std::uint32_t>(std::max(FIndexInfo->TotalLines(), 0));
      // Made before the range is clamped, so the RowsParsed news names the first line as it was
      // asked for.
      auto request = std::make_unique<TJobRequest>(first, last);
      first = std::max<std::uint32_t>(first, 1);
      last = std::min(last, total);
      for(std::uint32_t block = first <= last ? block_of(first) : 1, end = first <= last ? block_of(last) : 0;
          block <= end && first <= last; ++block)
      {
         BlockState &state = blocks[block];
         std::uint32_t const block_first = block * block_lines + 1;
         std::uint32_t const wanted_end = std::min((block + 1) * block_lines, total);
         // A block has at most one unfinished job. Further requests share it, and each raises its
         // priority.
         if(state.job && !state.job->FJobDone)
         {
            state.job->IncPriority();
            request->FAssociatedJobs.push_back(state.job);
            continue;
         }
         if(block_first + state.covered > wanted_end)
            continue;   // parsed already
         // Picks up after the lines already parsed, so a block that was short when first read is
         // completed once the file has more lines.
         state.job = std::make_shared<TReadingJob>(block_first + state.covered, wanted_end);
         state.job->IncPriority();
         FJobQueue.push_back(state.job);
         request->FAssociatedJobs.push_back(state.job);
      }
      job_bytes.store(blocks.size() * (sizeof(BlockState) + sizeof(TReadingJob) + 48));
      FRequestQueue.push_back(std::move(request));
   }

   bool TTextIndexer::RunJob()
   {
      if(waits.JobGate != nullptr && !waits.JobGate->IsSet())
         return false;
      std::shared_ptr<TReadingJob> best;
      // The highest priority wins, and among equals the job queued first, since only a strictly
      // higher one replaces the choice.
      for(auto const &job: FJobQueue)
         if(!job->FJobDone && job->FPriority > 1 && (!best || job->FPriority > best->FPriority))
            best = job;
      if(!best)
         return false;
      ReadLines(best->FBeginLine, best->FEndLine);
      best->FJobDone = true;
      BlockState &state = blocks[block_of(best->FBeginLine)];
      // covered counts lines from the block's start, not line numbers; the maximum keeps it from
      // shrinking.
      state.covered = std::max(state.covered, best->FEndLine - block_of(best->FBeginLine) * block_lines);
      FJobQueue.erase(std::remove(FJobQueue.begin(), FJobQueue.end(), best), FJobQueue.end());
      return true;
   }

   void TTextIndexer::ServeRequests()
   {
      bool served = false;
      for(auto it = FRequestQueue.begin(); it != FRequestQueue.end();)
         if((*it)->Ready())
         {
            Relay(IndexerNews::RowsParsed, static_cast<std::intptr_t>((*it)->FBeginLine));
            it = FRequestQueue.erase(it);
            served = true;
         }
         else
            ++it;
      if(!served)
         return;
      // Set once for all requests served in this pass, after their news is sent. A reader that
      // gave up waiting gets the count again, and the exchange clears its mark so that this
      // happens once.
      FIndexInfo->FRequestEvent.SetEvent();
      if(FIndexInfo->FRequestGaveUp.exchange(false))
         Relay(IndexerNews::LinesCounted, FIndexInfo->TotalLines());
   }

   void TTextIndexer::ReadLines(std::uint32_t first, std::uint32_t last)
   {
      if(first < 1 || last < first || !walker)
         return;
      TIndexInfo &info = *FIndexInfo;
      FFileParser->Refresh();
      std::uint64_t const size = walker_stream->Size();
      std::vector<std::uint64_t> starts;
      starts.reserve(last - first + 1);
      // Positions from the runs; lines later in an irregular run are walked to.
      std::uint32_t line = first;
      while(line <= last && !Terminated())
      {
         TRLEList::TLineLookup const found =
            info.WithRuns([line](TRLEList &runs) { return runs.Lookup(static_cast<std::int32_t>(line)); });
         // The search stops at the first unknown line, because ParseLines numbers lines by their
         // place in starts and a gap would shift all later ones.
         if(!found.Found)
            break;
         if(!found.Irregular)
         {
            starts.push_back(found.Position);
            ++line;
            continue;
         }
         // An irregular run gives only the position of its first line, so the walk starts there.
         // It goes no further than the end of the block or of the wanted range.
         std::uint32_t const run_end = std::min(last, (block_of(line) + 1) * block_lines);
         walker->Forget();
         std::vector<std::uint64_t> const walked = LineStarts(found.RunFirstLine, found.Position,
            static_cast<std::int32_t>(line), static_cast<std::int32_t>(run_end), size);
         starts.insert(starts.end(), walked.begin(), walked.end());
         if(walked.size() < run_end - line + 1)
            break;
         line = run_end + 1;
      }
      ParseLines(first, starts);
   }

   void TTextIndexer::ParseLines(std::uint32_t first, std::vector<std::uint64_t> const &starts)
   {
      TIndexInfo &info = *FIndexInfo;
      std::int32_t most = info.FMaxColumns.load();
      for(std::size_t i = 0; i < starts.size() && !Terminated(); ++i)
      {
         auto const number = static_cast<std::int32_t>(first + i);
         std::unique_ptr<TLineIndex> parsed = ParseLine(*FFileParser, number, starts[i]);
         // A line that yields no index is not stored, but its number is used up, so the lines
         // after it keep theirs.
         if(!parsed)
            continue;
         most = std::max(most, parsed->Count());
         // Sizes the index of the next lines: one with 7 offsets raises the expectation to 8.
         if(parsed->Count() + 1 > FExpectedElementCount)
            FExpectedElementCount = parsed->Count() + 1;
         info.StoreLine(std::move(parsed));
      }
      std::int32_t seen = info.FMaxColumns.load();
      while(most > seen && !info.FMaxColumns.compare_exchange_weak(seen, most))
      {
      }
   }

   std::vector<std::uint64_t> TTextIndexer::RecordStarts(std::int32_t from_line, std::uint64_t from_position,
      std::int32_t first, std::int32_t last, std::uint64_t limit, std::function<std::uint64_t(std::uint64_t)> const &next)
   {
      std::vector<std::uint64_t> starts;
      std::uint64_t at = from_position;
      for(std::int32_t line = from_line; last >= first && !Terminated(); ++line)
      {
         if(line >= first)
            starts.push_back(at);
         if(line >= last)
            break;
         at = next(at);
         if(at == UINT64_MAX || at > limit)
            break;
      }
      return starts;
   }

   std::unique_ptr<TLineIndex> TTextIndexer::NewLineIndex(std::int32_t line, std::uint64_t start,
      std::vector<std::uint32_t> const &offsets) const
   {
      auto index = std::make_unique<TLineIndex>(FExpectedElementCount);
      index->FLineStart = start;
      index->FLineNo = line;
      for(std::uint32_t offset: offsets)
         index->Add(offset);
      return index;
   }

   void TTextIndexer::Forget(std::uint32_t line)
   {
      if(line < 1)
         return;
      FIndexInfo->ForgetLine(static_cast<std::int32_t>(line));
      BlockState &state = blocks[block_of(line)];
      std::uint32_t const in_block = line - block_of(line) * block_lines;
      if(state.covered >= in_block)
         state.covered = in_block - 1;
   }

   void TTextIndexer::LowerCounted(std::uint32_t count)
   {
      if(count < last_total)
         for(auto &[block, state]: blocks)
         {
            std::uint32_t const block_first = block * block_lines + 1;
            std::uint32_t const kept = count >= block_first ? count - block_first + 1 : 0;
            state.covered = std::min(state.covered, kept);
         }
      last_total = count;
   }

   void TTextIndexer::LocateNewLines()
   {
      if(LineLocator || !located_once || !walker || !LocatesNewLines())
         return;
      // The parser sees the file as it is now; the last line is read again,
      // for it may have been half written.
      FFileParser->Refresh();
      walker->Forget();
      if(resume.Count > 0)
         Forget(static_cast<std::uint32_t>(resume.Count));
      FLEvent.ResetEvent();
      StartLocator(resume);
   }
}
