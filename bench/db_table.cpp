// How fast a large database table opens as a data file. Its rows 1-20,
// from IndexFile until they are read, beside the floor: a plain ODBC
// client that connects and selects those rows, timed turn about (median
// of the rounds). Goal: at most 1.5 x the floor. Then, once: the table
// indexed, and a row of a page not stored beside a plain query of a page
// (1001 rows from a time, through the reader's own connection), goal at
// most 1.5 x.
//
//   eval "$(scripts/dbserver start)"; bench_db_table [--rows N] [--rounds N]
//
// The table (default 1,000,000 rows at 1 s) is made once in the database
// twdb_test_bench of the server the variables name.
#include "bench/FileBench.h"
#include "plotwell/datafiles/database/TQelDBFile.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "tools/datagen/TwdbWriter.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include "platform/MessageLoop.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
   using filebench::Clock;
   using filebench::seconds_since;

   char const database[] = "twdb_test_bench";
   char const table_name[] = "BenchTable";

   // An unset variable reads as an empty string, because building a std::string from a null
   // pointer is undefined; main relies on this when it tests the DSN with empty().
   std::string env(char const *name)
   {
      char const *value = std::getenv(name);
      return value ? value : "";
   }

   // Server, user and password come from the environment; the catalogue alone varies, so the same
   // login serves both the administrative connection and the benchmark database.
   Plotwell::TMySQLConnectionString connection_string(std::string const &catalog)
   {
      Plotwell::TMySQLConnectionString string(env("PLOTWELL_TEST_DSN"));
      string.UserID = env("PLOTWELL_TEST_USER");
      string.Password = env("PLOTWELL_TEST_PASSWORD");
      string.InitialCatalog = catalog;
      return string;
   }

   // Judges success by the connection's status after the command. On failure it prints the first
   // 80 characters of the statement, since an insert of up to 2000 rows would flood the terminal.
   bool run_sql(Plotwell::TQelDBConnection &connection, std::string const &sql)
   {
      connection.RunSQLCommand(sql, false);
      if(connection.LastDBStatusForQuery() == Plotwell::dbSuccess)
         return true;
      std::fprintf(stderr, "bench_db_table: %s: %s\n", sql.substr(0, 80).c_str(), connection.LastErrorMessage().c_str());
      return false;
   }

   // The table of the given rows, made unless it stands already.
   bool make_table(std::uint64_t rows)
   {
      // Connects to twdb_test rather than to the benchmark database, which may not exist yet and
      // may be dropped below while this connection is in use.
      Plotwell::TQelDBConnection admin(Plotwell::TQelDataSource(connection_string("twdb_test")), false);
      if(admin.Connect() != Plotwell::dbConnected)
      {
         std::fprintf(stderr, "bench_db_table: %s\n", admin.LastErrorMessage().c_str());
         return false;
      }
      {
         // The inner block ends this connection's life before the DROP below, so the function does
         // not hold its own connection to the database it removes.
         Plotwell::TQelDBConnection existing(Plotwell::TQelDataSource(connection_string(database)), false);
         // The row count is the whole test for reuse. A table of 1,000,000 rows is kept for --rows
         // 1000000 and rebuilt for --rows 500000, but changed contents with the same count go
         // unnoticed.
         if(existing.Connect() == Plotwell::dbConnected &&
            existing.GetNumRecordsInTable(table_name) == static_cast<std::int64_t>(rows))
            return true;
      }
      // The whole database goes, not just the table. CREATE is tried only if DROP succeeded.
      if(!run_sql(admin, std::string("DROP DATABASE IF EXISTS ") + database) ||
         !run_sql(admin, std::string("CREATE DATABASE ") + database))
         return false;
      Plotwell::TQelDBConnection db(Plotwell::TQelDataSource(connection_string(database)), false);
      if(db.Connect() != Plotwell::dbConnected)
         return false;
      Datagen::TwdbOptions options;
      Datagen::TwdbTable table;
      table.name = table_name;
      table.rows = rows;
      options.tables = {table};
      options.rows_per_insert = 2000;
      Clock::time_point const start = Clock::now();
      bool ok = true;
      // Once a statement fails, ok stays false and the later statements are generated but not
      // sent. A table left short this way has the wrong count, so the next run builds it again.
      Datagen::twdb_statements(options, [&](std::string const &statement) { ok = ok && run_sql(db, statement); });
      std::printf("made %s.%s: %llu rows in %.1f s\n", database, table_name, static_cast<unsigned long long>(rows),
         seconds_since(start));
      return ok;
   }

   // Notes when the file's loading has finished.
   struct Listener: Plotwell::TObserver
   {
      // The flags are set and not cleared again, so each load needs a Listener of its own.
      Listener() { SetSubscribedMessages(Plotwell::TMessageSet::All()); }
      void ObserverNotify(Plotwell::TObject *, std::uint32_t message, Plotwell::TObserverTag) override
      {
         if(message == Plotwell::ViewFileMessage::LoadingFinished)
            done = true;
         if(message == Plotwell::ViewFileMessage::ConnectionLost)
            lost = true;
      }
      bool done = false;
      bool lost = false;
   };

   // The limit is inclusive: 30 ms against 20 ms is 1.50 and meets the goal. The plain time is the
   // divisor and must not be zero.
   void ratio(char const *what, double seconds, double plain)
   {
      std::printf("  %-40s %8.1f ms  %6.2f x (goal: at most 1.50)  %s\n", what, seconds * 1e3, seconds / plain,
         seconds / plain <= 1.5 ? "goal met" : "MISSED");
   }

   // Takes a copy, so the caller's vector keeps its order. For an even count it gives the upper of
   // the two middle values (index 2 of 4), and the vector must not be empty.
   double median(std::vector<double> times)
   {
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
   }

   // The floor: a plain ODBC client that connects and reads rows 1-20 as
   // text. The time to connect and the time of the query alone.
   struct PlainTimes
   {
      // whole runs from before the handles are allocated to the last fetch; query starts once the
      // connection attempt has returned. right tells whether the rows came back as expected.
      double whole = 0;
      double query = 0;
      bool right = false;
   };

   // Both times are taken before the handles are freed, so disconnecting is not counted. A failed
   // connection still returns times, but with right false.
   PlainTimes plain_first_rows()
   {
      PlainTimes times;
      Clock::time_point const start = Clock::now();
      SQLHENV env_handle = SQL_NULL_HENV;
      SQLHDBC dbc = SQL_NULL_HDBC;
      SQLHSTMT statement = SQL_NULL_HSTMT;
      SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_handle);
      // ODBC wants the version set on the environment before a connection handle is allocated from
      // it.
      SQLSetEnvAttr(env_handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
      SQLAllocHandle(SQL_HANDLE_DBC, env_handle, &dbc);
      std::string connect = "DSN=" + env("PLOTWELL_TEST_DSN") + ";UID=" + env("PLOTWELL_TEST_USER") +
                            ";PWD=" + env("PLOTWELL_TEST_PASSWORD") + ";DATABASE=" + database + ";";
      SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(connect.data()), SQL_NTS, nullptr, 0,
         nullptr, SQL_DRIVER_NOPROMPT);
      std::size_t rows = 0, bytes = 0;
      Clock::time_point const asked = Clock::now();
      if(SQL_SUCCEEDED(rc))
      {
         SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement);
         std::string sql = std::string("SELECT * FROM ") + table_name + " ORDER BY TmStamp, RecNum LIMIT 20";
         rc = SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(sql.data()), SQL_NTS);
         SQLSMALLINT columns = 0;
         SQLNumResultCols(statement, &columns);
         // A failed SQLExecDirect leaves its error in rc, which ends the loop before the first
         // fetch.
         while(SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(statement)))
         {
            ++rows;
            for(SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c)
            {
               char text[256];
               SQLLEN length = 0;
               // A NULL column reports a negative length (SQL_NULL_DATA), so the test for length >
               // 0 keeps it out of the byte count.
               if(SQL_SUCCEEDED(SQLGetData(statement, c, SQL_C_CHAR, text, sizeof text, &length)) && length > 0)
                  bytes += static_cast<std::size_t>(length);
            }
         }
      }
      times.query = seconds_since(asked);
      times.whole = seconds_since(start);
      times.right = rows == 20 && bytes > 0;
      // Handles are freed from the inside out: statement, connection, environment. The statement
      // is still null when the connection failed.
      if(statement != SQL_NULL_HSTMT)
         SQLFreeHandle(SQL_HANDLE_STMT, statement);
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      SQLFreeHandle(SQL_HANDLE_ENV, env_handle);
      return times;
   }

   // Ours: IndexFile until rows 1-20 have been read, every column of them;
   // also when IndexFile returned and when the rows were counted.
   struct OurTimes
   {
      double whole = 0, returned = 0, counted = 0;
   };

   // Opens a new file object on each call, so the cost of opening is part of each round. right is
   // only ever lowered here, so one bad round marks the whole run.
   OurTimes our_first_rows(Plotwell::TQelDataSource &source, bool &right)
   {
      OurTimes times;
      Listener listener;
      auto *file = new Plotwell::TQelDBFile;
      file->Subscribe(&listener);
      Clock::time_point const start = Clock::now();
      // The name given to IndexFile is the table, a semicolon and the source's creation string.
      file->IndexFile(std::string(table_name) + ";" + source.GetDataSourceCreationString());
      times.returned = seconds_since(start);
      // The rows are counted while messages are pumped, so the reads wait for 20 lines. A lost
      // connection ends the wait early, and a minute is the longest it lasts.
      platform::pump_until([&] { return !file->Connected() || file->GetTotalLines() >= 20; }, std::chrono::minutes(1));
      times.counted = seconds_since(start);
      std::size_t bytes = 0;
      // Rows count from 1 and columns from 0, with GetMaxColumns() itself included.
      for(std::uint32_t row = 1; row <= 20; ++row)
         for(std::int32_t column = 0; column <= static_cast<std::int32_t>(file->GetMaxColumns()); ++column)
            bytes += file->GetElement(row, column).size();
      times.whole = seconds_since(start);
      // Column 5 holds "r" and the row number, so row 20 must read "r20". This check comes after
      // the clock has been read.
      right = right && bytes > 0 && file->GetElement(20, 5) == "r20";
      file->UnSubscribe(&listener);
      file->Release();
      // The table lets its threads go as it closes: their statements end
      // before the next turn, so that no turn meets another's.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return times;
   }
}

