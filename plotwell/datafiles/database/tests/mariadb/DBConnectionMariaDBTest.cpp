/*
 * Runs TQelDBConnection against a live MariaDB server and checks the rows, column types, name
 * lists and failure states it gives back. For a fixture test, SetUp builds a database named after
 * the process through the connection class under test, and TearDown drops it again. A test reads
 * the outcome of a call from LastDBStatusForQuery and from the list that the OnError handler
 * fills, so it clears that list before counting the errors of one step. Expected values follow
 * from how the rows were made: record x of Tbl1 has the stamp of second x, Temp x / 2 and Label
 * "r" plus x. The last test stops its server process and therefore starts one of its own.
 */
#include "plotwell/datafiles/database/TQelDBConnection.h"

#include "plotwell/datafiles/database/tests/RecordingConnection.h"
#include "plotwell/datafiles/database/tests/TestServer.h"

#include "plotwell/datafiles/QelTypes.h"
#include "plotwell/runtime/AsciiText.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <unistd.h>

using namespace Plotwell;
using testsupport::RecordingConnection;

namespace
{
   using dbtest::Env;

   // A stamp counted from midnight of 2024-01-01, the base of the rows in Tbl1: At(10) is the
   // stamp of record 10, and At(1, 250000000) lies 1.25 s after midnight.
   TQelDateTime At(int Second, int Nanosecond = 0)
   {
      std::int64_t value = 0;
      qelSetTimeComponents(value, 2024, 1, 1, 0, 0, 0, 0);
      // Time values count nanoseconds. The LL suffix makes the product 64 bits wide; as a 32-bit
      // int it would overflow from Second = 3 on.
      return TQelDateTime(value + Second * 1000000000LL + Nanosecond);
   }

   // A TWDB schema in a database of this test program's own on the server
   // that scripts/dbserver started: the three metadata tables and data
   // tables Tbl1 (5000 rows, one a second from 2024-01-01 00:00:01, RecNum
   // 1 to 5000), Tbl2 and Tbl10.
   class MariaDB: public ::testing::Test
   {
   protected:
      // Stays empty until SetUp has found the server's variables, which is how TearDown knows
      // whether there is a database to drop.
      std::string database;
      // Shared by all connections that Open makes, so errors of an admin or victim connection land
      // here together with those of db.
      std::vector<std::pair<TQelDBStatus, std::string>> errors;
      // The connection most tests use. It is closed before the database it stands on is dropped.
      std::unique_ptr<RecordingConnection> db;

      static TQelDataSource Source(std::string const &Database)
      {
         return TQelDataSource(dbtest::ConnectionString(Database));
      }

      // Hands the connection back even when connecting failed, since a gtest ASSERT cannot be used
      // in a function that returns a value; SetUp checks Connected() itself. The handler holds
      // this, so the connection must not outlive the fixture.
      std::unique_ptr<RecordingConnection> Open(std::string const &Database)
      {
         auto connection = std::make_unique<RecordingConnection>(Source(Database), false);
         // Set before Connect, because a failing Connect reports through OnError as well.
         connection->OnError = [this](TQelDBStatus code, std::string const &reason) {
            errors.emplace_back(code, reason);
         };
         EXPECT_EQ(connection->Connect(), dbConnected) << connection->LastErrorMessage();
         return connection;
      }

      // A failure in here is fatal but leaves just the helper: the caller goes on with its next
      // line, and the test ends as failed.
      void Exec(TQelDBConnection &Connection, std::string const &SQL) { dbtest::Exec(Connection, SQL); }

