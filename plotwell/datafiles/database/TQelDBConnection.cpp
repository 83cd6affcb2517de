/*
 * Runs SQL and catalogue queries over ODBC and copies their rows into query results. RunSQLCommand
 * makes a new statement, executes it, describes its fields and fetches the first row;
 * BuildQueryTable then reads the open record set at once, or leaves it to be read in portions.
 * Handles owns the ODBC handles and lets another thread cancel a call that waits for the server.
 * ODBC failures are not thrown but kept as the last status and message, until the next command
 * resets the status. The column query flag and the expected row count pass from the command to the
 * read that follows it, so their order matters.
 */
#include "plotwell/datafiles/database/TQelDBConnection.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"
#include "platform/Mutex.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      char const Context[] = "QelDBConnection";
      char const CRLF[] = "\r\n";
      char const ProbeStatement[] = "SELECT '' from TWDBStationMeta where 1=0";
      // One bound in seconds, shared by the connections of the process. It is atomic because
      // worker threads read it while another thread may set it; a change counts from the next
      // statement or logon, not for one that already runs.
      std::atomic<std::uint32_t> statement_timeout{600};
      SQLULEN const LoginTimeoutSeconds = 15;

      // A logon waits no longer than a statement would.
      std::uint32_t LogonBound()
      {
         // With 600 s for a statement the bound is 15 s; with 5 s for a statement it is 5 s.
         return std::min<std::uint32_t>(static_cast<std::uint32_t>(LoginTimeoutSeconds), statement_timeout.load());
      }

      // A longer text or binary value is refused rather than held.
      std::size_t const MaxValueBytes = 16u << 20;
      // The longest table name handed to the driver's catalogue: past any
      // server's identifiers, and short enough for the driver (one wrote a
      // 10 KB name past its buffer).
      std::size_t const MaxCatalogueName = 256;
      // Diagnostic records kept of one failure.
      SQLSMALLINT const MaxDiagRecords = 8;

      struct TDiagnostic
      {
         std::string State;
         std::string Message;
      };

      // Joins the driver's records for a handle into one text, a line for each, and keeps the
      // state of the first, which RunSQLCommand uses to sort failures. Call it before the handle
      // is used again or freed, as either discards the records. A null handle gives an empty
      // result.
      TDiagnostic ReadDiagnostic(SQLSMALLINT Type, SQLHANDLE Handle)
      {
         TDiagnostic result;
         for(SQLSMALLINT record = 1; Handle != SQL_NULL_HANDLE && record <= MaxDiagRecords; ++record)
         {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR text[SQL_MAX_MESSAGE_LENGTH];
            SQLSMALLINT length = 0;
            auto rc = SQLGetDiagRec(Type, Handle, record, state, &native, text, sizeof text, &length);
            if(!SQL_SUCCEEDED(rc))
               break;
            if(result.State.empty())
               result.State.assign(reinterpret_cast<char *>(state), strnlen(reinterpret_cast<char *>(state), 5));
            // The driver reports the full length of its message even when it had to cut it, so the
            // length is held to what the buffer has room for before its terminator.
            length = std::clamp<SQLSMALLINT>(length, 0, static_cast<SQLSMALLINT>(sizeof text - 1));
            if(!result.Message.empty())
               result.Message += CRLF;
            result.Message.append(reinterpret_cast<char *>(text), static_cast<std::size_t>(length));
         }
         return result;
      }

      // The ADO field type the driver's column type stands for.
      int ADOTypeOf(SQLSMALLINT SqlType, bool Unsigned)
      {
         // Value switches on these codes to choose how a field is fetched, and GetRecordSetFields
         // derives the column type from them, so a code changed here must change there too. Types
         // not listed give 0 and are read as text.
         switch(SqlType)
         {
         case SQL_SMALLINT: return Unsigned ? 18 : 2;
         case SQL_TINYINT: return Unsigned ? 17 : 16;
         case SQL_INTEGER: return Unsigned ? 19 : 3;
         case SQL_BIGINT: return Unsigned ? 21 : 20;
         case SQL_REAL: return 4;
         case SQL_FLOAT: case SQL_DOUBLE: return 5;
         case SQL_DECIMAL: return 14;
         case SQL_NUMERIC: return 131;
         case SQL_TYPE_DATE: case SQL_DATE: return 133;
         case SQL_TYPE_TIME: case SQL_TIME: return 134;
         case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return 135;
         case SQL_CHAR: return 129;
         case SQL_WCHAR: return 130;
         case SQL_VARCHAR: return 200;
         case SQL_LONGVARCHAR: return 201;
         case SQL_WVARCHAR: return 202;
         case SQL_WLONGVARCHAR: return 203;
         case SQL_BINARY: return 128;
         case SQL_VARBINARY: return 204;
         case SQL_LONGVARBINARY: return 205;
         case SQL_BIT: return 11;
         case SQL_GUID: return 72;
         default: return 0;
         }
      }

      bool DayCount(int Year, int Month, int Day, double &Days)
      {
         return TryEncodeDate(Year, Month, Day, Days);
      }

      // Days of the class library: before 1899-12-30 the fraction still
      // counts forward from midnight, so it is subtracted.
      double WithTime(double Days, double Fraction)
      {
         // For 1899-12-29 06:00 the day is -1 and the fraction 0.25, which gives -1.25. Adding
         // them would give -0.75, which stands for 18:00 on the next day.
         return Days < 0 ? Days - Fraction : Days + Fraction;
      }

      double DayFraction(int Hour, int Minute, int Second, std::uint32_t Nanoseconds)
      {
         // 06:30:00 is (6 * 60 + 30) * 60 = 23400 seconds, and 23400 / 86400 is about 0.2708 of a
         // day.
         return ((Hour * 60.0 + Minute) * 60.0 + Second + Nanoseconds / 1e9) / 86400.0;
      }
   }

   // The ODBC handles and the state of the single record set that can be open at a time. The
   // environment is made once and kept, a connection can be remade on it, and each query gets a
   // statement of its own. Cancel is the one method meant for another thread; the lock guards the
   // statement handle and the two flags it uses, and the rest belongs to the thread that runs the
   // queries.
   struct TQelDBConnection::Handles
   {
      SQLHENV Environment = SQL_NULL_HENV;
      SQLHDBC Connection = SQL_NULL_HDBC;
      bool Open = false;
      // The record set: open while it has a result, at Eof when no row is current.
      platform::Mutex StatementLock;
      SQLHSTMT Statement = SQL_NULL_HSTMT;
      // The driver's cancel is only safe while a call waits for the server:
      // between calls it closes the result under another thread's fetch.
      // A cancel ends the statement made last; the next one runs.
      bool Waiting = false;
      bool Cancelled = false;
      bool RecordSetOpen = false;
      bool Eof = true;
      std::vector<int> FieldTypes;
      // The fields' names as described; a name too long for the buffer is none.
      std::vector<std::string> FieldNames;
      // False when a name was cut or could not be read. FieldNames then has fewer entries than
      // FieldTypes and the positions no longer agree, so test this before using a name by its
      // index.
      bool FieldNamesWhole = true;

      ~Handles()
      {
         // ODBC frees handles from the inside out: the statement before its connection, the
         // connection before its environment.
         FreeStatement();
         FreeConnection();
         if(Environment != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, Environment);
      }

      void FreeStatement()
      {
         // Held so that a Cancel on another thread cannot use the handle while it is being freed.
         // Without a statement the method only puts the record set back to its closed state: at
         // the end, with no fields.
         platform::LockGuard lock(StatementLock);
         if(Statement != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, Statement);
         Statement = SQL_NULL_HSTMT;
         RecordSetOpen = false;
         Eof = true;
         FieldTypes.clear();
         FieldNames.clear();
         FieldNamesWhole = true;
      }

      void FreeConnection()
      {
         // The statement has to be freed before this, because a disconnect also drops the
         // connection's statements and would leave Statement pointing at nothing. A handle whose
         // logon failed is freed without a disconnect.
         if(Connection == SQL_NULL_HDBC)
            return;
         if(Open)
            SQLDisconnect(Connection);
         SQLFreeHandle(SQL_HANDLE_DBC, Connection);
         Connection = SQL_NULL_HDBC;
         Open = false;
      }

      // The driver's message when a connection cannot be made.
      bool Connect(std::string const &Text, TDiagnostic &Failure)
      {
         // Starts from nothing, so that a reconnect cannot leak the earlier handles.
         FreeStatement();
         FreeConnection();
         if(Environment == SQL_NULL_HENV)
         {
            if(!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &Environment)))
            {
               Environment = SQL_NULL_HENV;
               Failure.Message = "The ODBC driver manager cannot be used.";
               return false;
            }
            // The driver manager refuses to allocate a connection until the environment has its
            // ODBC version.
            SQLSetEnvAttr(Environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
         }
         if(!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Environment, &Connection)))
         {
            Failure = ReadDiagnostic(SQL_HANDLE_ENV, Environment);
            Connection = SQL_NULL_HDBC;
            return false;
         }
         // The login time-out counts only when it is set before the logon.
         SQLSetConnectAttr(Connection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(LoginTimeoutSeconds), 0);
         std::vector<SQLCHAR> text(Text.begin(), Text.end());
         text.push_back(0);
         SQLCHAR out[1024];
         SQLSMALLINT outLength = 0;
         // NOPROMPT keeps the driver from opening a dialog, for which a worker thread would wait.
         // The completed connection string that comes back in out is not used.
         auto rc = SQLDriverConnect(Connection, nullptr, text.data(), SQL_NTS, out, sizeof out, &outLength,
            SQL_DRIVER_NOPROMPT);
         if(!SQL_SUCCEEDED(rc))
         {
            Failure = ReadDiagnostic(SQL_HANDLE_DBC, Connection);
            FreeConnection();
            return false;
         }
         Open = true;
         return true;
      }

      // A new statement for the next query; false with the reason when none
      // can be made.
      bool NewStatement(TDiagnostic &Failure)
      {
         FreeStatement();
         if(!Open)
         {
            // 08003 is the ODBC state for a connection that is not open. RunSQLCommand takes class
            // 08 for a lost connection, so a query without a connection is reported in the same
            // way.
            Failure = {"08003", {}};
            return false;
         }
         SQLHSTMT statement = SQL_NULL_HSTMT;
         if(!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, Connection, &statement)))
         {
            Failure = ReadDiagnostic(SQL_HANDLE_DBC, Connection);
            return false;
         }
         SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(statement_timeout.load())), 0);
         // The statement is set up first and then published together with the cleared flag, so
         // that Cancel finds either no statement or one that is ready.
         platform::LockGuard lock(StatementLock);
         Statement = statement;
         Cancelled = false;
         return true;
      }

      // Call, which waits for the server, where Cancel may reach it; false
      // when the connection was cancelled before or during it.
      template <class F>
      bool Answer(F Call, SQLRETURN &Result)
      {
         {
            // The lock is let go while Call runs; otherwise Cancel would wait for the very
            // statement it has to stop. A cancel is seen by the flag test before the call or by
            // the one after it. Result is written only when the call was made, so a caller must
            // look at the returned bool first.
            platform::LockGuard lock(StatementLock);
            if(Cancelled)
               return false;
            Waiting = true;
         }
         Result = Call();
         platform::LockGuard lock(StatementLock);
         Waiting = false;
         return !Cancelled;
      }

      void Cancel()
      {
         // The flag is set even when no call is waiting, so that the next Answer on this statement
         // refuses to start. SQLCancel runs under the lock, which keeps FreeStatement from freeing
         // the handle meanwhile.
         platform::LockGuard lock(StatementLock);
         Cancelled = true;
         if(Waiting && Statement != SQL_NULL_HSTMT)
            SQLCancel(Statement);
      }

      // A name as a catalogue pattern that matches it alone, NUL-terminated.
      std::vector<SQLCHAR> Pattern(std::string const &Name)
      {
         // With a backslash as the escape, Log_1 becomes Log\_1; unescaped, the underscore would
         // match any character, so LogA1 would be found too. A driver that reports no single
         // escape character gets the name as it stands, and GetRecordSetData drops the rows of
         // other tables.
         SQLCHAR escape[8] = {};
         SQLSMALLINT length = 0;
         if(!SQL_SUCCEEDED(SQLGetInfo(Connection, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length)) ||
            length != 1)
            escape[0] = 0;
         std::vector<SQLCHAR> pattern;
         for(char c: Name)
         {
            if(escape[0] != 0 && (c == '_' || c == '%' || static_cast<SQLCHAR>(c) == escape[0]))
               pattern.push_back(escape[0]);
            pattern.push_back(static_cast<SQLCHAR>(c));
         }
         pattern.push_back(0);
         return pattern;
      }

      // After the statement ran: its fields and the first row.
      bool Opened(SQLRETURN rc, TDiagnostic &Failure)
      {
         // SQL_NO_DATA is no failure here: ODBC returns it for a statement that ran but changed no
         // rows.
         if(!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
         {
            Failure = ReadDiagnostic(SQL_HANDLE_STMT, Statement);
            FreeStatement();
            return false;
         }
         SQLSMALLINT count = 0;
         if(rc == SQL_NO_DATA || !SQL_SUCCEEDED(SQLNumResultCols(Statement, &count)) || count <= 0)
            return true; // a statement without rows: the record set stays closed
         for(SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i)
         {
            SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLength = 0;
            SQLULEN size = 0;
            SQLCHAR name[256];
            if(!SQL_SUCCEEDED(SQLDescribeCol(Statement, i, name, sizeof name, &nameLength, &type, &size, &digits,
                  &nullable)) ||
               nameLength < 0 || static_cast<std::size_t>(nameLength) >= sizeof name)
               FieldNamesWhole = false;
            else
               FieldNames.emplace_back(reinterpret_cast<char const *>(name), static_cast<std::size_t>(nameLength));
            SQLLEN isUnsigned = SQL_FALSE;
            SQLColAttribute(Statement, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
            // ODBC also reports columns that are not numeric as unsigned, so the attribute is
            // believed only for the integer types.
            bool integer = type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_INTEGER || type == SQL_BIGINT;
            FieldTypes.push_back(ADOTypeOf(type, integer && isUnsigned == SQL_TRUE));
         }
         // The first row is fetched at once, so that Eof tells from the start whether there is a
         // row. Readers therefore take the current row first and move on after it.
         RecordSetOpen = true;
         return MoveNext(Failure);
      }

      bool MoveNext(TDiagnostic &Failure)
      {
         // The end of the data counts as success with Eof set. A failed fetch sets Eof as well, so
         // that a read loop stops either way; only the return value tells the two apart.
         auto rc = SQLFetch(Statement);
         if(rc == SQL_NO_DATA)
         {
            Eof = true;
            return true;
         }
         if(!SQL_SUCCEEDED(rc))
         {
            Failure = ReadDiagnostic(SQL_HANDLE_STMT, Statement);
            Eof = true;
            return false;
         }
         Eof = false;
         return true;
      }

      // Field Index (0-based) of the current row.
      bool Value(std::size_t Index, TDBValue &Result, TDiagnostic &Failure)
      {
         // ODBC counts columns from 1. Drivers may refuse a field that is fetched twice or after
         // one to its right, so the reader goes through each row once, from left to right.
         auto column = static_cast<SQLUSMALLINT>(Index + 1);
         SQLLEN indicator = 0;
         auto fail = [&] {
            Failure = ReadDiagnostic(SQL_HANDLE_STMT, Statement);
            return false;
         };
         auto type = Index < FieldTypes.size() ? FieldTypes[Index] : 0;
         // Set to Null first: a database NULL, or a date without a day count, then simply leaves
         // it so.
         Result = std::monostate();
         switch(type)
         {
         case 11:
         {
            unsigned char value = 0;
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_BIT, &value, 0, &indicator)))
               return fail();
            if(indicator != SQL_NULL_DATA)
               Result = value != 0;
            return true;
         }
         case 2: case 16: case 3: case 20:
         {
            std::int64_t value = 0;
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_SBIGINT, &value, 0, &indicator)))
               return fail();
            if(indicator != SQL_NULL_DATA)
               Result = value;
            return true;
         }
         case 17: case 18: case 19: case 21:
         {
            std::uint64_t value = 0;
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_UBIGINT, &value, 0, &indicator)))
               return fail();
            if(indicator != SQL_NULL_DATA)
               Result = value;
            return true;
         }
         // DECIMAL and NUMERIC are read as double as well, so digits beyond about the fifteenth
         // are rounded.
         case 4: case 5: case 14: case 131:
         {
            double value = 0;
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_DOUBLE, &value, 0, &indicator)))
               return fail();
            if(indicator != SQL_NULL_DATA)
               Result = value;
            return true;
         }
         case 133:
         {
            SQL_DATE_STRUCT value{};
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_TYPE_DATE, &value, sizeof value, &indicator)))
               return fail();
            double days = 0;
            if(indicator != SQL_NULL_DATA && DayCount(value.year, value.month, value.day, days))
               Result = TDBDateTime{days};
            return true;
         }
         case 134:
         {
            SQL_TIME_STRUCT value{};
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_TYPE_TIME, &value, sizeof value, &indicator)))
               return fail();
            // A time without a date becomes a fraction of day 0: 12:00 reads as 0.5.
            if(indicator != SQL_NULL_DATA)
               Result = TDBDateTime{DayFraction(value.hour, value.minute, value.second, 0)};
            return true;
         }
         case 135:
         {
            SQL_TIMESTAMP_STRUCT value{};
            if(!SQL_SUCCEEDED(SQLGetData(Statement, column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value, &indicator)))
               return fail();
            // ODBC gives the stamp's fraction in billionths of a second, the unit DayFraction
            // takes.
            double days = 0;
            // A zero date ("0000-00-00") has no day count: it reads as Null.
            if(indicator != SQL_NULL_DATA && DayCount(value.year, value.month, value.day, days))
               Result = TDBDateTime{WithTime(days, DayFraction(value.hour, value.minute, value.second, value.fraction))};
            return true;
         }
         default:
            // Codes 128, 204 and 205 are the binary types. The character types, 129, 130 and 200
            // to 203, are fetched as text, and so are a GUID (72) and an unknown type (0), which
            // the driver is asked to convert to characters.
            return Text(column, type >= 128 && type <= 205 && (type == 128 || type >= 204), Result, Failure);
         }
      }

      bool Text(SQLUSMALLINT Column, bool Binary, TDBValue &Result, TDiagnostic &Failure)
      {
         // Fetches a value of unknown length piece by piece, as each SQLGetData goes on where the
         // last one stopped. SQL_SUCCESS marks the last piece, success with information that more
         // follows. A text of 10000 characters comes as 4095, 4095 and 1810. An empty text stays a
         // text and does not become Null.
         std::string text;
         char chunk[4096];
         auto cType = Binary ? SQL_C_BINARY : SQL_C_CHAR;
         for(;;)
         {
            SQLLEN indicator = 0;
            auto rc = SQLGetData(Statement, Column, cType, chunk, sizeof chunk, &indicator);
            if(rc == SQL_NO_DATA)
               break;
            if(!SQL_SUCCEEDED(rc))
            {
               Failure = ReadDiagnostic(SQL_HANDLE_STMT, Statement);
               return false;
            }
            if(indicator == SQL_NULL_DATA)
               return true;
            // Text chunks end in a terminator the count leaves out.
            std::size_t room = Binary ? sizeof chunk : sizeof chunk - 1;
            // The indicator tells how much was left before this call, so it can be more than the
            // chunk holds: in the example above 10000 is cut to 4095, while the final 1810 is
            // taken as it is. Without a total the chunk is taken as full.
            std::size_t got = indicator == SQL_NO_TOTAL || indicator < 0 || static_cast<std::size_t>(indicator) > room
                                 ? room
                                 : static_cast<std::size_t>(indicator);
            text.append(chunk, got);
            // Tested after each piece, so that what is held passes the limit by one chunk at most.
            // The refusal fails the whole read, not just this field.
            if(text.size() > MaxValueBytes)
            {
               Failure = {"HY000", "A value is longer than " + IntToStr(MaxValueBytes) + " bytes."};
               return false;
            }
            if(rc == SQL_SUCCESS)
               break;
         }
         Result = std::move(text);
         return true;
      }
   };

   // The data source and the handles exist from the start, so the other methods use both without a
   // test for null. A source without a name is refused later, in DoConnect.
   TQelDBConnection::TQelDBConnection():
      FDBDataSource(std::make_unique<TQelDataSource>()), FHandles(std::make_unique<Handles>())
   {
   }

   TQelDBConnection::TQelDBConnection(bool Buffered): TQelDBConnection()
   {
      SetDoBufferedQueries(Buffered);
   }

   TQelDBConnection::TQelDBConnection(TQelDataSource const &DataSource, bool Buffered): TQelDBConnection(Buffered)
   {
      SetDataSource(DataSource);
   }

   TQelDBConnection::~TQelDBConnection()
   {
      // Releases an open connection without calling OnError, unlike DoDisconnect. The environment
      // goes with the handles object.
      if(FHandles->Open)
      {
         FHandles->FreeStatement();
         FHandles->FreeConnection();
      }
   }

   void TQelDBConnection::SetDataSource(TQelDataSource const &DataSource)
   {
      // An open connection belongs to the old source, so it is closed before the source changes.
      // The ODBC text is made once here; DoConnect takes an empty one to mean that this system has
      // no driver for the database type.
      if(GetConnected())
         Close();
      FDBDataSource = std::make_unique<TQelDataSource>(DataSource.GetConnectionString());
      FConnectionString = FDBDataSource->GetConnectionString().GetOdbcConnectionString();
   }

   void TQelDBConnection::SetConnected(bool Value)
   {
      // Setting the state that already holds does nothing, so connecting twice does not drop a
      // working connection and its record set.
      if(Value == GetConnected())
         return;
      if(Value)
         DoConnect();
      else
         DoDisconnect();
   }

   TQelDBStatus TQelDBConnection::Connect()
   {
      SetConnected(true);
      return GetConnected() ? dbConnected : dbNotConnected;
   }

   bool TQelDBConnection::GetConnected()
   {
      WaitForConnectComplete();
      return FHandles->Open;
   }

   void TQelDBConnection::DoConnect()
   {
      // Refuses what cannot work before the driver is asked, then logs on. Success returns from
      // inside; the other ways all reach the end, where the status and the message are set before
      // OnError is called, so that a handler can read both.
      TDiagnostic failure;
      std::string const first = "Could not connect to database.";
      // The driver manager would take an empty name for a source of its own.
      if(FDBDataSource->GetConnectionString().DataSource.empty())
         failure.Message = "No data source is named.";
      else if(FConnectionString.empty())
         failure.Message = "No driver for " + FDBDataSource->GetDBTypeName() + " on this system.";
      else
      {
         auto const started = std::chrono::steady_clock::now();
         if(FHandles->Connect(ConnectionText(), failure))
         {
            // Forced, because a version noted earlier may come from another server.
            SetSQLServerInfo(true);
            return;
         }
         // A logon that failed only after the whole bound is reported as no answer, whatever the
         // driver said. One that was refused sooner, for a wrong password say, keeps the driver's
         // own message.
         if(std::chrono::steady_clock::now() - started >= std::chrono::seconds(LogonBound()))
            failure.Message = getStrFormat("STR_NoAnswer", Context, "%s did not answer within %d s.",
               {TFormatArg(FDBDataSource->GetName()), TFormatArg(static_cast<std::int32_t>(LogonBound()))});
      }
      FLastDBStatusForQuery = dbNotConnected;
      FLastErrorMessage =
         getStr("STR_CouldNotConnect", Context, failure.Message.empty() ? first : first + CRLF + failure.Message);
      if(OnError)
         OnError(dbNotConnected, FLastErrorMessage);
   }

   void TQelDBConnection::DoDisconnect()
   {
      FHandles->FreeStatement();
      if(FHandles->Open && !SQL_SUCCEEDED(SQLDisconnect(FHandles->Connection)))
      {
         auto failure = ReadDiagnostic(SQL_HANDLE_DBC, FHandles->Connection);
         FLastErrorMessage = getStr("STR_CouldNotDisconnect", Context,
            std::string("Could not disconnect from database.") + CRLF + failure.Message);
         if(OnError)
            OnError(dbNotConnected, FLastErrorMessage);
      }
      // A failed disconnect still leaves nothing usable behind.
      FHandles->Open = false;
      // Open is already false here, so this frees the handle without trying to disconnect a second
      // time.
      FHandles->FreeConnection();
   }

   void TQelDBConnection::SetStatementTimeout(std::uint32_t Seconds) noexcept
   {
      statement_timeout.store(Seconds);
   }

   std::uint32_t TQelDBConnection::StatementTimeout() noexcept
   {
      return statement_timeout.load();
   }

   std::string TQelDBConnection::ConnectionText() const
   {
      // The server's own time-out cannot end a wait for a server that
      // stopped: the client's reads and writes get the bound too.
      if(FDBDataSource->GetDBType() != MySQL || FConnectionString.empty())
         return FConnectionString;
      // With a bound of 600 s the text gains CONN_TIMEOUT=15;READ_TIMEOUT=600;WRITE_TIMEOUT=600;
      // at its end. Nothing is put in between, so the stored text must end with its own separator.
      // It is built anew for each logon and so follows a changed bound.
      auto const seconds = IntToStr(statement_timeout.load());
      return FConnectionString + "CONN_TIMEOUT=" + IntToStr(LogonBound()) + ";READ_TIMEOUT=" + seconds +
         ";WRITE_TIMEOUT=" + seconds + ";";
   }

   void TQelDBConnection::Cancel()
   {
      // Uses only state that the statement lock guards, which is why it can be called while
      // another thread is inside a query.
      FHandles->Cancel();
   }

   void TQelDBConnection::ReleaseRecordSet()
   {
      FHandles->FreeStatement();
   }

   void TQelDBConnection::DoDisconnectException(std::string const &Reason, bool Reconnect)
   {
      // Closes the account of a failed query. The column query flag is lowered so that the next
      // command is not taken for a table name, and the listener is told before any reconnect. A
      // reconnect that fails is not reported here: the connection stays closed, and the next
      // command reports it as lost.
      isColumnQuery = false;
      if(OnError)
         OnError(FLastDBStatusForQuery, Reason);
      if(Reconnect)
      {
         TDiagnostic ignored;
         FHandles->Connect(ConnectionText(), ignored);
      }
   }

   void TQelDBConnection::RunSQLCommand(std::string const &SQL, bool Silent)
   {
      RunSQLCommand(SQL, {}, Silent);
   }

   void TQelDBConnection::RunSQLCommand(std::string const &SQL, TSQLParameters const &Parameters, bool Silent)
   {
      // Ends in one of two states: success, with the record set open on its first row (or closed
      // for a statement without rows), or a failure status with a message and the record set
      // released. Silent holds back only OnError and the reconnect; status and message are set all
      // the same. Any earlier record set is lost, since the connection keeps one statement.
      FLastDBStatusForQuery = dbSuccess;
      // The version query comes through this method as well; without the flag it would ask for the
      // version again without end.
      if(!isGettingSQLServerInfo)
         SetSQLServerInfo(false);
      TDiagnostic failure;
      // No server takes a NUL in a name, and the text would end at it.
      bool ok = SQL.find('\0') == std::string::npos;
      if(!ok)
         failure.Message = "A name holds a NUL character.";
      else
         ok = FHandles->NewStatement(failure);
      auto const started = std::chrono::steady_clock::now();
      if(ok)
      {
         SQLRETURN rc = SQL_ERROR;
         bool answered = true;
         // Read without the lock, as only the thread that runs the queries makes and frees
         // statements.
         SQLHSTMT const statement = FHandles->Statement;
         std::vector<SQLCHAR> text(SQL.begin(), SQL.end());
         text.push_back(0);
         auto const length = static_cast<SQLINTEGER>(SQL.size());
         if(isColumnQuery && SQL.size() > MaxCatalogueName)
            failure.Message = "A table name is longer than " + IntToStr(MaxCatalogueName) + " bytes.";
         else if(isColumnQuery)
         {
            // The table name alone; catalogue and schema stay open. The
            // name is a pattern to the driver: the rows are matched whole
            // when they are read.
            FColumnQueryTable = SQL;
            auto pattern = FHandles->Pattern(SQL);
            answered = FHandles->Answer(
               [&] {
                  return SQLColumns(statement, nullptr, 0, nullptr, 0, pattern.data(),
                     static_cast<SQLSMALLINT>(pattern.size() - 1), nullptr, 0);
               },
               rc);
         }
         else if(Parameters.empty())
            answered = FHandles->Answer([&] { return SQLExecDirect(statement, text.data(), length); }, rc);
         else
         {
            answered = FHandles->Answer([&] { return SQLPrepare(statement, text.data(), length); }, rc);
            // The values stay where the driver was told they are until the statement ran.
            std::vector<SQLLEN> lengths(Parameters.size());
            // Parameters count from 1 in ODBC. The first bind that fails ends the loop, and its
            // code goes on to Opened. An empty value is declared one character wide, since a width
            // of 0 can be refused, while its length stays 0.
            for(std::size_t i = 0; i < Parameters.size() && answered && SQL_SUCCEEDED(rc); ++i)
            {
               auto const &value = Parameters[i].Value;
               lengths[i] = static_cast<SQLLEN>(value.size());
               rc = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                  Parameters[i].National ? SQL_WVARCHAR : SQL_VARCHAR, std::max<SQLULEN>(value.size(), 1), 0,
                  const_cast<char *>(value.data()), static_cast<SQLLEN>(value.size()), &lengths[i]);
            }
            // A cancel that came while the values were being bound is found here, before the
            // statement starts.
            if(answered && SQL_SUCCEEDED(rc))
               answered = FHandles->Answer([&] { return SQLExecute(statement); }, rc);
         }
         if(answered)
            ok = FHandles->Opened(rc, failure);
         else
         {
            // HY008 is the ODBC state for a cancelled operation. It belongs to neither the
            // time-out nor the lost connection class, so a cancel within the bound is reported as
            // a failed query and the connection stays open.
            failure = {"HY008", "The statement was cancelled."};
            ok = false;
         }
      }
      if(ok)
         return;
      // The driver's message has been read by now; freeing the statement earlier would have
      // discarded it.
      ReleaseRecordSet();
      auto const bound = statement_timeout.load();
      // HYT00 and HYT01 are the ODBC time-out states. The elapsed time is tested too, because a
      // broken network wait can end with some other state: at a bound of 600 s, a failure after
      // 600 s or more counts as no answer. This comes before the test for class 08, so that such a
      // wait is not reported as a lost connection.
      bool const overdue = failure.State.compare(0, 3, "HYT") == 0 ||
                           std::chrono::steady_clock::now() - started >= std::chrono::seconds(bound);
      if(overdue && FHandles->Open)
      {
         // A server that does not answer is as good as gone.
         FLastDBStatusForQuery = dbNotConnected;
         FLastErrorMessage = getStrFormat("STR_NoAnswer", Context, "%s did not answer within %d s.",
            {TFormatArg(FDBDataSource->GetName()), TFormatArg(static_cast<std::int32_t>(bound))});
         FHandles->FreeConnection();
      }
      else if(failure.State.compare(0, 2, "08") == 0)
      {
         FLastDBStatusForQuery = dbNotConnected;
         FLastErrorMessage = getStrFormat("STR_ConnectionLost", Context, "Connection to %s was lost.",
            {TFormatArg(FDBDataSource->GetName())});
         // The connection is gone: opening it again must not find it open.
         FHandles->FreeConnection();
      }
      else
      {
         // The query failed but the connection is taken to be good, so it is kept unless
         // FDoDisconnectOnQuery asks for a new one below.
         FLastDBStatusForQuery = dbQueryFail;
         FLastErrorMessage = getStr("STR_QueryError", Context,
            failure.Message.empty() ? std::string("Query to database failed")
                                    : std::string("Query to database failed") + CRLF + failure.Message);
      }
      if(!Silent)
         DoDisconnectException(FLastErrorMessage, FDoDisconnectOnQuery);
   }

   void TQelDBConnection::RunColumnQuery(std::string const &TableName)
   {
      bool saved = isColumnQuery;
      isColumnQuery = true;
      RunSQLCommand(TableName, false);
      // Falls back to false unless the flag was up before the call and the query went well: a
      // reported failure lowers it, and that must not be undone here.
      isColumnQuery = saved && isColumnQuery;
   }

   void TQelDBConnection::RunSQLCommandForTable(TQelDBQueryResult &Result, TColumnList const &ColumnNames,
      std::string const &SQL, std::string const &TableName)
   {
      RunSQLCommand(SQL, false);
      BuildQueryTable(TableName, Result, ColumnNames);
   }

   void TQelDBConnection::BuildQueryTable(std::string const &TableName, TQelDBQueryResult &Result,
      TColumnList const &ColumnNames)
   {
      // With buffering on nothing is read yet. The names are noted and the record set stays open
      // until GetBufferedQueryResults fetches its portions, so another command in between would
      // lose the rows.
      if(FDoBufferedQueries)
      {
         BufferedQueryResultInfo->QueryStatus = GetQueryStatus();
         BufferedQueryResultInfo->TableName = TableName;
         BufferedQueryResultInfo->ColumnList = ColumnNames;
         return;
      }
      Result.Clear();
      Result.DBType = FDBDataSource->GetDBType();
      std::int32_t count = 0;
      GetRecordSetFields(Result, ColumnNames, count);
      GetRecordSetData(Result, count);
   }

   TQelDBQueryStatus TQelDBConnection::GetQueryStatus()
   {
      // No identity means that no record set is open, finished that no row is current, busy that a
      // row waits to be read. A query that found no rows is therefore finished at once.
      if(!FHandles->RecordSetOpen)
         return dbQueryNoID;
      return FHandles->Eof ? dbQueryFinished : dbQueryBusy;
   }

   int TQelDBConnection::GetFieldType(std::int32_t Index) const
   {
      auto const &types = FHandles->FieldTypes;
      return Index >= 0 && static_cast<std::size_t>(Index) < types.size() ? types[static_cast<std::size_t>(Index)] : 0;
   }

   void TQelDBConnection::GetRecordSetFields(TQelDBQueryResult &Result, TColumnList const &ColumnNames,
      std::int32_t &Count)
   {
      // Without an open record set (the query failed and said so, or it gave
      // no rows at all) there are no fields.
      auto const &types = FHandles->FieldTypes;
      // Names are given to the fields by position, and the shorter list decides: a catalogue query
      // returns many fields but is given one name, so one column results. The length of 10 given
      // to the new columns has to match the capacity with which GetRecordSetData starts.
      Count = static_cast<std::int32_t>(std::min(types.size(), ColumnNames.size()));
      for(std::int32_t i = 0; i < Count; ++i)
         Result.AddColumn(ColumnNames[static_cast<std::size_t>(i)], ADOTypeToTob1Type(types[static_cast<std::size_t>(i)]),
            FHandles->Eof ? 0 : 10);
   }

   void TQelDBConnection::ReadFailed()
   {
      // The query itself had succeeded but a later fetch failed, so the status is turned from
      // success to failure here. The rows read before it stay in the result, so a caller has to
      // look at the status, not only at the rows. The record set is released before the listener
      // is called.
      FLastDBStatusForQuery = dbQueryFail;
      FLastErrorMessage = getStr("STR_QueryError", Context, "Query to database failed");
      ReleaseRecordSet();
      DoDisconnectException(FLastErrorMessage, false);
   }

   void TQelDBConnection::GetRecordSetData(TQelDBQueryResult &Result, std::int32_t Count)
   {
      // Reads from the current row to the end, or for one buffer's worth, and leaves the next row
      // current for a later call. Cells are written by index, so the columns must hold more cells
      // than the row index at all times: they grow before the index goes up and are cut to the
      // rows read at the end.
      std::int32_t capacity = 10;
      std::int32_t row = 0;
      bool more = true;
      bool failed = false;
      // A column query names its own columns: the name is the one wanted,
      // of the table whose name is the one asked for (the driver took it
      // as a pattern, where "_" and "%" match others), in any case as the
      // server may fold it.
      std::size_t const tableNameField = 2;
      // SQLColumns gives the table's name as its third field and the column's as its fourth,
      // counted from 0 here.
      std::size_t const columnNameField = 3;
      while(FHandles->RecordSetOpen && !FHandles->Eof && more && !failed)
      {
         if(isColumnQuery)
         {
            TDBValue table;
            TDiagnostic failure;
            if(!FHandles->Value(tableNameField, table, failure))
               failed = true;
            else if(!SameText(DBValueToText(table), FColumnQueryTable))
            {
               // A row of another table is passed over without counting it, so the rows that match
               // stay together without gaps.
               if(!FHandles->MoveNext(failure))
                  failed = true;
               continue;
            }
         }
         for(std::int32_t i = 0; i < Count && !failed; ++i)
         {
            TDBValue value;
            TDiagnostic failure;
            // A column query has one result column, filled with the catalogue's column name; any
            // other query takes its fields in order.
            auto field = isColumnQuery ? columnNameField : static_cast<std::size_t>(i);
            if(!FHandles->Value(field, value, failure))
               failed = true;
            else
               Result.Column(i)->ColumnData()[static_cast<std::size_t>(row)] = std::move(value);
         }
         if(failed)
            break;
         // Grows once the last cell is used. Without an expected count the capacity goes 10, 100,
         // 1000, 2000, 3000; with 1001 rows expected it goes from 10 straight to 1001.
         if(row >= capacity - 1)
         {
            // The expected count only helps when it is above what is held:
            // taking a smaller one would write past the arrays.
            if(maxColumnSize != -1 && maxColumnSize > capacity)
               capacity = maxColumnSize;
            else if(capacity < 1000)
               capacity *= 10;
            else
               capacity += 1000;
            for(std::int32_t i = 0; i < Count; ++i)
               Result.Column(i)->SetColumnLength(capacity);
            ColumnsGrown(capacity);
         }
         TDiagnostic failure;
         if(!FHandles->MoveNext(failure))
            failed = true;
         // The row counts even when the move after it failed, because its cells are complete. A
         // failure within a row leaves the loop before this, so a row filled in part is cut off.
         ++row;
         // With a buffer of 100 rows, 250 rows come as portions of 100, 100 and 50.
         if(FDoBufferedQueries)
            more = row < FBufferedQuerySize;
      }
      for(std::int32_t i = 0; i < Count; ++i)
         Result.Column(i)->SetColumnLength(row);
      if(failed)
         ReadFailed();
   }

   void TQelDBConnection::ReadNow(TQelDBQueryResult &Result, TColumnList const &ColumnNames,
      std::string const &TableName)
   {
      bool buffered = FDoBufferedQueries;
      // Switched off for this one read, since the callers need the rows in Result on return
      // whatever mode the connection is in.
      FDoBufferedQueries = false;
      Result.Clear(TableName);
      BuildQueryTable(TableName, Result, ColumnNames);
      FDoBufferedQueries = buffered;
   }

   void TQelDBConnection::SetSQLServerInfo(bool Forced)
   {
      // The version and the stamp style are held by TSQLCreator for the class as a whole, so
      // connections to servers of different versions overwrite each other's. A command therefore
      // asks its server again when the two versions differ, and a logon always does. Other
      // database types leave the shared values alone.
      if(FDBDataSource->GetDBType() != SQLServer)
         return;
      auto server = dynamic_cast<TSQLServerConnectionString *>(&FDBDataSource->GetConnectionString());
      if(!server || (!Forced && server->FVersion == TSQLCreator::GetClassSQLServerVersion()))
         return;
      isGettingSQLServerInfo = true;
      auto version = GetSQLServerVersion();
      isGettingSQLServerInfo = false;
      try
      {
         server->SetVersionFromString(version);
      }
      catch(std::exception const &)
      {
         // An answer that is no version reads as none.
         server->SetVersionFromString({});
      }
      TSQLCreator::SetClassSQLServerInfo(server->FVersion, server->FVersion == v2005
                                                               ? TSQLCreator::SQLServerTimeStamp2005
                                                               : TSQLCreator::SQLServerTimeStampNanoseconds);
   }

   std::string TQelDBConnection::GetSQLServerVersion()
   {
      RunSQLCommand("SELECT SERVERPROPERTY('productversion')", false);
      if(FLastDBStatusForQuery == dbQueryFail)
         return {};
      TQelDBQueryResult result("productversion");
      ReadNow(result, {"productversion"}, "productversion");
      return DBValueToText(result.GetRowColumnValue(0, 0));
   }

   void TQelDBConnection::RunDataQuery(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows, std::string const &SQL)
   {
      // The expected count lets the columns grow to their size in one step. It is put back to -1,
      // meaning unknown, so that it does not size the next query's columns.
      maxColumnSize = Rows;
      RunSQLCommand(SQL, false);
      BuildQueryTable(Table, Result, Columns);
      maxColumnSize = -1;
   }

   void TQelDBConnection::GetDataFirst(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows)
   {
      // The SQL is made first because the creator receives the caller's list by reference and can
      // change it; the same list then names the result's columns by position.
      auto sql = TSQLCreator::GetDataFirst(FDBDataSource->GetDBType(), Table, Columns, Rows);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataLast(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
      std::int32_t Rows)
   {
      auto sql = TSQLCreator::GetDataLast(FDBDataSource->GetDBType(), Table, Columns, Rows);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataFromFirstTime(TQelDBQueryResult &Result, std::string const &Table,
      TColumnList &Columns, std::int32_t Rows)
   {
      auto sql = TSQLCreator::GetDataFromFirstTime(FDBDataSource->GetDBType(), Table, Columns, Rows);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataFromTime(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
      TQelDateTime Begin, std::int32_t Rows, bool IncludeBegin, bool TimeOrderOnly)
   {
      auto sql = TSQLCreator::GetDataFromTime(FDBDataSource->GetDBType(), Table, Columns, Begin, Rows, IncludeBegin,
         TimeOrderOnly);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataFromRecNumber(TQelDBQueryResult &Result, std::string const &Table,
      TColumnList &Columns, std::uint32_t BeginRecord, bool IncludeBegin)
   {
      auto sql = TSQLCreator::GetDataFromRecNumber(FDBDataSource->GetDBType(), Table, Columns, BeginRecord,
         IncludeBegin);
      // This query is given no row limit, so -1 leaves the columns to grow by the usual steps.
      RunDataQuery(Result, Table, Columns, -1, sql);
   }

   void TQelDBConnection::GetDataBetweenTime(TQelDBQueryResult &Result, std::string const &Table,
      TColumnList &Columns, TQelDateTime Begin, TQelDateTime End, bool IncludeBegin, bool IncludeEnd)
   {
      auto sql = TSQLCreator::GetDataBetweenTime(FDBDataSource->GetDBType(), Table, Columns, Begin, End,
         IncludeBegin, IncludeEnd);
      RunDataQuery(Result, Table, Columns, -1, sql);
   }

   void TQelDBConnection::GetDataBeginEnd(std::string const &Table, TColumnList &Columns, TQelDateTime Begin,
      TQelDateTime End, std::int32_t Rows, TQelDBQueryResult &Result, bool IncludeStart, bool IncludeEnd)
   {
      auto sql = TSQLCreator::GetDataBeginEnd(FDBDataSource->GetDBType(), Table, Columns, Begin, End, Rows,
         IncludeStart, IncludeEnd);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataBeginEnd(std::string const &Table, TColumnList &Columns, TQelDateTime Begin,
      TQelDateTime End, std::uint32_t BeginRecord, std::uint32_t EndRecord, std::int32_t Rows,
      TQelDBQueryResult &Result, bool Ordered)
   {
      auto sql = TSQLCreator::GetDataBeginEnd(FDBDataSource->GetDBType(), Table, Columns, Begin, End, BeginRecord,
         EndRecord, Rows, Ordered);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataTimeRecordNum(TQelDBQueryResult &Result, std::string const &Table,
      TColumnList &Columns, TQelDateTime Begin, std::uint32_t BeginRecord, std::int32_t Rows, bool IncludeFirst,
      bool RecordOnly)
   {
      auto sql = TSQLCreator::GetDataTimeRecordNum(FDBDataSource->GetDBType(), Table, Columns, Begin, BeginRecord,
         Rows, IncludeFirst, RecordOnly);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetDataPage(TQelDBQueryResult &Result, std::string const &Table, TColumnList &Columns,
      std::uint32_t Offset, std::int32_t Rows)
   {
      auto sql = TSQLCreator::GetDataPage(FDBDataSource->GetDBType(), Table, Columns, Offset, Rows);
      RunDataQuery(Result, Table, Columns, Rows, sql);
   }

   void TQelDBConnection::GetColumns(std::vector<std::string> &List, std::string const &Table, bool Buffered)
   {
      auto type = FDBDataSource->GetDBType();
      auto version = TSQLCreator::GetClassSQLServerVersion();
      // Decides how the creator's text is taken: as SQL on SQL Server 2008, 2012 and later, and
      // otherwise as a bare table name that RunSQLCommand hands to the driver's catalogue.
      isColumnQuery = !(type == SQLServer && (version == v2008 || version == v2012 || version == vLater));
      TSQLParameters parameters;
      auto const sql = TSQLCreator::GetColumns(type, FDBDataSource->GetConnectionString().InitialCatalog, Table, parameters);
      RunSQLCommand(sql, parameters, false);
      TQelDBQueryResult result(Table);
      bool saved = FDoBufferedQueries;
      SetDoBufferedQueries(Buffered);
      BuildQueryTable(Table, result, {Table});
      FDoBufferedQueries = saved;
      // A buffered read has yet to fetch its rows and still needs the flag to read them as
      // catalogue rows; GetBufferedQueryResults lowers it after the last portion.
      if(!Buffered)
      {
         result.GetStringListForColumn(List, 0);
         isColumnQuery = false;
      }
   }

   bool TQelDBConnection::GetDataFirstWithColumns(TQelDBQueryResult &Result, std::string const &Table,
      std::vector<std::string> &Columns, std::int32_t Rows)
   {
      // Gets the column names and the first rows from one query, by reading the names off the
      // record set. False sends the caller the longer way: there is no such statement for this
      // database type, a name could not be read whole, or TmStamp or RecNum is missing. When the
      // query fails, the result is true and Columns stays empty.
      Columns.clear();
      Result.Clear(Table);
      std::string const sql = TSQLCreator::GetDataFirstAllColumns(FDBDataSource->GetDBType(), Table, Rows);
      if(sql.empty())
         return false;
      maxColumnSize = Rows;
      RunSQLCommand(sql, false);
      maxColumnSize = -1;
      // A failed query is the answer: the status says why.
      if(FLastDBStatusForQuery != dbSuccess)
         return true;
      std::vector<std::string> const described = FHandles->FieldNames;
      // The search starts at 2 because the first two fields are the stamp and its nanoseconds,
      // which the statement puts in front of the table's own columns.
      auto const at = [&](char const *name) {
         for(std::size_t i = 2; i < described.size(); ++i)
            if(SameText(described[i], name))
               return static_cast<std::int32_t>(i);
         return std::int32_t(-1);
      };
      std::int32_t const stamp = at("TmStamp"), record = at("RecNum");
      if(!FHandles->FieldNamesWhole || stamp < 0 || record < 0)
      {
         ReleaseRecordSet();
         return false;
      }
      maxColumnSize = Rows;
      BuildQueryTable(Table, Result, described);
      maxColumnSize = -1;
      // As the column list of the other queries: the stamp, its nanoseconds, the record, the rest.
      std::vector<std::int32_t> order{0, 1, record};
      // With the stamp and nanoseconds at 0 and 1, then TmStamp, RecNum, Temp and Volt at 2 to 5,
      // the order becomes 0, 1, 3, 4, 5: the second TmStamp is dropped from the rows. Columns
      // still gets all four of the table's own names, in the table's order.
      for(std::int32_t i = 2; i < static_cast<std::int32_t>(described.size()); ++i)
         if(i != stamp && i != record)
            order.push_back(i);
      Result.KeepColumns(order);
      Columns.assign(described.begin() + 2, described.end());
      return true;
   }

   void TQelDBConnection::GetColumnsOfTable(std::vector<std::string> &List, std::string const &Table)
   {
      List.clear();
      // The condition is never true, so no row is sent, but the record set still describes each
      // field.
      RunSQLCommand("SELECT * FROM " + TSQLCreator::QuoteName(FDBDataSource->GetDBType(), Table) + " WHERE 1=0", false);
      // Worked out before the record set is released, as the release clears the names and sets the
      // flag back to true.
      bool const whole = FHandles->FieldNamesWhole && !FHandles->FieldNames.empty();
      if(FLastDBStatusForQuery == dbSuccess && whole)
         List = FHandles->FieldNames;
      ReleaseRecordSet();
      // Names the description cannot hold whole come from the catalogue.
      if(FLastDBStatusForQuery == dbSuccess && !whole)
         GetColumns(List, Table, false);
   }

   void TQelDBConnection::ListQuery(std::vector<std::string> &List, std::string const &SQL, std::string const &Marker,
      bool Buffered, bool Sort)
   {
      RunSQLCommand(SQL, false);
      // Fields are read only as far as there are names for them, so an empty list would give no
      // column at all. The marker serves as that name and is taken out again: an empty list
      // becomes Tables, then Tables, A, B, and finally A, B.
      List.push_back(Marker);
      auto const markerAt = List.size() - 1;
      TQelDBQueryResult result(Marker);
      bool saved = FDoBufferedQueries;
      SetDoBufferedQueries(Buffered);
      BuildQueryTable(Marker, result, List);
      FDoBufferedQueries = saved;
      // In buffered mode the marker stays in the list, and the rows come later through
      // GetBufferedQueryResults.
      if(Buffered)
         return;
      result.GetStringListForColumn(List, 0);
      List.erase(List.begin() + static_cast<std::ptrdiff_t>(markerAt));
      if(Sort)
         std::stable_sort(List.begin(), List.end(),
            [](std::string const &a, std::string const &b) { return CompareNumberStr(a, b) < 0; });
   }

   void TQelDBConnection::GetInitialCatalog(std::vector<std::string> &List, bool Buffered)
   {
      ListQuery(List, TSQLCreator::GetInitialCatalog(FDBDataSource->GetDBType()), "databases", Buffered, false);
   }

   void TQelDBConnection::GetTables(std::vector<std::string> &List, bool Buffered)
   {
      ListQuery(List, TSQLCreator::GetTables(FDBDataSource->GetDBType()), "Tables", Buffered, true);
   }

   void TQelDBConnection::GetTablesFromMetaTable(std::vector<std::string> &List, bool Buffered)
   {
      ListQuery(List, TSQLCreator::GetTablesFromMetaTable(FDBDataSource->GetDBType()), "MetaTable Tables", Buffered,
         true);
   }

   void TQelDBConnection::GetProcessAndUnitsForTable(TQelDBQueryResult &Result, TColumnList const &ColumnNames,
      std::string const &Table)
   {
      TSQLParameters parameters;
      auto const sql = TSQLCreator::GetProcessAndUnitsForTable(FDBDataSource->GetDBType(), Table, ColumnNames, parameters);
      RunSQLCommand(sql, parameters, false);
      // The names are matched to the fields by position, so their order must be that of the fields
      // the creator selects.
      ReadNow(Result, {"dbColumnName", "process", "units"}, Table);
   }

   void TQelDBConnection::GetMetaDataForTable(TQelDBQueryResult &Result, std::string const &Table)
   {
      TColumnList columns;
      TSQLParameters parameters;
      // The list starts empty and the creator fills it along with the SQL; ReadNow needs it to
      // name the fields, and with no names it would read nothing.
      auto sql = TSQLCreator::GetMetaDataForTable(FDBDataSource->GetDBType(), Table, columns, parameters);
      RunSQLCommand(sql, parameters, false);
      ReadNow(Result, columns, "MetaTable");
   }

   std::int64_t TQelDBConnection::GetNumRecordsInTable(std::string const &Table)
   {
      RunSQLCommand(TSQLCreator::GetNumRecordsInTable(FDBDataSource->GetDBType(), Table), false);
      // A failure gives 0, the same as an empty table, so a caller that must tell them apart has
      // to look at the status.
      if(FLastDBStatusForQuery == dbQueryFail || FLastDBStatusForQuery == dbNotConnected)
         return 0;
      TQelDBQueryResult result(Table);
      ReadNow(result, {Table}, Table);
      return DBValueToInt64(result.GetRowColumnValue(0, 0));
   }

   bool TQelDBConnection::IsStillConnected()
   {
      // Asks the server, because a connection that broke while idle still has its open flag set.
      // The probe selects no rows, so a good answer is an open record set already at its end. On
      // any other answer the connection is dropped and has to be opened again. The probe also
      // replaces the record set that was open.
      if(GetConnected())
      {
         // Silent: the answer is the result, not a message.
         RunSQLCommand(ProbeStatement, true);
         if(FLastDBStatusForQuery == dbSuccess && GetQueryStatus() == dbQueryFinished)
            return true;
      }
      FHandles->FreeStatement();
      FHandles->FreeConnection();
      return false;
   }

   void TQelDBConnection::GetSystemDataSources(std::vector<std::string> &List)
   {
      // The names are added behind what List already holds.
      TQelDataSourceList sources;
      TQelDataSource::GetSystemDSNList(sources, {MySQL, SQLServer, SQLServerCompact});
      for(std::size_t i = 0; i < sources.Count(); ++i)
         List.push_back(sources.Name(i));
   }

   void TQelDBConnection::SetDoBufferedQueries(bool Value)
   {
      FDoBufferedQueries = Value;
      // Made at the first need and kept when buffering is switched off, so that GetColumns and
      // ListQuery can put the old mode back by setting the flag alone.
      if(Value && !BufferedQueryResultInfo)
         BufferedQueryResultInfo = std::make_unique<TBufferedQueryResult>();
   }

   void TQelDBConnection::GetBufferedQueryResults(TBufferedQueryResult &Destination)
   {
      // Fetches the next portion of the open record set; call it again while the status is busy.
      // Each call clears the destination first, so the rows of one portion must be used or moved
      // away before the next is asked for.
      if(BufferedQueryResultInfo)
      {
         Destination.ColumnList = BufferedQueryResultInfo->ColumnList;
         Destination.TableName = BufferedQueryResultInfo->TableName;
      }
      Destination.QueryResult.Clear(Destination.TableName);
      if(!FDoBufferedQueries)
      {
         Destination.QueryStatus = dbQueryNoID;
         return;
      }
      Destination.QueryResult.DBType = FDBDataSource->GetDBType();
      std::int32_t count = 0;
      GetRecordSetFields(Destination.QueryResult, Destination.ColumnList, count);
      GetRecordSetData(Destination.QueryResult, count);
      Destination.QueryStatus = GetQueryStatus();
      // The last portion has been read or the read failed, so the next command is no longer taken
      // for a column query.
      if(Destination.QueryStatus != dbQueryBusy)
         isColumnQuery = false;
   }
}
