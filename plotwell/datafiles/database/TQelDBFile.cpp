/*
 * Presents one database table to its views as rows and columns, read in pages of DBPageRows rows.
 * Opening runs in stages: IndexFile starts a thread for the first rows, its news leads to
 * FirstRowsCame and TableDescribed, and the latter starts the walk that counts the rows and the
 * loader that reads pages on request. These threads report through messages to a window of this
 * object, which HandleNews turns into changes of state and notices to subscribers. Pages and runs
 * shared with the threads live in FShared under its locks. FDataBuffer points at the current page,
 * owned either by the shared store or by FUnstoredBuffer, so it must be reset whenever its owner
 * lets the page go.
 */
#include "plotwell/datafiles/database/TQelDBFile.h"

#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <random>

namespace Plotwell
{
   namespace
   {
      constexpr char news_class[] = "PlotwellDBFileNews";
      // FBufferID takes this value when the buffers are freed, so that the next row asked for
      // counts as a change of page.
      constexpr std::int64_t no_page = 2147483647;
      // A page that came back with fewer rows than asked for, while it loads.
      constexpr std::int32_t short_page_tag = 9;
      // ReleaseUnusedBuffers trims the store to this many of the latest used pages; the current
      // page is spared even beyond it.
      constexpr std::size_t kept_pages = 50;
      constexpr std::uint32_t release_delay_ms = 5000;
      // The first rows that tell whether a table is event-driven.
      constexpr std::int32_t rhythm_rows = 20;
      // The rows asked for first: what a window shows before the walk's first page.
      constexpr std::int32_t first_rows = 20;
      // How many pages on each side of the one just needed CheckBuffer asks the walk to load.
      constexpr std::uint32_t advance_pages = 20;
      // Bounds the lines kept from the walk's news; later ones still reach the subscribers.
      constexpr std::size_t max_info_lines = 1000;
      constexpr std::int32_t query_rows = DBPageRows + 1;

      // The whole number a value holds, from all of its 64 bits.
      std::string IntegerText(TDBValue const &value)
      {
         if(auto p = std::get_if<std::uint64_t>(&value))
            return std::to_string(*p);
         // std::llround has no defined result outside 64 bits, so a larger double, and also a NaN,
         // which fails the comparison, gives "0". Halves round away from zero: 2.5 gives "3".
         if(auto p = std::get_if<double>(&value))
            return std::fabs(*p) < 9.2e18 ? std::to_string(std::llround(*p)) : std::string("0");
         return std::to_string(DBValueToInt64(value));
      }

      // A stamp counts as its days. An unsigned value above 2^53 may lose its last digits here,
      // which is why IntegerText does not go through this function.
      double NumberOf(TDBValue const &value)
      {
         if(auto p = std::get_if<double>(&value))
            return *p;
         if(auto p = std::get_if<std::uint64_t>(&value))
            return static_cast<double>(*p);
         if(auto p = std::get_if<TDBDateTime>(&value))
            return p->Days;
         return static_cast<double>(DBValueToInt64(value));
      }

      bool Truth(TDBValue const &value)
      {
         if(auto p = std::get_if<bool>(&value))
            return *p;
         // Doubles are compared as they are: turned into an integer first, 0.5 would become 0 and
         // count as false.
         if(auto p = std::get_if<double>(&value))
            return *p != 0;
         if(auto p = std::get_if<std::uint64_t>(&value))
            return *p != 0;
         return DBValueToInt64(value) != 0;
      }

      std::string WithoutTrailingBlanks(std::string text)
      {
         while(!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
         return text;
      }
   }

   // A type not listed is shown as a whole number.
   TColumnFormatType DBColumnFormat(TTob1DataType Type) noexcept
   {
      using T = TTob1DataType;
      switch(Type)
      {
      case T::dtFP2: case T::dtIEEE4: case T::dtIEEE4L: case T::dtIEEE8: return cfFloat;
      case T::dtSecNano: return cfDateTime;
      case T::dtBool: return cfBoolean;
      case T::dtStringSpec: return cfString;
      default: return cfInt;
      }
   }

   // Only float and date columns test for Null: the first shows "NAN", the second nothing. The
   // format string of the settings is used for these two alone.
   std::string DBElementText(TDBValue const &Value, TColumnSettingsObject const &Settings)
   {
      switch(Settings.FFormatType)
      {
      case cfInt:
         return IntegerText(Value);
      case cfFloat:
         return IsNull(Value) ? std::string("NAN") : FormatFloat(Settings.GetFormatString(), NumberOf(Value));
      case cfDateTime:
         return IsNull(Value) ? std::string() : FormatDateTime(Settings.GetFormatString(), NumberOf(Value));
      case cfString:
         return DBValueToText(Value);
      case cfBoolean:
         return Truth(Value) ? "True" : "False";
      // Leaves the switch, and the text is empty.
      case cfBool8:
         break;
      }
      return {};
   }

   // Null in a float column gives NaN, so it stays distinct from a stored 0. Text, boolean and
   // date columns have no number here and give 0.
   double DBElementDouble(TDBValue const &Value, TColumnFormatType Format)
   {
      switch(Format)
      {
      case cfInt:
         return std::round(NumberOf(Value));
      case cfFloat:
         return IsNull(Value) ? std::numeric_limits<double>::quiet_NaN() : NumberOf(Value);
      default:
         return 0;
      }
   }