      // Builds the schema anew for each test. A fatal failure here makes gtest skip the test body,
      // while TearDown still runs.
      void SetUp() override
      {
         dbtest::RequireServer();
         // The ASSERT in RequireServer returns from that function alone, so SetUp has to look for
         // the failure and leave by itself. It does so before database is set, and TearDown then
         // opens nothing.
         if(HasFatalFailure())
            return;
         // The process id keeps test programs that run at the same time on one server apart. Tests
         // within this program share the name one after another, hence the DROP before the CREATE.
         database = "twdb_test_" + std::to_string(::getpid());
         // Connects to a database that already exists, as the test's own one cannot be named in a
         // connection before it is created.
         auto admin = Open("twdb_test");
         ASSERT_TRUE(admin->Connected());
         Exec(*admin, "DROP DATABASE IF EXISTS " + database);
         Exec(*admin, "CREATE DATABASE " + database);
         db = Open(database);
         ASSERT_TRUE(db->Connected());
         // The order matters: max_recursive_iterations is set for this session and must precede
         // the recursive INSERT, which adds one row per iteration up to x = 5000. Tbl10 is
         // registered before Tbl2 so that the list tests can see sorting at work, and it stays
         // without rows. Tbl2 holds one stamp with a fraction and one Null stamp.
         for(auto sql: {
                "CREATE TABLE TWDBStationMeta (stationID INT PRIMARY KEY, twStationName VARCHAR(64))",
                "CREATE TABLE TWDBTableMeta (tableID INT PRIMARY KEY, dbTableName VARCHAR(64), "
                "TWDBStationMeta_stationID INT)",
                "CREATE TABLE TWDBColumnMeta (TWDBTableMeta_tableID INT, dbColumnName VARCHAR(64), "
                "twColumnName VARCHAR(64), process VARCHAR(16), units VARCHAR(16), dataType VARCHAR(16), "
                "columnOrder INT, active BIT)",
                "INSERT INTO TWDBStationMeta VALUES (1, 'Station')",
                "INSERT INTO TWDBTableMeta VALUES (1, 'Tbl1', 1), (2, 'Tbl10', 1), (3, 'Tbl2', 1)",
                "INSERT INTO TWDBColumnMeta VALUES (1, 'Temp', 'Temp_C', 'Avg', 'degC', 'IEEE4', 1, 1), "
                "(1, 'Label', 'Label', 'Smp', '', 'ASCII', 2, 1), (3, 'Temp', 'T', 'Max', 'K', 'IEEE4', 1, 0)",
                "SET SESSION max_recursive_iterations = 10000",
                "CREATE TABLE Tbl1 (TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE, Label VARCHAR(16))",
                "INSERT INTO Tbl1 WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
                "SELECT TIMESTAMP('2024-01-01') + INTERVAL x SECOND, x, x / 2, CONCAT('r', x) FROM c",
                "CREATE TABLE Tbl2 (TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE)",
                "INSERT INTO Tbl2 VALUES ('2024-05-06 05:06:07.25', 1, 1.5), (NULL, 2, 2.5)",
                "CREATE TABLE Tbl10 (TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE)",
             })
            Exec(*db, sql);
         // Tests may then assert that the list is empty without seeing anything left from the
         // setup.
         errors.clear();
      }

      // Also runs after a SetUp that failed half way, when db may be null; reset accepts that. The
      // drop goes through another connection, since db is closed by then.
      void TearDown() override
      {
         db.reset();
         if(!database.empty())
         {
            auto admin = Open("twdb_test");
            admin->RunSQLCommand("DROP DATABASE IF EXISTS " + database, true);
         }
      }

      // The record numbers in row order. RecNum is column 2 because the data queries put TmStamp
      // and NANOSECONDS in front of it.
      std::vector<std::int64_t> RecNums(TQelDBQueryResult const &Result)
      {
         std::vector<std::int64_t> values;
         for(std::int32_t row = 0; row < Result.GetNumRows(); ++row)
            values.push_back(DBValueToInt64(Result.GetRowColumnValue(row, 2)));
         return values;
      }
   };
}

// Asks for 1001 rows and checks that the result is sized for all of them in its first growth step,
// then that the first and last rows hold the right values.
TEST_F(MariaDB, FirstRowsGrowStraightToTheExpectedCount)
{
   TQelDBQueryResult result;
   TColumnList columns{"Temp", "Label"};
   db->GetDataFirst(result, "Tbl1", columns, 1001);
   ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();
   // The list is input and output: the query puts the three key columns before the two names asked
   // for.
   EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum", "Temp", "Label"}));
   ASSERT_FALSE(db->Growth.empty());
   // A smaller first step would show here as a value below 1001.
   EXPECT_EQ(db->Growth.front(), 1001);
   ASSERT_EQ(result.GetNumColumns(), 5);
   for(int c = 0; c < 5; ++c)
      EXPECT_EQ(result.Column(c)->ColumnLength(), 1001) << c;
   EXPECT_EQ(result.DBType, MySQL);
   EXPECT_EQ(result.GetTimeStamp(0).Value, At(1).Value);
   EXPECT_EQ(result.GetLastTimeStamp().Value, At(1001).Value);
   // Row indexes start at 0 and records at 1, so row 1000 is record 1001, with Temp 1001 / 2 =
   // 500.5. The unsigned column arrives as an unsigned 64-bit value, and the comparison includes
   // that type.
   EXPECT_EQ(result.GetRowColumnValue(1000, 2), TDBValue(std::uint64_t(1001)));
   EXPECT_EQ(result.GetRowColumnValue(1000, 3), TDBValue(500.5));
   EXPECT_EQ(result.GetRowColumnValue(1000, 4), TDBValue(std::string("r1001")));
}

