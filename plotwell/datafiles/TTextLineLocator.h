#ifndef PLOTWELL_DATAFILES_TTEXTLINELOCATOR_H
#define PLOTWELL_DATAFILES_TTEXTLINELOCATOR_H

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/runtime/TThread.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Plotwell
{
   class TScanHelpers;

   // Where a line locator starts: from the header's last delimiter with no
   // line counted yet (Count 0), or at the start of line Count: the first
   // line of a file whose header needs no delimiter, or (after the file
   // grew) the last line counted before.
   struct TLocatorStart
   {
      std::int32_t Count = 0;
      std::uint64_t PieceStart = 0;
   };

   // The line locator of a text file: walks the file once (TLineWalker's
   // rules) and records where the lines start in the run list: a run per
   // change of line length, at most 4 in a block of 1000 lines; a block with
   // more changes keeps one irregular checkpoint at its first line, and the
   // next block starts with a run again, so every line lies at most 999
   // line ends from an exact position. It publishes the count (news 195 to
   // the indexer's queue window) once enough lines and time have passed, and
   // at the end, then news 220. The locator event is set when 100 lines are
   // counted, or at the end.
   class TTextLineLocator: public TThread
   {
   public:
      TTextLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window, std::uint8_t delimiter,
         TLineEnds ends, TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event);
      ~TTextLineLocator() override;

      // Once finished: where a later locator resumes.
      TLocatorStart ResumePoint() const noexcept { return resume; }
      std::uint64_t EndingPosition() const noexcept { return ending_position; }

      // The format's own line on "trace" when the walk has reached the end;
      // none when empty. Set before the locator starts.
      std::string FinishedTrace;

   protected:
      void Execute() override;

      // Takes the records that end before size, many at once: their ends
      // (each the next one's start) in order, the first record starting
      // where the walk stands; answers how many it took, and fewer stops the
      // walk. A walk hands on what it found at least once a block, none
      // too, so that a long stretch without records still publishes.
      using TRecordSink = std::function<std::size_t(std::uint64_t const *ends, std::size_t count)>;
      // Hands ends[0, count) to the sink and moves start to the end of the
      // last one it took; false when the walk is to stop.
      bool HandOn(TRecordSink const &sink, std::uint64_t const *ends, std::size_t count, std::uint64_t &start) const;
      // A format whose records have markers of their own walks them here
      // from start (the first record's), leaves in start the start of the
      // record it stopped in (the one that runs to the end of the file, or
      // the refused one) and answers true; false (the default) leaves the
      // walk to TLineWalker.
      virtual bool WalkRecords(TFileStream const &, std::uint64_t &, std::uint64_t, TRecordSink const &)
      {
         return false;
      }
      // A block read is scanned while it is still in the core's own cache.
      static constexpr std::size_t ScanBlock = 256 * 1024;
      // A walk of records from start to size in pieces of PieceBytes, on
      // the helpers too, when there are helpers and pieces enough.
      static constexpr std::uint64_t PieceBytes = std::uint64_t(1) << 20;
      static bool InPieces(TScanHelpers const &helpers, std::uint64_t start, std::uint64_t size) noexcept;

   private:
      void Publish(std::int32_t count);

      std::shared_ptr<TIndexInfo> const FIndexInfo;
      platform::WindowHandle const FOwnerWindow;
      std::uint8_t const FRecordDelimiter;
      TLineEnds const ends;
      TLocatorStart const FStart;
      TIndexWaits const waits;
      TEvent *const FLEvent;
      TLocatorStart resume;
      std::uint64_t ending_position = 0;
   };
}

#endif
