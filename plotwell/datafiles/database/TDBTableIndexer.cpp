/*
 * Walks a database table page by page on a worker thread, records where the spacing of its rows
 * changes, and then serves page requests until it is ended. Execute opens the connection, runs
 * Walk, and afterwards dispatches window messages, whose handler fills the inbox that LoadPage
 * works off. Walk hands each page to TDBTableWalk, which adds the runs and yields the start of the
 * next query; unreadable stamps send the rest to WalkByPosition. QueryDBPage and LoadPage turn the
 * runs back into queries. The run list and the stored pages have a lock each.
 */
#include "plotwell/datafiles/database/TDBTableIndexer.h"

#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"
#include "platform/MessageLoop.h"

#include <mutex>

#include <poll.h>

namespace Plotwell
{
   namespace
   {
      constexpr char queue_class[] = "PlotwellTableIndexerQueue";
      constexpr std::uint32_t wake_message = 0x0400;   // ends the idle wait, nothing more
      // Also bounds the delay when a wake message is lost, for instance because the window did not
      // exist yet.
      constexpr int idle_wait_ms = 10;
      // Pages the walk keeps for the start of the table.
      constexpr std::uint32_t walk_stored_pages = 50;
      // Runs beyond which the walk writes no more info lines.
      constexpr std::int32_t info_runs = 1000;
      // The extra row is the first of the next page. Were DBPageRows 4, a query would bring rows 0
      // to 4 and the next one would start at row 4; its absence shows that the page is not
      // followed by another.
      constexpr std::int32_t query_rows = DBPageRows + 1;
      constexpr std::uint32_t gate_poll_ms = 20;

      std::uint32_t RecordOf(TQelDBQueryResult const &Result, std::int32_t Row)
      {
         return static_cast<std::uint32_t>(DBValueToInt64(Result.GetRowColumnValue(Row, 2)));
      }

      // Wrapping: stamps are outside input and may lie anywhere.
      std::int64_t Difference(std::int64_t a, std::int64_t b)
      {
         return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
      }