// Runs the data queries of the connection over Tbl1 from one table of cases. Since record x lies
// at second x, the expected record numbers also fix the expected stamps.
TEST_F(MariaDB, EachDataQueryGivesItsRows)
{
   using Query = std::function<void(TQelDBQueryResult &, TColumnList &)>;
   struct Case
   {
      char const *name;
      Query query;
      std::vector<std::int64_t> records;
   };
   // Both ends are included: range(5, 8) gives 5, 6, 7, 8.
   auto range = [](std::int64_t first, std::int64_t last) {
      std::vector<std::int64_t> values;
      for(auto v = first; v <= last; ++v)
         values.push_back(v);
      return values;
   };
   auto &c = *db;
   // The cases come in pairs that differ in a flag or a limit. From At(10), an included start
   // gives 10 to 12 and an excluded one 11 to 13; between At(5) and At(8) excluding both ends
   // leaves 6 and 7. "begin end cut" spans seconds 5 to 100 but its limit of 3 keeps the earliest
   // rows, 5 to 7. "last" still expects ascending order, 4998 to 5000.
   std::vector<Case> const cases = {
      {"first", [&](auto &r, auto &l) { c.GetDataFirst(r, "Tbl1", l, 3); }, {1, 2, 3}},
      {"last", [&](auto &r, auto &l) { c.GetDataLast(r, "Tbl1", l, 3); }, {4998, 4999, 5000}},
      {"from first time", [&](auto &r, auto &l) { c.GetDataFromFirstTime(r, "Tbl1", l, 2); }, {1, 2}},
      {"from time", [&](auto &r, auto &l) { c.GetDataFromTime(r, "Tbl1", l, At(10), 3, true, false); },
         {10, 11, 12}},
      {"after time", [&](auto &r, auto &l) { c.GetDataFromTime(r, "Tbl1", l, At(10), 3, false, false); },
         {11, 12, 13}},
      {"from record", [&](auto &r, auto &l) { c.GetDataFromRecNumber(r, "Tbl1", l, 4995, true); },
         range(4995, 5000)},
      {"after record", [&](auto &r, auto &l) { c.GetDataFromRecNumber(r, "Tbl1", l, 4995, false); },
         range(4996, 5000)},
      {"between times", [&](auto &r, auto &l) { c.GetDataBetweenTime(r, "Tbl1", l, At(5), At(8), true, true); },
         range(5, 8)},
      {"inside times", [&](auto &r, auto &l) { c.GetDataBetweenTime(r, "Tbl1", l, At(5), At(8), false, false); },
         range(6, 7)},
      {"begin end", [&](auto &r, auto &l) { c.GetDataBeginEnd("Tbl1", l, At(5), At(8), 10, r, true, true); },
         range(5, 8)},
      {"begin end cut", [&](auto &r, auto &l) { c.GetDataBeginEnd("Tbl1", l, At(5), At(100), 3, r, true, true); },
         range(5, 7)},
      {"begin end records",
         [&](auto &r, auto &l) { c.GetDataBeginEnd("Tbl1", l, At(5), At(8), 5, 8, 10, r, true); }, range(5, 8)},
      {"time and record",
         [&](auto &r, auto &l) { c.GetDataTimeRecordNum(r, "Tbl1", l, At(10), 10, 3, true, false); },
         {10, 11, 12}},
   };
   for(auto const &test: cases)
   {
      TQelDBQueryResult result;
      // Made anew for each case, because the query rewrites the list it is given.
      TColumnList columns{"Temp"};
      test.query(result, columns);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbSuccess) << test.name << ": " << db->LastErrorMessage();
      EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum", "Temp"})) << test.name;
      EXPECT_EQ(RecNums(result), test.records) << test.name;
      for(std::int32_t row = 0; row < result.GetNumRows(); ++row)
      {
         auto record = RecNums(result)[static_cast<std::size_t>(row)];
         // Catches a row whose stamp and record come from different table rows, which the record
         // numbers alone would not reveal.
         EXPECT_EQ(result.GetTimeStamp(row).Value, At(static_cast<int>(record)).Value) << test.name << " " << row;
      }
   }
   EXPECT_TRUE(errors.empty());
}

// Reads a stamp with a fraction and a Null stamp from Tbl2, and checks which column types the
// driver's descriptions lead to.
TEST_F(MariaDB, FractionsAndNullStamps)
{
   TQelDBQueryResult result;
   TColumnList columns{"Temp"};
   db->GetDataFirst(result, "Tbl2", columns, 10);
   ASSERT_EQ(result.GetNumRows(), 2) << db->LastErrorMessage();
   // DATETIME(6) and INT UNSIGNED as the driver describes them.
   EXPECT_EQ(db->GetFieldType(0), 135);
   EXPECT_EQ(db->GetFieldType(2), 19);
   EXPECT_EQ(result.Column(0)->DBDataType(), TTob1DataType::dtSecNano);
   EXPECT_EQ(result.Column(2)->DBDataType(), TTob1DataType::dtULong);
   // Time order puts the Null stamp first.
   EXPECT_EQ(RecNums(result), (std::vector<std::int64_t>{2, 1}));
   EXPECT_TRUE(IsNull(result.GetRowColumnValue(0, 0)));
   // A Null stamp reads as 0, so TimeStampExists is what tells it from a real time value.
   EXPECT_FALSE(result.TimeStampExists(0));
   EXPECT_EQ(result.GetTimeStamp(0).Value, 0);
   // The fraction .25 comes back in the NANOSECONDS column as 250000000.
   EXPECT_EQ(DBValueToInt64(result.GetRowColumnValue(1, 1)), 250000000);
   std::int64_t expected = 0;
   qelSetTimeComponents(expected, 2024, 5, 6, 5, 6, 7, 250000000);
   // GetTimeStamp gives the whole time, fraction included, so no caller has to add the NANOSECONDS
   // column.
   EXPECT_EQ(result.GetTimeStamp(1).Value, expected);
}

