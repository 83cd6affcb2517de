/*
 * Builds SQL texts for MySQL, SQL Server and SQL Server Compact, and runs none of them. The data
 * queries pass a condition and an order to the helper Select, which normalises the column list,
 * limits the rows in the dialect's way and, for the two server dialects, wraps the query to split
 * the time into a date and nanoseconds. Column lists are passed by reference and rewritten to
 * match the result's columns, so callers must read results by the updated list. Version and time
 * stamp expression are shared by all threads and reached under a lock.
 */
#include "plotwell/datafiles/database/TSQLCreator.h"

#include "plotwell/runtime/AsciiText.h"
#include "platform/Mutex.h"

namespace Plotwell
{
   // An expression used here must refer to the table as t and give the columns TmStamp and
   // NANOSECONDS in that order, because the wrapping query names its source t and the column list
   // reports those two names.
   char const *const TSQLCreator::SQLServerTimeStampNanoseconds =
      "cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS";
   // Milliseconds are scaled to nanoseconds: 250 ms gives 250 * 1000000 = 250000000.
   char const *const TSQLCreator::SQLServerTimeStamp2005 = "TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS";

   namespace
   {
      // Connections on any thread change these while tables build statements.
      struct ClassState
      {
         platform::Mutex Lock;
         TSQLServerVersion Version QEL_GUARDED_BY(Lock) = v2008;
         std::string TimeStamp QEL_GUARDED_BY(Lock) = TSQLCreator::SQLServerTimeStampNanoseconds;
      };

      ClassState &State()
      {
         // A local static is built on first use, and C++ makes that safe when several threads
         // arrive at once.
         static ClassState state;
         return state;
      }

      // This one has no t prefix because it stands directly in the inner query, which for MySQL is
      // not wrapped. Microseconds are scaled: 123456 * 1000 = 123456000 ns.
      char const *const MySQLTimeStamp = "TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS";
      char const *const CompactTimeStamp = "TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS";

      bool Known(TQelDatabaseType Dialect)
      {
         return Dialect == MySQL || Dialect == SQLServer || Dialect == SQLServerCompact;
      }

      bool IsServer(TQelDatabaseType Dialect) { return Dialect == SQLServer || Dialect == SQLServerCompact; }

      std::string TimeStampSelection(TQelDatabaseType Dialect)
      {
         switch(Dialect)
         {
         case MySQL: return MySQLTimeStamp;
         // This is the one selection that can change at run time, so it is fetched under the lock
         // for each statement.
         case SQLServer: return TSQLCreator::GetClassSQLServerTimeStamp();
         case SQLServerCompact: return CompactTimeStamp;
         default: return {};
         }
      }

      std::string Top(TQelDatabaseType Dialect, std::int32_t Rows)
      {
         // Top and Limit complement each other: for a given dialect at most one returns text, so
         // Select can call both without asking which applies.
         return IsServer(Dialect) ? "TOP (" + IntToStr(Rows) + ") " : std::string();
      }

      std::string Limit(TQelDatabaseType Dialect, std::int32_t Rows)
      {
         return Dialect == MySQL ? " Limit " + IntToStr(Rows) : std::string();
      }

      char const *BeginComparison(bool Include) { return Include ? " >= " : " > "; }
      char const *EndComparison(bool Include) { return Include ? " <= " : " < "; }

      // This order belongs inside a query on the table itself; WrappedOrder belongs after the
      // closing bracket, where the rows are known as t.
      char const *const ByTimeAndRecord = " ORDER BY TmStamp, RecNum";
      char const *const WrappedOrder = " ORDER BY t.TmStamp, t.RecNum";

      // The common shape: SELECT [TOP] columns FROM table [WHERE] [ORDER]
      // [Limit], wrapped for the SQL Server dialects.
      std::string Select(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
         std::string const &Where, std::string const &Order, bool Limited, std::int32_t Rows,
         std::string const &WrappedTail = {})
      {
         if(!Known(Dialect))
            return {};
         // This call must come before the wrapping below, since it also rewrites Columns into the
         // order TmStamp, NANOSECONDS, RecNum and then the rest, on which
         // WrapQueryWithTimeStampCast relies.
         auto columns = TSQLCreator::ProduceColumnList(Dialect, Columns, true);
         // For SQL Server, table T1, column Flow and 5 rows, inner starts as SELECT TOP (5)
         // TmStamp, "RecNum", "Flow" FROM "T1". The TOP part is left out when Limited is false,
         // and Rows is then ignored.
         std::string inner = "SELECT " + (Limited ? Top(Dialect, Rows) : std::string()) + columns + " FROM " +
            TSQLCreator::QuoteName(Dialect, Table);
         if(!Where.empty())
            inner += " WHERE " + Where;
         inner += Order;
         if(Limited)
            inner += Limit(Dialect, Rows);
         // MySQL already has its nanoseconds column from the inner list, so it needs no wrapping,
         // and WrappedTail is dropped.
         if(Dialect == MySQL)
            return inner;
         return TSQLCreator::WrapQueryWithTimeStampCast(Dialect, Columns, inner) + WrappedTail;
      }

