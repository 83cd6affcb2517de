#include "plotwell/datafiles/TTextLineLocator.h"

#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TPieceScan.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"

#include <algorithm>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::int32_t block_lines = 1000;
      constexpr int runs_per_block = 4;
      // A block read is scanned while it is still in the core's own cache.
      constexpr std::size_t walk_block = 256 * 1024;

      std::int32_t block_of(std::int32_t line) noexcept
      {
         return (line - 1) / block_lines;
      }

      std::int32_t first_of_block(std::int32_t block) noexcept
      {
         return block * block_lines + 1;
      }

      // The locator's picture of the run list's tail, kept so that most
      // lines need no lock.
      class RunKeeper
      {
      public:
         RunKeeper(TIndexInfo &info_, std::int32_t count): info(info_)
         {
            info.WithRuns([this, count](TRLEList &runs) { Take(runs, count); });
         }

         void Take(TRLEList const &runs, std::int32_t count)
         {
            if(runs.Count() == 0)
               return;
            std::int32_t const last = runs.Count() - 1;
            have_last = true;
            last_first = runs.Get(last);
            last_step = runs.GetLength(last);
            last_position = runs.GetPosition(last);
            last_irregular = runs.GetIrregular(last);
            block = block_of(count < 1 ? 1 : count);
            for(std::int32_t i = last; i >= 0 && block_of(runs.Get(i)) == block; --i)
               ++block_runs;
            block_irregular = last_irregular && block_of(last_first) == block;
            force_run = last_irregular && block_of(last_first) < block;
            TRLEList::TLineLookup const first = runs.Lookup(first_of_block(block));
            block_first_position = first.Position;
         }

         // Line `line` starts at position; step is the length the next lines are expected to have.
         void LineStarts(std::int32_t line, std::uint64_t position, std::uint32_t step)
         {
            if(block_of(line) != block)
            {
               bool const was_irregular = block_irregular;
               block = block_of(line);
               block_runs = 0;
               block_irregular = false;
               force_run = force_run || was_irregular;
            }
            if(line == first_of_block(block))
               block_first_position = position;
            bool const predicted = have_last && !last_irregular
               && last_position + static_cast<std::uint64_t>(line - last_first) * last_step == position;
            if(!force_run && predicted)
               return;
            AddRun(line, step, position);
         }

         bool BlockIrregular() const noexcept { return block_irregular; }

         // Where the next line starts when the line that starts at `start` is
         // as long as the last run says; none after an irregular checkpoint.
         std::uint64_t ExpectAfter(std::uint64_t start) const noexcept
         {
            return have_last && !last_irregular ? start + last_step : UINT64_MAX;
         }

         // The start of line `line` moves past a short piece.
         void LineMoves(std::int32_t line, std::uint64_t position, std::uint32_t step)
         {
            if(line == first_of_block(block))
               block_first_position = position;
            if(have_last && last_first == line)
            {
               info.WithRuns([position](TRLEList &runs)
                  { runs.PutPosition(runs.Count() - 1, position & (TRLEList::PositionLimit - 1)); });
               last_position = position;
               return;
            }
            LineStarts(line, position, step);
         }

      private:
         void AddRun(std::int32_t line, std::uint32_t step, std::uint64_t position)
         {
            if(block_irregular)
               return;
            info.WithRuns([&](TRLEList &runs) { AddRunTo(runs, line, step, position); });
         }

         void AddRunTo(TRLEList &runs, std::int32_t line, std::uint32_t step, std::uint64_t position)
         {
            if(block_runs < runs_per_block)
            {
               runs.AddInfo(line, step, position);
               ++block_runs;
               Remember(line, step, position, false);
               force_run = false;
               return;
            }
            // Too many changes in this block: one checkpoint at its first line instead.
            std::int32_t const first = first_of_block(block);
            while(runs.Count() > 0 && runs.Get(runs.Count() - 1) >= first)
               runs.Delete(runs.Count() - 1);
            runs.AddIrregular(first, block_first_position);
            block_irregular = true;
            Remember(first, 0, block_first_position, true);
         }

         void Remember(std::int32_t first, std::uint32_t step, std::uint64_t position, bool irregular)
         {
            have_last = true;
            last_first = first;
            last_step = step;
            last_position = position;
            last_irregular = irregular;
         }

         TIndexInfo &info;
         bool have_last = false;
         std::int32_t last_first = 0;
         std::uint32_t last_step = 0;
         std::uint64_t last_position = 0;
         bool last_irregular = false;
         std::int32_t block = 0;
         int block_runs = 0;
         bool block_irregular = false;
         bool force_run = false;
         std::uint64_t block_first_position = 0;
      };
   }

   TTextLineLocator::TTextLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window,
      std::uint8_t delimiter, TLineEnds ends_, TLocatorStart start, TIndexWaits const &waits_, TEvent *locator_event):
      FIndexInfo(std::move(info)), FOwnerWindow(indexer_window), FRecordDelimiter(delimiter), ends(ends_), FStart(start),
      waits(waits_), FLEvent(locator_event), resume(start)
   {
   }

   TTextLineLocator::~TTextLineLocator()
   {
      Terminate();
      WaitFor();
   }

   bool TTextLineLocator::InPieces(TScanHelpers const &helpers, std::uint64_t start, std::uint64_t size) noexcept
   {
      return helpers.Threads() > 0 && size > start && size - start >= 4 * PieceBytes;
   }

   bool TTextLineLocator::HandOn(TRecordSink const &sink, std::uint64_t const *ends, std::size_t count,
      std::uint64_t &start) const
   {
      std::size_t const taken = sink(ends, count);
      if(taken > 0)
         start = ends[taken - 1];
      return taken == count && !Terminated();
   }

   void TTextLineLocator::Publish(std::int32_t count)
   {
      FIndexInfo->SetTotalLines(count);
      platform::post_message(FOwnerWindow, TM_INDEXER_NEWS, IndexerNews::LinesCounted, count);
   }

   void TTextLineLocator::Execute()
   {
      TIndexInfo &info = *FIndexInfo;
      std::unique_ptr<TFileStream> stream;
      try
      {
         stream = std::make_unique<TFileStream>(info.FFilename);
      }
      catch(std::exception const &e)
      {
         trace(std::string("Line locator: ") + e.what());
      }
      std::int32_t count = FStart.Count;
      std::uint64_t line_start = FStart.PieceStart;
      std::uint64_t piece_start = FStart.PieceStart;
      if(stream)
      {
         std::uint64_t const size = stream->Size();
         TLineWalker walker(*stream, FRecordDelimiter, walk_block, ends);
         std::uint32_t published_at = platform::tick_count();
         std::int32_t published = count;
         RunKeeper runs(info, count);
         bool first_line_unrecorded = false;
         {
            first_line_unrecorded = count > 0 && info.WithRuns([](TRLEList &runs) { return runs.Count() == 0; });
         }
         if(first_line_unrecorded)
            runs.LineStarts(count, line_start, 0);
         std::uint32_t last_length = 0;
         // No line count (0): the time alone decides, looked at every 1024 lines.
         std::int32_t const clock_stride = waits.PublishLines == 0 ? 1024
            : std::max<std::int32_t>(1, std::min<std::int32_t>(1024, static_cast<std::int32_t>(waits.PublishLines)));
         std::int32_t next_publication = count + static_cast<std::int32_t>(waits.PublishLines);
         bool signalled = false;
         // On the way, the lines whose start is settled: all but the last
         // counted, whose start a gap after it may still move (a delimited
         // line's start never moves).
         auto publish_settled = [&](std::uint32_t now) {
            std::int32_t const settled = ends == TLineEnds::Delimited ? count : count - 1;
            if(settled <= published)
               return;
            std::int32_t total = info.FTotalLines.load();
            while(total < settled && !info.FTotalLines.compare_exchange_weak(total, settled))
            {
            }
            platform::post_message(FOwnerWindow, TM_INDEXER_NEWS, IndexerNews::LinesCounted, std::max(total, settled));
            published = settled;
            published_at = now;
         };
         // Between blocks: the stop, and the count when it is due, so that
         // the lines before a long gap or a giant line show meanwhile.
         walker.SetStopCheck([&] {
            std::uint32_t const now = platform::tick_count();
            if(now - published_at >= waits.PublishMs)
               publish_settled(now);
            return Terminated();
         });
         // Lines up to block_last belong to the block last handed to the
         // run keeper; within it a line where it is expected costs no call.
         std::int32_t block_last = count <= 0 ? 0 : ((count - 1) / block_lines + 1) * block_lines;
         std::uint64_t expect = runs.ExpectAfter(line_start);
         // Inlined into the walk's loop: it runs once per line.
         auto on_piece = [&](std::uint64_t end, std::uint64_t piece_length) __attribute__((always_inline)) {
            if(Terminated())
               return false;
            auto const length = static_cast<std::uint32_t>(std::min<std::uint64_t>(piece_length, UINT32_MAX));
            if(count == 0 || walker.Counts(length))
            {
               if(count == std::numeric_limits<std::int32_t>::max())
                  return false;
               ++count;
               line_start = end;
               last_length = length;
               if(count > block_last)
               {
                  block_last = ((count - 1) / block_lines + 1) * block_lines;
                  runs.LineStarts(count, end, length);
                  expect = runs.ExpectAfter(end);
               }
               else if(runs.BlockIrregular())
               {
               }
               else if(end == expect)
                  expect = runs.ExpectAfter(end);
               else
               {
                  runs.LineStarts(count, end, length);
                  expect = runs.ExpectAfter(end);
               }
               if(count == 100 && !signalled && FLEvent != nullptr)
               {
                  std::int32_t total = info.FTotalLines.load();
                  while(total < count - 1 && !info.FTotalLines.compare_exchange_weak(total, count - 1))
                  {
                  }
                  FLEvent->SetEvent();
                  signalled = true;
                  while(waits.CountGate != nullptr && waits.CountGate->WaitFor(waits.PollMs) != TWaitResult::wrSignaled)
                     if(Terminated())
                        return false;
               }
               if(count >= next_publication)
               {
                  // The clock is read once in a while, not at every line.
                  std::uint32_t const now = platform::tick_count();
                  if(now - published_at >= waits.PublishMs)
                  {
                     publish_settled(now);
                     next_publication = count + static_cast<std::int32_t>(waits.PublishLines);
                  }
                  else
                     next_publication = count + clock_stride;
               }
            }
            else
            {
               line_start = end;
               runs.LineMoves(count, end, last_length);
               expect = runs.ExpectAfter(end);
            }
            return true;
         };
         // Lines within an irregular block are only counted, and so are
         // lines where the run expects them: the walk hands them on many at
         // once, up to the block's last line, the 100th line and the next
         // look at the clock.
         struct CountedLines
         {
            TTextLineLocator const &locator;
            RunKeeper const &runs;
            std::int32_t &count;
            std::uint64_t &line_start;
            std::uint32_t &last_length;
            std::uint64_t &expect;
            std::int32_t const &block_last;
            std::int32_t const &next_publication;
            bool const &signalled;
            bool const signals;

            // The length the lines must have: the run's (their start is
            // line_start), or any when the block is irregular.
            std::uint64_t Step() const
            {
               return runs.BlockIrregular() ? 0 : expect - line_start;
            }

            std::size_t Room() const
            {
               if(count <= 0 || locator.Terminated())
                  return 0;
               if(!runs.BlockIrregular() && (expect == UINT64_MAX || expect - line_start <= 2))
                  return 0;
               std::int64_t room = std::min<std::int64_t>({block_last, std::int64_t(next_publication) - 1,
                  std::int64_t(std::numeric_limits<std::int32_t>::max()) - 1}) - count;
               if(signals && !signalled && count < 100)
                  room = std::min<std::int64_t>(room, 99 - count);
               return room > 0 ? static_cast<std::size_t>(room) : 0;
            }

            void Take(std::size_t lines, std::uint64_t end, std::uint64_t length)
            {
               count += static_cast<std::int32_t>(lines);
               line_start = end;
               last_length = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX));
               if(!runs.BlockIrregular())
                  expect = runs.ExpectAfter(end);
            }
         } many{*this, runs, count, line_start, last_length, expect, block_last, next_publication, signalled,
            FLEvent != nullptr};
         // A format's own walk hands its records on a block at a time: runs
         // of lines that need no run of their own are taken at once.
         auto on_records = [&](std::uint64_t const *ends, std::size_t n) -> std::size_t {
            if(n == 0)
            {
               std::uint32_t const now = platform::tick_count();
               if(now - published_at >= waits.PublishMs)
                  publish_settled(now);
               return 0;
            }
            std::size_t taken = 0;
            while(taken < n)
            {
               std::size_t const room = many.Room();
               if(room >= 2)
               {
                  std::uint64_t const step = many.Step();
                  std::size_t k = std::min(room, n - taken);
                  // Lines of any length (an irregular block) need no look each.
                  if(step != 0)
                  {
                     std::uint64_t last = line_start;
                     std::size_t same = 0;
                     for(; same < k && ends[taken + same] - last == step; ++same)
                        last = ends[taken + same];
                     k = same;
                  }
                  if(k > 0)
                  {
                     std::uint64_t const last = ends[taken + k - 1];
                     std::uint64_t const before = k >= 2 ? ends[taken + k - 2] : line_start;
                     many.Take(k, last, last - before);
                     taken += k;
                     continue;
                  }
               }
               if(!on_piece(ends[taken], ends[taken] - line_start))
                  break;
               ++taken;
            }
            return taken;
         };
         if(!WalkRecords(*stream, piece_start, size, on_records))
            piece_start = walker.Walk(piece_start, size, on_piece, many);
      }
      ending_position = piece_start;
      resume = TLocatorStart{count, line_start};
      bool const tracing = TraceListening("trace");
      if(tracing)
         trace("Ending position = " + IntToStr(static_cast<std::int64_t>(piece_start)));
      Publish(count);
      if(tracing && !FinishedTrace.empty())
         trace(FinishedTrace);
      if(FLEvent != nullptr)
         FLEvent->SetEvent();
      platform::post_message(FOwnerWindow, TM_INDEXER_NEWS, IndexerNews::LocatingFinished, 0);
   }
}
