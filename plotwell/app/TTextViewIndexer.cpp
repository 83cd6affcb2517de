/*
 * Walks a file once, in Execute, and turns its line starts into a compact run list that another
 * thread can look lines up in. Walk samples the first lines, then passes each line the finder
 * reports to a TRunRecorder, which writes to the shared TIndexInfo. Publish stores the count there
 * and tells the owner window. The stop reason and done are set before the last report, so its
 * receiver finds both.
 */
#include "plotwell/app/TTextViewIndexer.h"

#include "plotwell/app/TBlockReadAhead.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"

#include "platform/Clock.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // Lines between two readings of the clock while a report waits for its time.
      constexpr std::int32_t clock_stride = 1024;

      // The runs of the walk, with the budget of a block of lines. A line
      // as long as the one before, in the same block, costs two compares.
      class TRunRecorder
      {
      public:
         explicit TRunRecorder(TIndexInfo &info_): info(info_) {}

         void Line(std::int32_t line, std::uint64_t start, std::uint64_t length)
         {
            bool const same_block = line <= block_last;
            if(same_block && length == previous)
               return;
            bool const changed = length != previous;
            previous = length;
            if(same_block && block_irregular)
               return;
            Record(line, start, length, changed, same_block);
         }

      private:
         __attribute__((noinline)) void Record(std::int32_t line, std::uint64_t start, std::uint64_t length,
            bool changed, bool same_block)
         {
            if(!same_block)
            {
               // A checkpoint covers no line after its own block.
               force = block_irregular;
               block_first = line;
               block_last = line + TTextViewIndexer::BlockLines - 1;
               block_runs = 0;
               block_irregular = false;
               block_start = start;
            }
            // A run carries over into the next block without a new entry and without spending that
            // block's budget; after an irregular block, force demands an entry even at an
            // unchanged length.
            if(!changed && !force)
               return;
            // With lengths 10, 12, 10, 12, 10 the first four lines of a file each add a run, and
            // the fifth finds the budget spent. A length that does not fit the 32 bits passed to
            // AddInfo gives up the block at once.
            if(length > UINT32_MAX || block_runs == TTextViewIndexer::RunsPerBlock)
            {
               Checkpoint();
               return;
            }
            info.WithRuns([&](TRLEList &runs) { runs.AddInfo(line, static_cast<std::uint32_t>(length), start); });
            ++block_runs;
            force = false;
         }

         void Checkpoint()
         {
            // Takes this block's own runs back from the end of the list and stops at those of
            // earlier blocks, which stay valid; one entry at the block's first line replaces them.
            info.WithRuns([&](TRLEList &runs) {
               while(runs.Count() > 0 && runs.Get(runs.Count() - 1) >= block_first)
                  runs.Delete(runs.Count() - 1);
               runs.AddIrregular(block_first, block_start);
            });
            block_irregular = true;
            force = false;
         }

         TIndexInfo &info;
         std::int32_t block_first = 0;
         std::int32_t block_last = 0;   // the last line of the block; 0 before the first
         int block_runs = 0;
         bool block_irregular = false;
         bool force = false;
         std::uint64_t block_start = 0;
         std::uint64_t previous = 0;
      };

      [[noreturn]] __attribute__((noinline)) void TooMuch(std::uint64_t start)
      {
         if(start >= TRLEList::PositionLimit)
            throw EInOutError("lines beyond 1 TiB are not indexed", 0);
         throw EInOutError("it has more than " + IntToStr(TTextViewIndexer::MaxLines) + " lines", 0);
      }
   }

   TTextViewIndexer::TTextViewIndexer(std::shared_ptr<TIndexInfo> info, std::string filename,
      platform::WindowHandle owner, std::size_t block_size_):
      FIndexInfo(std::move(info)), FFilename(std::move(filename)), FOwnerWindow(owner), block_size(block_size_)
   {
   }

   TTextViewIndexer::~TTextViewIndexer()
   {
      Terminate();
      WaitFor();
   }

   std::uint32_t TTextViewIndexer::AverageLineLength() const
   {
      return Sample().Average;
   }

   TLineSample TTextViewIndexer::Sample() const
   {
      platform::LockGuard<platform::Mutex> guard(lock);
      return FSample;
   }

   std::string TTextViewIndexer::StopReason() const
   {
      platform::LockGuard<platform::Mutex> guard(lock);
      return stop_reason;
   }

   std::size_t TTextViewIndexer::Read(TFileStream const &stream, std::uint64_t offset, void *buffer, std::size_t count,
      int &error)
   {
      return stream.ReadAt(offset, buffer, count, error);
   }

   void TTextViewIndexer::Publish(std::int32_t total)
   {
      FIndexInfo->SetTotalLines(total);
      platform::post_message(FOwnerWindow, TM_INDEXER_NEWS, IndexerNews::LinesCounted, total);
   }

   void TTextViewIndexer::Walk(TFileStream const &stream, std::int32_t &count)
   {
      std::uint64_t const size = stream.Size();
      TTextLineFinder::TReader reader = [this, &stream](std::uint64_t offset, void *buffer, std::size_t bytes,
                                           int &error) { return Read(stream, offset, buffer, bytes, error); };
      // With the default 1 MiB block the 8 MiB threshold decides. With larger blocks the second
      // test can: 8 MiB in 4 MiB blocks is just two of them, and is read without the read-ahead.
      TTextLineFinder finder(size >= ReadAheadFrom && size > 2 * std::uint64_t(block_size)
            ? std::make_unique<TBlockReadAhead>(std::move(reader), size, block_size)
            : TTextLineFinder::CopySource(std::move(reader)),
         size, block_size);
      std::uint32_t loads = 0;
      std::int32_t published = 0;
      std::uint32_t published_at = platform::tick_count();
      std::int32_t next_check = static_cast<std::int32_t>(ReportLines) + 1;
      auto report = [&](std::uint32_t now) {
         Publish(count);
         published = count;
         published_at = now;
         next_check = published + static_cast<std::int32_t>(ReportLines) + 1;
      };
      // The first block walked, the first lines are there to be shown.
      finder.SetStopCheck([&] {
         if(++loads == 2 && !FIndexInfo->FReadyEvent.IsSet())
         {
            report(platform::tick_count());
            FIndexInfo->FReadyEvent.SetEvent();
         }
         return Terminated();
      });

      TLineSample const sample = finder.Sample(SampleLines);
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         FSample = sample;
      }
      TRunRecorder runs(*FIndexInfo);
      auto look_at_clock = [&]() __attribute__((noinline)) {
         // The clock is read once in a while, not at every line.
         std::uint32_t const now = platform::tick_count();
         if(now - published_at >= ReportMs)
            report(now);
         else
            next_check = count + clock_stride;
      };
      finder.Walk(0, sample.LongLimit(), [&](std::uint64_t start, std::uint64_t end) {
         if(Terminated())
            return false;
         // Tested before counting, so that count stops at MaxLines and the closing count + 1 still
         // fits a signed 32-bit total.
         if(count == MaxLines || start >= TRLEList::PositionLimit)
            TooMuch(start);
         ++count;
         runs.Line(count, start, end - start);
         if(count >= next_check)
            look_at_clock();
         return true;
      });
   }

   void TTextViewIndexer::Execute()
   {
      std::int32_t count = 0;
      std::string reason;
      try
      {
         TFileStream const stream(FFilename);
         Walk(stream, count);
      }
      catch(TTextLineFinder::TStopped const &)
      {
      }
      catch(std::exception const &e)
      {
         // TStopped is a std::exception too: its handler has to stay before this one, or a
         // requested stop would be recorded as a failure.
         reason = e.what();
      }
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         stop_reason = reason;
      }
      done.store(true);
      Publish(count > 0 ? count + 1 : 0);
      // Set after the total, so that a waiter woken here reads the final one. It also releases the
      // waiter when the file fits in one block or cannot be opened.
      FIndexInfo->FReadyEvent.SetEvent();
   }
}