// Checks the table, database and column lists, the metadata queries and the row count against the
// schema that SetUp made.
TEST_F(MariaDB, CatalogueAndMetadata)
{
   std::vector<std::string> tables;
   db->GetTables(tables, false);
   // Numbers within names count as numbers: Tbl10 follows Tbl2, where a plain text sort would put
   // it right after Tbl1. The metadata tables are listed as well.
   EXPECT_EQ(tables, (std::vector<std::string>{"Tbl1", "Tbl2", "Tbl10", "TWDBColumnMeta", "TWDBStationMeta",
                        "TWDBTableMeta"}));
   // The entry put in beforehand must survive, as the call appends to the list.
   std::vector<std::string> registered{"Earlier"};
   db->GetTablesFromMetaTable(registered, false);
   EXPECT_EQ(registered, (std::vector<std::string>{"Earlier", "Tbl1", "Tbl2", "Tbl10"}));

   std::vector<std::string> databases;
   db->GetInitialCatalog(databases, false);
   // Looks for one name and does not compare the whole list, because the server holds other
   // databases too.
   EXPECT_NE(std::find(databases.begin(), databases.end(), database), databases.end());

   std::vector<std::string> columns;
   db->GetColumns(columns, "Tbl1", false);
   EXPECT_EQ(columns, (std::vector<std::string>{"TmStamp", "RecNum", "Temp", "Label"}));

   TQelDBQueryResult units;
   db->GetProcessAndUnitsForTable(units, {"Temp"}, "Tbl1");
   ASSERT_EQ(units.GetNumRows(), 1) << db->LastErrorMessage();
   std::vector<std::string> row;
   for(int c = 0; c < 3; ++c)
      row.push_back(DBValueToText(units.GetRowColumnValue(0, c)));
   EXPECT_EQ(row, (std::vector<std::string>{"Temp", "Avg", "degC"}));
   EXPECT_EQ(units.Column(1)->ColumnName(), "process");

   TQelDBQueryResult meta;
   db->GetMetaDataForTable(meta, "Tbl1");
   EXPECT_EQ(meta.TableName(), "MetaTable");
   ASSERT_EQ(meta.GetNumColumns(), 9) << db->LastErrorMessage();
   // Tbl1 has two rows in TWDBColumnMeta, for Temp and Label. TmStamp and RecNum have none there.
   EXPECT_EQ(meta.GetNumRows(), 2);
   std::vector<std::string> names;
   for(int c = 0; c < 9; ++c)
      names.push_back(meta.Column(c)->ColumnName());
   EXPECT_EQ(names, (std::vector<std::string>{"dbTableName", "dbColumnName", "twStationName", "twColumnName",
                       "process", "units", "dataType", "columnOrder", "active"}));
   EXPECT_EQ(DBValueToText(meta.GetRowColumnValue(0, 2)), "Station");

   EXPECT_EQ(db->GetNumRecordsInTable("Tbl1"), 5000);
   // A missing table counts 0, just like an empty one; the status is what tells the two apart.
   EXPECT_EQ(db->GetNumRecordsInTable("NoSuchTable"), 0);
   EXPECT_EQ(db->LastDBStatusForQuery(), dbQueryFail);
}

// With the connection closed both list calls fail, and the caller's list must keep its entry and
// gain nothing.
TEST_F(MariaDB, AFailingListAddsNothing)
{
   db->Close();
   std::vector<std::string> tables{"kept"};
   db->GetTables(tables, false);
   EXPECT_EQ(tables, std::vector<std::string>{"kept"});
   db->GetTablesFromMetaTable(tables, false);
   EXPECT_EQ(tables, std::vector<std::string>{"kept"});
   EXPECT_FALSE(errors.empty());
}

