#include "plotwell/datafiles/database/TQelDBConnection.h"

#include "plotwell/datafiles/database/tests/RecordingConnection.h"
#include "plotwell/datafiles/database/tests/TestServer.h"

#include "plotwell/datafiles/QelTypes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <unistd.h>

using namespace Plotwell;
using testsupport::RecordingConnection;

namespace
{
   using dbtest::Env;

   TQelDateTime At(int Second, int Nanosecond = 0)
   {
      std::int64_t value = 0;
      qelSetTimeComponents(value, 2024, 1, 1, 0, 0, 0, 0);
      return TQelDateTime(value + Second * 1000000000LL + Nanosecond);
   }

   // A TWDB schema in a database of this test program's own on the server
   // that scripts/dbserver started: the three metadata tables and data
   // tables Tbl1 (5000 rows, one a second from 2024-01-01 00:00:01, RecNum
   // 1 to 5000), Tbl2 and Tbl10.
   class MariaDB: public ::testing::Test
   {
   protected:
      std::string database;
      std::vector<std::pair<TQelDBStatus, std::string>> errors;
      std::unique_ptr<RecordingConnection> db;

      static TQelDataSource Source(std::string const &Database)
      {
         return TQelDataSource(dbtest::ConnectionString(Database));
      }

      std::unique_ptr<RecordingConnection> Open(std::string const &Database)
      {
         auto connection = std::make_unique<RecordingConnection>(Source(Database), false);
         connection->OnError = [this](TQelDBStatus code, std::string const &reason) {
            errors.emplace_back(code, reason);
         };
         EXPECT_EQ(connection->Connect(), dbConnected) << connection->LastErrorMessage();
         return connection;
      }

      void Exec(TQelDBConnection &Connection, std::string const &SQL) { dbtest::Exec(Connection, SQL); }

      void SetUp() override
      {
         dbtest::RequireServer();
         if(HasFatalFailure())
            return;
         database = "twdb_test_" + std::to_string(::getpid());
         auto admin = Open("twdb_test");
         ASSERT_TRUE(admin->Connected());
         Exec(*admin, "DROP DATABASE IF EXISTS " + database);
         Exec(*admin, "CREATE DATABASE " + database);
         db = Open(database);
         ASSERT_TRUE(db->Connected());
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
         errors.clear();
      }

      void TearDown() override
      {
         db.reset();
         if(!database.empty())
         {
            auto admin = Open("twdb_test");
            admin->RunSQLCommand("DROP DATABASE IF EXISTS " + database, true);
         }
      }

      std::vector<std::int64_t> RecNums(TQelDBQueryResult const &Result)
      {
         std::vector<std::int64_t> values;
         for(std::int32_t row = 0; row < Result.GetNumRows(); ++row)
            values.push_back(DBValueToInt64(Result.GetRowColumnValue(row, 2)));
         return values;
      }
   };
}

TEST_F(MariaDB, FirstRowsGrowStraightToTheExpectedCount)
{
   TQelDBQueryResult result;
   TColumnList columns{"Temp", "Label"};
   db->GetDataFirst(result, "Tbl1", columns, 1001);
   ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();
   EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum", "Temp", "Label"}));
   ASSERT_FALSE(db->Growth.empty());
   EXPECT_EQ(db->Growth.front(), 1001);
   ASSERT_EQ(result.GetNumColumns(), 5);
   for(int c = 0; c < 5; ++c)
      EXPECT_EQ(result.Column(c)->ColumnLength(), 1001) << c;
   EXPECT_EQ(result.DBType, MySQL);
   EXPECT_EQ(result.GetTimeStamp(0).Value, At(1).Value);
   EXPECT_EQ(result.GetLastTimeStamp().Value, At(1001).Value);
   EXPECT_EQ(result.GetRowColumnValue(1000, 2), TDBValue(std::uint64_t(1001)));
   EXPECT_EQ(result.GetRowColumnValue(1000, 3), TDBValue(500.5));
   EXPECT_EQ(result.GetRowColumnValue(1000, 4), TDBValue(std::string("r1001")));
}

TEST_F(MariaDB, EachDataQueryGivesItsRows)
{
   using Query = std::function<void(TQelDBQueryResult &, TColumnList &)>;
   struct Case
   {
      char const *name;
      Query query;
      std::vector<std::int64_t> records;
   };
   auto range = [](std::int64_t first, std::int64_t last) {
      std::vector<std::int64_t> values;
      for(auto v = first; v <= last; ++v)
         values.push_back(v);
      return values;
   };
   auto &c = *db;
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
      TColumnList columns{"Temp"};
      test.query(result, columns);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbSuccess) << test.name << ": " << db->LastErrorMessage();
      EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum", "Temp"})) << test.name;
      EXPECT_EQ(RecNums(result), test.records) << test.name;
      for(std::int32_t row = 0; row < result.GetNumRows(); ++row)
      {
         auto record = RecNums(result)[static_cast<std::size_t>(row)];
         EXPECT_EQ(result.GetTimeStamp(row).Value, At(static_cast<int>(record)).Value) << test.name << " " << row;
      }
   }
   EXPECT_TRUE(errors.empty());
}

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
   EXPECT_FALSE(result.TimeStampExists(0));
   EXPECT_EQ(result.GetTimeStamp(0).Value, 0);
   EXPECT_EQ(DBValueToInt64(result.GetRowColumnValue(1, 1)), 250000000);
   std::int64_t expected = 0;
   qelSetTimeComponents(expected, 2024, 5, 6, 5, 6, 7, 250000000);
   EXPECT_EQ(result.GetTimeStamp(1).Value, expected);
}

