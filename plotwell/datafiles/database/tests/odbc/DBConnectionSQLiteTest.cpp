/*
 * Runs the database connection against real SQLite files through the ODBC driver manager and
 * checks statuses, error texts, column growth, value types, buffered reads and cancelling. The
 * fixture first writes the driver and data source settings, then opens a recording connection, and
 * the tests send SQL through its helpers and look at the result, the recorded errors and the
 * recorded growth. Both records accumulate, so tests clear them before the step they measure. The
 * last test needs no data source: it feeds version answers to a server connection that is never
 * opened and reads back the process-wide SQL settings.
 */
#include "plotwell/datafiles/database/TQelDBConnection.h"

#include "plotwell/datafiles/database/tests/RecordingConnection.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

using namespace Plotwell;
using testsupport::RecordingConnection;

namespace
{
   // The driver manager reads its system folder once per process: one for
   // the whole program names the driver, kept loaded so that the leak check
   // still knows whose allocations it finds.
   void DriverSettingsOnce()
   {
      // Static, so the folder lives until the program ends and ODBCSYSINI stays valid for each
      // later test, not just the one that created it.
      static testsupport::ScratchDir system;
      static bool done = false;
      if(done)
         return;
      testsupport::write_file(system / "odbcinst.ini",
         "[SQLite3]\nDriver=" PLOTWELL_SQLITE_ODBC_DRIVER "\nDontDLClose=1\n");
      ::setenv("ODBCSYSINI", system.str().c_str(), 1);
      done = true;
   }

   // A data source "Scratch" on a fresh SQLite file, in a user odbc.ini of
   // the test's own.
   class SQLiteConnection: public ::testing::Test
   {
   protected:
      // Members are destroyed in reverse order: the connection goes first, while the error list
      // its callback writes to and the folder with its database file still exist.
      testsupport::ScratchDir dir;
      std::unique_ptr<testsupport::EnvGuard> userIni;
      std::vector<std::pair<TQelDBStatus, std::string>> errors;
      std::unique_ptr<RecordingConnection> db;

      // The order matters: the driver must be registered as SQLite3 and ODBCINI must point at the
      // new odbc.ini before Open looks up "Scratch". The Driver entry here refers to the section
      // name in odbcinst.ini.
      void SetUp() override
      {
         DriverSettingsOnce();
         testsupport::write_file(dir / "odbc.ini",
            "[Scratch]\nDriver=SQLite3\nDatabase=" + (dir / "scratch.db").string() + "\n");
         userIni = std::make_unique<testsupport::EnvGuard>("ODBCINI", (dir / "odbc.ini").string().c_str());
         db = Open("Scratch");
      }

      // Returns the connection whether or not it connected, so a test can examine a failure. The
      // callback is set before Connect so that a connection error is recorded too; it captures the
      // fixture, so the connection must not outlive it.
      std::unique_ptr<RecordingConnection> Open(std::string const &DSN)
      {
         TQelDataSource source{TSQLConnectionString(DSN)};
         auto connection = std::make_unique<RecordingConnection>(source, false);
         connection->OnError = [this](TQelDBStatus code, std::string const &reason) {
            errors.emplace_back(code, reason);
         };
         connection->Connect();
         return connection;
      }

      // A failed ASSERT leaves only this helper, not the calling test, which carries on after the
      // failure is recorded.
      void Exec(std::string const &SQL)
      {
         db->RunSQLCommand(SQL, false);
         ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << SQL << ": " << db->LastErrorMessage();
      }

      // Creates the table as well, so it can run only once per test. The recursion starts from row
      // 1 and stops at Rows; dividing by 4.0 keeps fractions, so row 2 is (2, 0.5, 'row2').
      void FillNumbers(int Rows)
      {
         Exec("CREATE TABLE n (i INTEGER, d DOUBLE, t VARCHAR(20))");
         Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + std::to_string(Rows) +
              ") INSERT INTO n SELECT x, x / 4.0, 'row' || x FROM c");
      }

      // Checks nothing itself: after a failed statement the caller simply gets a result without
      // columns.
      TQelDBQueryResult Query(std::string const &SQL, TColumnList const &Columns)
      {
         TQelDBQueryResult result("n");
         db->RunSQLCommandForTable(result, Columns, SQL, "n");
         return result;
      }
   };
}