// The driver manager takes an empty data source name for the first source
// it knows, here the server's, which lets the local user in without a
// password: a connection nobody chose. Ours refuses the name.
TEST_F(MariaDB, AnEmptyDataSourceNameIsNoConnection)
{
   // Plain ODBC calls first show how the driver manager itself treats the empty name; without
   // that, a refusal by TQelDBConnection would prove nothing.
   SQLHENV environment = SQL_NULL_HENV;
   SQLHDBC raw = SQL_NULL_HDBC;
   ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)));
   SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
   ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &raw)));
   SQLCHAR text[] = "DSN={};";
   bool const taken = SQL_SUCCEEDED(
      SQLDriverConnect(raw, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
   // ODBC wants this order: disconnect, free the connection handle, then the environment. A handle
   // that is still connected, or still has a child, cannot be freed.
   if(taken)
      SQLDisconnect(raw);
   SQLFreeHandle(SQL_HANDLE_DBC, raw);
   SQLFreeHandle(SQL_HANDLE_ENV, environment);
   EXPECT_TRUE(taken) << "the driver manager refuses an empty name itself: this test shows nothing";

   TMySQLConnectionString withLogin("");
   withLogin.UserID = Env("PLOTWELL_TEST_USER");
   withLogin.Password = Env("PLOTWELL_TEST_PASSWORD");
   TSQLConnectionString const plain("");
   // Tries the empty name with and without a login. The list holds pointers because copies of the
   // base type would cut off what the derived connection string adds.
   for(TSQLConnectionString const *source: std::initializer_list<TSQLConnectionString const *>{&withLogin, &plain})
   {
      errors.clear();
      // Made directly and not with Open, which expects the connection to succeed.
      TQelDBConnection connection(TQelDataSource(*source), false);
      connection.OnError = [this](TQelDBStatus code, std::string const &reason) { errors.emplace_back(code, reason); };
      EXPECT_EQ(connection.Connect(), dbNotConnected);
      EXPECT_EQ(connection.LastErrorMessage(), "Could not connect to database.\r\nNo data source is named.");
      // One refusal must be reported once.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].first, dbNotConnected);
   }
}

// Kills the session of a connection from the server's side and checks how the next statement
// reports it, first without and then with reconnecting after a failure.
TEST_F(MariaDB, AKilledSessionIsLost)
{
   for(bool reconnect: {false, true})
   {
      auto victim = Open(database);
      victim->SetDoDisconnectOnQuery(reconnect);
      EXPECT_TRUE(victim->IsStillConnected()) << victim->LastErrorMessage();
      TQelDBQueryResult id;
      // The server's id of this session is what KILL needs, and db sends it from a session of its
      // own.
      victim->RunSQLCommandForTable(id, {"id"}, "SELECT CONNECTION_ID()", "id");
      Exec(*db, "KILL " + DBValueToText(id.GetRowColumnValue(0, 0)));
      errors.clear();
      // The client learns of the loss from this statement. It fails in both modes, even where a
      // new connection follows, and is not repeated unseen.
      victim->RunSQLCommand("SELECT 1", false);
      EXPECT_EQ(victim->LastDBStatusForQuery(), dbNotConnected) << victim->LastErrorMessage();
      EXPECT_EQ(victim->LastErrorMessage(), "Connection to " + Env("PLOTWELL_TEST_DSN") + " was lost.");
      EXPECT_EQ(errors.size(), 1u);
      if(reconnect)
      {
         // A new connection followed the failure.
         Exec(*victim, "SELECT 1");
         EXPECT_TRUE(victim->IsStillConnected());
      }
      else
         EXPECT_FALSE(victim->IsStillConnected());
   }
}

// Sends the text of each listed builder call to the server, so that a syntax error in the MySQL
// dialect shows even where no other test looks at the rows.
TEST_F(MariaDB, EveryStatementOfTheBuilderRuns)
{
   auto const d = MySQL;
   TColumnList l{"Temp", "Label"};
   TColumnList meta;
   // Filled by the two metadata builders while the list below is made; their statements contain
   // placeholders and cannot run without these values.
   TSQLParameters units, metadata;
   // The builders change the column list they get, so l is assigned again inside each call that
   // takes it. A braced list evaluates its entries from left to right, which keeps these
   // assignments apart. Entries 15 and 16 are picked by position further down, so an entry added
   // before them shifts those indexes.
   std::vector<std::string> const statements = {
      TSQLCreator::GetDataFirst(d, "Tbl1", l = {"Temp"}, 5),
      TSQLCreator::GetDataLast(d, "Tbl1", l = {"Temp"}, 5),
      TSQLCreator::GetDataFromFirstTime(d, "Tbl1", l = {"Temp"}, 5),
      TSQLCreator::GetDataFromTime(d, "Tbl1", l = {"Temp"}, At(3), 5, true, true),
      TSQLCreator::GetDataFromTime(d, "Tbl1", l = {"Temp"}, At(3), 5, false, false),
      TSQLCreator::GetDataFromRecNumber(d, "Tbl1", l = {"Temp"}, 3, false),
      TSQLCreator::GetDataBetweenTime(d, "Tbl1", l = {"Temp"}, At(3), At(9), false, true),
      TSQLCreator::GetDataBeginEnd(d, "Tbl1", l = {"Temp"}, At(3), At(9), 4, false, false),
      TSQLCreator::GetDataBeginEnd(d, "Tbl1", l = {"Temp"}, At(3), At(9), 3, 9, 4, false),
      TSQLCreator::GetDataTimeRecordNum(d, "Tbl1", l = {"Temp"}, At(3), 3, 4, false, true),
      TSQLCreator::GetDataFirst(d, "Tbl1", l = {"TmStamp"}, 5),
      TSQLCreator::GetTables(d),
      TSQLCreator::GetTablesFromMetaTable(d),
      TSQLCreator::GetInitialCatalog(d),
      TSQLCreator::GetNumRecordsInTable(d, "Tbl1"),
      TSQLCreator::GetProcessAndUnitsForTable(d, "Tbl1", {"Temp", "La_el"}, units),
      TSQLCreator::GetMetaDataForTable(d, "Tbl1", meta, metadata),
      "SELECT '' from TWDBStationMeta where 1=0",
      TSQLCreator::GetDataFirstAllColumns(d, "Tbl1", 5),
   };
   for(auto const &sql: statements)
   {
      // Finds the parameters by comparing statement texts; all other statements run with an empty
      // set. The reference keeps the temporary alive until the end of the loop body.
      auto const &parameters = sql == statements[15] ? units : sql == statements[16] ? metadata : TSQLParameters{};
      db->RunSQLCommand(sql, parameters, false);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbSuccess) << sql << ": " << db->LastErrorMessage();
   }
}

