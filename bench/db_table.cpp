// How fast a large database table opens as a data file, beside one plain
// query of a page (1001 rows from a time, through the reader's own
// connection). Goals: rows 1-20 readable, and a row of a page not stored,
// each within 1.5 x the plain query's time.
//
//   eval "$(scripts/dbserver start)"; bench_db_table [--rows N]
//
// The table (default 1,000,000 rows at 1 s) is made once in the database
// twdb_test_bench of the server the variables name.
#include "bench/FileBench.h"
#include "plotwell/datafiles/database/TQelDBFile.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "tools/datagen/TwdbWriter.h"

#include "testsupport/plotwell/ViewStandIns.h"

#include "platform/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using filebench::Clock;
   using filebench::seconds_since;

   char const database[] = "twdb_test_bench";
   char const table_name[] = "BenchTable";

   std::string env(char const *name)
   {
      char const *value = std::getenv(name);
      return value ? value : "";
   }

   Plotwell::TMySQLConnectionString connection_string(std::string const &catalog)
   {
      Plotwell::TMySQLConnectionString string(env("PLOTWELL_TEST_DSN"));
      string.UserID = env("PLOTWELL_TEST_USER");
      string.Password = env("PLOTWELL_TEST_PASSWORD");
      string.InitialCatalog = catalog;
      return string;
   }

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
      Plotwell::TQelDBConnection admin(Plotwell::TQelDataSource(connection_string("twdb_test")), false);
      if(admin.Connect() != Plotwell::dbConnected)
      {
         std::fprintf(stderr, "bench_db_table: %s\n", admin.LastErrorMessage().c_str());
         return false;
      }
      {
         Plotwell::TQelDBConnection existing(Plotwell::TQelDataSource(connection_string(database)), false);
         if(existing.Connect() == Plotwell::dbConnected &&
            existing.GetNumRecordsInTable(table_name) == static_cast<std::int64_t>(rows))
            return true;
      }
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
      Datagen::twdb_statements(options, [&](std::string const &statement) { ok = ok && run_sql(db, statement); });
      std::printf("made %s.%s: %llu rows in %.1f s\n", database, table_name, static_cast<unsigned long long>(rows),
         seconds_since(start));
      return ok;
   }

   // Notes when the file's loading has finished.
   struct Listener: Plotwell::TObserver
   {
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

   void ratio(char const *what, double seconds, double plain)
   {
      std::printf("  %-40s %8.1f ms  %6.2f x the plain query (goal: at most 1.50)%s\n", what, seconds * 1e3,
         seconds / plain, seconds / plain <= 1.5 ? "" : "  MISSED");
   }
}

int main(int argc, char **argv)
{
   std::uint64_t rows = 1000000;
   for(int i = 1; i + 1 < argc; ++i)
      if(std::string(argv[i]) == "--rows")
         rows = std::strtoull(argv[i + 1], nullptr, 10);
   if(env("PLOTWELL_TEST_DSN").empty())
   {
      std::fprintf(stderr, "bench_db_table: start the server first: eval \"$(scripts/dbserver start)\"\n");
      return 2;
   }
   if(rows < 2000 || !make_table(rows))
      return 1;
   Plotwell::StartQelMessageServices();
   int result = 0;
   {
      Plotwell::TQelDataSource source(connection_string(database));
      testsupport::plotwell::ControllerStandIn controller;
      controller.data_source = &source;
      Listener listener;
      auto *file = new Plotwell::TQelDBFile;
      file->Subscribe(&listener);

      Clock::time_point const start = Clock::now();
      file->IndexFile(std::string(table_name) + ";" + source.GetDataSourceCreationString());
      double const opened = seconds_since(start);
      platform::pump_until([&] { return !file->Connected() || file->GetTotalLines() > 0; }, std::chrono::minutes(1));
      double const first_page = seconds_since(start);
      std::size_t bytes = 0;
      for(std::uint32_t row = 1; row <= 20; ++row)
         for(std::int32_t column = 0; column <= static_cast<std::int32_t>(file->GetMaxColumns()); ++column)
            bytes += file->GetElement(row, column).size();
      double const first_rows = seconds_since(start);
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
         Plotwell::TColumnList asked = columns;
         Clock::time_point const at = Clock::now();
         file->Connection().GetDataFromTime(plain, table_name, asked,
            Plotwell::TQelDateTime::FromDateTime(far_time - i * 1000.0 / 86400), 1001, true, true);
         plain_times.push_back(seconds_since(at));
      }
      std::sort(plain_times.begin(), plain_times.end());
      double const plain_query = plain_times[plain_times.size() / 2];

      // Rows of pages neither the walk nor the reads so far stored, each read once.
      std::vector<double> unstored_times;
      bool right = file->GetTotalLines() == rows && plain.GetNumRows() == 1001 && bytes > 0;
      for(int i = 0; i < 5; ++i)
      {
         std::uint32_t const unstored_row = static_cast<std::uint32_t>(rows * (80 + 3 * i) / 100) + 501;
         Clock::time_point const at = Clock::now();
         std::string const value = file->GetElement(unstored_row, 5);
         unstored_times.push_back(seconds_since(at));
         std::string expected = "r";
         expected += std::to_string(unstored_row);
         right = right && value == expected;
      }
      std::sort(unstored_times.begin(), unstored_times.end());
      double const unstored = unstored_times[unstored_times.size() / 2];

      std::printf("%s.%s: %llu rows, %u counted, %zu bytes in rows 1-20%s\n", database, table_name,
         static_cast<unsigned long long>(rows), file->GetTotalLines(), bytes, right ? "" : "  WRONG VALUES");
      std::printf("  plain GetDataFromTime of 1001 rows: %.1f ms (median of 5)\n", plain_query * 1e3);
      ratio("IndexFile until rows 1-20 are read", first_rows, plain_query);
      std::printf("    (IndexFile returned after %.1f ms, the first page was in after %.1f ms)\n", opened * 1e3,
         first_page * 1e3);
      std::printf("  %-40s %8.1f ms\n", "IndexFile until 220 (indexed)", indexed * 1e3);
      ratio("a row of a page not stored (median of 5)", unstored, plain_query);
      std::printf("  run list: %d runs, %zu bytes; %zu pages stored\n", file->RunCount(), file->RunBytes(),
         file->StoredPages().size());
      file->UnSubscribe(&listener);
      file->Release();
      result = right ? 0 : 1;
   }
   Plotwell::StopQelMessageServices();
   return result;
}