   // Counts the rows whose interval differs from the one before; nearly all must differ. Stamps
   // 100, 110, 120, 130 give differences 100, 10, 10, 10, so 2 changes against the 3 needed: not
   // event-driven. Stamps 100, 110, 125, 145 give 4 changes: event-driven. The first row counts as
   // a change, since it is measured from 0, so three evenly spaced rows already reach the 2 they
   // need.
   bool IsEventDrivenResult(TQelDBQueryResult const &Result, std::int32_t Rows)
   {
      // Exact nanoseconds: day counts as doubles would make equal intervals differ.
      std::uint64_t previous_time = 0, previous_difference = 0;
      std::int32_t changes = 0;
      std::int32_t const rows = std::min(Rows, Result.GetNumRows());
      for(std::int32_t row = 0; row < rows; ++row)
      {
         // Unsigned, so that the difference wraps instead of overflowing when a stamp is smaller
         // than the one before.
         auto const t = static_cast<std::uint64_t>(Result.GetTimeStamp(row).Value);
         std::uint64_t const difference = t - previous_time;
         // Repeated zero intervals count as changes too; otherwise a run of equal stamps would
         // pass for a steady interval.
         if(difference != previous_difference || (difference == 0 && previous_difference == 0))
            ++changes;
         previous_time = t;
         previous_difference = difference;
      }
      return changes >= rows - 1;
   }