TEST_F(SQLiteConnection, AMissingDataSourceIsNotConnected)
{
   // Drops whatever SetUp recorded, so that the first entry below comes from the missing source.
   errors.clear();
   auto missing = Open("NoSuchSource");
   EXPECT_FALSE(missing->Connected());
   EXPECT_EQ(missing->Connect(), dbNotConnected);
   EXPECT_EQ(missing->LastDBStatusForQuery(), dbNotConnected);
   auto const &message = missing->LastErrorMessage();
   std::string const head = "Could not connect to database.\r\n";
   ASSERT_EQ(message.compare(0, head.size(), head), 0) << message;
   EXPECT_NE(message.find("Data source name not found"), std::string::npos) << message;
   ASSERT_FALSE(errors.empty());
   // The first entry was recorded by the Connect inside Open, while the message was read after the
   // second Connect, so this also shows that both attempts give the same text.
   EXPECT_EQ(errors.front(), std::pair(dbNotConnected, message));
}

TEST_F(SQLiteConnection, AServerKindWithoutADriverSaysSo)
{
   // Connect must fail with a text naming the database kind and report it exactly once through the
   // callback.
   for(auto type: {SQLServer, SQLServerCompact})
   {
      errors.clear();
      auto string = NewConnectionString(type, "Scratch");
      TQelDataSource source{*string};
      TQelDBConnection connection(source, false);
      connection.OnError = [this](TQelDBStatus code, std::string const &reason) { errors.emplace_back(code, reason); };
      EXPECT_EQ(connection.Connect(), dbNotConnected);
      EXPECT_EQ(connection.LastErrorMessage(),
         "Could not connect to database.\r\nNo driver for " + source.GetDBTypeName() + " on this system.");
      EXPECT_EQ(errors.size(), 1u);
   }
}

TEST_F(SQLiteConnection, ABadQueryFailsWithTheDriversText)
{
   ASSERT_TRUE(db->Connected()) << db->LastErrorMessage();
   // Status and message are set in both modes; silent only keeps the callback from being called.
   // The list is cleared on each pass, or the error from the first would spoil the check for an
   // empty list in the second.
   for(bool silent: {false, true})
   {
      errors.clear();
      db->RunSQLCommand("SELECT * FROM nowhere", silent);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbQueryFail);
      auto const &message = db->LastErrorMessage();
      std::string const head = "Query to database failed\r\n";
      ASSERT_EQ(message.compare(0, head.size(), head), 0) << message;
      EXPECT_NE(message.find("nowhere"), std::string::npos) << message;
      if(silent)
         EXPECT_TRUE(errors.empty());
      else
         EXPECT_EQ(errors, (decltype(errors){{dbQueryFail, message}}));
      EXPECT_EQ(db->GetQueryStatus(), dbQueryNoID);
      // The result of a failed query is empty, with no second error.
      auto result = Query("SELECT * FROM nowhere", {"a"});
      EXPECT_EQ(result.GetNumColumns(), 0);
   }
   EXPECT_TRUE(db->Connected());
}

// An empty result still has its three columns, each of length 0. Reading row 0 is then out of
// range and gives null, and no growth is recorded because no row was stored.
TEST_F(SQLiteConnection, NoRowsGiveEmptyColumns)
{
   FillNumbers(3);
   auto result = Query("SELECT i, d, t FROM n WHERE i > 100", {"I", "D", "T"});
   ASSERT_EQ(result.GetNumColumns(), 3);
   for(int c = 0; c < 3; ++c)
      EXPECT_EQ(result.Column(c)->ColumnLength(), 0);
   EXPECT_EQ(result.GetNumRows(), 0);
   EXPECT_TRUE(IsNull(result.GetRowColumnValue(0, 0)));
   EXPECT_EQ(db->GetQueryStatus(), dbQueryFinished);
   EXPECT_TRUE(db->Growth.empty());
}