      // The first or last row of a SQL Server table when at most one is asked for.
      std::string SingleRow(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns, char const *Aggregate,
         bool Last)
      {
         auto table = TSQLCreator::QuoteName(Dialect, Table);
         // With the time stamp as the sole column the aggregate itself is the answer and the table
         // need not be searched again for the row. The list then has two names and no RecNum,
         // unlike after Select.
         if(TSQLCreator::IsTimeStampOnly(Columns))
         {
            Columns = {"TmStamp", "NANOSECONDS"};
            return "SELECT " + TimeStampSelection(Dialect) + " FROM (SELECT " + Aggregate + "(TmStamp) as TmStamp FROM " +
               table + ") t";
         }
         // The row is found through its time, so rows that share the smallest or largest time all
         // match.
         return Select(Dialect, Table, Columns, std::string("TmStamp IN (SELECT ") + Aggregate + "(TmStamp) FROM " + table + ")",
            {}, false, 0, Last ? WrappedOrder : "");
      }

      bool EqualsIgnoringCase(std::string const &Name, char const *Fixed) { return SameText(Name, Fixed); }

      bool IsLeadingColumn(std::string const &Name)
      {
         // These three names are put in front by FilterColumns itself, so a caller's copies of
         // them, in any case, are removed first.
         return EqualsIgnoringCase(Name, "TmStamp") || EqualsIgnoringCase(Name, "NANOSECONDS") ||
            EqualsIgnoringCase(Name, "RecNum");
      }
   }

   std::string TSQLCreator::GetDataFirst(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows)
   {
      // Zero and negative counts also take this route, so the server dialects never get a TOP
      // below 2 from here.
      if(Rows < 2 && IsServer(Dialect))
         return SingleRow(Dialect, Table, Columns, "MIN", false);
      return Select(Dialect, Table, Columns, {}, ByTimeAndRecord, true, Rows);
   }

   std::string TSQLCreator::GetDataFirstAllColumns(TQelDatabaseType Dialect, std::string const &Table, std::int32_t Rows)
   {
      if(Dialect != MySQL)
         return {};
      // The time and its nanoseconds come ahead of the table's own columns, which t.* adds without
      // a column list. Rows below 1 count as 1.
      return std::string("SELECT ") + MySQLTimeStamp + ", t.* FROM " + QuoteName(Dialect, Table) +
             " t ORDER BY t.TmStamp, t.RecNum" + Limit(Dialect, std::max(Rows, 1));
   }

   std::string TSQLCreator::GetDataLast(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows)
   {
      if(Rows < 2 && IsServer(Dialect))
         return SingleRow(Dialect, Table, Columns, "MAX", true);
      // Descending order makes the row limit keep the end of the table; the outer order then turns
      // the rows round again. Of records 1 to 10 with 3 rows asked for, the inner query gives 10,
      // 9, 8 and the result is 8, 9, 10.
      auto inner = Select(Dialect, Table, Columns, {}, " ORDER BY TmStamp DESC, RecNum DESC", true, Rows, WrappedOrder);
      // MySQL gets its outer query here because Select does not apply WrappedOrder for it.
      if(Dialect == MySQL)
         return "SELECT a.* FROM (" + inner + ") a ORDER BY a.TmStamp, a.RecNum";
      return inner;
   }

