#ifndef PLOTWELL_APP_TTEXTVIEWINDEXER_H
#define PLOTWELL_APP_TTEXTVIEWINDEXER_H

#include "plotwell/app/TTextLineFinder.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/runtime/TThread.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Plotwell
{
   class TFileStream;

   // The text view's indexer thread: samples the first lines (their
   // average length and their line ends), then walks the file once by the
   // text view's line rules (TTextLineFinder) and records in the index's run list where each
   // line starts: a run at each change of line length, at most 4 in a block
   // of 1000 lines; a block with more changes keeps one irregular checkpoint
   // at its first line, and the next block starts with a run again, so that
   // a line lies at most 999 line ends from an exact position.
   //
   // It publishes the count (TIndexInfo::SetTotalLines) and reports it
   // (TM_INDEXER_NEWS with IndexerNews::LinesCounted and the count) to the
   // owner window: once the first block has been walked (the ready event is
   // set then), once more than ReportLines new lines and ReportMs have
   // passed, and at the end, when the total is the count + 1 (0 for an
   // empty file). A read error ends the walk with the lines counted kept;
   // StopReason says why. The walk looks at the terminate flag once a line
   // and before each block.
   class TTextViewIndexer: public TThread
   {
   public:
      static constexpr std::uint32_t SampleLines = 11;
      static constexpr std::uint32_t ReportLines = 15000;
      static constexpr std::uint32_t ReportMs = 100;
      static constexpr std::int32_t BlockLines = 1000;
      static constexpr int RunsPerBlock = 4;
      // The most lines counted: the total (one more) is a signed 32-bit number.
      static constexpr std::int32_t MaxLines = INT32_MAX - 1;
      // From this size on the next block is read while this one is walked.
      static constexpr std::uint64_t ReadAheadFrom = std::uint64_t(8) << 20;

      TTextViewIndexer(std::shared_ptr<TIndexInfo> info, std::string filename, platform::WindowHandle owner,
         std::size_t block_size = TTextLineFinder::DefaultBlock);
      ~TTextViewIndexer() override;

      // Any thread. 0 until the first lines are sampled.
      std::uint32_t AverageLineLength() const;
      // Any thread: the first lines, which decide how the walk ends long
      // lines; all 0 until they are sampled.
      TLineSample Sample() const;
      // Set before the last report: the walk has ended.
      bool Done() const noexcept { return done.load(); }
      // Why the walk ended before the end of the file; empty when it did
      // not, or when it was asked to stop.
      std::string StopReason() const;

   protected:
      void Execute() override;

      // Reads of the walk; the file's own by default.
      virtual std::size_t Read(TFileStream const &stream, std::uint64_t offset, void *buffer, std::size_t count,
         int &error);

   private:
      void Publish(std::int32_t total);
      // Counts the lines in count, which an error or the stop leaves as far as it came.
      void Walk(TFileStream const &stream, std::int32_t &count);

      std::shared_ptr<TIndexInfo> const FIndexInfo;
      std::string const FFilename;
      platform::WindowHandle const FOwnerWindow;
      std::size_t const block_size;
      std::atomic<bool> done{false};
      mutable platform::Mutex lock;
      TLineSample FSample QEL_GUARDED_BY(lock);
      std::string stop_reason QEL_GUARDED_BY(lock);
   };
}

#endif