TEST_F(MariaDB, CatalogueAndMetadata)
{
   std::vector<std::string> tables;
   db->GetTables(tables, false);
   EXPECT_EQ(tables, (std::vector<std::string>{"Tbl1", "Tbl2", "Tbl10", "TWDBColumnMeta", "TWDBStationMeta",
                        "TWDBTableMeta"}));
   std::vector<std::string> registered{"Earlier"};
   db->GetTablesFromMetaTable(registered, false);
   EXPECT_EQ(registered, (std::vector<std::string>{"Earlier", "Tbl1", "Tbl2", "Tbl10"}));

   std::vector<std::string> databases;
   db->GetInitialCatalog(databases, false);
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
   EXPECT_EQ(meta.GetNumRows(), 2);
   std::vector<std::string> names;
   for(int c = 0; c < 9; ++c)
      names.push_back(meta.Column(c)->ColumnName());
   EXPECT_EQ(names, (std::vector<std::string>{"dbTableName", "dbColumnName", "twStationName", "twColumnName",
                       "process", "units", "dataType", "columnOrder", "active"}));
   EXPECT_EQ(DBValueToText(meta.GetRowColumnValue(0, 2)), "Station");

   EXPECT_EQ(db->GetNumRecordsInTable("Tbl1"), 5000);
   EXPECT_EQ(db->GetNumRecordsInTable("NoSuchTable"), 0);
   EXPECT_EQ(db->LastDBStatusForQuery(), dbQueryFail);
}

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
   SQLHENV environment = SQL_NULL_HENV;
   SQLHDBC raw = SQL_NULL_HDBC;
   ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)));
   SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
   ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &raw)));
   SQLCHAR text[] = "DSN={};";
   bool const taken = SQL_SUCCEEDED(
      SQLDriverConnect(raw, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
   if(taken)
      SQLDisconnect(raw);
   SQLFreeHandle(SQL_HANDLE_DBC, raw);
   SQLFreeHandle(SQL_HANDLE_ENV, environment);
   EXPECT_TRUE(taken) << "the driver manager refuses an empty name itself: this test shows nothing";

   TMySQLConnectionString withLogin("");
   withLogin.UserID = Env("PLOTWELL_TEST_USER");
   withLogin.Password = Env("PLOTWELL_TEST_PASSWORD");
   TSQLConnectionString const plain("");
   for(TSQLConnectionString const *source: std::initializer_list<TSQLConnectionString const *>{&withLogin, &plain})
   {
      errors.clear();
      TQelDBConnection connection(TQelDataSource(*source), false);
      connection.OnError = [this](TQelDBStatus code, std::string const &reason) { errors.emplace_back(code, reason); };
      EXPECT_EQ(connection.Connect(), dbNotConnected);
      EXPECT_EQ(connection.LastErrorMessage(), "Could not connect to database.\r\nNo data source is named.");
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].first, dbNotConnected);
   }
}

TEST_F(MariaDB, AKilledSessionIsLost)
{
   for(bool reconnect: {false, true})
   {
      auto victim = Open(database);
      victim->SetDoDisconnectOnQuery(reconnect);
      EXPECT_TRUE(victim->IsStillConnected()) << victim->LastErrorMessage();
      TQelDBQueryResult id;
      victim->RunSQLCommandForTable(id, {"id"}, "SELECT CONNECTION_ID()", "id");
      Exec(*db, "KILL " + DBValueToText(id.GetRowColumnValue(0, 0)));
      errors.clear();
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

TEST_F(MariaDB, EveryStatementOfTheBuilderRuns)
{
   auto const d = MySQL;
   TColumnList l{"Temp", "Label"};
   TColumnList meta;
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
      TSQLCreator::GetProcessAndUnitsForTable(d, "Tbl1", {"Temp", "La_el"}),
      TSQLCreator::GetMetaDataForTable(d, "Tbl1", meta),
      "SELECT '' from TWDBStationMeta where 1=0",
   };
   for(auto const &sql: statements)
   {
      db->RunSQLCommand(sql, false);
      EXPECT_EQ(db->LastDBStatusForQuery(), dbSuccess) << sql << ": " << db->LastErrorMessage();
   }
}