   // Sorts by time stamp and, where stamps are equal, by the record number in result column 2. A
   // list of row indices is sorted first and then applied to each column, so the rows stay
   // together: stamps 30, 10, 20 give the order 1, 2, 0.
   void SortDBResult(TQelDBQueryResult &Result)
   {
      std::int32_t const rows = Result.GetNumRows();
      std::vector<std::int32_t> order(static_cast<std::size_t>(rows));
      std::iota(order.begin(), order.end(), 0);
      std::vector<std::int64_t> stamps(order.size());
      std::vector<std::int64_t> records(order.size());
      for(std::int32_t row = 0; row < rows; ++row)
      {
         stamps[static_cast<std::size_t>(row)] = Result.GetTimeStamp(row).Value;
         records[static_cast<std::size_t>(row)] = DBValueToInt64(Result.GetRowColumnValue(row, 2));
      }
      std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
         auto const ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
         return stamps[ua] != stamps[ub] ? stamps[ua] < stamps[ub] : records[ua] < records[ub];
      });
      // Indices still ascending mean that no row changes place, so the columns need no rebuilding.
      if(std::is_sorted(order.begin(), order.end()))
         return;
      for(std::int32_t c = 0; c < Result.GetNumColumns(); ++c)
      {
         std::vector<TDBValue> &data = Result.Column(c)->ColumnData();
         // A column may hold fewer rows than the first.
         if(data.size() < order.size())
            continue;
         std::vector<TDBValue> sorted;
         sorted.reserve(data.size());
         // Moving is possible because each index occurs once in the order, so no value is taken
         // twice.
         for(std::int32_t row: order)
            sorted.push_back(std::move(data[static_cast<std::size_t>(row)]));
         // Values beyond the sorted rows keep their place at the end.
         for(std::size_t i = sorted.size(); i < data.size(); ++i)
            sorted.push_back(std::move(data[i]));
         data = std::move(sorted);
      }
   }

   // The window is what the threads post their news to, so it exists before any thread is started.
   // Its class is registered once, however many tables are opened.
   TQelDBFile::TQelDBFile(): DBConnection(std::make_unique<TQelDBConnection>())
   {
      static std::once_flag registered;
      std::call_once(registered, [] { platform::register_window_class(news_class, MessageProc); });
      FMessageHWnd = platform::create_window(news_class, "database table");
      // MessageProc finds the object through this value, and leaves messages to the default
      // procedure while it is null.
      platform::set_window_user_data(FMessageHWnd, reinterpret_cast<std::uintptr_t>(this));
      SetShortDateFormat("yyyy-mm-dd");
      FHasTimeStamp = true;
      FFileType = ftTWDB;
   }

   TQelDBFile::~TQelDBFile()
   {
      // The timer and the threads are let go before the buffers they use are freed, and the window
      // goes after the threads that post to it.
      BeginDestroy();
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelDBFile::ReleaseUnusedBuffers));
      StopThreads();
      FreeBuffers();
      platform::destroy_window(FMessageHWnd);
      // The handler holds a pointer to this object, so it is removed before Close, where a failure
      // would otherwise call into an object half destroyed.
      DBConnection->OnError = nullptr;
      DBConnection->Close();
   }

   std::intptr_t TQelDBFile::MessageProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
      std::intptr_t lparam)
   {
      auto *file = reinterpret_cast<TQelDBFile *>(platform::window_user_data(window));
      if(file == nullptr || message != TM_INDEXER_NEWS)
         return platform::default_window_proc(window, message, wparam, lparam);
      file->HandleNews(static_cast<std::uint32_t>(wparam), lparam);
      return 1;
   }

   // What data means depends on the news: a page number for PageLoaded and PageDropped, a row
   // count for RowsIndexed and CutShort. News can still be queued when its sender has been let go,
   // so the handlers test the thread's pointer before they use it.
   void TQelDBFile::HandleNews(std::uint32_t news, std::intptr_t data)
   {
      switch(news)
      {
      case DBTableNews::FirstRows:
         FirstRowsCame();
         break;
      case DBTableNews::Described:
         TableDescribed();
         break;
      case DBTableNews::RowsIndexed:
      case DBTableNews::IndexingFinished:
      case DBTableNews::DuplicateFound:
      case DBTableNews::CutShort:
         // The news of a walk let go (cancelled, or the table closed) is no more the table's.
         if(DBTableIndexer)
            WalkNews(news, data);
         break;
      case DBTableNews::PageLoaded:
      case DBTableNews::PageDropped:
      {
         auto const page = static_cast<std::uint32_t>(data);
         // Taken out for dropped pages too, so that RowState can ask for the page again when it is
         // still wanted.
         FPendingPages.erase(page);
         if(news == DBTableNews::PageLoaded && FPageLoader)
            if(auto result = FPageLoader->TakeShort(page))
            {
               // This destroys the former unstored page, to which FDataBuffer may point, so
               // FDataBuffer is set right after. A short page stays out of the store, and
               // FShortPageCount notes the row count it was read at: RowState reports its missing
               // rows as Unread until the count changes.
               FUnstoredBuffer = std::move(result);
               FDataBuffer = FUnstoredBuffer.get();
               FBufferID = page;
               FShortPageCount = FTotalLines;
            }
         NotifySubscribers(this, ViewFileMessage::RowsArrived, 0);
         break;
      }
      case DBTableNews::PagesFailed:
      {
         // The requests will not be answered any more. DBConnectionError then sets FPagesUnread,
         // which keeps RowState from asking anew.
         FPendingPages.clear();
         std::string const failure = FPageLoader ? FPageLoader->Failure() : std::string();
         AddFileInfoLine("Rows not stored could not be read: " + failure);
         DBConnectionError(dbNotConnected, failure);
         NotifySubscribers(this, ViewFileMessage::RowsArrived, 0);
         break;
      }
      case DBTableNews::InfoLine:
      {
         std::string line;
         if(!DBTableIndexer || !DBTableIndexer->TakeInfoLine(line))
            break;
         if(FFileInfo.size() < max_info_lines)
            AddFileInfoLine(WithoutTrailingBlanks(line));
         // The tag is a pointer into a local string: a subscriber must copy the text before it
         // returns.
         NotifySubscribers(this, ViewFileMessage::TableInformation, reinterpret_cast<TObserverTag>(line.c_str()));
         break;
      }
      default:
         break;
      }
   }

   // Reached only while DBTableIndexer is set, which HandleNews checks first; IndexingFinished
   // relies on it.
   void TQelDBFile::WalkNews(std::uint32_t news, std::intptr_t data)
   {
      switch(news)
      {
      case DBTableNews::RowsIndexed:
         // The count the news was sent with, not the walk's count now, which
         // may have moved on; while the walk goes on, the first page shows whole.
         CountRows(std::max(static_cast<std::uint32_t>(data), FFirstPageRows));
         break;
      case DBTableNews::IndexingFinished:
         // The final count is taken without the first page as a lower bound, so it may fall below
         // the rows shown at first. FLoading is cleared before the notice, so subscribers already
         // find the loading ended.
         CountRows(DBTableIndexer->RecordCount());
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::LoadingFinished,
            reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
         break;
      case DBTableNews::DuplicateFound:
         FShared.Duplicates = true;
         // The message appears only when the flag was not yet set, while subscribers are told of
         // each find.
         if(!FHasDuplicates)
         {
            FHasDuplicates = true;
            ShowPlainMessage("Duplicate timestamps have been detected in " + FTableName + ".");
         }
         NotifySubscribers(this, ViewFileMessage::DuplicateTimeStamps, 0);
         break;
      case DBTableNews::CutShort:
         // The count becomes the rows really read, so views do not offer rows beyond them.
         CountRows(static_cast<std::uint32_t>(data));
         ShowPlainMessage("The table " + FTableName + " was cut short: only " + IntToStr(static_cast<std::int64_t>(data)) +
                          " rows could be read.");
         NotifySubscribers(this, ViewFileMessage::ConnectionLost, 0);
         break;
      default:
         break;
      }
   }

   // Ends the opening and the walk but leaves FPageLoader running, so the rows counted so far can
   // still be read. Does nothing once loading has ended.
   void TQelDBFile::CancelLoading()
   {
      if(!FLoading)
         return;
      // Not waited for: the statement that does not answer is cancelled on a thread of its own.
      if(FIQThread)
         FIQThread.release()->Abandon();
      // release empties the pointer, so news of this walk still in the queue is ignored by
      // HandleNews.
      if(DBTableIndexer)
         DBTableIndexer.release()->Leave();
      FLoading = false;
      std::string const text = "Loading of the table " + FTableName + " was cancelled: " +
                               IntToStr(static_cast<std::int64_t>(FTotalLines)) + " rows were read.";
      AddFileInfoLine(text);
      ShowPlainMessage(text);
      NotifySubscribers(this, ViewFileMessage::LoadingFinished, reinterpret_cast<TObserverTag>(static_cast<TObject *>(this)));
   }

   // FileName holds the table name, a semicolon and the connection settings. Each early return
   // clears FLoading again, as Reload would otherwise refuse to run. A return from here does not
   // mean that the table could be read: that comes later as news.
   void TQelDBFile::IndexFile(std::string const &FileName)
   {
      FFilename = FileName;
      FLoading = true;
      std::string rest = FileName;
      FTableName = BreakString(";", rest);
      // Nothing was cut off, so there is no separator and no connection part.
      if(rest == FileName)
      {
         FLoading = false;
         NotifySubscribers(this, ViewFileMessage::Destroying, InterfaceTag<iViewFile>(this));
         return;
      }
      FCreationString = rest;
      TQelDataSource *source = ViewControl() != nullptr ? ViewControl()->GetDataSource(FileName) : nullptr;
      if(source == nullptr)
      {
         FConnected = false;
         FLoading = false;
         return;
      }
      FCreationString = source->GetDataSourceCreationString();
      // A database given in the file name takes precedence over the one of the data source. The
      // old entry is removed first, so that the text does not carry two.
      std::string const database = GetDelimitedValue("Database", FileName);
      if(!database.empty())
      {
         RemoveDelimitedValue("Database", FCreationString);
         AddDelimitedValue("Database", database, FCreationString);
      }
      try
      {
         DataSource = std::make_unique<TQelDataSource>(FCreationString);
      }
      catch(std::exception const &e)
      {
         trace(FTableName + ": " + e.what());
         FConnected = false;
         FLoading = false;
         return;
      }
      // Cleared before FUnstoredBuffer is replaced, since it may point at the result that is
      // destroyed there.
      FDataBuffer = nullptr;
      FUnstoredBuffer = std::make_unique<TQelDBQueryResult>(FTableName);
      // The connection is only prepared here; Connection opens it when a page must first be read
      // on this thread.
      DBConnection->SetDataSource(*DataSource);
      DBConnection->OnError = [this](TQelDBStatus code, std::string const &reason) { DBConnectionError(code, reason); };
      // Set before the server has answered; FirstRowsCame and OpenFailed take it back.
      FConnected = true;
      FAxisType = atDateTimeAxis;
      FHasTimeStamp = true;
      FHasRecordNumber = true;
      // Nothing here waits for the server: the first page is asked for at
      // once on the opening thread's connection, the checks follow there.
      StartFirstRows();
   }

   // Opens the connection at its first use. The result may be unconnected, so LoadBuffer tests it
   // before it runs a query.
   TQelDBConnection &TQelDBFile::Connection()
   {
      if(!FConnectionOpened && DataSource)
      {
         // Set before Open, so a failed attempt is not repeated with each row asked for.
         FConnectionOpened = true;
         DBConnection->Open();
      }
      return *DBConnection;
   }

   // Takes the first rows while the opening thread goes on to describe the table. On success
   // FIQThread is kept, as TableDescribed still needs it; on failure, or with no rows, the opening
   // ends here.
   void TQelDBFile::FirstRowsCame()
   {
      if(!FIQThread)
         return;
      auto result = FIQThread->TakeResult();
      // Copied, because the thread object is destroyed before the text is used.
      std::string const failure = FIQThread->Failure();
      if(!failure.empty() || !result || result->GetNumRows() == 0)
      {
         FIQThread->WaitFor();
         FIQThread.reset();
         if(!failure.empty())
            OpenFailed(failure);
         else
         {
            // No rows: nothing to walk, and no longer connected.
            FConnected = false;
            FLoading = false;
         }
         return;
      }
      std::vector<std::string> const columns = FIQThread->Columns();
      // Subscribers learn of new columns before TakeFirstRows announces the row count, so they do
      // not lay out rows with the old ones. FMaxColumns leaves out one column: 4 names give 3. The
      // test for empty keeps the unsigned size from wrapping below 0.
      if(Columns != columns)
      {
         Columns = columns;
         FFieldNames = Columns;
         // Not SetMaxColumns: its trace line would carry the creation string.
         FMaxColumns = Columns.empty() ? 0 : static_cast<std::uint32_t>(Columns.size() - 1);
         NotifySubscribers(this, ViewFileMessage::ColumnsChanged, InterfaceTag<iViewFile>(this));
      }
      TakeFirstRows(std::move(result));
   }

   // Last stage of the opening: everything needed is taken from the thread before it is destroyed,
   // then the walk and the page loader start.
   void TQelDBFile::TableDescribed()
   {
      if(!FIQThread)
         return;
      FIQThread->WaitFor();
      std::string const failure = FIQThread->Failure();
      bool const exists = FIQThread->Exists();
      std::unique_ptr<TQelDBQueryResult> const meta = FIQThread->TakeMetadata();
      FIQThread.reset();
      // The loading may have ended while the description was under way; then no walk is started.
      if(!FConnected || !FLoading)
         return;
      if(!failure.empty() || !exists || !meta)
      {
         OpenFailed(!failure.empty() ? failure : "It is not a table of the database's metadata.");
         return;
      }
      // The order matters: CreateProcessFields reads the strings that ReadMetadata fills, and
      // subscribers are told when both are done.
      ReadMetadata(*meta);
      CreateProcessFields();
      NotifySubscribers(this, ViewFileMessage::ColumnsChanged, InterfaceTag<iViewFile>(this));
      InitTableIndexThread();
   }

   // Also withdraws the first rows if they are already on show: the buffers are freed and the
   // count goes to 0. The threads are let go before that, and the flags are cleared before
   // subscribers hear of it.
   void TQelDBFile::OpenFailed(std::string const &Reason)
   {
      StopThreads();
      FreeBuffers();
      AddFileInfoLine(Reason);
      ShowPlainMessage("The table " + FTableName + " could not be read." + "\r\n" + Reason);
      FConnected = false;
      FLoading = false;
      CountRows(0);
      NotifySubscribers(this, ViewFileMessage::ConnectionLost, 0);
   }

   void TQelDBFile::DBConnectionError(TQelDBStatus, std::string const &Reason)
   {
      trace(FTableName + ": " + Reason);
      // From here on RowState reports rows that are not held as Unread instead of asking the
      // loader for them.
      FPagesUnread = true;
      if(!FConnectionErrorShown)
      {
         FConnectionErrorShown = true;
         ShowPlainMessage("The table " + FTableName + " cannot be read further." + "\r\n" + Reason);
      }
      CloseFile();
      NotifySubscribers(this, ViewFileMessage::ConnectionLost, 0);
   }

   // Closes only the connection; pages already held stay readable.
   void TQelDBFile::CloseFile()
   {
      if(DBConnection->Connected())
         DBConnection->Close();
   }

   // Expects a column name, its process and its units in columns 0 to 2 of meta. Names are
   // compared without regard to case, and the first match counts.
   void TQelDBFile::ReadMetadata(TQelDBQueryResult const &meta)
   {
      FProcessStrings.clear();
      FFieldUnits.clear();
      for(std::string const &name: Columns)
      {
         std::string process, units;
         for(std::int32_t row = 0; row < meta.GetNumRows(); ++row)
         {
            TDBValue const key = meta.GetRowColumnValue(row, 0);
            // A Null name ends the search; rows after it are not looked at.
            if(IsNull(key))
               break;
            if(SameText(DBValueToText(key), name))
            {
               process = DBValueToText(meta.GetRowColumnValue(row, 1));
               units = DBValueToText(meta.GetRowColumnValue(row, 2));
               break;
            }
         }
         // Pushed for a column without a match as well, as empty text, so that both lists keep the
         // same index as Columns.
         FProcessStrings.push_back(process);
         FFieldUnits.push_back(units);
      }
   }

   void TQelDBFile::CreateProcessFields()
   {
      FProcessFieldList.Clear();
      for(std::size_t q = 0; q < FProcessStrings.size(); ++q)
         FProcessFieldList.Recognize(FProcessStrings[q], static_cast<std::uint32_t>(q), true, false);
   }

   // FIQThread is set before Start, because FirstRowsCame ignores the news while it is null.
   void TQelDBFile::StartFirstRows()
   {
      FIQThread = std::make_unique<TIQThread>(FTableName, FCreationString, FMessageHWnd, first_rows);
      FIQThread->Start();
   }

   // Needs at least one row, which FirstRowsCame makes sure of. Interval, record number, column
   // types and rhythm are all read before the result is moved into FUnstoredBuffer; after that it
   // must not be used.
   void TQelDBFile::TakeFirstRows(std::unique_ptr<TQelDBQueryResult> result)
   {
      TDBValue const stamp = result->GetRowColumnValue(0, 0);
      auto const *days = std::get_if<TDBDateTime>(&stamp);
      FFirstTimeStamp = days != nullptr ? days->Days : 0;
      FFirstQelTimeStamp = result->GetTimeStamp(0);
      // One row has no second stamp to take an interval from.
      FExpectedInterval = result->GetNumRows() > 1 ? (result->GetTimeStamp(1) - FFirstQelTimeStamp).Value : 0;
      TFormatSettings const formats = FormatSettings();
      trace("First time stamp = " + FormatDateTime("c", FFirstQelTimeStamp.ToDateTime(), formats));
      if(result->GetNumRows() > 1)
         trace("Second time stamp = " + FormatDateTime("c", result->GetTimeStamp(1).ToDateTime(), formats));
      SetInterval(FExpectedInterval);
      FFirstRecordNumber = static_cast<std::uint32_t>(DBValueToInt64(result->GetRowColumnValue(0, 2)));
      DetectDataTypes(*result);
      // The mode decides how the walk and the page queries find their rows: by record number where
      // the intervals are irregular, otherwise by time stamp.
      if(IsEventDrivenResult(*result, rhythm_rows))
      {
         FIndexingMode = pimRecordNumber;
         AddFileInfoLine("Event driven table");
      }
      else
         FIndexingMode = pimTimeStamp;
      // Nulls and stamps before any time sort first: the whole table goes by position.
      bool const readable = result->AllTimeStampsReadable();
      if(!readable)
         FShared.PositionalFrom = 0;
      // The first rows show at once, before the checks and the walk; the
      // walk's first page takes their place.
      FFirstPageRows = 0;
      if(readable)
      {
         // The rows stand in as page 0, outside the store. This count is also the lower bound
         // WalkNews applies while the walk has counted fewer rows.
         FFirstPageRows = std::min<std::uint32_t>(static_cast<std::uint32_t>(result->GetNumRows()), DBPageRows);
         result->FTag = static_cast<std::int32_t>(platform::tick_count());
         FUnstoredBuffer = std::move(result);
         FDataBuffer = FUnstoredBuffer.get();
         FBufferID = 0;
         FShortPageCount = FFirstPageRows;
      }
      // With unreadable stamps this is 0, and rows appear only as the walk counts them.
      CountRows(FFirstPageRows);
   }

   void TQelDBFile::CountRows(std::uint32_t Rows)
   {
      // Set even when the count is unchanged. With pages of 100 rows, 250 rows give page 2, which
      // holds the last 50.
      FLastBuffer = Rows / DBPageRows;
      if(Rows == FTotalLines)
         return;
      FTotalLines = Rows;
      NotifySubscribers(this, ViewFileMessage::LinesCounted, static_cast<TObserverTag>(Rows));
   }

   // Result column 1 gets key 0, so the settings of view column c describe result column c + 1,
   // the shift that GetElement uses too.
   void TQelDBFile::DetectDataTypes(TQelDBQueryResult const &result)
   {
      FColumnSettings.Clear();
      std::int32_t key = 0;
      for(std::int32_t column = 1; column < result.GetNumColumns(); ++column)
      {
         auto *settings = new TColumnSettingsObject;
         // Shown as a whole number whatever type the server reports: this column holds the record
         // number.
         if(column == 2)
            settings->FFormatType = cfInt;
         else
         {
            settings->FFormatType = DBColumnFormat(result.Column(column)->DBDataType());
            if(settings->FFormatType == cfDateTime)
               settings->SetFormatString("yyyy-mm-dd hh:nn:ss.zzz");
         }
         FColumnSettings.AddObject(key++, settings);
      }
   }

   // The walk gets its own copies of what it needs. FSharedOwner goes to both threads because
   // StopThreads does not wait for them, so they may still run when this object is gone.
   void TQelDBFile::InitTableIndexThread()
   {
      // One generator for all tables; the random number makes it unlikely that two openings of the
      // same table get the same event name.
      static std::mt19937 random(std::random_device{}());
      LCEventName = FTableName + "_LCEvent" + IntToStr(std::uniform_int_distribution<int>(0, 99999)(random));
      TDBIndexerStart start;
      start.TableName = FTableName;
      start.CreationString = FCreationString;
      start.Columns = Columns;
      start.IndexingMode = FIndexingMode;
      start.ExpectedInterval = FExpectedInterval;
      start.FirstRecordNumber = FFirstRecordNumber;
      start.FirstTimeStamp = FFirstQelTimeStamp.Value;
      start.Formats = FormatSettings();
      start.PageGate = FPageGate;
      // Assigned before Start, since HandleNews drops the walk's news while the pointer is null.
      DBTableIndexer = std::make_unique<TDBTableIndexer>(std::move(start), FSharedOwner, FMessageHWnd);
      DBTableIndexer->Start();
      FPageLoader = std::make_unique<TDBPageLoader>(TDBPageQuery{FTableName, Columns, FIndexingMode}, FCreationString,
         FSharedOwner, FMessageHWnd);
      FPageLoader->Start();
   }

   void TQelDBFile::StopThreads()
   {
      // Not waited for: a server that does not answer must not hold the GUI thread.
      if(FIQThread)
         FIQThread.release()->Abandon();
      if(DBTableIndexer)
         DBTableIndexer.release()->Leave();
      if(FPageLoader)
         FPageLoader.release()->Leave();
      // Pages asked of the old loader will not arrive; left here, they would keep RowState from
      // asking the next one.
      FPendingPages.clear();
   }

   // Both owners of pages are emptied, so FDataBuffer and FBufferID are reset with them. The
   // callers let the threads go first.
   void TQelDBFile::FreeBuffers()
   {
      platform::LockGuard guard(FShared.FBufferListCriticalSection);
      FShared.FStoredBuffers.clear();
      FUnstoredBuffer.reset();
      FDataBuffer = nullptr;
      FBufferID = no_page;
   }

   // Reads the table anew with the same connection settings; ignored while a loading is under way.
   // All that the former walk found is dropped before the opening starts again: pages, runs,
   // information lines, the start of positional reading and the mark for unreadable pages.
   void TQelDBFile::Reload()
   {
      if(FLoading)
         return;
      FLoading = true;
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelDBFile::ReleaseUnusedBuffers));
      StopThreads();
      FreeBuffers();
      {
         platform::LockGuard guard(FShared.FRLEListCriticalSection);
         FShared.FDBRLEList.Clear();
      }
      FFileInfo.clear();
      FShared.PositionalFrom = TDBTableShared::NoPosition;
      FPagesUnread = false;
      StartFirstRows();
   }

   // Makes FDataBuffer the page that holds row r, counted from 0. It tries the current page, then
   // the store, then a query on the calling thread, which waits for the server. Views can ask
   // RowState first to avoid that wait.
   void TQelDBFile::CheckBuffer(std::uint32_t r)
   {
      std::int64_t const page = r / DBPageRows;
      // A short page is read again for a row it does not hold.
      bool const partial = FDataBuffer != nullptr && FDataBuffer->GetNumRows() >= 1 &&
                           FDataBuffer->GetNumRows() < static_cast<std::int32_t>(DBPageRows) &&
                           static_cast<std::int32_t>(r % DBPageRows) >= FDataBuffer->GetNumRows();
      if(page != FBufferID || FDataBuffer == nullptr || partial)
      {
         // Held to the end of the block, because FDataBuffer may be pointed at a page that the
         // walk or the loader could otherwise change in the store.
         platform::LockGuard guard(FShared.FBufferListCriticalSection);
         auto const stored = FShared.FStoredBuffers.find(page);
         if(stored != FShared.FStoredBuffers.end())
         {
            FDataBuffer = stored->second.get();
            // FTag holds the time of last use, by which ReleaseUnusedBuffers finds the oldest
            // pages. It is renewed on a change of page, not with each cell.
            FDataBuffer->FTag = static_cast<std::int32_t>(platform::tick_count());
            FBufferID = page;
            // Freed only now that FDataBuffer points into the store.
            FUnstoredBuffer.reset();
         }
         else
         {
            std::uint32_t const top = GetTopRow() / DBPageRows;
            // Two pages above the top one, or 0 near the start: top 5 gives 3, top 2 gives 0. Only
            // these two pages set off loading in advance, so a jump elsewhere does not queue its
            // neighbours.
            std::uint32_t const before_top = top < 3 ? 0 : top - 2;
            auto const p = static_cast<std::uint32_t>(page);
            if(DBTableIndexer && (p == top || p == before_top))
            {
               // Nearest pages first: for p = 50 it asks for 49 down to 30. The sum stands on the
               // left because p - advance_pages would wrap below 0 for small p.
               for(std::uint32_t q = p; q > 0 && q + advance_pages > p; --q)
                  if(!FShared.IsStored(q - 1))
                     DBTableIndexer->PostLoadPage(q - 1);
               // A count of whole pages leaves the page FLastBuffer names empty.
               std::uint32_t const last = FTotalLines == 0 ? 0 : (FTotalLines - 1) / DBPageRows;
               // For p = 50 this asks for 51 to 70, or up to the last page that has rows.
               for(std::uint32_t q = p + 1; q <= std::min(p + advance_pages, last); ++q)
                  if(!FShared.IsStored(q))
                     DBTableIndexer->PostLoadPage(q);
            }
            auto loaded = std::make_unique<TQelDBQueryResult>(FTableName);
            LoadBuffer(*loaded, r);
            // A short page is kept only as the last one, where fewer rows are expected; elsewhere
            // the store would go on serving it as complete. The mark is read here because the next
            // line overwrites FTag with the time of use.
            bool const keep = loaded->FTag != short_page_tag || p == FLastBuffer;
            loaded->FTag = static_cast<std::int32_t>(platform::tick_count());
            FUnstoredBuffer.reset();
            FDataBuffer = loaded.get();
            if(keep && loaded->GetNumRows() > 0)
            {
               TQelDBQueryResult *kept = loaded.get();
               // If the page is not accepted, the one already stored becomes the current page.
               if(!FShared.Store(page, loaded))
                  kept = FShared.FStoredBuffers[page].get();
               FDataBuffer = kept;
            }
            else
            {
               FUnstoredBuffer = std::move(loaded);
               // As long as the count stays the same, RowState reports the missing rows as Unread
               // and does not ask for them again.
               FShortPageCount = FTotalLines;
            }
            FBufferID = page;
         }
         // Restarted on a change of page only: a cell read is not worth a timer.
         TQelOneShotMethod const release(this, &TQelDBFile::ReleaseUnusedBuffers);
         // Cancelled and started anew, so the release runs only after five seconds without a
         // change of page.
         TQelOneShot::cancel(release);
         TQelOneShot::start(release, release_delay_ms);
      }
   }

   // Fills result with the page of row r. Without a connection it stays empty, and CheckBuffer
   // does not store an empty page. A page with fewer rows than asked for is marked through FTag.
   void TQelDBFile::LoadBuffer(TQelDBQueryResult &result, std::uint32_t r)
   {
      FBufferID = r / DBPageRows;
      result.Clear(FTableName);
      result.FTag = 0;
      if(!Connection().Connected())
      {
         NotifySubscribers(this, ViewFileMessage::ConnectionLost, 0);
         return;
      }
      if(!QueryDBPage(*DBConnection, FShared, {FTableName, Columns, FIndexingMode}, r / DBPageRows, result))
         result.FTag = short_page_tag;
   }

   // Runs from the timer that CheckBuffer starts. It sorts the stored pages by the time since
   // their last use and drops those after the first 50.
   void TQelDBFile::ReleaseUnusedBuffers()
   {
      platform::LockGuard guard(FShared.FBufferListCriticalSection);
      auto &stored = FShared.FStoredBuffers;
      if(stored.size() < kept_pages)
         return;
      std::uint32_t const now = platform::tick_count();
      std::vector<std::pair<std::uint32_t, std::int64_t>> ages;
      // Unsigned subtraction gives the right age even after the tick counter has wrapped: now 5
      // and tag 4294967290 give 11.
      for(auto const &[page, result]: stored)
         ages.emplace_back(now - static_cast<std::uint32_t>(result->FTag), page);
      std::stable_sort(ages.begin(), ages.end(), [](auto const &a, auto const &b) { return a.first < b.first; });
      for(std::size_t i = kept_pages; i < ages.size(); ++i)
      {
         auto const at = stored.find(ages[i].second);
         // The current page is not erased, however old, because FDataBuffer would be left pointing
         // at freed memory.
         if(at->second.get() != FDataBuffer)
            stored.erase(at);
      }
   }

   // Returns a copy of page numbers and row counts, so the caller needs no lock to go through it.
   std::map<std::int64_t, std::int32_t> TQelDBFile::StoredPages()
   {
      platform::LockGuard guard(FShared.FBufferListCriticalSection);
      std::map<std::int64_t, std::int32_t> pages;
      for(auto const &[page, result]: FShared.FStoredBuffers)
         pages[page] = result->GetNumRows();
      return pages;
   }

   std::int32_t TQelDBFile::RunCount()
   {
      platform::LockGuard guard(FShared.FRLEListCriticalSection);
      return FShared.FDBRLEList.Count();
   }

   std::size_t TQelDBFile::RunBytes()
   {
      platform::LockGuard guard(FShared.FRLEListCriticalSection);
      return FShared.FDBRLEList.MemoryBytes();
   }

   // Rows count from 1, and row 0 is read as row 1; result_column is an index into the query
   // result, not a view column. A row that cannot be read gives a Null value. May run a query
   // through CheckBuffer.
   TDBValue TQelDBFile::Value(std::uint32_t row, std::int32_t result_column)
   {
      // Once loading has ended, a row past the count is none: no query asks the server for it.
      if(!FLoading && row > FTotalLines)
         return {};
      std::uint32_t const r = row == 0 ? 0 : row - 1;
      CheckBuffer(r);
      // With pages of 100 rows, row 251 is r = 250: page 2, position 50.
      auto const position = static_cast<std::int32_t>(r % DBPageRows);
      if(FDataBuffer == nullptr || position >= FDataBuffer->GetNumRows())
         return {};
      return FDataBuffer->GetRowColumnValue(position, result_column);
   }

   // Tells whether a row can be shown, without waiting for the server: a page not held is asked of
   // the loader, and its PageLoaded news makes the views look again.
   TRowState TQelDBFile::RowState(std::uint32_t row)
   {
      // Without a loader a row is read as it is asked for, or shows nothing.
      if(!FPageLoader || row == 0 || row > FTotalLines)
         return TRowState::Ready;
      std::uint32_t const r = row - 1;
      std::uint32_t const page = r / DBPageRows;
      auto const position = static_cast<std::int32_t>(r % DBPageRows);
      bool const current = FDataBuffer != nullptr && FBufferID == static_cast<std::int64_t>(page);
      // A short current page is ready only for the rows it holds; a stored page is ready as a
      // whole.
      if((current && position < FDataBuffer->GetNumRows()) || FShared.IsStored(page))
         return TRowState::Ready;
      // Either reading has failed for good, or the page was short at this same row count, and
      // asking again would only repeat the answer.
      if(FPagesUnread || (current && FShortPageCount == FTotalLines))
         return TRowState::Unread;
      // insert succeeds once per page, so many rows of one page painted together make a single
      // request. The second argument is true only for the last page after loading has ended.
      if(FPendingPages.insert(page).second)
         FPageLoader->Ask(page, page == (FTotalLines - 1) / DBPageRows && !FLoading);
      return TRowState::Loading;
   }

   // Compares only the position within the current page, not the page itself, so it must follow a
   // call of Value for the same row.
   bool TQelDBFile::HoldsRow(std::uint32_t row)
   {
      if(!FLoading && row > FTotalLines)
         return false;
      std::uint32_t const r = row == 0 ? 0 : row - 1;
      return FDataBuffer != nullptr && static_cast<std::int32_t>(r % DBPageRows) < FDataBuffer->GetNumRows();
   }

   // View column 0 is the time stamp; view column c is result column c + 1.
   std::string TQelDBFile::GetElement(std::uint32_t row, std::int32_t column)
   {
      if(column == 0)
         return GetTimeStampString(row);
      // Read before the HoldsRow test below, because this is what makes the row's page current.
      // That test then gives a missing row empty text, where a Null in a float column shows "NAN".
      TDBValue const value = Value(row, column + 1);
      auto const *settings = static_cast<TColumnSettingsObject const *>(FColumnSettings.GetObjectById(column));
      if(settings == nullptr || !HoldsRow(row))
         return {};
      return DBElementText(value, *settings);
   }

   // A row that is not there gives NaN in a float column, like a Null; a column without settings
   // gives 0.
   double TQelDBFile::GetElementDouble(std::uint32_t row, std::int32_t column)
   {
      // The stamp is read through GetTimeStamp.
      if(column == 0)
         return std::numeric_limits<double>::quiet_NaN();
      TDBValue const value = Value(row, column + 1);
      auto const *settings = static_cast<TColumnSettingsObject const *>(FColumnSettings.GetObjectById(column));
      if(settings == nullptr)
         return 0;
      return DBElementDouble(value, settings->FFormatType);
   }

   // In days. A missing row, a Null and a value of another type all give 0, so a caller that must
   // tell them from a real stamp has to look at the value itself.
   TDateTime TQelDBFile::GetTimeStamp(std::uint32_t row)
   {
      TDBValue const value = Value(row, 0);
      if(auto const *days = std::get_if<TDBDateTime>(&value))
         return days->Days;
      if(auto const *days = std::get_if<double>(&value))
         return *days;
      return 0;
   }

   std::string TQelDBFile::GetTimeStampString(std::uint32_t row)
   {
      // A Null stamp shows as none, not as the day count 0; a row not read
      // has none either.
      if(IsNull(Value(row, 0)))
         return {};
      return FormatDateTime(FDateTimeString, GetTimeStamp(row));
   }

   // Reads result column 2 and keeps its low 32 bits.
   std::uint32_t TQelDBFile::GetRecordNumber(std::uint32_t row)
   {
      return static_cast<std::uint32_t>(DBValueToInt64(Value(row, 2)));
   }

   std::uint32_t TQelDBFile::GetRowIndex(std::uint32_t record_number)
   {
      return RowOfRecord(record_number);
   }

   std::uint32_t TQelDBFile::GetRowIndex(TDateTime time)
   {
      return RowOfTime(time, false);
   }

   TColumnFormatType TQelDBFile::GetFieldType(std::int32_t index)
   {
      return TViewFile::GetFieldType(index);
   }

   // The index is that of Columns. The text is empty outside the range, and so for any index
   // before ReadMetadata has run.
   std::string TQelDBFile::GetFieldUnits(std::int32_t index)
   {
      return index >= 0 && static_cast<std::size_t>(index) < FFieldUnits.size() ? FFieldUnits[static_cast<std::size_t>(index)]
                                                                                : std::string();
   }

   std::string TQelDBFile::GetProcessString(std::int32_t index)
   {
      return index >= 0 && static_cast<std::size_t>(index) < FProcessStrings.size()
                ? FProcessStrings[static_cast<std::size_t>(index)]
                : std::string();
   }
}