// Nine rows fit without growth, the tenth takes the columns to 100, and 1500 rows pass through
// 100, 1000 and 2000. Afterwards the length equals the row count, and that final trim is not
// recorded as growth.
TEST_F(SQLiteConnection, ColumnsGrowByTheRuleAndEndAtTheRowCount)
{
   struct Case
   {
      int rows;
      std::vector<std::int32_t> growth;
   } const cases[] = {
      {9, {}},
      {10, {100}},
      {25, {100}},
      {1500, {100, 1000, 2000}},
   };
   // One table serves all the cases, each selecting its first rows. There is no ORDER BY, so the
   // checks on the last row count on SQLite returning rows in insertion order.
   FillNumbers(1500);
   for(auto const &c: cases)
   {
      db->Growth.clear();
      auto result = Query("SELECT i, d, t FROM n WHERE i <= " + std::to_string(c.rows), {"I", "D", "T"});
      EXPECT_EQ(db->Growth, c.growth) << c.rows;
      ASSERT_EQ(result.GetNumRows(), c.rows);
      for(int col = 0; col < 3; ++col)
         EXPECT_EQ(result.Column(col)->ColumnLength(), c.rows);
      EXPECT_EQ(result.GetRowColumnValue(c.rows - 1, 0), TDBValue(std::int64_t(c.rows)));
      EXPECT_EQ(result.GetRowColumnValue(c.rows - 1, 2), TDBValue("row" + std::to_string(c.rows)));
      // The index c.rows is one past the last row and must read as null, not as spare capacity.
      EXPECT_TRUE(IsNull(result.GetRowColumnValue(c.rows, 0)));
   }
}

// An expected count at or below what the columns hold is no reason to
// shrink them: a longer result grows by the rule.
TEST_F(SQLiteConnection, AnExpectedRowCountIsTakenOnlyWhenLarger)
{
   // 50 is taken at once and covers 25 rows. 5 and 10 are not above the starting size, so growth
   // goes to 100 as usual. 30 is taken, but 45 rows exceed it, so the next step is ten times that,
   // 300.
   struct Case
   {
      std::int32_t expected;
      int rows;
      std::vector<std::int32_t> growth;
   } const cases[] = {
      {50, 25, {50}},
      {5, 25, {100}},
      {10, 25, {100}},
      {30, 45, {30, 300}},
   };
   FillNumbers(50);
   for(auto const &c: cases)
   {
      db->Growth.clear();
      db->SetExpectedRowCount(c.expected);
      auto result = Query("SELECT i, t FROM n WHERE i <= " + std::to_string(c.rows), {"i", "t"});
      db->SetExpectedRowCount(-1);
      EXPECT_EQ(db->Growth, c.growth) << c.expected;
      ASSERT_EQ(result.GetNumRows(), c.rows);
      EXPECT_EQ(result.GetRowColumnValue(c.rows - 1, 1), TDBValue("row" + std::to_string(c.rows)));
   }
}

// Three fields are selected but two names given, so the third field is dropped. Column names come
// from the list, not from the SQL, and the second row's d is 2 / 4.0 = 0.5.
TEST_F(SQLiteConnection, FewerNamesThanFieldsLimitTheColumns)
{
   FillNumbers(2);
   auto result = Query("SELECT i, d, t FROM n", {"First", "Second"});
   ASSERT_EQ(result.GetNumColumns(), 2);
   EXPECT_EQ(result.Column(0)->ColumnName(), "First");
   EXPECT_EQ(result.Column(1)->ColumnName(), "Second");
   EXPECT_EQ(result.GetRowColumnValue(1, 1), TDBValue(0.5));
   EXPECT_EQ(result.DBType, UnKnown);
}