int main(int argc, char **argv)
{
   std::uint64_t rows = 1000000;
   int rounds = 21;
   // Stops one short of the end so that argv[i + 1] exists; an option given last without a value
   // is ignored.
   for(int i = 1; i + 1 < argc; ++i)
   {
      if(std::string(argv[i]) == "--rows")
         rows = std::strtoull(argv[i + 1], nullptr, 10);
      // At least one round, because median needs a value; text that is not a number gives 0 and so
      // becomes 1.
      if(std::string(argv[i]) == "--rounds")
         rounds = std::max(1, std::atoi(argv[i + 1]));
   }
   if(env("PLOTWELL_TEST_DSN").empty())
   {
      std::fprintf(stderr, "bench_db_table: start the server first: eval \"$(scripts/dbserver start)\"\n");
      return 2;
   }
   // The size is tested first, so a table too small for the benchmark ends the run before
   // make_table can drop or create anything.
   if(rows < 2000 || !make_table(rows))
      return 1;
   // Started before the first data file is opened and stopped after the block below has ended,
   // when the source, the controller and the files' listeners are gone.
   Plotwell::StartQelMessageServices();
   int result = 0;
   {
      Plotwell::TQelDataSource source(connection_string(database));
      testsupport::plotwell::ControllerStandIn controller;
      // The controller holds a pointer to source, which is declared first and so outlives it.
      controller.data_source = &source;

      // Turn about, each round in the other order; one of each first, untimed.
      bool right = true;
      plain_first_rows();
      our_first_rows(source, right);
      std::vector<double> ours, returned, counted, floor, query;
      for(int round = 0; round < rounds; ++round)
      {
         for(int turn = 0; turn < 2; ++turn)
         {
            // Round 0 runs ours then the floor, round 1 the floor then ours, and so on, so neither
            // side gains from a fixed place in the order.
            if((turn == 0) == (round % 2 == 0))
            {
               OurTimes const times = our_first_rows(source, right);
               ours.push_back(times.whole);
               returned.push_back(times.returned);
               counted.push_back(times.counted);
            }
            else
            {
               PlainTimes const plain = plain_first_rows();
               floor.push_back(plain.whole);
               query.push_back(plain.query);
               right = right && plain.right;
            }
         }
      }
      double const our_time = median(ours), floor_time = median(floor);
      std::printf("%s.%s: %llu rows; rows 1-20, median of %d rounds turn about%s\n", database, table_name,
         static_cast<unsigned long long>(rows), rounds, right ? "" : "  WRONG VALUES");
      std::printf("  ours:  IndexFile until rows 1-20 are read       %8.1f ms (IndexFile returned after %.1f ms, "
                  "the rows were counted after %.1f ms)\n",
         our_time * 1e3, median(returned) * 1e3, median(counted) * 1e3);
      std::printf("  floor: plain ODBC connect and SELECT of rows 1-20 %6.1f ms (the query alone %.1f ms)\n",
         floor_time * 1e3, median(query) * 1e3);
      ratio("first rows, ours / floor", our_time, floor_time);

      Listener listener;
      auto *file = new Plotwell::TQelDBFile;
      file->Subscribe(&listener);
      Clock::time_point const start = Clock::now();
      file->IndexFile(std::string(table_name) + ";" + source.GetDataSourceCreationString());
      // Waits for LoadingFinished this time, not just for the first 20 rows.
      platform::pump_until([&] { return listener.done || !file->Connected(); }, std::chrono::minutes(30));
      double const indexed = seconds_since(start);

      // The plain query, through the same connection, at a time the walk's pages do not hold.
      std::uint32_t const far_row = static_cast<std::uint32_t>(rows * 7 / 10) + 1;
      Plotwell::TQelDBQueryResult plain;
      Plotwell::TColumnList columns = {"Temp", "Flag", "Total", "Label"};
      Plotwell::TDateTime const far_time = file->GetTimeStamp(far_row);
      std::vector<double> plain_times;
      for(int i = 0; i < 5; ++i)
      {
         // Copied before the clock starts, so the copy is not timed and the call cannot alter the
         // list used by the next round.
         Plotwell::TColumnList asked = columns;
         Clock::time_point const at = Clock::now();
         // Times are in days, so i * 1000.0 / 86400 steps back 1000 seconds a round. At one row a
         // second each query starts 1000 rows earlier than the last, and its 1001 rows share just
         // one with it.
         file->Connection().GetDataFromTime(plain, table_name, asked,
            Plotwell::TQelDateTime::FromDateTime(far_time - i * 1000.0 / 86400), 1001, true, true);
         plain_times.push_back(seconds_since(at));
      }
      double const plain_query = median(plain_times);

      // Rows of pages neither the walk nor the reads so far stored, each read once.
      std::vector<double> unstored_times;
      // plain holds the last of the five queries here, so its row count is the one checked.
      right = right && file->GetTotalLines() == rows && plain.GetNumRows() == 1001;
      for(int i = 0; i < 5; ++i)
      {
         // With 1,000,000 rows this gives 800,501, 830,501, 860,501, 890,501 and 920,501. The 3
         // percent steps keep the rows 30,000 apart, so that one read does not bring in the page
         // of the next.
         std::uint32_t const unstored_row = static_cast<std::uint32_t>(rows * (80 + 3 * i) / 100) + 501;
         Clock::time_point const at = Clock::now();
         std::string const value = file->GetElement(unstored_row, 5);
         unstored_times.push_back(seconds_since(at));
         std::string expected = "r";
         expected += std::to_string(unstored_row);
         right = right && value == expected;
      }
      std::printf("  IndexFile until 220 (indexed)                  %8.1f ms, %u rows counted%s\n", indexed * 1e3,
         file->GetTotalLines(), right ? "" : "  WRONG VALUES");
      std::printf("  plain GetDataFromTime of 1001 rows: %.1f ms (median of 5)\n", plain_query * 1e3);
      ratio("a row of a page not stored (median of 5)", median(unstored_times), plain_query);
      std::printf("  run list: %d runs, %zu bytes; %zu pages stored\n", file->RunCount(), file->RunBytes(),
         file->StoredPages().size());
      file->UnSubscribe(&listener);
      file->Release();
      // The exit status reports wrong values, not speed: a missed goal still returns 0.
      result = right ? 0 : 1;
   }
   Plotwell::StopQelMessageServices();
   return result;
}