// The first rows in one query hold what the column query and the first
// rows' query give, whatever the order of the table's columns and however
// hostile or long their names; a table without a record column fails the
// query, as the first rows' query would.
TEST_F(MariaDB, FirstRowsWithTheirColumnsInOneQuery)
{
   struct Case
   {
      char const *table;
      char const *columns;
      // False where the query has to fail and leave the result and the column list empty.
      bool read;
   } const cases[] = {
      {"Plain", "TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE, Label VARCHAR(20)", true},
      {"Reordered", "Label VARCHAR(20), RecNum INT UNSIGNED, Temp DOUBLE, TmStamp DATETIME(6)", true},
      {"Hostile", "TmStamp DATETIME(6), RecNum INT UNSIGNED, `z\\') UNION SELECT 1 -- x` DOUBLE, `tick``q\"` VARCHAR(20)",
         true},
      {"LongNames", "TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE, Label VARCHAR(20)", true},
      {"NoRecord", "TmStamp DATETIME(6), Temp DOUBLE, Label VARCHAR(20)", false},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.table);
      std::string columns = c.columns;
      // 64 characters is the longest column name the server accepts.
      if(std::string(c.table) == "LongNames")
         columns += ", `" + std::string(64, 'n') + "` INT, `" + std::string(64, 'm') + "` INT";
      Exec(*db, std::string("CREATE TABLE ") + c.table + " (" + columns + ")");
      std::vector<std::string> names;
      db->GetColumns(names, c.table, false);
      std::string values;
      // Rows go in from the latest to the earliest, so the first two rows come out right only if
      // the query sorts by stamp.
      for(int row = 3; row >= 1; --row)
      {
         std::string line;
         // The INSERT names no columns, so the values must follow the table's own order, which
         // GetColumns supplied. For row 3 that is a stamp of 3.25 s, Label 'L3', and 30 in every
         // other column, RecNum included.
         for(std::string const &name: names)
         {
            std::string const value = SameText(name, "TmStamp") ? "'2024-01-01 00:00:0" + std::to_string(row) + ".25'"
                                      : SameText(name, "Label") ? "'L" + std::to_string(row) + "'"
                                                                : std::to_string(row * 10);
            line += (line.empty() ? "" : ", ") + value;
         }
         values += (values.empty() ? "(" : ", (") + line + ")";
      }
      Exec(*db, std::string("INSERT INTO ") + c.table + " VALUES " + values);

      TQelDBQueryResult one;
      std::vector<std::string> described;
      // True does not mean that the query succeeded: it is expected for NoRecord as well, whose
      // failure shows in the status.
      ASSERT_TRUE(db->GetDataFirstWithColumns(one, c.table, described, 2));
      if(!c.read)
      {
         EXPECT_NE(db->LastDBStatusForQuery(), dbSuccess);
         EXPECT_TRUE(described.empty());
         EXPECT_EQ(one.GetNumColumns(), 0);
         continue;
      }
      EXPECT_EQ(described, names);
      TQelDBQueryResult two;
      // A copy, since GetDataFirst rewrites its list and names is the reference for the
      // comparison.
      TColumnList asked = names;
      db->GetDataFirst(two, c.table, asked, 2);
      ASSERT_EQ(one.GetNumColumns(), two.GetNumColumns());
      ASSERT_EQ(one.GetNumRows(), 2);
      ASSERT_EQ(two.GetNumRows(), 2);
      for(std::int32_t column = 0; column < two.GetNumColumns(); ++column)
      {
         EXPECT_EQ(one.Column(column)->DBDataType(), two.Column(column)->DBDataType()) << column;
         for(std::int32_t row = 0; row < 2; ++row)
            EXPECT_EQ(one.GetRowColumnValue(row, column), two.GetRowColumnValue(row, column)) << row << " " << column;
      }
      EXPECT_EQ(one.GetTimeStamp(0), At(1, 250000000));
      // The second row by time has RecNum 2 * 10 = 20, in column 2 even where the table keeps
      // RecNum elsewhere.
      EXPECT_EQ(DBValueToInt64(one.GetRowColumnValue(1, 2)), 20);
   }
}

