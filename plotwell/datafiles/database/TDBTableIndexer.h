#ifndef PLOTWELL_DATAFILES_DATABASE_TDBTABLEINDEXER_H
#define PLOTWELL_DATAFILES_DATABASE_TDBTABLEINDEXER_H

#include "plotwell/datafiles/database/TDBRLEList.h"
#include "plotwell/datafiles/database/TDBThread.h"
#include "plotwell/runtime/TEvent.h"
#include "plotwell/runtime/TFormatSettings.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // How a table's rows are located: by time stamp, or by record number
   // (event-driven tables).
   enum TIndexingMode : std::uint8_t { pimTimeStamp = 0, pimRecordNumber = 1 };

   // Rows a page holds; a page is queried with one row more, the next page's first.
   constexpr std::uint32_t DBPageRows = 1000;

   // What a table reader shares with its indexer. The reader owns it and
   // ends the indexer before it lets it go. The run list is read and written
   // only under its lock, the stored pages only under theirs; a page once
   // stored is never replaced, only freed by the reader.
   struct TDBTableShared
   {
      platform::RecursiveMutex FRLEListCriticalSection;
      TDBRLEList FDBRLEList;
      platform::RecursiveMutex FBufferListCriticalSection;
      std::map<std::int64_t, std::unique_ptr<TQelDBQueryResult>> FStoredBuffers;
      // Set by the indexer after each page of its walk.
      TEvent LCEvent;
      // The first row from which pages are located by their position in
      // the table's order, not by a stamp: past a stamp no time can hold.
      std::atomic<std::uint32_t> PositionalFrom{NoPosition};
      static constexpr std::uint32_t NoPosition = 0xFFFFFFFF;
      // Set once the walk has met a stamp twice: pages are then located by record too.
      std::atomic<bool> Duplicates{false};
      bool Positional(std::uint32_t FirstRow) const noexcept { return FirstRow >= PositionalFrom.load(); }

      // Stores the page unless one is stored under its number; true when stored.
      bool Store(std::int64_t Page, std::unique_ptr<TQelDBQueryResult> &Result);
      bool IsStored(std::int64_t Page);
   };

   // Rows ascending by time stamp, then by record number.
   void SortDBResult(TQelDBQueryResult &Result);

   // What locates a page of a table: its name, its columns and how its rows are found.
   struct TDBPageQuery
   {
      std::string TableName;
      std::vector<std::string> Columns;
      TIndexingMode IndexingMode = pimTimeStamp;
   };

   // Queries page Page (1001 rows from its first, by the run list or by
   // position) into Result, in the table's order. False when fewer rows
   // came than asked for; the connection's status tells a failure.
   bool QueryDBPage(TQelDBConnection &Connection, TDBTableShared &Shared, TDBPageQuery const &Query, std::uint32_t Page,
      TQelDBQueryResult &Result);

   // What the indexer starts from: the first rows' findings.
   struct TDBIndexerStart
   {
      std::string TableName;
      std::string CreationString;
      std::vector<std::string> Columns;
      TIndexingMode IndexingMode = pimTimeStamp;
      std::int64_t ExpectedInterval = 0;
      std::uint32_t FirstRecordNumber = 0;
      std::int64_t FirstTimeStamp = 0;
      // The formats its info lines are written in, copied on the GUI thread.
      TFormatSettings Formats;
      // Tests: when set, the walk holds before each page after the first
      // until it is set (it polls it, so it ends as ever), so that a test
      // sees the table part-way through its walk. Shared: a walk that was
      // let go may still look at it.
      std::shared_ptr<TEvent> PageGate;
   };

   // The bookkeeping of the indexer's walk, apart from its queries: fed the
   // pages in order (each starting with the previous one's last row), it
   // appends the runs under the run list's lock, counts the rows and says
   // what it found through Tell (news 227, or 228 with a line).
   class TDBTableWalk
   {
   public:
      using TTell = std::function<void(std::uint32_t News, std::string const &Line)>;

      // Appends the run of row 0.
      TDBTableWalk(TDBIndexerStart const &Start, TDBTableShared &Shared, TTell Tell);

      void Page(TQelDBQueryResult const &Data);
      // After the last page: the rows counted and, by time, the last range line.
      void Finish();

      bool DuplicatesFound() const noexcept { return duplicates; }
      // Where the next page's query begins: the last row read.
      std::int64_t BeginTime() const noexcept { return begin_time; }
      std::uint32_t BeginRecord() const noexcept { return begin_record; }
      // The rows counted so far: the index of the last row read while the
      // walk goes on by time, the rows read by record number, all of them
      // after Finish.
      std::uint32_t Row() const noexcept { return row; }

   private:
      std::string StampText(std::int64_t QelTime) const;
      std::int32_t RunCount();

      TDBIndexerStart const &FStart;
      TDBTableShared &FShared;
      TTell const tell;
      std::int64_t expected;
      std::string text;
      std::int64_t begin_time;
      std::uint32_t begin_record;
      std::uint32_t row = 0;
      bool any = false;
      bool duplicates = false;
   };

   // The table indexer: walks the whole table once in pages of 1001 rows,
   // appends a run wherever the interval changes (one a page in record
   // mode), stores the first 50 pages, and tells the reader's window how
   // far it got. Then it loads the pages the reader asks for with
   // TM_LOAD_PAGE until it is ended. Its queue is a window made on its own
   // thread; between messages it waits on its loop's wake descriptor.
   class TDBTableIndexer: public TDBThread
   {
   public:
      TDBTableIndexer(TDBIndexerStart Start, std::shared_ptr<TDBTableShared> Shared, platform::WindowHandle Owner);
      ~TDBTableIndexer() override;

      // Rows indexed so far; any thread.
      std::uint32_t RecordCount() const noexcept { return FRecordCount.load(); }
      // Asks for page Page in advance; false when the queue is not there. Any thread.
      bool PostLoadPage(std::uint32_t Page);
      // Ends the thread and waits for it; any thread but its own.
      void Shutdown();
      // Ends the thread without waiting for it (see Abandon). GUI thread.
      void Leave();
      // The oldest info line not yet taken (news 228); false when none waits. Any thread.
      bool TakeInfoLine(std::string &Line);

   protected:
      void Execute() override;

   private:
      void Walk(TQelDBConnection &Connection);
      // The walk from row First on by position; false when it was ended.
      bool WalkByPosition(TQelDBConnection &Connection, std::uint32_t First);
      void HandleThreadMessages(TQelDBConnection &Connection);
      void LoadPage(TQelDBConnection &Connection, std::uint32_t Page);
      void News(std::uint32_t Code, std::intptr_t Data);
      // A query of the walk failed: the rows read so far are all the table shows.
      void CutShort(std::uint32_t Rows);
      void Info(std::string Line);

      static std::intptr_t QueueProc(platform::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);

      TDBIndexerStart const FStart;
      std::shared_ptr<TDBTableShared> const FSharedOwner;
      TDBTableShared &FShared;
      platform::WindowHandle const FOwnerWindowHandle;
      std::atomic<std::uint32_t> FRecordCount{0};
      bool DuplicatesFound = false;
      std::atomic<platform::WindowHandle> queue_window{platform::WindowHandle::none};
      std::vector<std::uint32_t> inbox;
      platform::Mutex info_lock;
      std::deque<std::string> info_lines QEL_GUARDED_BY(info_lock);
   };
}

#endif
