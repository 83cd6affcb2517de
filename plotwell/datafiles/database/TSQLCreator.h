#ifndef PLOTWELL_DATAFILES_DATABASE_TSQLCREATOR_H
#define PLOTWELL_DATAFILES_DATABASE_TSQLCREATOR_H

#include "plotwell/datafiles/TQelDateTime.h"
#include "plotwell/datafiles/database/DatabaseTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   using TColumnList = std::vector<std::string>;

   // A text value a statement takes at a "?" of its text, in order. National
   // values go to the server as Unicode text.
   struct TSQLParameter
   {
      std::string Value;
      bool National = false;
      bool operator==(TSQLParameter const &) const = default;
   };
   using TSQLParameters = std::vector<TSQLParameter>;

   // The SQL statements Plotwell sends, one text per dialect; any other
   // dialect gives the empty text. Names are written as delimited
   // identifiers; text values never stand in the text but are handed back as
   // parameters to bind, so neither can change a statement.
   //
   // The data statements rewrite the caller's column list to the columns the
   // result holds: TmStamp, NANOSECONDS, RecNum, then the fields.
   //
   // Safe to call from any thread; the process-wide server version and
   // time-stamp expression are read and written under a lock.
   class TSQLCreator
   {
   public:
      TSQLCreator() = delete;

      static std::string GetDataFirst(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns, std::int32_t Rows);
      // The first rows with all the table's columns after the stamp and its
      // nanoseconds, so that one query tells the columns too; MySQL only,
      // empty for the other dialects.
      static std::string GetDataFirstAllColumns(TQelDatabaseType Dialect, std::string const &Table, std::int32_t Rows);
      static std::string GetDataLast(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns, std::int32_t Rows);
      static std::string GetDataFromFirstTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns, std::int32_t Rows);
      static std::string GetDataFromTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, std::int32_t Rows, bool IncludeBegin, bool TimeOrderOnly);
      static std::string GetDataFromRecNumber(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         std::uint32_t BeginRecord, bool IncludeBegin);
      static std::string GetDataBetweenTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, TQelDateTime End, bool IncludeBegin, bool IncludeEnd);
      static std::string GetDataBeginEnd(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, TQelDateTime End, std::int32_t Rows, bool IncludeStart, bool IncludeEnd);
      static std::string GetDataBeginEnd(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, TQelDateTime End, std::uint32_t BeginRecord, std::uint32_t EndRecord, std::int32_t Rows,
         bool Ordered);
      static std::string GetDataTimeRecordNum(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         TQelDateTime Begin, std::uint32_t BeginRecord, std::int32_t Rows, bool IncludeFirst, bool RecordOnly);

      // The rows at positions Offset to Offset + Rows - 1 in the order of
      // time stamp and record number: for tables whose stamps cannot all
      // locate a row (Null, or past the range of a time).
      static std::string GetDataPage(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         std::uint32_t Offset, std::int32_t Rows);

      static std::string GetTables(TQelDatabaseType Dialect);
      static std::string GetTablesFromMetaTable(TQelDatabaseType Dialect);
      static std::string GetInitialCatalog(TQelDatabaseType Dialect);
      // Either a statement or, where the server has no INFORMATION_SCHEMA
      // to ask, the table name for the driver's own column catalogue (and
      // no parameters).
      static std::string GetColumns(TQelDatabaseType Dialect, std::string const &DatabaseName, std::string const &Table,
         TSQLParameters &Parameters);
      static std::string GetNumRecordsInTable(TQelDatabaseType Dialect, std::string const &Table);
      // Names are compared whole: "_" and "%" are characters like any other.
      static std::string GetProcessAndUnitsForTable(TQelDatabaseType Dialect, std::string const &Table,
         TColumnList const &ColumnNames, TSQLParameters &Parameters);
      // ResultColumns receives the nine names of the result's columns.
      static std::string GetMetaDataForTable(TQelDatabaseType Dialect, std::string const &Table, TColumnList &ResultColumns,
         TSQLParameters &Parameters);

      static std::string ProduceColumnList(TQelDatabaseType Dialect, TColumnList &Columns, bool Filter);
      static void FilterColumns(TQelDatabaseType Dialect, TColumnList &Working, TColumnList &Columns);
      static std::string WrapQueryWithTimeStampCast(TQelDatabaseType Dialect, TColumnList const &Columns,
         std::string const &Inner);
      static bool IsTimeStampOnly(TColumnList const &Columns);

      // The delimiter of identifiers: "`" for MySQL, '"' for the SQL Server
      // dialects, empty for others.
      static std::string GetDBColumnQuote(TQelDatabaseType Dialect);
      static std::string QuoteName(TQelDatabaseType Dialect, std::string const &Name);
      static std::string QuoteText(std::string const &Value);
      static std::string QuoteNationalText(std::string const &Value);

      static std::string QELDateTimeToDBStr(TQelDateTime Time, TQelDatabaseType Dialect);
      static std::string QELTimeToString(TQelDateTime Time, TQelDatabaseType Dialect);
      static std::string FormatIntToDate(std::int32_t Number);

      static TSQLServerVersion GetClassSQLServerVersion();
      static void SetClassSQLServerVersion(TSQLServerVersion Version);
      static std::string GetClassSQLServerTimeStamp();
      static void SetClassSQLServerTimeStamp(std::string const &Expression);
      // Both at once, so no thread sees a version with the other's expression.
      static void SetClassSQLServerInfo(TSQLServerVersion Version, std::string const &Expression);

      // The two forms the connection chooses between by server version.
      static char const *const SQLServerTimeStampNanoseconds;
      static char const *const SQLServerTimeStamp2005;
   };
}

#endif