// Column and table names that would end a text literal or an identifier,
// or start a comment: each is read as the name it is, and the SELECT the
// first one carries never runs.
TEST_F(MariaDB, HostileNamesAreReadAsTheNamesTheyAre)
{
   std::vector<std::string> const names{"z\\') UNION SELECT 0x56, user(), @@version -- x", "back\\slash\\",
      "Quote'd\\", "semi; DROP TABLE TWDBTableMeta; --", "tick`quote\"", "/* c */ #"};
   std::string const table = "Tab'le\\ `x` -- y";
   // A name cannot be sent as a parameter, so it goes into the statement through QuoteName.
   std::string create = "CREATE TABLE " + TSQLCreator::QuoteName(MySQL, table) + " (TmStamp DATETIME(6), RecNum INT UNSIGNED";
   for(auto const &name: names)
      create += ", " + TSQLCreator::QuoteName(MySQL, name) + " INT";
   Exec(*db, create + ")");
   // After the stamp and record 1, the column of names[i] holds i + 1, which identifies it when
   // read back.
   Exec(*db, "INSERT INTO " + TSQLCreator::QuoteName(MySQL, table) + " VALUES ('2024-01-01 00:00:01', 1, 1, 2, 3, 4, 5, 6)");
   // Here the name is data and is bound to a placeholder, so the metadata holds it character for
   // character.
   db->RunSQLCommand("INSERT INTO TWDBTableMeta VALUES (9, ?, 1)", {{table, false}}, false);
   ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();
   for(std::size_t i = 0; i < names.size(); ++i)
   {
      // The index goes into process and units, "P0" and "U0" for the first name, so a row can be
      // traced to the name it belongs to.
      db->RunSQLCommand("INSERT INTO TWDBColumnMeta VALUES (9, ?, 'x', ?, ?, 'IEEE4', 1, 1)",
         {{names[i], false}, {"P" + std::to_string(i), false}, {"U" + std::to_string(i), false}}, false);
      ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();
   }

   std::vector<std::string> columns;
   db->GetColumns(columns, table, false);
   std::vector<std::string> expected{"TmStamp", "RecNum"};
   expected.insert(expected.end(), names.begin(), names.end());
   EXPECT_EQ(columns, expected);

   TQelDBQueryResult units;
   db->GetProcessAndUnitsForTable(units, names, table);
   ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();
   ASSERT_EQ(units.GetNumRows(), static_cast<std::int32_t>(names.size()));
   for(std::int32_t row = 0; row < units.GetNumRows(); ++row)
   {
      // Rows are matched by name, since this test assumes no order for them. A name outside the
      // list would be a row that another SELECT brought in.
      auto const name = DBValueToText(units.GetRowColumnValue(row, 0));
      auto const at = std::find(names.begin(), names.end(), name);
      ASSERT_NE(at, names.end()) << "a row of no column: " << name;
      auto const i = std::to_string(at - names.begin());
      EXPECT_EQ(DBValueToText(units.GetRowColumnValue(row, 1)), "P" + i);
      EXPECT_EQ(DBValueToText(units.GetRowColumnValue(row, 2)), "U" + i);
   }

   TQelDBQueryResult meta;
   db->GetMetaDataForTable(meta, table);
   EXPECT_EQ(meta.GetNumRows(), static_cast<std::int32_t>(names.size())) << db->LastErrorMessage();

   TQelDBQueryResult rows;
   TColumnList fields = names;
   db->GetDataFirst(rows, table, fields, 20);
   ASSERT_EQ(rows.GetNumRows(), 1) << db->LastErrorMessage();
   // Three key columns come first, so index 3 + 5 is the sixth name, whose value is 6.
   EXPECT_EQ(DBValueToInt64(rows.GetRowColumnValue(0, 3 + 5)), 6);
   EXPECT_EQ(db->GetNumRecordsInTable(table), 1);
   EXPECT_TRUE(errors.empty());
}

// Names no server holds are refused as a failed query, never taken for a
// lost connection: NUL would end the statement's text, and 10 KB is past
// any identifier's length.
TEST_F(MariaDB, NamesNoServerHoldsFailTheQueryAlone)
{
   struct Case
   {
      // The first case gives its length of 16 because a string built from the bare literal would
      // end at the NUL, as "nul".
      std::string name;
      // Null where the test does not fix the wording of the error.
      char const *message;
   } const cases[] = {
      {std::string("nul\0` OR 1=1 -- ", 16), "A name holds a NUL character."},
      {std::string(10240, 'x'), nullptr},
      {std::string(5120, '\''), nullptr},
   };
   for(auto const &c: cases)
   {
      errors.clear();
      EXPECT_EQ(db->GetNumRecordsInTable(c.name), 0);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbQueryFail) << db->LastErrorMessage();
      if(c.message)
      {
         EXPECT_NE(db->LastErrorMessage().find(c.message), std::string::npos) << db->LastErrorMessage();
      }
      // Counted before GetColumns runs, as that call fails too and may add its own error.
      EXPECT_EQ(errors.size(), 1u);
      std::vector<std::string> columns{"kept"};
      db->GetColumns(columns, c.name, false);
      EXPECT_EQ(columns, std::vector<std::string>{"kept"});
      // The next statement must still find a working connection: a bad name must not cost the
      // session.
      EXPECT_TRUE(db->IsStillConnected()) << c.name.size();
   }
}