      std::int64_t Distance(std::int64_t a, std::int64_t b)
      {
         std::int64_t const d = Difference(a, b);
         // Negated as unsigned because the lowest 64-bit value has no positive counterpart; that
         // one value comes back negative.
         return d < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(d)) : d;
      }
   }

   // The first result stored for a page stays. When the page is already there, the answer is false
   // and Result still owns its rows.
   bool TDBTableShared::Store(std::int64_t Page, std::unique_ptr<TQelDBQueryResult> &Result)
   {
      platform::LockGuard guard(FBufferListCriticalSection);
      auto const [at, added] = FStoredBuffers.try_emplace(Page);
      if(added)
         at->second = std::move(Result);
      return added;
   }

   // Reads a page by the position, time or record number that the runs give for its first row.
   // True means that the row after the page came too, so the page is whole; false covers a short
   // page and a failed query alike, and the caller has to check the status.
   bool QueryDBPage(TQelDBConnection &Connection, TDBTableShared &Shared, TDBPageQuery const &Query, std::uint32_t Page,
      TQelDBQueryResult &Result)
   {
      std::uint32_t const first = Page * DBPageRows;
      TTimeStampAndRecordNumber begin, end;
      {
         // Held only for the look-ups, so that the walk can go on adding runs while the query is
         // under way.
         platform::LockGuard guard(Shared.FRLEListCriticalSection);
         TDBRLEList const &runs = Shared.FDBRLEList;
         if(Query.IndexingMode == pimTimeStamp)
         {
            begin = runs.GetDBTimeStamp(first);
            end = runs.GetDBTimeStamp(first + query_rows);
         }
         else
         {
            begin = runs.GetDBRecordNumber(first);
            end = runs.GetDBRecordNumber(first + DBPageRows);
         }
      }
      Result.Clear(Query.TableName);
      TColumnList columns = Query.Columns;
      if(Shared.Positional(first))
      {
         // The server's order is the table's: stamps that read as 0 must not reorder it.
         Connection.GetDataPage(Result, Query.TableName, columns, first, query_rows);
         return Result.GetNumRows() >= query_rows;
      }
      // Without duplicates the start time is enough to find the page. With them, equal stamps need
      // the record numbers as bounds too, if the runs show a span of at least 2: records 500 to
      // 1500 do, 500 to 500 do not and leave the times alone. The difference is unsigned, so an
      // end below the begin counts as a wide span.
      if(!Shared.Duplicates.load())
         Connection.GetDataFromTime(Result, Query.TableName, columns, TQelDateTime(begin.QelTime), query_rows, true, true);
      else if(end.RecordNumber - begin.RecordNumber >= 2)
         Connection.GetDataBeginEnd(Query.TableName, columns, TQelDateTime(begin.QelTime), TQelDateTime(end.QelTime),
            begin.RecordNumber, end.RecordNumber, query_rows, Result, false);
      else
         Connection.GetDataBeginEnd(Query.TableName, columns, TQelDateTime(begin.QelTime), TQelDateTime(end.QelTime),
            query_rows, Result, true, false);
      SortDBResult(Result);
      return Result.GetNumRows() >= query_rows;
   }

   bool TDBTableShared::IsStored(std::int64_t Page)
   {
      platform::LockGuard guard(FBufferListCriticalSection);
      return FStoredBuffers.count(Page) != 0;
   }

   // The base is built before the members, so CreationString is read before Start is moved from.
   TDBTableIndexer::TDBTableIndexer(TDBIndexerStart Start, std::shared_ptr<TDBTableShared> Shared,
      platform::WindowHandle Owner):
      TDBThread(Start.CreationString),
      FStart(std::move(Start)), FSharedOwner(std::move(Shared)), FShared(*FSharedOwner), FOwnerWindowHandle(Owner)
   {
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(queue_class, QueueProc); });
   }

   TDBTableIndexer::~TDBTableIndexer()
   {
      Shutdown();
   }

   void TDBTableIndexer::Shutdown()
   {
      if(!Started())
         return;
      // The flag goes up before the message, so that the loop finds it set when it wakes.
      Terminate();
      platform::post_message(queue_window.load(), wake_message, 0, 0);
      Stop();
   }

   void TDBTableIndexer::Leave()
   {
      Terminate();
      platform::post_message(queue_window.load(), wake_message, 0, 0);
      Abandon();
   }

   bool TDBTableIndexer::PostLoadPage(std::uint32_t Page)
   {
      return platform::post_message(queue_window.load(), TM_LOAD_PAGE, Page, 0);
   }

   bool TDBTableIndexer::TakeInfoLine(std::string &Line)
   {
      platform::LockGuard guard(info_lock);
      if(info_lines.empty())
         return false;
      Line = std::move(info_lines.front());
      info_lines.pop_front();
      return true;
   }

   std::intptr_t TDBTableIndexer::QueueProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
      std::intptr_t)
   {
      // The user data is null until Execute has set it, and messages before that are ignored. The
      // inbox needs no lock: this runs from the dispatching in Execute, on the thread that also
      // empties it.
      auto *indexer = reinterpret_cast<TDBTableIndexer *>(platform::window_user_data(window));
      if(indexer != nullptr && message == TM_LOAD_PAGE)
         indexer->inbox.push_back(static_cast<std::uint32_t>(wparam));
      return 0;
   }

   void TDBTableIndexer::News(std::uint32_t Code, std::intptr_t Data)
   {
      platform::post_message(FOwnerWindowHandle, TM_INDEXER_NEWS, Code, Data);
   }

   void TDBTableIndexer::Info(std::string Line)
   {
      {
         platform::LockGuard guard(info_lock);
         // Queued before the news is posted, so that the owner finds a line for each message it
         // gets.
         info_lines.push_back(std::move(Line));
      }
      News(DBTableNews::InfoLine, 0);
   }

   void TDBTableIndexer::Execute()
   {
      platform::WindowHandle const window = platform::create_window(queue_class, "table indexer");
      platform::set_window_user_data(window, reinterpret_cast<std::uintptr_t>(this));
      // Published only after the user data is set: a page request posted through it then reaches
      // the indexer.
      queue_window.store(window);
      TQelDBConnection *connection = OpenConnection();
      if(connection != nullptr)
      {
         std::vector<std::string> columns;
         connection->GetColumns(columns, FStart.TableName, false);
         // A table without columns is treated like a failed connection: no walk, and page requests
         // are discarded.
         if(columns.empty())
            connection = nullptr;
         else
            Walk(*connection);
      }
      // Without a connection there is no walk, and nothing to wait for.
      FShared.LCEvent.SetEvent();
      if(connection == nullptr && !Terminated())
      {
         // The owner gets the closing news of a walk here too, with no rows, and need not tell the
         // cases apart.
         News(DBTableNews::RowsIndexed, 0);
         News(DBTableNews::IndexingFinished, 0);
      }
      std::shared_ptr<platform::MessageLoop> const loop = platform::MessageLoop::current();
      while(!Terminated())
      {
         loop->dispatch_pending();
         // Takes one page a turn, so the end of the thread is noticed between two queries.
         if(connection != nullptr)
            HandleThreadMessages(*connection);
         else
            inbox.clear();
         if(inbox.empty() && loop->queued() == 0 && !Terminated())
         {
            pollfd wake{loop->wake_fd(), POLLIN, 0};
            ::poll(&wake, 1, idle_wait_ms);
         }
      }
      CloseConnection();
      // Withdrawn before the window is destroyed, so that later posts are not aimed at a dead
      // handle.
      queue_window.store(platform::WindowHandle::none);
      platform::destroy_window(window);
   }

   TDBTableWalk::TDBTableWalk(TDBIndexerStart const &Start, TDBTableShared &Shared, TTell Tell):
      FStart(Start), FShared(Shared), tell(std::move(Tell)), expected(Start.ExpectedInterval),
      begin_time(Start.FirstTimeStamp), begin_record(Start.FirstRecordNumber)
   {
      text = "Data Range: " + StampText(FStart.FirstTimeStamp) + " record " + IntToStr(FStart.FirstRecordNumber) + " to ";
      platform::LockGuard guard(FShared.FRLEListCriticalSection);
      // Row 0 gets its run before any page is read, because by time Page looks at rows from the
      // second on.
      FShared.FDBRLEList.AddInfo(0, FStart.FirstRecordNumber, expected, FStart.FirstTimeStamp);
   }

   std::string TDBTableWalk::StampText(std::int64_t QelTime) const
   {
      return FormatDateTime("c", TQelDateTime(QelTime).ToDateTime(), FStart.Formats);
   }

   std::int32_t TDBTableWalk::RunCount()
   {
      platform::LockGuard guard(FShared.FRLEListCriticalSection);
      return FShared.FDBRLEList.Count();
   }

   void TDBTableWalk::Page(TQelDBQueryResult const &data)
   {
      std::int32_t const rows = data.GetNumRows();
      if(rows == 0)
         return;
      any = true;
      if(FStart.IndexingMode == pimRecordNumber)
      {
         {
            platform::LockGuard guard(FShared.FRLEListCriticalSection);
            // By record number each page gets one entry, at its first row. Interval 0 leaves the
            // look-ups with that row's stamp and a record number counted on from it.
            FShared.FDBRLEList.AddInfo(row, RecordOf(data, 0), 0, data.GetTimeStamp(0).Value);
         }
         row += std::min<std::uint32_t>(static_cast<std::uint32_t>(rows), DBPageRows);
      }
      else
         for(std::int32_t r = 1; r < rows; ++r)
         {
            // The first row of the data is passed over: it is row 0 of the table or the last row
            // of the page before, and counted already. With 5 rows a query, row goes from 0 to 4,
            // then from 4 to 8.
            ++row;
            std::int64_t const t = data.GetTimeStamp(r).Value;
            std::int64_t const previous = data.GetTimeStamp(r - 1).Value;
            std::int64_t const delta = Distance(t, previous);
            // A gap costs one entry. With 10 expected, stamps 0, 10, 20, 50, 60, 70 break at row 3
            // (30 apart), whose run gets time 50 and interval 10; row 5 then comes out as 50 + 2 *
            // 10 = 70.
            if(delta != expected)
            {
               // The row after the page's last is missing: its run covers that row alone.
               std::int64_t const next = Difference(data.GetTimeStamp(r + 1).Value, t);
               std::int32_t runs = 0;
               {
                  platform::LockGuard guard(FShared.FRLEListCriticalSection);
                  FShared.FDBRLEList.AddInfo(row, RecordOf(data, r), next, t);
                  runs = FShared.FDBRLEList.Count();
               }
               // The expected interval stays as it was here: with 10 expected, a next row of the
               // same stamp breaks the run again and gets its own entry.
               if(next == 0)
                  trace("NextInterval is 0");
               else
                  expected = next;
               // A break closes the open range with the row before it and opens another in text.
               // Past the limit the last opened range stays open, and Finish ends it at the
               // table's last row.
               if(runs < info_runs)
               {
                  tell(DBTableNews::InfoLine, text + StampText(previous) + " record " + IntToStr(RecordOf(data, r - 1)));
                  text = "Data Range: " + StampText(t) + " record " + IntToStr(RecordOf(data, r)) + " to ";
               }
            }
            if(delta == 0 && !duplicates)
            {
               tell(DBTableNews::DuplicateFound, {});
               duplicates = true;
               if(RunCount() < info_runs)
                  tell(DBTableNews::InfoLine, "Duplicate timestamp found at row " + IntToStr(row) + " Record number " +
                                                 IntToStr(RecordOf(data, r)));
            }
         }
      // The next query starts at this row, the last one read; the record number tells it from
      // others with the same stamp.
      begin_time = data.GetTimeStamp(rows - 1).Value;
      begin_record = RecordOf(data, rows - 1);
      // A short page ends the table. By time, this entry sits on the last row, and its interval of
      // 0 gives rows asked for beyond it the last stamp.
      if(static_cast<std::uint32_t>(rows) < DBPageRows)
      {
         platform::LockGuard guard(FShared.FRLEListCriticalSection);
         FShared.FDBRLEList.AddInfo(row, begin_record, 0, begin_time);
      }
   }

   void TDBTableWalk::Finish()
   {
      // By record number, row is a count already; an empty table keeps 0.
      if(FStart.IndexingMode == pimRecordNumber || !any)
         return;
      // By time, Row is the index of the last row read.
      ++row;
      tell(DBTableNews::InfoLine, text + StampText(begin_time) + " record " + IntToStr(begin_record));
   }

   void TDBTableIndexer::Walk(TQelDBConnection &Connection)
   {
      TDBTableWalk walk(FStart, FShared, [this](std::uint32_t news, std::string const &line) {
         if(news == DBTableNews::InfoLine)
            Info(line);
         else
            News(news, 0);
      });
      std::uint32_t page = 0;
      std::int32_t rows = 0;
      if(FShared.Positional(0))
      {
         WalkByPosition(Connection, 0);
         return;
      }
      do
      {
         // Waits in short steps so that the end of the thread is noticed while the gate is shut.
         // The first page does not wait.
         if(page > 0 && FStart.PageGate != nullptr)
            while(!Terminated() && FStart.PageGate->WaitFor(gate_poll_ms) != TWaitResult::wrSignaled)
            {
            }
         if(Terminated())
            return;
         ++page;
         auto result = std::make_unique<TQelDBQueryResult>(FStart.TableName);
         TColumnList columns = FStart.Columns;
         // Among rows of equal stamp, a start by time alone could fall back to the first of them
         // and count rows twice; the record number fixes the place.
         if(walk.DuplicatesFound())
            Connection.GetDataTimeRecordNum(*result, FStart.TableName, columns, TQelDateTime(walk.BeginTime()),
               walk.BeginRecord(), query_rows, true, false);
         else
            Connection.GetDataFromTime(*result, FStart.TableName, columns, TQelDateTime(walk.BeginTime()), query_rows,
               true, false);
         if(Terminated())
            return;
         if(Connection.LastDBStatusForQuery() != dbSuccess)
         {
            CutShort(walk.Row());
            return;
         }
         rows = result->GetNumRows();
         if(rows == 0)
            break;
         // Tested before the page is walked, so that none of its stamps enters the run list. On
         // the third query page is 3, and the walk by position starts at row 2 * DBPageRows.
         if(!result->AllTimeStampsReadable())
         {
            // No later page can be found by its stamp: this one and the rest go by position.
            WalkByPosition(Connection, (page - 1) * DBPageRows);
            return;
         }
         // Has to precede Store, which takes the rows out of result.
         walk.Page(*result);
         if(page <= walk_stored_pages && static_cast<std::uint32_t>(rows) >= DBPageRows)
         {
            result->FTag = static_cast<std::int32_t>(platform::tick_count());
            FShared.Store(page - 1, result);
         }
         // The count is stored before the news and the event, so whoever they wake reads the new
         // one. By time it is one short until Finish adds the last row.
         FRecordCount.store(walk.Row());
         News(DBTableNews::RowsIndexed, static_cast<std::intptr_t>(walk.Row()));
         FShared.LCEvent.SetEvent();
      } while(!Terminated() && static_cast<std::uint32_t>(rows) >= DBPageRows);
      if(Terminated())
         return;
      walk.Finish();
      // Kept for LoadPage, which runs later on this same thread.
      DuplicatesFound = walk.DuplicatesFound();
      FRecordCount.store(walk.Row());
      News(DBTableNews::RowsIndexed, static_cast<std::intptr_t>(walk.Row()));
      News(DBTableNews::IndexingFinished, 0);
   }

   bool TDBTableIndexer::WalkByPosition(TQelDBConnection &Connection, std::uint32_t First)
   {
      std::uint32_t expected = TDBTableShared::NoPosition;
      // Sets the position only if none was set before; one that is already there stays.
      FShared.PositionalFrom.compare_exchange_strong(expected, First);
      Info("Some time stamps could not be read.");
      std::uint32_t offset = First;
      std::int32_t rows = 0;
      std::uint32_t count = First;
      do
      {
         auto result = std::make_unique<TQelDBQueryResult>(FStart.TableName);
         TColumnList columns = FStart.Columns;
         Connection.GetDataPage(*result, FStart.TableName, columns, offset, query_rows);
         if(Terminated())
            return false;
         if(Connection.LastDBStatusForQuery() != dbSuccess)
         {
            CutShort(count);
            return false;
         }
         rows = result->GetNumRows();
         // The extra row is left to the next page. Were DBPageRows 4, a table of 10 rows would
         // give 5, 5 and 2 rows at offsets 0, 4 and 8, and counts of 4, 8 and 10.
         count = offset + std::min<std::uint32_t>(static_cast<std::uint32_t>(rows), DBPageRows);
         std::uint32_t const page = offset / DBPageRows;
         if(page < walk_stored_pages && static_cast<std::uint32_t>(rows) >= DBPageRows)
         {
            result->FTag = static_cast<std::int32_t>(platform::tick_count());
            FShared.Store(page, result);
         }
         FRecordCount.store(count);
         News(DBTableNews::RowsIndexed, static_cast<std::intptr_t>(count));
         FShared.LCEvent.SetEvent();
         // The loop also ends should the 32-bit offset wrap round to First or below.
         offset += DBPageRows;
      } while(!Terminated() && rows >= query_rows && offset > First);
      if(Terminated())
         return false;
      News(DBTableNews::IndexingFinished, 0);
      return true;
   }

   // Closes a walk whose query failed: the rows counted so far stand, and the finishing news comes
   // last, as after a full walk. Execute then goes on serving pages.
   void TDBTableIndexer::CutShort(std::uint32_t Rows)
   {
      FRecordCount.store(Rows);
      Info("The table was cut short after " + IntToStr(Rows) + " rows: " + LastFailure());
      News(DBTableNews::RowsIndexed, static_cast<std::intptr_t>(Rows));
      News(DBTableNews::CutShort, static_cast<std::intptr_t>(Rows));
      News(DBTableNews::IndexingFinished, 0);
   }

   void TDBTableIndexer::HandleThreadMessages(TQelDBConnection &Connection)
   {
      if(inbox.empty())
         return;
      std::uint32_t const page = inbox.front();
      inbox.erase(inbox.begin());
      LoadPage(Connection, page);
   }

   // Unlike QueryDBPage it asks for no extra row and stores whatever rows come, even fewer than a
   // page.
   void TDBTableIndexer::LoadPage(TQelDBConnection &Connection, std::uint32_t Page)
   {
      if(FShared.IsStored(Page))
         return;
      std::uint32_t const first = Page * DBPageRows;
      TTimeStampAndRecordNumber begin, end;
      {
         platform::LockGuard guard(FShared.FRLEListCriticalSection);
         TDBRLEList const &runs = FShared.FDBRLEList;
         bool const by_time = FStart.IndexingMode == pimTimeStamp;
         begin = by_time ? runs.GetDBTimeStamp(first) : runs.GetDBRecordNumber(first);
         end = by_time ? runs.GetDBTimeStamp(first + DBPageRows) : runs.GetDBRecordNumber(first + DBPageRows);
      }
      auto result = std::make_unique<TQelDBQueryResult>(FStart.TableName);
      TColumnList columns = FStart.Columns;
      if(FShared.Positional(first))
         Connection.GetDataPage(*result, FStart.TableName, columns, first, DBPageRows);
      else if(DuplicatesFound)
         Connection.GetDataBeginEnd(FStart.TableName, columns, TQelDateTime(begin.QelTime), TQelDateTime(end.QelTime),
            begin.RecordNumber, end.RecordNumber, DBPageRows, *result, false);
      else
         Connection.GetDataFromTime(*result, FStart.TableName, columns, TQelDateTime(begin.QelTime), DBPageRows, true,
            true);
      // A failed query stores nothing: the reader loads the page itself.
      if(Terminated() || result->GetNumRows() == 0)
         return;
      result->FTag = static_cast<std::int32_t>(platform::tick_count());
      // If another thread has stored the page during the query, that one stays and this result is
      // freed on return.
      FShared.Store(Page, result);
   }
}