   std::string TSQLCreator::GetDataFromFirstTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows)
   {
      auto table = QuoteName(Dialect, Table);
      // MySQL takes no Limit inside ANY: the first row goes through a derived table.
      std::string first = Dialect == MySQL ? "SELECT f.TmStamp FROM (SELECT TmStamp FROM " + table + " Limit 1) f"
                                           : "SELECT Top(1) TmStamp FROM " + table;
      // The subquery gives at most one time, so ANY compares with that one alone. An empty table
      // gives none, and then no row matches.
      return Select(Dialect, Table, Columns, "TmStamp >= ANY (" + first + ")", " ORDER BY TmStamp", true, Rows);
   }

   std::string TSQLCreator::GetDataFromTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, std::int32_t Rows, bool IncludeBegin, bool TimeOrderOnly)
   {
      // The number of rows is capped, and the order is applied before the cap, so the rows kept
      // are those closest after Begin.
      return Select(Dialect, Table, Columns, "TmStamp" + std::string(BeginComparison(IncludeBegin)) + QELDateTimeToDBStr(Begin, Dialect),
         TimeOrderOnly ? " ORDER BY TmStamp" : ByTimeAndRecord, true, Rows);
   }

   std::string TSQLCreator::GetDataFromRecNumber(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      std::uint32_t BeginRecord, bool IncludeBegin)
   {
      // SQL Server refuses ORDER BY in a derived table that has neither TOP nor OFFSET. As this
      // query has no row limit, the server dialects sort outside the wrapping, while MySQL sorts
      // in its single query.
      return Select(Dialect, Table, Columns, "RecNum" + std::string(BeginComparison(IncludeBegin)) + IntToStr(BeginRecord),
         Dialect == MySQL ? ByTimeAndRecord : "", false, 0, WrappedOrder);
   }

   std::string TSQLCreator::GetDataBetweenTime(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, TQelDateTime End, bool IncludeBegin, bool IncludeEnd)
   {
      // The two flags decide separately whether a row exactly at Begin or End belongs to the
      // range; with equal times and either flag false nothing matches.
      auto where = "TmStamp" + std::string(BeginComparison(IncludeBegin)) + QELDateTimeToDBStr(Begin, Dialect) +
         " AND TmStamp" + EndComparison(IncludeEnd) + QELDateTimeToDBStr(End, Dialect);
      return Select(Dialect, Table, Columns, where, Dialect == MySQL ? ByTimeAndRecord : "", false, 0, WrappedOrder);
   }

   std::string TSQLCreator::GetDataBeginEnd(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, TQelDateTime End, std::int32_t Rows, bool IncludeStart, bool IncludeEnd)
   {
      auto where = "TmStamp" + std::string(BeginComparison(IncludeStart)) + QELDateTimeToDBStr(Begin, Dialect) +
         " AND TmStamp" + EndComparison(IncludeEnd) + QELDateTimeToDBStr(End, Dialect);
      // Unlike GetDataBetweenTime this caps the rows, and the TOP that comes with the cap permits
      // the order inside the wrapped query for the server dialects.
      return Select(Dialect, Table, Columns, where, ByTimeAndRecord, true, Rows);
   }

   std::string TSQLCreator::GetDataBeginEnd(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, TQelDateTime End, std::uint32_t BeginRecord, std::uint32_t EndRecord, std::int32_t Rows,
      bool Ordered)
   {
      auto begin = QELDateTimeToDBStr(Begin, Dialect);
      auto end = QELDateTimeToDBStr(End, Dialect);
      // Time and record number are compared as a pair, both ends included. With Begin 10:00 and
      // BeginRecord 5, record 4 at 10:00 is left out, record 5 at 10:00 is taken, and record 1 at
      // 10:01 is taken because its time is later. The end works the same way in reverse.
      auto where = "((RecNum >= " + IntToStr(BeginRecord) + " AND TmStamp = " + begin + ") OR TmStamp > " + begin +
         ") AND ((RecNum <= " + IntToStr(EndRecord) + " AND TmStamp = " + end + ") OR TmStamp < " + end + ")";
      // Without Ordered the cap still applies, and the server is free to choose which matching
      // rows it returns.
      return Select(Dialect, Table, Columns, where, Ordered ? ByTimeAndRecord : "", true, Rows);
   }

   std::string TSQLCreator::GetDataTimeRecordNum(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, std::uint32_t BeginRecord, std::int32_t Rows, bool IncludeFirst, bool RecordOnly)
   {
      auto begin = QELDateTimeToDBStr(Begin, Dialect);
      std::string comparison = BeginComparison(IncludeFirst);
      // RecordOnly demands that record number and time both lie beyond the start. Otherwise the
      // pair is compared: rows at Begin need a high enough record number, later rows need none.
      // With IncludeFirst false this continues after the last row already read. AND binds tighter
      // than OR, so the bracket holds one whole alternative.
      auto where = RecordOnly
         ? "RecNum" + comparison + IntToStr(BeginRecord) + " AND TmStamp" + comparison + begin
         : "(RecNum" + comparison + IntToStr(BeginRecord) + " AND TmStamp = " + begin + ") OR TmStamp > " + begin;
      return Select(Dialect, Table, Columns, where, ByTimeAndRecord, true, Rows);
   }

   std::string TSQLCreator::GetDataPage(TQelDatabaseType Dialect, std::string const &Table, TColumnList &Columns,
      std::uint32_t Offset, std::int32_t Rows)
   {
      // MySQL puts OFFSET after its Limit, and Select ends with the Limit, so the text can simply
      // be appended.
      if(Dialect == MySQL)
         return Select(Dialect, Table, Columns, {}, ByTimeAndRecord, true, Rows) + " OFFSET " + IntToStr(Offset);
      // OFFSET is part of the ORDER BY clause in SQL Server and cannot be combined with TOP in one
      // query, so it travels in the order argument and Limited is false. Offset 200 with 100 rows
      // gives rows 201 to 300; the outer order keeps them sorted after wrapping.
      return Select(Dialect, Table, Columns, {},
         std::string(ByTimeAndRecord) + " OFFSET " + IntToStr(Offset) + " ROWS FETCH NEXT " + IntToStr(Rows) + " ROWS ONLY",
         false, 0, WrappedOrder);
   }

   std::string TSQLCreator::GetTables(TQelDatabaseType Dialect)
   {
      switch(Dialect)
      {
      case MySQL: return "SHOW TABLES";
      // The type 'U' restricts the list to user tables and leaves out system objects.
      case SQLServer: return "SELECT Name FROM sysobjects Where xType= 'U'";
      case SQLServerCompact: return "select TABLE_NAME from INFORMATION_SCHEMA.TABLES";
      default: return {};
      }
   }

   std::string TSQLCreator::GetTablesFromMetaTable(TQelDatabaseType Dialect)
   {
      switch(Dialect)
      {
      case MySQL:
      case SQLServerCompact: return "SELECT DISTINCT dbTableName FROM TWDBTableMeta";
      // SQL Server does not accept text or ntext columns under DISTINCT, while NVarChar(max) is
      // allowed. The result column is called dbTable here and dbTableName in the other dialects,
      // so read it by position.
      case SQLServer: return "SELECT DISTINCT CAST(dbTableName as NVarChar(max)) as dbTable FROM TWDBTableMeta";
      default: return {};
      }
   }

   std::string TSQLCreator::GetInitialCatalog(TQelDatabaseType Dialect)
   {
      switch(Dialect)
      {
      case MySQL: return "show databases";
      case SQLServer: return "SELECT NAME FROM SYS.DATABASES";
      // The condition 1=0 is never true, so this is a valid statement with one column and no rows.
      case SQLServerCompact: return "select table_catalog from information_schema.columns where 1=0";
      default: return {};
      }
   }

   std::string TSQLCreator::GetColumns(TQelDatabaseType Dialect, std::string const &DatabaseName, std::string const &Table,
      TSQLParameters &Parameters)
   {
      Parameters.clear();
      auto version = GetClassSQLServerVersion();
      // Outside these versions of SQL Server the return value is the bare table name, not a
      // statement, and Parameters stays empty. Callers have to tell the two results apart.
      if(Dialect != SQLServer || (version != v2008 && version != v2012 && version != vLater))
         return Table;
      std::string result = "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?";
      // Parameters are bound by position, so they must be added in the order of the question marks
      // in the text.
      Parameters.push_back({Table, true});
      if(!DatabaseName.empty())
      {
         result += " AND TABLE_CATALOG = ?";
         Parameters.push_back({DatabaseName, false});
      }
      return result;
   }

   std::string TSQLCreator::GetNumRecordsInTable(TQelDatabaseType Dialect, std::string const &Table)
   {
      if(!Known(Dialect))
         return {};
      return "SELECT count(*) FROM " + QuoteName(Dialect, Table);
   }

   std::string TSQLCreator::GetProcessAndUnitsForTable(TQelDatabaseType Dialect, std::string const &Table,
      TColumnList const &ColumnNames, TSQLParameters &Parameters)
   {
      Parameters.clear();
      if(!Known(Dialect))
         return {};
      std::string result = "SELECT dbColumnName, process, units FROM TWDBColumnMeta INNER JOIN TWDBTableMeta ON "
                           "TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID WHERE dbTableName = ? AND (";
      Parameters.push_back({Table, Dialect == SQLServer});
      for(std::size_t i = 0; i < ColumnNames.size(); ++i)
      {
         // Two columns A and B give (dbColumnName = ? or dbColumnName = ?) with the parameters
         // Table, A, B. Without the brackets the OR would also admit column B of other tables.
         result += i ? " or dbColumnName = ?" : "dbColumnName = ?";
         Parameters.push_back({ColumnNames[i], false});
      }
      return result + ")";
   }

   std::string TSQLCreator::GetMetaDataForTable(TQelDatabaseType Dialect, std::string const &Table, TColumnList &ResultColumns,
      TSQLParameters &Parameters)
   {
      Parameters.clear();
      // The list is filled even when the dialect is unknown and the statement is empty. Its order
      // is the order of the selected columns.
      ResultColumns = {"dbTableName", "dbColumnName", "twStationName", "twColumnName", "process", "units", "dataType",
         "columnOrder", "active"};
      if(!Known(Dialect))
         return {};
      // ProduceColumnList takes a list it may change, so it gets a copy.
      auto columns = ResultColumns;
      Parameters.push_back({Table, Dialect != MySQL});
      return "SELECT " + ProduceColumnList(Dialect, columns, false) +
         " FROM TWDBTableMeta INNER JOIN TWDBColumnMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID"
         " INNER JOIN TWDBStationMeta ON TWDBTableMeta.TWDBStationMeta_stationID = TWDBStationMeta.stationID"
         " WHERE TWDBTableMeta.dbTableName = ?";
   }

   std::string TSQLCreator::ProduceColumnList(TQelDatabaseType Dialect, TColumnList &Columns, bool Filter)
   {
      auto working = Columns;
      if(Filter)
         FilterColumns(Dialect, working, Columns);
      std::string result;
      // The first entry is left unquoted because after filtering it may be an expression: for
      // MySQL it holds two selections and a comma, and quotes would turn it into one column name.
      // For {"Flow"} MySQL gets the time expression followed by `RecNum`, `Flow`.
      for(std::size_t i = 0; i < working.size(); ++i)
         result += i == 0 ? working[i] : ", " + QuoteName(Dialect, working[i]);
      return result;
   }

   void TSQLCreator::FilterColumns(TQelDatabaseType Dialect, TColumnList &Working, TColumnList &Columns)
   {
      std::erase_if(Working, IsLeadingColumn);
      std::erase_if(Columns, IsLeadingColumn);
      // Working describes what the inner query selects and Columns what the caller receives.
      // Working has two leading entries and Columns three, because NANOSECONDS is computed and is
      // no column of the table.
      Working.insert(Working.begin(), {Dialect == MySQL ? MySQLTimeStamp : "TmStamp", "RecNum"});
      Columns.insert(Columns.begin(), {"TmStamp", "NANOSECONDS", "RecNum"});
   }

   std::string TSQLCreator::WrapQueryWithTimeStampCast(TQelDatabaseType Dialect, TColumnList const &Columns,
      std::string const &Inner)
   {
      std::string result = "SELECT " + TimeStampSelection(Dialect);
      // Index 2 is RecNum: the first two names, TmStamp and NANOSECONDS, are produced by the time
      // stamp selection. Columns must therefore have passed through FilterColumns before.
      for(std::size_t i = 2; i < Columns.size(); ++i)
         result += ", t." + QuoteName(Dialect, Columns[i]);
      return result + " FROM (" + Inner + ") t";
   }

   bool TSQLCreator::IsTimeStampOnly(TColumnList const &Columns)
   {
      // The comparison is case-sensitive and expects exactly one name, so {"TmStamp", "RecNum"}
      // takes the general route.
      return Columns.size() == 1 && Columns.front() == "TmStamp";
   }

   std::string TSQLCreator::GetDBColumnQuote(TQelDatabaseType Dialect)
   {
      switch(Dialect)
      {
      case MySQL: return "`";
      case SQLServer:
      case SQLServerCompact: return "\"";
      default: return {};
      }
   }

   namespace
   {
      std::string Enclose(std::string const &Value, char Quote)
      {
         // Doubling the mark keeps it part of the value: O'Neil in single quotes becomes
         // 'O''Neil', and a`b in backticks becomes `a``b`.
         std::string result(1, Quote);
         for(char c: Value)
         {
            result += c;
            if(c == Quote)
               result += c;
         }
         return result + Quote;
      }
   }

   std::string TSQLCreator::QuoteName(TQelDatabaseType Dialect, std::string const &Name)
   {
      auto quote = GetDBColumnQuote(Dialect);
      // A dialect without a quote mark gets the name back as it is; front must not be called on an
      // empty text.
      return quote.empty() ? Name : Enclose(Name, quote.front());
   }

   std::string TSQLCreator::QuoteText(std::string const &Value) { return Enclose(Value, '\''); }

   // The N prefix makes a Unicode literal in SQL Server; without it the text is converted to the
   // database's code page and may lose characters.
   std::string TSQLCreator::QuoteNationalText(std::string const &Value) { return "N" + QuoteText(Value); }

   std::string TSQLCreator::QELDateTimeToDBStr(TQelDateTime Time, TQelDatabaseType Dialect)
   {
      // The time text consists of digits, separators and a space, so there is no quote in it to
      // double.
      return "'" + QELTimeToString(Time, Dialect) + "'";
   }

   std::string TSQLCreator::QELTimeToString(TQelDateTime Time, TQelDatabaseType Dialect)
   {
      auto version = GetClassSQLServerVersion();
      // The precision of the literal follows the dialect and the class-wide version: three digits
      // here, otherwise nine, which MySQL then trims.
      bool milliseconds = Dialect == SQLServerCompact || version == vEarlier || version == v2005;
      if(milliseconds)
      {
         // Floor to the millisecond, then round: a carry reaches the seconds.
         auto below = ((Time.Value % NSecsPerMSec) + NSecsPerMSec) % NSecsPerMSec;
         // The double remainder keeps below between 0 and one millisecond for negative times too,
         // as % takes the sign of its left side. At 12.9996 s below is 600000 ns: the time drops
         // to 12.999, then gains a millisecond and becomes 13.000.
         Time = Time - TQelDateTime(below);
         if(below >= NSecsPerMSec / 2)
            Time = Time + TQelDateTime(NSecsPerMSec);
      }
      // The parts are taken after rounding, so a carry can move into minutes, hours or the date as
      // well.
      std::int32_t year, month, day, hour, minute, second, nsec;
      GetDateComponents(Time, year, month, day);
      GetTimeComponents(Time, hour, minute, second, nsec);
      std::string fraction = milliseconds ? IntToStr(nsec / NSecsPerMSec) : IntToStr(nsec);
      // Leading zeros keep the value of the digits: 7 ms has to read .007, as .7 would mean 700
      // ms.
      fraction.insert(0, (milliseconds ? 3 : 9) - fraction.size(), '0');
      if(Dialect == MySQL)
      {
         // The server keeps at most six digits; trailing zeros carry nothing.
         while(fraction.size() > 1 && fraction.back() == '0')
            fraction.pop_back();
      }
      return FormatIntToDate(year) + "-" + FormatIntToDate(month) + "-" + FormatIntToDate(day) + " " + FormatIntToDate(hour) +
         ":" + FormatIntToDate(minute) + ":" + FormatIntToDate(second) + "." + fraction;
   }

   std::string TSQLCreator::FormatIntToDate(std::int32_t Number)
   {
      // Single digits get a zero in front, so March becomes "03"; longer numbers, such as a year
      // of four digits, pass unchanged.
      return Number >= 0 && Number <= 9 ? "0" + IntToStr(Number) : IntToStr(Number);
   }

   TSQLServerVersion TSQLCreator::GetClassSQLServerVersion()
   {
      platform::LockGuard lock(State().Lock);
      return State().Version;
   }

   void TSQLCreator::SetClassSQLServerVersion(TSQLServerVersion Version)
   {
      platform::LockGuard lock(State().Lock);
      State().Version = Version;
   }

   std::string TSQLCreator::GetClassSQLServerTimeStamp()
   {
      platform::LockGuard lock(State().Lock);
      // The string is copied while the lock is held; a reference would let the caller read it
      // while another thread assigns a new one.
      return State().TimeStamp;
   }

   void TSQLCreator::SetClassSQLServerTimeStamp(std::string const &Expression)
   {
      platform::LockGuard lock(State().Lock);
      State().TimeStamp = Expression;
   }

   void TSQLCreator::SetClassSQLServerInfo(TSQLServerVersion Version, std::string const &Expression)
   {
      // Both values change under one lock, so another setter cannot come between them. The getters
      // lock separately, so two calls to them may see values from before and after a change.
      platform::LockGuard lock(State().Lock);
      State().Version = Version;
      State().TimeStamp = Expression;
   }
}