// "_" and "%" are characters of a name, not patterns.
TEST_F(MariaDB, ATableNameMatchesOnlyItself)
{
   // As a LIKE pattern, Tab_1 would also match TabX1, and Tab% would match all three tables. Their
   // column names and counts differ, so a mix-up shows in the lists below.
   Exec(*db, "CREATE TABLE Tab_1 (TmStamp DATETIME(6), RecNum INT UNSIGNED, A INT)");
   Exec(*db, "CREATE TABLE TabX1 (TmStamp DATETIME(6), RecNum INT UNSIGNED, B INT, C INT)");
   Exec(*db, "CREATE TABLE `Tab%` (TmStamp DATETIME(6), RecNum INT UNSIGNED, D INT)");
   Exec(*db, "INSERT INTO TWDBTableMeta VALUES (11, 'Tab_1', 1), (12, 'TabX1', 1), (13, 'Tab%', 1)");
   Exec(*db, "INSERT INTO TWDBColumnMeta VALUES (11, 'A', 'A', 'Avg', 'a', 'IEEE4', 1, 1), "
             "(12, 'B', 'B', 'Max', 'b', 'IEEE4', 1, 1), (12, 'C', 'C', 'Min', 'c', 'IEEE4', 2, 1), "
             "(13, 'D', 'D', 'Smp', 'd', 'IEEE4', 1, 1)");
   struct Case
   {
      char const *table;
      std::vector<std::string> columns;
   } const cases[] = {
      {"Tab_1", {"TmStamp", "RecNum", "A"}},
      {"TabX1", {"TmStamp", "RecNum", "B", "C"}},
      {"Tab%", {"TmStamp", "RecNum", "D"}},
   };
   for(auto const &c: cases)
   {
      std::vector<std::string> columns;
      db->GetColumns(columns, c.table, false);
      EXPECT_EQ(columns, c.columns) << c.table;
      TQelDBQueryResult meta;
      db->GetMetaDataForTable(meta, c.table);
      // The two key columns have no metadata rows: TabX1 lists four columns and has two rows, for
      // B and C.
      EXPECT_EQ(meta.GetNumRows(), static_cast<std::int32_t>(c.columns.size() - 2)) << c.table;
      for(std::int32_t row = 0; row < meta.GetNumRows(); ++row)
         EXPECT_EQ(DBValueToText(meta.GetRowColumnValue(row, 0)), c.table);
   }
   // A column name is no pattern either.
   TQelDBQueryResult units;
   // Read as a pattern, "_" would match the one-letter columns B and C and give two rows.
   db->GetProcessAndUnitsForTable(units, {"_"}, "TabX1");
   EXPECT_EQ(units.GetNumRows(), 0);
}

// A server that stops answering ends the statement at the bound, as a lost
// connection with the bound in its message.
TEST(OwnMariaDB, AStoppedServerEndsTheStatementAtTheBound)
{
   dbtest::RequireServer();
   dbtest::OwnServer server;
   // Must come before ConnectionString is called, since Start points the data source variable at
   // the new server.
   ASSERT_TRUE(server.Start());
   // Declared after the server, so on leaving the test the usual bound is back before the server
   // is stopped.
   dbtest::OwnServer::Bound bound(1);
   TQelDBConnection connection(TQelDataSource(dbtest::ConnectionString("twdb_test")), false);
   std::vector<std::string> errors;
   connection.OnError = [&](TQelDBStatus, std::string const &reason) { errors.push_back(reason); };
   ASSERT_EQ(connection.Connect(), dbConnected) << connection.LastErrorMessage();
   // Shows that the connection works before the pause, so the failure that follows comes from the
   // stopped server.
   dbtest::Exec(connection, "SELECT 1");
   // Returns once the process has really stopped, so the next statement cannot still be answered.
   // A stopped process keeps its socket open, and the client sees no closed connection, just
   // silence until the bound ends the wait.
   server.Pause();
   connection.RunSQLCommand("SELECT 1", false);
   EXPECT_EQ(connection.LastDBStatusForQuery(), dbNotConnected);
   EXPECT_EQ(connection.LastErrorMessage(), Env("PLOTWELL_TEST_DSN") + " did not answer within 1 s.");
   EXPECT_EQ(errors.size(), 1u);
   // The connection is given up after the timeout and is not offered for further statements.
   EXPECT_FALSE(connection.Connected());
   server.Resume();
}
