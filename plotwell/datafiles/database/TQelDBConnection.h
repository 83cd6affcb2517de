#ifndef PLOTWELL_DATAFILES_DATABASE_TQELDBCONNECTION_H
#define PLOTWELL_DATAFILES_DATABASE_TQELDBCONNECTION_H

#include "plotwell/datafiles/database/TQelDBQueryResult.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/datafiles/database/TSQLCreator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Plotwell
{
   enum TQelDBStatus: std::uint8_t
   {
      dbSuccess = 0, dbConnected = 1, dbNotConnected = 2, dbQueryFail = 3, dbMissingHandle = 4, dbUnknown = 5
   };
   enum TQelDBQueryStatus: std::uint8_t
   {
      dbQueryUnknown = 0, dbQueryNoID = 1, dbQueryBusy = 2, dbQueryFinished = 3, dbQueryFinishedNoResults = 4
   };

   using TQELDBErrorEvent = std::function<void(TQelDBStatus Code, std::string const &Reason)>;

   struct TBufferedQueryResult
   {
      TQelDBQueryResult QueryResult;
      TQelDBQueryStatus QueryStatus = dbQueryUnknown;
      TColumnList ColumnList;
      std::string TableName;
   };

   // One connection to the database of a data source, over the ODBC driver
   // manager. Nothing raises to the caller: every failure sets
   // LastDBStatusForQuery and LastErrorMessage and calls OnError.
   //
   // Used by one thread at a time; only Cancel may be called from another
   // thread, to stop a statement that runs. OnError runs on the thread
   // where the failure happened.
   class TQelDBConnection
   {
   public:
      TQelDBConnection();
      explicit TQelDBConnection(bool Buffered);
      TQelDBConnection(TQelDataSource const &DataSource, bool Buffered);
      virtual ~TQelDBConnection();

      TQelDBConnection(TQelDBConnection const &) = delete;
      TQelDBConnection &operator=(TQelDBConnection const &) = delete;

      void SetDataSource(TQelDataSource const &DataSource);
      TQelDataSource const &DataSource() const noexcept { return *FDBDataSource; }

      bool Connected() { return GetConnected(); }
      void SetConnected(bool Value);
      void Open() { SetConnected(true); }
      void Close() { SetConnected(false); }
      TQelDBStatus Connect();
      bool GetConnected();
      // Connections open synchronously: nothing to wait for.
      virtual void WaitForConnectComplete() {}
      std::string GetConnectionString() const { return FConnectionString; }

      void RunSQLCommand(std::string const &SQL, bool Silent = false);
      // The same with the values of its "?" bound in order.
      void RunSQLCommand(std::string const &SQL, TSQLParameters const &Parameters, bool Silent);
      void RunColumnQuery(std::string const &TableName);
      void RunSQLCommandForTable(TQelDBQueryResult &Result, TColumnList const &ColumnNames, std::string const &SQL,
         std::string const &TableName);
      void BuildQueryTable(std::string const &TableName, TQelDBQueryResult &Result, TColumnList const &ColumnNames);
      TQelDBQueryStatus GetQueryStatus();
      // The ADO type number of a field of the open record set; 0 without one.
      int GetFieldType(std::int32_t Index) const;
      // Stops the statement that runs; safe from any thread.
      void Cancel();
      // The bound on a statement's answer, for connections opened from now
      // on; a statement past it fails as a lost connection. Any thread.
      static void SetStatementTimeout(std::uint32_t Seconds) noexcept;
      static std::uint32_t StatementTimeout() noexcept;

      void GetDataFirst(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns, std::int32_t Rows);
      void GetDataLast(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns, std::int32_t Rows);
      void GetDataFromFirstTime(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         std::int32_t Rows);
      void GetDataFromTime(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, std::int32_t Rows, bool IncludeBegin, bool TimeOrderOnly);
      void GetDataFromRecNumber(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         std::uint32_t BeginRecord, bool IncludeBegin);
      void GetDataBetweenTime(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, TQelDateTime End, bool IncludeBegin, bool IncludeEnd);
      void GetDataBeginEnd(std::string const &Table, TColumnList &Columns, TQelDateTime Begin, TQelDateTime End,
         std::int32_t Rows, TQelDBQueryResult &Result, bool IncludeStart, bool IncludeEnd);
      void GetDataBeginEnd(std::string const &Table, TColumnList &Columns, TQelDateTime Begin, TQelDateTime End,
         std::uint32_t BeginRecord, std::uint32_t EndRecord, std::int32_t Rows, TQelDBQueryResult &Result,
         bool Ordered);
      void GetDataTimeRecordNum(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, std::uint32_t BeginRecord, std::int32_t Rows, bool IncludeFirst, bool RecordOnly);

      void GetDataPage(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns, std::uint32_t Offset,
         std::int32_t Rows);

      void GetColumns(std::vector<std::string> &List, std::string const &Table, bool Buffered);
      // The first Rows rows, as GetDataFirst gives them for the columns it
      // gives in Columns, in one query; false, with nothing read, where the
      // dialect or the names do not allow it.
      bool GetDataFirstWithColumns(TQelDBQueryResult &Result, std::string const &Table, std::vector<std::string> &Columns,
         std::int32_t Rows);
      // The table's columns as a query of it describes them: one round trip
      // where the catalogue takes several. Empty when the table cannot be read.
      void GetColumnsOfTable(std::vector<std::string> &List, std::string const &Table);
      void GetInitialCatalog(std::vector<std::string> &List, bool Buffered);
      void GetTables(std::vector<std::string> &List, bool Buffered);
      void GetTablesFromMetaTable(std::vector<std::string> &List, bool Buffered);
      void GetProcessAndUnitsForTable(TQelDBQueryResult &Result, TColumnList const &ColumnNames,
         std::string const &Table);
      void GetMetaDataForTable(TQelDBQueryResult &Result, std::string const &Table);
      // 0 when the query failed.
      std::int64_t GetNumRecordsInTable(std::string const &Table);
      virtual std::string GetSQLServerVersion();
      bool IsStillConnected();
      static void GetSystemDataSources(std::vector<std::string> &List);

      void SetDoBufferedQueries(bool Value);
      bool DoBufferedQueries() const noexcept { return FDoBufferedQueries; }
      void GetBufferedQueryResults(TBufferedQueryResult &Destination);
      std::int32_t BufferedQuerySize() const noexcept { return FBufferedQuerySize; }
      void SetBufferedQuerySize(std::int32_t Size) noexcept { FBufferedQuerySize = Size < 1 ? 1 : Size; }

      TQelDBStatus LastDBStatusForQuery() const noexcept { return FLastDBStatusForQuery; }
      std::string const &LastErrorMessage() const noexcept { return FLastErrorMessage; }
      bool DoDisconnectOnQuery() const noexcept { return FDoDisconnectOnQuery; }
      void SetDoDisconnectOnQuery(bool Value) noexcept { FDoDisconnectOnQuery = Value; }
      TQELDBErrorEvent OnError;

   protected:
      virtual void DoConnect();
      virtual void DoDisconnect();
      void SetSQLServerInfo(bool Forced);
      // Called with the new capacity each time the columns of a result grow.
      virtual void ColumnsGrown(std::int32_t /*Capacity*/) {}
      // The row count the next results are expected to have; -1 for none.
      void SetExpectedRowCount(std::int32_t Rows) noexcept { maxColumnSize = Rows; }

   private:
      struct Handles;

      // The driver's connection text with the client-side bounds.
      std::string ConnectionText() const;

      void GetRecordSetFields(TQelDBQueryResult &Result, TColumnList const &ColumnNames, std::int32_t &Count);
      void GetRecordSetData(TQelDBQueryResult &Result, std::int32_t Count);
      void ReleaseRecordSet();
      void DoDisconnectException(std::string const &Reason, bool Reconnect);
      void ReadFailed();
      void RunDataQuery(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
         std::int32_t Rows, std::string const &SQL);
      void ReadNow(TQelDBQueryResult &Result, TColumnList const &ColumnNames, std::string const &TableName);
      void ListQuery(std::vector<std::string> &List, std::string const &SQL, std::string const &Marker, bool Buffered,
         bool Sort);

      std::unique_ptr<TQelDataSource> FDBDataSource;
      std::unique_ptr<Handles> FHandles;
      std::string FConnectionString;
      std::int32_t FBufferedQuerySize = 1;
      std::unique_ptr<TBufferedQueryResult> BufferedQueryResultInfo;
      TQelDBStatus FLastDBStatusForQuery = dbQueryFail;
      bool FDoBufferedQueries = false;
      bool isColumnQuery = false;
      bool isGettingSQLServerInfo = false;
      bool FDoDisconnectOnQuery = false;
      std::string FLastErrorMessage;
      std::int32_t maxColumnSize = -1;
      // The table a column query asked for.
      std::string FColumnQueryTable;
   };
}

#endif
