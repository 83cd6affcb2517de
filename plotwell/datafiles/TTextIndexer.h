#ifndef PLOTWELL_DATAFILES_TTEXTINDEXER_H
#define PLOTWELL_DATAFILES_TTEXTINDEXER_H

#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTextLineLocator.h"
#include "plotwell/runtime/TThread.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Plotwell
{
   // The indexer thread of a text file: finds the record delimiter, skips
   // the header, starts the line locator, parses the first lines and then,
   // on request, the blocks of 1000 lines that a request touches; it relays
   // the locator's news to the reader's window. Its queue is a window made
   // on its own thread; the reader posts TM_REQUEST_ROWS, TM_READ_LINES and
   // TM_LOCATE_NEW_LINES to it. Each pass takes every waiting message (of
   // the locator's counts only the newest), parses the most wanted block,
   // serves the requests that are ready, and waits for the next message at
   // most the poll time.
   //
   // The readers give the format: how many header lines there are, and how
   // one line is parsed.
   class TTextIndexer: public TThread
   {
   public:
      TTextIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits);
      ~TTextIndexer() override;

      // The queue window; none until the thread has made it (WaitQueue).
      platform::WindowHandle QueueWindow() const noexcept { return queue_window.load(); }
      bool WaitQueue(std::uint32_t timeout_ms) { return queue_ready.WaitFor(timeout_ms) == TWaitResult::wrSignaled; }

      // Ends the locator, then the indexer, and waits for both. Any thread but its own.
      void Shutdown();

      // In place of Start (see TViewFile::SetIndexOnCallingThread): the
      // indexer's queue window is made on the calling thread and the first
      // lines are parsed now, the locators run to their end when started,
      // and each message is handled when it arrives, with the work it
      // brings, through the passes the thread makes. That thread only.
      void StartHere();
      bool OnCallingThread() const noexcept { return on_calling_thread; }
      // In place of Start: the indexer lives on a thread of TIndexHost, with
      // others, and its locators run on the host's locator threads.
      void StartHosted();
      // Started and not ended: it takes messages.
      // Before Start: the header is skipped and the first lines walked and
      // parsed on the calling thread, a read no longer than the walk's
      // bound, so the reader has them when this returns, without waiting
      // for the thread; the thread then only locates. False when the file
      // cannot be opened (the thread then tells so).
      bool WalkFirstLinesHere();
      bool Running() const noexcept
      {
         return on_calling_thread ? here_running : hosted ? host_running.load() : Started() && !Finished();
      }
      // Hands it a message: queued for its thread (kept until its queue
      // window stands, so no caller waits for that), or handled at once on
      // the calling thread. False when it takes none.
      bool Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

      // The record delimiter found (CR or LF); valid once the first lines are ready.
      std::uint8_t RecordDelimiter() const noexcept { return delimiter.load(); }

      // What SkipHeader answers for a header that does not end.
      static constexpr std::uint64_t NoData = UINT64_MAX;
      // What it answers on the calling thread when the data start lies past
      // what that thread reads: the walk is left to the indexer's thread.
      static constexpr std::uint64_t NotHere = UINT64_MAX - 1;
      // The first lines' walk ends this far past the data start.
      static constexpr std::uint64_t FirstLinesBytes = 4 << 20;
      // Rows are parsed on request a block of this many at a time.
      static constexpr std::uint32_t BlockLines = 1000;

      // Bytes of the jobs held, for the memory budget.
      std::size_t JobBytes() const noexcept { return job_bytes.load(); }

      // How the format's lines end; the same on any thread.
      virtual TLineEnds LineEnds() const { return TLineEnds::Record; }

      // One line parsed with a parser of the caller's (the reader's, on the
      // GUI thread): the format's ParseLine holds nothing of the indexer's
      // but its hint and its stop check.
      // A format whose ParseLine reads through members of the indexer's
      // parses with its own here instead.
      virtual std::unique_ptr<TLineIndex> ParseWith(TFileParser &parser, std::int32_t line, std::uint64_t start)
      {
         return ParseLine(parser, line, start);
      }
      // For a format whose records have markers: from the exact start of
      // from_line, the starts of the lines first to last, found on the
      // reader's thread with what ParseWith reads through. False: the
      // format's lines are found by their ends, which the reader walks.
      virtual bool RecordStartsHere(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
         std::int32_t last, std::vector<std::uint64_t> &starts)
      {
         (void)from_line, (void)from_position, (void)first, (void)last, (void)starts;
         return false;
      }
      // The lines the walk before the first news found: a count the file's
      // first bytes decide, not the locator's progress. Valid once the first
      // lines are ready.
      std::int32_t FirstLinesWalked() const noexcept { return first_walked.load(); }

   protected:
      void Execute() override;
      // Called first on the indexer's thread, whichever runs it.
      virtual void Entering() { }

      // The position just after the header, found with a parser that reads
      // no further than the first MiB; NoData when the header does not end there.
      virtual std::uint64_t SkipHeader(TFileParser &parser) = 0;
      // Whether the first lines are walked on the reader's thread, before
      // the indexer's starts (a bounded read there, or NotHere).
      bool WalkingHere() const noexcept { return walking_here; }
      // After the first lines are walked, on whichever thread walked them.
      virtual void FirstLinesDone() { }

      // The record delimiter when the format fixes it; 0: found from the file.
      virtual std::uint8_t FixedDelimiter() const { return 0; }
      // Whether TM_LOCATE_NEW_LINES is served.
      virtual bool LocatesNewLines() const { return true; }
      // Whether the reader looks at the last line when loading ends (it is
      // then parsed before the news of the end).
      virtual bool JudgesLastLine() const { return true; }
      // Whether a count lower than the last one makes the lines after it
      // be parsed again once they are counted anew.
      virtual bool ReparsesPastFewerLines() const { return false; }
      virtual std::string DataPositionTrace() const { return "Data Position = "; }
      // A format's own lines on "trace" when its first lines are parsed and
      // when its locator has reached the end; none when empty.
      virtual std::string FirstLinesTrace() const { return std::string(); }
      virtual std::string LocatorFinishedTrace() const { return std::string(); }

      // One line at its region start.
      virtual std::unique_ptr<TLineIndex> ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start) = 0;

      // The format's line locator; a TTextLineLocator on the format's line ends by default.
      virtual std::unique_ptr<TTextLineLocator> MakeLocator(platform::WindowHandle indexer_window,
         std::uint8_t delimiter, TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event);
      // From the exact start of line from_line, the starts of the lines
      // first to last; fewer when the file ends first (or, with a limit,
      // where no start is settled before it). The walker's line ends by
      // default; a format whose records have markers of their own finds
      // them here.
      virtual std::vector<std::uint64_t> LineStarts(std::int32_t from_line, std::uint64_t from_position,
         std::int32_t first, std::int32_t last, std::uint64_t size, std::uint64_t limit = UINT64_MAX);

      // LineStarts for a format whose records have markers: next gives the
      // start of the record after the one at a position, UINT64_MAX when
      // none; a start beyond the limit is left out.
      std::vector<std::uint64_t> RecordStarts(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
         std::int32_t last, std::uint64_t limit, std::function<std::uint64_t(std::uint64_t)> const &next);

      // A parsed line of the offsets, sized by the capacity hint.
      std::unique_ptr<TLineIndex> NewLineIndex(std::int32_t line, std::uint64_t start,
         std::vector<std::uint32_t> const &offsets) const;

      std::shared_ptr<TIndexInfo> const FIndexInfo;
      // A hint only; the reader's parses on the GUI thread read it too.
      std::atomic<std::int32_t> FExpectedElementCount{10};

   private:
      friend class TIndexHost;

      struct BlockState
      {
         std::shared_ptr<TReadingJob> job;
         std::uint32_t covered = 0;   // lines of the block parsed, from its first on
      };

      // What the thread does before its loop (false: nothing to wait for),
      // one pass of the loop over the messages taken (true when a job ran),
      // and its end.
      bool Open();
      bool Pass();
      void Close();
      // On the calling thread: passes until nothing is left to do.
      void Drive();

      void Relay(std::uint32_t news, std::intptr_t data);
      void LocateLines();
      // LocateLines' first part: the header, the delimiter, the first lines
      // walked and parsed, the ready event set; where the locator starts.
      void WalkFirstLines(bool on_its_thread);
      void StartLocator(TLocatorStart start);
      void Handle(platform::Message const &message);
      void RequestRows(std::uint32_t first, std::uint32_t last);
      void ReadLines(std::uint32_t first, std::uint32_t last);
      void ParseLines(std::uint32_t first, std::vector<std::uint64_t> const &starts);
      void LocateNewLines();
      bool RunJob();
      void ServeRequests();
      void Forget(std::uint32_t line);
      void LowerCounted(std::uint32_t count);

      static std::intptr_t QueueProc(platform::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);

      platform::WindowHandle const FOwnerWindowHandle;
      TIndexWaits const waits;
      std::atomic<platform::WindowHandle> queue_window{platform::WindowHandle::none};
      TEvent queue_ready;
      std::atomic<std::uint8_t> delimiter{13};
      std::atomic<std::int32_t> first_walked{0};
      std::unique_ptr<TFileParser> FFileParser;
      std::unique_ptr<TFileStream> walker_stream;
      std::unique_ptr<TLineWalker> walker;
      std::unique_ptr<TTextLineLocator> LineLocator;
      TEvent FLEvent;
      TLocatorStart resume;
      bool located_once = false;
      bool first_walk_done = false;
      bool walking_here = false;
      bool no_data = false;   // the header does not end, or no line follows it
      TLocatorStart first_locator_start;
      std::vector<platform::Message> inbox;
      // Messages posted before the queue window stood; its thread takes them
      // into its inbox when it makes the window.
      platform::Mutex early_lock;
      std::vector<platform::Message> early QEL_GUARDED_BY(early_lock);
      std::map<std::uint32_t, BlockState> blocks;
      std::uint32_t last_total = 0;
      std::vector<std::shared_ptr<TReadingJob>> FJobQueue;
      std::vector<std::unique_ptr<TJobRequest>> FRequestQueue;
      std::atomic<std::size_t> job_bytes{0};
      bool hosted = false;
      bool entered = false;   // taken in by the host, not yet left
      std::atomic<bool> host_running{false};
      void *host = nullptr;   // the host thread it lives on
      bool on_calling_thread = false;
      bool here_running = false;
      bool driving = false;
   };
}

#endif
