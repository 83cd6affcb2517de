#ifndef PLOTWELL_DATAFILES_TINDEXINFO_H
#define PLOTWELL_DATAFILES_TINDEXINFO_H

#include "plotwell/datafiles/TRLEList.h"
#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TEvent.h"
#include "plotwell/runtime/TQelIntList.h"
#include "plotwell/runtime/TQelLongWordList.h"

#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The thread messages of the text readers.
   constexpr std::uint32_t TM_REQUEST_ROWS = 2294;      // reader to indexer: first, last line
   constexpr std::uint32_t TM_INDEXER_NEWS = 2297;      // locator to indexer, indexer to reader: news, data
   constexpr std::uint32_t TM_READ_LINES = 2298;        // reader to indexer: a line request
   constexpr std::uint32_t TM_LOCATE_NEW_LINES = 2299;  // reader to indexer

   // News codes carried by TM_INDEXER_NEWS.
   namespace IndexerNews
   {
      constexpr std::uint32_t LinesCounted = 195;   // data: the count
      constexpr std::uint32_t FirstLinesParsed = 206;
      constexpr std::uint32_t LinesServed = 207;    // data: the request's id
      constexpr std::uint32_t RowsParsed = 208;     // data: the first row of a served row request
      constexpr std::uint32_t LocatingFinished = 220;
   }

   // How long the readers and their threads wait and how often the count is
   // published; tests and fuzzing shorten them.
   struct TIndexWaits
   {
      std::uint32_t ReadyMs = 15000;       // IndexFile for the first lines
      std::uint32_t LocatorMs = 5000;      // the indexer for the locator's first 100 lines
      std::uint32_t RequestMs = 5000;      // a row request
      std::uint32_t PollMs = 25;           // the indexer's idle wait
      std::uint32_t PublishLines = 25000;  // the locator publishes after this many lines (0: by time alone) ...
      std::uint32_t PublishMs = 100;       // ... and this long
      // Tests: when set, the locator thread holds after its 100th line until
      // it is set (or the locator ends), so a test sees the file opened with
      // its count unfinished. Not with a locator on the calling thread.
      TEvent *CountGate = nullptr;
      // Tests: when set, the indexer's thread walks no first lines until it
      // is set (it polls it, so it ends as ever), and runs no row job while
      // it is not. A reader that walks its first lines itself passes the first.
      TEvent *FirstLinesGate = nullptr;
      TEvent *JobGate = nullptr;
   };

   // One parsed line: the offsets from FLineStart of the first byte of each
   // field after the time stamp (entry k starts field k + 1).
   class TLineIndex: public TQelLongWordList
   {
   public:
      TLineIndex(std::int32_t capacity_hint = 10);

      std::uint64_t FLineStart = 0;
      std::int32_t FLineNo = 0;
      std::string FDateStampString;
      TDateTime FDateStamp = 0;   // 0: not parsed yet

      void Reset() noexcept { cursor = -1; }
      bool HasNext() const noexcept { return cursor + 1 < Count(); }
      std::uint32_t Next() { return Get(++cursor); }
      std::uint32_t Current() const { return Get(cursor); }

   private:
      std::int32_t cursor = -1;
   };

   // A block of lines to parse.
   class TReadingJob
   {
   public:
      TReadingJob(std::uint32_t begin, std::uint32_t end): FBeginLine(begin), FEndLine(end) {}

      std::uint32_t FBeginLine;
      std::uint32_t FEndLine;
      std::int32_t FPriority = 1;
      bool FJobDone = false;

      void IncPriority() noexcept
      {
         if(FPriority < 10)
            ++FPriority;
      }
      void DecPriority() noexcept
      {
         if(FPriority > 1)
            --FPriority;
      }
   };

   // Rows the reader waits for, and the jobs that will bring them.
   class TJobRequest
   {
   public:
      TJobRequest(std::uint32_t begin, std::uint32_t end): FBeginLine(begin), FEndLine(end) {}

      std::uint32_t FBeginLine;
      std::uint32_t FEndLine;
      std::vector<std::shared_ptr<TReadingJob>> FAssociatedJobs;

      // Every associated job done (true when there is none).
      bool Ready() const noexcept;
   };

   // The indexing state of one open text file, shared by the reader (GUI
   // thread), its indexer and its line locator.
   class TIndexInfo
   {
   public:
      explicit TIndexInfo(std::string filename);
      TIndexInfo(TIndexInfo const &) = delete;
      TIndexInfo &operator=(TIndexInfo const &) = delete;

      std::string const FFilename;
      std::string FFileTypeString;   // set by the reader before its threads start

      std::atomic<std::int32_t> FTotalLines{0};   // located so far, by the locator
      std::atomic<std::int32_t> FMaxColumns{0};   // most offsets of a parsed line, by the indexer
      // FMaxColumns as the first lines left it; -1 until they are parsed.
      // Later lines raise FMaxColumns by what was asked for when, so the
      // table's width is taken from this.
      std::atomic<std::int32_t> FFirstColumns{-1};

      TEvent FRequestEvent;   // a row request was served
      TEvent FReadyEvent;     // the first lines are parsed

      // Set when a reader gave up waiting for rows: the indexer then says
      // when they came, so the view can show them.
      std::atomic<bool> FRequestGaveUp{false};

      // Runs use(runs) with the run list locked; what use returns is
      // returned. The locator writes the list, the indexer and the reader
      // look up in it.
      template <class Use>
      decltype(auto) WithRuns(Use &&use)
      {
         platform::LockGuard<platform::RecursiveMutex> guard(FRLEListAccess);
         return use(FRLEList);
      }

      // Once, by the indexer, before the ready event.
      void SettleFirstColumns() noexcept
      {
         std::int32_t unsettled = -1;
         FFirstColumns.compare_exchange_strong(unsettled, FMaxColumns.load());
      }

      void SetTotalLines(std::int32_t count) noexcept { FTotalLines.store(count); }
      std::int32_t TotalLines() const noexcept { return FTotalLines.load(); }

      // The parsed line, copied out under the lock; false when it is not parsed.
      struct TLineCopy
      {
         std::uint64_t LineStart = 0;
         std::string DateStampString;
         TDateTime DateStamp = 0;
         std::vector<std::uint32_t> Offsets;
      };
      bool CopyLine(std::int32_t line, TLineCopy &copy);
      // What one cell read needs: the line without its offsets but the one
      // of entry (none when the line has fewer, or entry is negative), so a
      // cell of a wide row costs what the cell costs. The stamp and its text
      // come only with a negative entry, the line's head.
      struct TCellCopy
      {
         std::uint64_t LineStart = 0;
         std::string DateStampString;
         TDateTime DateStamp = 0;
         bool HasOffset = false;
         std::uint32_t Offset = 0;
      };
      bool CopyCell(std::int32_t line, std::int32_t entry, TCellCopy &copy);
      bool HasLine(std::int32_t line);
      // Stores the parsed time stamp of a line that is still held.
      void StoreDateStamp(std::int32_t line, TDateTime stamp);
      // The same with the stamp's text.
      void StoreDateStamp(std::int32_t line, TDateTime stamp, std::string const &text);
      // Every parsed line's stamp and text computed anew when next asked for.
      void ForgetDateStamps();

      // Replaces whatever was held for the line.
      void StoreLine(std::unique_ptr<TLineIndex> line);
      void ForgetLine(std::int32_t line);

      // The bytes the run list takes, under its lock.
      std::size_t RunBytes();
      // Roughly the bytes the parsed lines take, under their lock.
      std::size_t LineIndexBytes();

   private:
      // Re-entrant, as the platform's critical sections are.
      platform::RecursiveMutex FLineIndicesAccess;
      platform::RecursiveMutex FRLEListAccess;

      TRLEList FRLEList QEL_GUARDED_BY(FRLEListAccess);
      TQelIntList FLineIndices QEL_GUARDED_BY(FLineIndicesAccess);   // parsed lines only, owned
   };
}

#endif