TEST_F(SQLiteConnection, ValuesKeepTheirKinds)
{
   Exec("CREATE TABLE v (i INTEGER, b BIGINT, d DOUBLE, t VARCHAR(10), s TIMESTAMP, dt DATE)");
   // 9007199254740993 is 2^53 + 1, which a double cannot hold, so getting it back exactly shows
   // that the value did not pass through floating point.
   Exec("INSERT INTO v VALUES (-3, 9007199254740993, 1.5, 'abc', '2024-05-06 05:06:07', '2024-05-06')");
   Exec("INSERT INTO v VALUES (NULL, NULL, NULL, NULL, NULL, NULL)");
   auto result = Query("SELECT i, b, d, t, s, dt FROM v", {"i", "b", "d", "t", "s", "dt"});
   ASSERT_EQ(result.GetNumRows(), 2);
   using T = TTob1DataType;
   std::vector<T> types;
   for(int c = 0; c < result.GetNumColumns(); ++c)
      types.push_back(result.Column(c)->DBDataType());
   // INTEGER and BIGINT share one type, as do TIMESTAMP and DATE.
   EXPECT_EQ(types, (std::vector<T>{T::dtLong, T::dtLong, T::dtIEEE8, T::dtStringSpec, T::dtSecNano, T::dtSecNano}));
   EXPECT_EQ(result.GetRowColumnValue(0, 0), TDBValue(std::int64_t(-3)));
   EXPECT_EQ(result.GetRowColumnValue(0, 1), TDBValue(std::int64_t(9007199254740993LL)));
   EXPECT_EQ(result.GetRowColumnValue(0, 2), TDBValue(1.5));
   EXPECT_EQ(result.GetRowColumnValue(0, 3), TDBValue(std::string("abc")));
   TDateTime date = 0, time = 0;
   ASSERT_TRUE(TryEncodeDate(2024, 5, 6, date));
   ASSERT_TRUE(TryEncodeTime(5, 6, 7, 0, time));
   // get_if gives a null pointer if the value is of another kind, hence the ASSERT before it is
   // dereferenced.
   auto stamp = std::get_if<TDBDateTime>(&std::as_const(result.Column(4)->ColumnData())[0]);
   ASSERT_NE(stamp, nullptr);
   // Days counts whole days plus the time as a fraction, so a tolerance of 1e-9 is under a tenth
   // of a millisecond. The plain date below has no fraction and is compared exactly.
   EXPECT_NEAR(stamp->Days, date + time, 1e-9);
   EXPECT_EQ(result.GetRowColumnValue(0, 5), TDBValue(TDBDateTime{date}));
   for(int c = 0; c < 6; ++c)
      EXPECT_TRUE(IsNull(result.GetRowColumnValue(1, c))) << c;
}

TEST_F(SQLiteConnection, ALongTextIsReadWhole)
{
   Exec("CREATE TABLE l (t TEXT)");
   // hex writes two digits per byte, so 10000 zero bytes become 20000 '0' characters, a length the
   // TEXT declaration does not announce.
   Exec("INSERT INTO l VALUES (hex(zeroblob(10000)))");
   auto result = Query("SELECT t FROM l", {"t"});
   EXPECT_EQ(result.GetRowColumnValue(0, 0), TDBValue(std::string(20000, '0')));
}

TEST_F(SQLiteConnection, ColumnsOfATableFromTheCatalogue)
{
   Exec("CREATE TABLE Data1 (TmStamp TIMESTAMP, RecNum INTEGER, Temp DOUBLE)");
   // The entry already in the list must survive: names are appended, in the order the table
   // declares them.
   std::vector<std::string> list{"before"};
   db->GetColumns(list, "Data1", false);
   EXPECT_EQ(list, (std::vector<std::string>{"before", "TmStamp", "RecNum", "Temp"}));
   // The next query is an ordinary one again.
   FillNumbers(1);
   EXPECT_EQ(Query("SELECT i FROM n", {"i"}).GetRowColumnValue(0, 0), TDBValue(std::int64_t(1)));
}

// In buffered mode the query leaves the passed result empty, and rows come from
// GetBufferedQueryResults instead. Five rows at two per slice give 2, 2 and 1; the short slice is
// the one that reports finished. Each call replaces the previous slice's rows.
TEST_F(SQLiteConnection, BufferedModeReadsInSlices)
{
   FillNumbers(5);
   db->SetDoBufferedQueries(true);
   db->SetBufferedQuerySize(2);
   TQelDBQueryResult ignored;
   db->RunSQLCommandForTable(ignored, {"I"}, "SELECT i FROM n ORDER BY i", "n");
   EXPECT_EQ(ignored.GetNumColumns(), 0);
   TBufferedQueryResult slice;
   std::vector<std::vector<std::string>> rows;
   std::vector<TQelDBQueryStatus> statuses;
   for(int i = 0; i < 3; ++i)
   {
      db->GetBufferedQueryResults(slice);
      EXPECT_EQ(slice.TableName, "n");
      EXPECT_EQ(slice.ColumnList, TColumnList{"I"});
      std::vector<std::string> values;
      slice.QueryResult.GetStringListForColumn(values, 0);
      rows.push_back(values);
      statuses.push_back(slice.QueryStatus);
   }
   EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "2"}, {"3", "4"}, {"5"}}));
   EXPECT_EQ(statuses, (std::vector<TQelDBQueryStatus>{dbQueryBusy, dbQueryBusy, dbQueryFinished}));
   db->SetDoBufferedQueries(false);
   // With buffering off there is nothing to fetch, and the slice, still holding row 5, must be
   // emptied.
   db->GetBufferedQueryResults(slice);
   EXPECT_EQ(slice.QueryStatus, dbQueryNoID);
   EXPECT_EQ(slice.QueryResult.GetNumColumns(), 0);
}

