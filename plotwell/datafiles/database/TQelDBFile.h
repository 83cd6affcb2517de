#ifndef PLOTWELL_DATAFILES_DATABASE_TQELDBFILE_H
#define PLOTWELL_DATAFILES_DATABASE_TQELDBFILE_H

#include "plotwell/datafiles/TViewFile.h"
#include "plotwell/datafiles/database/TDBPageLoader.h"
#include "plotwell/datafiles/database/TDBTableIndexer.h"
#include "plotwell/datafiles/database/TIQThread.h"
#include "plotwell/datafiles/database/TQelDBConnection.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Plotwell
{
   // The column format of a result column's value type.
   TColumnFormatType DBColumnFormat(TTob1DataType Type) noexcept;
   // A value of a table as its column's settings show it: a whole number
   // from all 64 bits, "NAN" for a Null float, "True" or "False"; Null
   // reads as 0 or as empty text otherwise.
   std::string DBElementText(TDBValue const &Value, TColumnSettingsObject const &Settings);
   // As a number: rounded for cfInt, NaN for a Null float, 0 for other formats.
   double DBElementDouble(TDBValue const &Value, TColumnFormatType Format);
   // Whether the first Rows rows break their rhythm nearly everywhere (their
   // stamps compared to the nanosecond).
   bool IsEventDrivenResult(TQelDBQueryResult const &Result, std::int32_t Rows = 0x7FFFFFFF);

   // A table of a TWDB database as an open data file. Its name is the table
   // name, ";" and the creation string of a data source. Rows are fetched in
   // pages of 1000 (queried as 1001: a page's last row is the next one's
   // first); beyond 50 stored pages the least recently used are freed 5 s
   // after the last page change. Opening waits for no server: an opening
   // thread reads the columns and the first 20 rows, which show at once
   // and tell the interval, the column formats and whether the table is
   // event-driven, then checks the table and reads its metadata; then the
   // table indexer walks the table, builds the run list that locates every
   // page, stores the first 50 pages and loads pages in advance. A view
   // asks RowState before it reads a row: a page not stored is then read
   // by the page loader, and the row shows as loading until it comes.
   //
   // Viewer column 0 is the time stamp; column c ≥ 1 is result column
   // c + 1 (the results hold TmStamp, NANOSECONDS, RecNum, then the fields),
   // so column 1 is the record number.
   //
   // GUI thread only; each thread has its own connection.
   class TQelDBFile: public TViewFile, public iMinimumHeader
   {
   public:
      TQelDBFile();
      ~TQelDBFile() override;

      void IndexFile(std::string const &FileName) override;
      void OpenFile(std::string const &) override {}
      void CloseFile() override;
      std::string GetElement(std::uint32_t row, std::int32_t column) override;
      TRowState RowState(std::uint32_t row) override;
      double GetElementDouble(std::uint32_t row, std::int32_t column) override;
      TDateTime GetTimeStamp(std::uint32_t row) override;
      std::string GetTimeStampString(std::uint32_t row) override;
      std::uint32_t GetRecordNumber(std::uint32_t row) override;
      std::uint32_t GetRowIndex(std::uint32_t record_number) override;
      std::uint32_t GetRowIndex(TDateTime time) override;
      std::string GetLine(std::uint32_t) override { return {}; }
      TColumnFormatType GetFieldType(std::int32_t index) override;
      std::string GetFieldUnits(std::int32_t index) override;
      std::string GetProcessString(std::int32_t index) override;
      std::string GetStationName() override { return {}; }
      std::string GetTableName() override { return FTableName; }
      void Reload() override;
      void IndexNewRecords() override {}
      void ReloadIfChanged() override {}
      void RequestLines(TLineRequestInfo const &) override {}
      // Ends loading at once, at the user's word: the opening's checks and
      // the walk are let go (their statements cancelled, not waited for),
      // the rows counted so far stay and still read, and a message says so.
      // Nothing while the table is not loading.
      void CancelLoading();
      // Tests, before IndexFile: the walk holds before each page after the
      // first until the gate is set.
      void SetPageGate(std::shared_ptr<TEvent> Gate) { FPageGate = std::move(Gate); }

      std::string const &TableName() const noexcept { return FTableName; }
      bool Connected() const noexcept { return FConnected; }
      TIndexingMode IndexingMode() const noexcept { return FIndexingMode; }
      std::uint32_t LastBuffer() const noexcept { return FLastBuffer; }
      bool HasDuplicates() const noexcept { return FHasDuplicates; }
      // The number of the current page; 2147483647 while there is none.
      std::int64_t CurrentPage() const noexcept { return FBufferID; }
      std::int64_t ExpectedInterval() const noexcept { return FExpectedInterval; }
      // The reader's own connection, that of the GUI thread, opened the
      // first time it is needed: reads that may wait (Find, export) go through it.
      TQelDBConnection &Connection();

      // Frees all but the 50 most recently used pages once 50 or more are
      // stored; never the current one. Runs from a one-shot timer 5 s after
      // the last page change.
      void ReleaseUnusedBuffers();
      // The stored pages and the rows each holds.
      std::map<std::int64_t, std::int32_t> StoredPages();
      // The run list's entries and bytes.
      std::int32_t RunCount();
      std::size_t RunBytes();

   private:
      static std::intptr_t MessageProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam);
      void HandleNews(std::uint32_t news, std::intptr_t data);
      // The news of the table's walk, while it is the table's.
      void WalkNews(std::uint32_t news, std::intptr_t data);

      void DBConnectionError(TQelDBStatus Code, std::string const &Reason);
      // The opening thread's news: the first rows, then its checks.
      void FirstRowsCame();
      void TableDescribed();
      // The table cannot be opened: it shows no row, and says why.
      void OpenFailed(std::string const &Reason);
      void ReadMetadata(TQelDBQueryResult const &meta);
      void CreateProcessFields();
      void StartFirstRows();
      void TakeFirstRows(std::unique_ptr<TQelDBQueryResult> result);
      void DetectDataTypes(TQelDBQueryResult const &result);
      // The rows the table shows now; subscribers hear of a change.
      void CountRows(std::uint32_t Rows);
      void InitTableIndexThread();
      void StopThreads();
      void FreeBuffers();

      // Makes the page of row index r current; the value at the row's place, Null when none.
      void CheckBuffer(std::uint32_t r);
      void LoadBuffer(TQelDBQueryResult &result, std::uint32_t r);
      void SortResult(TQelDBQueryResult &result) { SortDBResult(result); }
      TDBValue Value(std::uint32_t row, std::int32_t result_column);
      bool HoldsRow(std::uint32_t row);

      std::vector<std::string> Columns;
      std::string FCreationString;
      std::unique_ptr<TQelDBConnection> DBConnection;
      std::unique_ptr<TQelDataSource> DataSource;
      bool FHasRecordNumber = false;
      TDateTime FFirstTimeStamp = 0;
      TQelDateTime FFirstQelTimeStamp;
      std::uint32_t FFirstRecordNumber = 0;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      std::unique_ptr<TIQThread> FIQThread;
      std::unique_ptr<TDBTableIndexer> DBTableIndexer;
      std::unique_ptr<TDBPageLoader> FPageLoader;
      std::shared_ptr<TEvent> FPageGate;
      // Pages asked of the loader and not come yet.
      std::set<std::uint32_t> FPendingPages;
      // Once a read has failed, pages not stored are not asked for again.
      bool FPagesUnread = false;
      // The count when the current page came back short: its missing rows
      // are asked for again only once the count changes.
      std::uint32_t FShortPageCount = 0;
      // The run list, the stored pages and their locks, shared with the
      // indexer and the page loader, which may outlive the reader.
      std::shared_ptr<TDBTableShared> const FSharedOwner = std::make_shared<TDBTableShared>();
      TDBTableShared &FShared = *FSharedOwner;
      std::int64_t FBufferID = 2147483647;
      // The current page: a stored one, or FUnstoredBuffer.
      TQelDBQueryResult *FDataBuffer = nullptr;
      std::unique_ptr<TQelDBQueryResult> FUnstoredBuffer;
      std::string LCEventName;
      std::string FTableName;
      bool FConnected = false;
      bool FHasDuplicates = false;
      bool FConnectionErrorShown = false;
      bool FConnectionOpened = false;
      std::uint32_t FLastBuffer = 0;
      // The rows of the first page, shown until the walk counts more.
      std::uint32_t FFirstPageRows = 0;
      TIndexingMode FIndexingMode = pimTimeStamp;
      std::int64_t FExpectedInterval = 0;
   };
}

#endif