// The table reader stops its workers this way. Cancel is asked again until
// the statement has returned, so it does not matter when it starts.
TEST_F(SQLiteConnection, AStatementCanBeCancelledFromAnotherThread)
{
   std::atomic<bool> done{false};
   std::thread worker([&] {
      // The recursion has no end, so only a cancel can finish it. Running silently keeps this
      // thread from writing to the error list, which has no lock.
      db->RunSQLCommand("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c", true);
      done = true;
   });
   auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
   while(!done && std::chrono::steady_clock::now() < deadline)
   {
      db->Cancel();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
   }
   ASSERT_TRUE(done) << "the statement was not cancelled";
   // After the join only this thread uses the connection. A cancelled statement counts as a failed
   // query, yet the connection must still run new ones.
   worker.join();
   EXPECT_EQ(db->LastDBStatusForQuery(), dbQueryFail);
   EXPECT_EQ(db->GetQueryStatus(), dbQueryNoID);
   FillNumbers(1);
   EXPECT_EQ(Query("SELECT i FROM n", {"i"}).GetNumRows(), 1);
}

TEST_F(SQLiteConnection, ClosingAndOpeningAgain)
{
   ASSERT_TRUE(db->Connected());
   db->Close();
   EXPECT_FALSE(db->Connected());
   EXPECT_FALSE(db->IsStillConnected());
   errors.clear();
   // A command on a closed connection does not reopen it: it fails, names the data source and
   // reports once. An explicit Connect on the same object then makes it usable again.
   db->RunSQLCommand("SELECT 1", false);
   EXPECT_EQ(db->LastDBStatusForQuery(), dbNotConnected);
   EXPECT_EQ(db->LastErrorMessage(), "Connection to Scratch was lost.");
   EXPECT_EQ(errors.size(), 1u);
   EXPECT_EQ(db->Connect(), dbConnected);
   Exec("SELECT 1");
   EXPECT_EQ(db->GetConnectionString(), "DSN={Scratch};");
}

namespace
{
   // A SQL Server connection whose version answer is given: no such server
   // can be reached here.
   class StandInServer: public RecordingConnection
   {
   public:
      using RecordingConnection::RecordingConnection;
      std::string Answer;
      // SetSQLServerInfo gets its version text through this override, so the test can set Answer
      // and never call Connect.
      std::string GetSQLServerVersion() override { return Answer; }
   };
}

TEST(SQLServerVersion, TheAnswerChoosesTheTimeStampExpression)
{
   TQelDataSource source{TSQLServerConnectionString("host")};
   StandInServer server(source, false);
   // The leading number decides: 9 gives v2005 and 11 gives v2012, while text without one falls
   // back to v2008. The order counts: v2005 comes again just before the empty answer, so the
   // fallback must really replace it, and the last case leaves v2008 for the MySQL check below.
   struct Case
   {
      char const *answer;
      TSQLServerVersion version;
      char const *expression;
   } const cases[] = {
      {"9.00.1399.06", v2005, TSQLCreator::SQLServerTimeStamp2005},
      {"11.0.2100.60", v2012, TSQLCreator::SQLServerTimeStampNanoseconds},
      {"9.00.1399.06", v2005, TSQLCreator::SQLServerTimeStamp2005},
      {"", v2008, TSQLCreator::SQLServerTimeStampNanoseconds},
      {"no version", v2008, TSQLCreator::SQLServerTimeStampNanoseconds},
      {"x.1", v2008, TSQLCreator::SQLServerTimeStampNanoseconds},
   };
   for(auto const &c: cases)
   {
      server.Answer = c.answer;
      server.SetSQLServerInfo(true);
      EXPECT_EQ(TSQLCreator::GetClassSQLServerVersion(), c.version) << c.answer;
      EXPECT_EQ(TSQLCreator::GetClassSQLServerTimeStamp(), c.expression) << c.answer;
   }
   // A MySQL connection leaves the process-wide version alone.
   TQelDataSource mysql{TMySQLConnectionString("x")};
   RecordingConnection other(mysql, false);
   other.SetSQLServerInfo(true);
   EXPECT_EQ(TSQLCreator::GetClassSQLServerVersion(), v2008);
}
