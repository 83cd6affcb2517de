#include "plotwell/datafiles/database/TQelDBFile.h"

#include "plotwell/datafiles/database/tests/TestServer.h"

#include "plotwell/datafiles/QelTypes.h"
#include "plotwell/runtime/PlainMessage.h"
#include "tools/datagen/TwdbWriter.h"

#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

using namespace Plotwell;
using dbtest::Env;

namespace
{
   constexpr double Second = 1.0 / 86400;

   // A database of the test's own with TWDB schemas made by datagen, a
   // controller that answers with its data source, and the tables opened
   // as files (on a tick count set by hand).
   class DBFile: public testsupport::plotwell::MessageServicesFixture
   {
   protected:
      std::string database;
      std::unique_ptr<TQelDBConnection> db;
      std::unique_ptr<TQelDataSource> source;
      testsupport::plotwell::ControllerStandIn controller;
      readertest::Listener listener;
      std::vector<std::string> boxes;
      std::vector<TQelDBFile *> files;

      std::unique_ptr<TQelDBConnection> Connect(std::string const &Database)
      {
         auto connection = std::make_unique<TQelDBConnection>(TQelDataSource(dbtest::ConnectionString(Database)), false);
         EXPECT_EQ(connection->Connect(), dbConnected) << connection->LastErrorMessage();
         return connection;
      }

      void SetUp() override
      {
         dbtest::RequireServer();
         if(HasFatalFailure())
            return;
         database = "twdb_test_" + std::to_string(::getpid()) + "_file";
         auto admin = Connect("twdb_test");
         ASSERT_TRUE(admin->Connected());
         dbtest::Exec(*admin, "DROP DATABASE IF EXISTS " + database);
         dbtest::Exec(*admin, "CREATE DATABASE " + database);
         db = Connect(database);
         source = std::make_unique<TQelDataSource>(dbtest::ConnectionString(database));
         controller.data_source = source.get();
         SetPlainMessageBox([this](std::string const &text) { boxes.push_back(text); });
      }

      void TearDown() override
      {
         for(TQelDBFile *file: files)
         {
            file->UnSubscribe(&listener);
            file->Release();
         }
         SetPlainMessageBox({});
         db.reset();
         if(!database.empty())
            Connect("twdb_test")->RunSQLCommand("DROP DATABASE IF EXISTS " + database, true);
      }

      void Schema(std::vector<Datagen::TwdbTable> const &tables)
      {
         Datagen::TwdbOptions options;
         options.tables = tables;
         for(std::string const &statement: Datagen::twdb_statements(options))
         {
            dbtest::Exec(*db, statement);
            if(HasFatalFailure())
               return;
         }
      }

      static Datagen::TwdbTable Table(std::string const &name, std::uint64_t rows,
         Datagen::TwdbShape shape = Datagen::TwdbShape::regular)
      {
         Datagen::TwdbTable table;
         table.name = name;
         table.rows = rows;
         table.shape = shape;
         return table;
      }

      std::string FileName(std::string const &table) const
      {
         return table + ";" + source->GetDataSourceCreationString();
      }

      TQelDBFile *Open(std::string const &name)
      {
         auto *file = new TQelDBFile;
         files.push_back(file);
         file->Subscribe(&listener);
         file->IndexFile(name);
         return file;
      }

      // Opens the table and pumps until it has loaded.
      TQelDBFile *Load(std::string const &table)
      {
         TQelDBFile *file = Open(FileName(table));
         EXPECT_TRUE(file->Connected());
         EXPECT_TRUE(Loaded());
         return file;
      }

      // Pumps until a page the loader read has come.
      bool Arrived()
      {
         return platform::pump_until([&] { return listener.Heard(ViewFileMessage::RowsArrived); },
            std::chrono::seconds(60));
      }

      bool Loaded()
      {
         return platform::pump_until([&] { return listener.Heard(ViewFileMessage::LoadingFinished); },
            std::chrono::seconds(60));
      }

      // The table's stamp of a generated row, as a day count.
      static TDateTime Stamp(Datagen::TwdbTable const &table, std::uint64_t row)
      {
         std::int64_t base = 0;
         qelSetTimeComponents(base, 2024, 1, 1, 0, 0, 0, 0);
         return TQelDateTime(base + static_cast<std::int64_t>(Datagen::twdb_seconds(table, row)) * NSecsPerSec)
            .ToDateTime();
      }

      // A server of the test's own holding one generated table, and the
      // controller answering with its data source.
      void OwnSchema(dbtest::OwnServer &server, std::unique_ptr<TQelDataSource> &ownSource, Datagen::TwdbTable const &table)
      {
         ASSERT_TRUE(server.Start());
         auto own = Connect("twdb_test");
         Datagen::TwdbOptions options;
         options.tables = {table};
         for(std::string const &statement: Datagen::twdb_statements(options))
            dbtest::Exec(*own, statement);
         ownSource = std::make_unique<TQelDataSource>(dbtest::ConnectionString("twdb_test"));
         controller.data_source = ownSource.get();
      }

      // The table Big of 52000 rows, 50 pages of it stored, on a server of
      // the test's own; none when it could not be made.
      TQelDBFile *LoadOwnBig(dbtest::OwnServer &server, std::unique_ptr<TQelDataSource> &ownSource)
      {
         OwnSchema(server, ownSource, Table("Big", 52000));
         if(HasFatalFailure())
            return nullptr;
         TQelDBFile *file = Open("Big;" + ownSource->GetDataSourceCreationString());
         EXPECT_TRUE(file->Connected());
         EXPECT_TRUE(Loaded());
         EXPECT_EQ(file->StoredPages().size(), 50u);
         return file;
      }

      std::size_t Count(std::uint32_t message) const
      {
         return static_cast<std::size_t>(std::count(listener.heard.begin(), listener.heard.end(), message));
      }
   };
}

TEST_F(DBFile, ANameWithoutAConnectionOrATableOutsideTheMetadataStaysUnconnected)
{
   Datagen::TwdbTable hidden = Table("Hidden", 10);
   hidden.registered = false;
   Schema({Table("Shown", 10), hidden, Table("Empty", 0)});
   TQelDBFile *alone = Open("Shown");
   EXPECT_TRUE(listener.Heard(ViewFileMessage::Destroying));
   EXPECT_FALSE(alone->Connected());

   // Opening waits for no server: a table outside the metadata is found
   // out on the opening thread, says so and shows no row.
   listener.heard.clear();
   TQelDBFile *outside = Open(FileName("Hidden"));
   EXPECT_TRUE(platform::pump_until([&] { return !outside->GetLoading(); }, std::chrono::seconds(20)));
   EXPECT_FALSE(outside->Connected());
   EXPECT_EQ(outside->GetTableName(), "Hidden");
   EXPECT_EQ(outside->GetTotalLines(), 0u);
   EXPECT_TRUE(listener.Heard(ViewFileMessage::ConnectionLost));
   EXPECT_EQ(boxes, std::vector<std::string>{"The table Hidden could not be read.\r\n"
                                             "It is not a table of the database's metadata."});
   listener.heard.clear();

   // No first rows: no indexer, and the table is no longer connected.
   TQelDBFile *empty = Open(FileName("Empty"));
   EXPECT_TRUE(empty->Connected());
   EXPECT_TRUE(platform::pump_until([&] { return !empty->GetLoading(); }, std::chrono::seconds(20)));
   EXPECT_FALSE(empty->Connected());
   EXPECT_EQ(empty->GetTotalLines(), 0u);

   controller.data_source = nullptr;
   EXPECT_FALSE(Open(FileName("Shown"))->Connected());
   EXPECT_FALSE(listener.Heard(ViewFileMessage::Destroying));
}

TEST_F(DBFile, ARegularTableIsWalkedInPagesAndReadRowByRow)
{
   Datagen::TwdbTable const table = Table("Tbl", 2500);
   Schema({table});
   auto *file = new TQelDBFile;
   files.push_back(file);
   file->Subscribe(&listener);
   file->SetDateTimeString("yyyy-mm-dd hh:mm:ss.zzz");
   file->IndexFile(FileName("Tbl"));
   ASSERT_TRUE(file->Connected());
   ASSERT_TRUE(Loaded());

   // The first rows show before the walk; then pages of 1001, 1001 and
   // 500 rows: each adds what the one before left.
   EXPECT_EQ(listener.counts, (std::vector<std::uint32_t>{20, 1000, 2000, 2499, 2500}));
   EXPECT_EQ(file->GetTotalLines(), 2500u);
   EXPECT_EQ(file->LastBuffer(), 2u);
   EXPECT_EQ(file->StoredPages(), (std::map<std::int64_t, std::int32_t>{{0, 1001}, {1, 1001}}));
   EXPECT_EQ(file->RunCount(), 2);
   EXPECT_EQ(file->IndexingMode(), pimTimeStamp);
   EXPECT_EQ(file->ExpectedInterval(), NSecsPerSec);
   EXPECT_EQ(file->GetDateTimeString(), "yyyy-mm-dd hh:mm:ss");
   EXPECT_EQ(file->GetFileInfo(), "Data Range: 2024-01-01 record 1 to 2024-01-01 00:41:39 record 2500");

   struct Case
   {
      std::uint32_t row;
      std::int64_t page;
      std::string stamp;
   } const cases[] = {
      {1, 0, "2024-01-01 00:00:00"},
      {1000, 0, "2024-01-01 00:16:39"},
      {1001, 1, "2024-01-01 00:16:40"},
      {2500, 2, "2024-01-01 00:41:39"},
      {999, 0, "2024-01-01 00:16:38"},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(file->GetRecordNumber(c.row), c.row) << c.row;
      EXPECT_EQ(file->CurrentPage(), c.page) << c.row;
      EXPECT_EQ(file->GetElement(c.row, 0), c.stamp) << c.row;
      EXPECT_EQ(file->GetElement(c.row, 5), "r" + std::to_string(c.row)) << c.row;
      EXPECT_DOUBLE_EQ(file->GetTimeStamp(c.row), Stamp(table, c.row - 1)) << c.row;
   }
   // The last page, short, is stored once read.
   EXPECT_EQ(file->StoredPages().at(2), 500);
   EXPECT_EQ(file->GetElement(2501, 1), "");
}

TEST_F(DBFile, ValuesByTheirColumnsFormats)
{
   Schema({Table("Tbl", 30)});
   TQelDBFile *file = Load("Tbl");
   EXPECT_EQ(file->GetMaxColumns(), 5u);
   EXPECT_EQ(file->GetFieldName(2), "Temp");
   EXPECT_EQ(file->GetFieldUnits(2), "degC");
   EXPECT_EQ(file->GetProcessString(2), "Avg");
   EXPECT_EQ(file->GetProcessString(1), "");
   EXPECT_EQ(file->GetFieldUnits(99), "");
   std::vector<TColumnFormatType> types;
   for(std::int32_t c = 1; c <= 5; ++c)
      types.push_back(file->GetFieldType(c));
   EXPECT_EQ(types, (std::vector<TColumnFormatType>{cfInt, cfFloat, cfBoolean, cfInt, cfString}));

   // Generated row 3 holds a Null temperature; odd rows a set flag.
   EXPECT_EQ(file->GetElement(4, 2), "NAN");
   EXPECT_TRUE(std::isnan(file->GetElementDouble(4, 2)));
   EXPECT_EQ(file->GetElement(2, 2), "0.25");
   EXPECT_DOUBLE_EQ(file->GetElementDouble(2, 2), 0.25);
   EXPECT_EQ(file->GetElement(1, 3), "False");
   EXPECT_EQ(file->GetElement(2, 3), "True");
   EXPECT_EQ(file->GetElement(1, 4), "1099511627776");
   EXPECT_DOUBLE_EQ(file->GetElementDouble(1, 4), 1099511627776.0);
   EXPECT_EQ(file->GetElement(7, 1), "7");
   EXPECT_DOUBLE_EQ(file->GetElementDouble(7, 1), 7);
   EXPECT_TRUE(std::isnan(file->GetElementDouble(7, 0)));
   EXPECT_EQ(file->GetElement(1, 6), "");

   // Half-way between rows 10 and 11 is row 10; a record number finds its row.
   EXPECT_EQ(file->GetRowIndex(file->GetTimeStamp(10) + Second / 2), 10u);
   EXPECT_EQ(file->GetRowIndex(file->GetTimeStamp(10) + Second * 0.6), 11u);
   EXPECT_EQ(file->GetRowIndex(std::uint32_t(17)), 17u);
}

TEST_F(DBFile, ProcessingStringsOfTheMetadataMakeTheInfos)
{
   Schema({Table("Tbl", 20)});
   // Columns 2 to 4 hold a rainflow of one bin, the next string a rainflow
   // by the other tag, which tables do not know.
   dbtest::Exec(*db, "UPDATE TWDBColumnMeta SET process = 'RFH,1,1,0,10,1' WHERE dbColumnName = 'Temp'");
   dbtest::Exec(*db, "UPDATE TWDBColumnMeta SET process = 'RFs,1,1,0,10,1' WHERE dbColumnName = 'Flag'");
   dbtest::Exec(*db, "UPDATE TWDBColumnMeta SET process = 'Hst,2,1,0,10' WHERE dbColumnName = 'Total'");
   TQelDBFile *file = Load("Tbl");
   TProcessFieldList &infos = file->GetProcessFieldList();
   ASSERT_EQ(infos.Count(), 2u);
   EXPECT_EQ(infos.Get(0)->GetStartColumn(), 2u);
   EXPECT_EQ(infos.Get(1)->GetStartColumn(), 4u);
   EXPECT_EQ(infos.Get(1)->GetStopColumn(), 5u);
}

TEST_F(DBFile, AChangedIntervalStartsARun)
{
   Datagen::TwdbTable table = Table("Tbl", 3000, Datagen::TwdbShape::interval_change);
   table.change_at = 1500;
   table.second_interval_seconds = 60;
   Schema({table});
   TQelDBFile *file = Load("Tbl");
   EXPECT_EQ(file->GetTotalLines(), 3000u);
   EXPECT_EQ(file->RunCount(), 3);
   EXPECT_NE(file->GetFileInfo().find("Data Range: 2024-01-01 record 1 to 2024-01-01 00:25:00 record 1501"),
      std::string::npos) << file->GetFileInfo();
   // Page 2 lies past the change: it is found from the second run.
   for(std::uint32_t row: {1501u, 1502u, 2001u, 2500u, 3000u})
   {
      EXPECT_EQ(file->GetRecordNumber(row), row) << row;
      EXPECT_DOUBLE_EQ(file->GetTimeStamp(row), Stamp(table, row - 1)) << row;
   }
}

TEST_F(DBFile, AnEventDrivenTableIsLocatedByRecordNumber)
{
   Datagen::TwdbTable const table = Table("Events", 1500, Datagen::TwdbShape::event_driven);
   Schema({table});
   TQelDBFile *file = Load("Events");
   EXPECT_EQ(file->IndexingMode(), pimRecordNumber);
   EXPECT_NE(file->GetFileInfo().find("Event driven table"), std::string::npos);
   // Two pages, counted exactly.
   EXPECT_EQ(file->GetTotalLines(), 1500u);
   EXPECT_EQ(listener.counts.back(), 1500u);
   for(std::uint32_t row: {1u, 1000u, 1001u, 1500u})
   {
      EXPECT_EQ(file->GetRecordNumber(row), row) << row;
      EXPECT_DOUBLE_EQ(file->GetTimeStamp(row), Stamp(table, row - 1)) << row;
   }
}

TEST_F(DBFile, DuplicateStampsAreToldOnceAndTheTableStillReads)
{
   Datagen::TwdbTable table = Table("Dup", 2500, Datagen::TwdbShape::duplicate_stamps);
   table.duplicate_at = 1200;
   Schema({table});
   TQelDBFile *file = Load("Dup");
   EXPECT_TRUE(file->HasDuplicates());
   EXPECT_EQ(Count(ViewFileMessage::DuplicateTimeStamps), 1u);
   EXPECT_NE(file->GetFileInfo().find("Duplicate timestamp found at row 1200 Record number 1201"), std::string::npos)
      << file->GetFileInfo();
   EXPECT_EQ(file->GetTotalLines(), 2500u);
   for(std::uint32_t row: {1u, 1200u, 1201u, 1202u, 2001u, 2500u})
      EXPECT_EQ(file->GetRecordNumber(row), row) << row;

   // Loaded again: the news comes again, the box does not.
   listener.heard.clear();
   file->Reload();
   ASSERT_TRUE(Loaded());
   EXPECT_EQ(Count(ViewFileMessage::DuplicateTimeStamps), 1u);
   EXPECT_EQ(boxes, std::vector<std::string>{"Duplicate timestamps have been detected in Dup."});
   EXPECT_EQ(file->GetRecordNumber(2500), 2500u);
}

TEST_F(DBFile, BeyondFiftyPagesTheLeastRecentlyUsedGoWhenTheTimerRuns)
{
   Schema({Table("Big", 60001)});
   TQelDBFile *file = Load("Big");
   EXPECT_EQ(file->StoredPages().size(), 50u);
   // The walk's pages are older than every page read now.
   for(std::uint32_t page = 0; page < 60; ++page)
   {
      clock.advance(1);
      EXPECT_EQ(file->GetRecordNumber(page * 1000 + 1), page * 1000 + 1) << page;
   }
   EXPECT_EQ(file->StoredPages().size(), 60u);
   clock.advance(4999);
   TimerPass();
   EXPECT_EQ(file->StoredPages().size(), 60u);
   clock.advance(1);
   TimerPass();
   auto const pages = file->StoredPages();
   ASSERT_EQ(pages.size(), 50u);
   EXPECT_EQ(pages.begin()->first, 10);
   EXPECT_EQ(pages.rbegin()->first, 59);
}

TEST_F(DBFile, PagesAroundTheTopRowAreLoadedAheadByTheIndexer)
{
   Schema({Table("Big", 56000)});
   TQelDBFile *file = Load("Big");
   ASSERT_EQ(file->StoredPages().size(), 50u);
   file->SetTopRow(53001);
   EXPECT_EQ(file->GetRecordNumber(53001), 53001u);
   // The reader loads page 53 itself, the indexer 50 to 52, 54 and 55.
   auto const all = [&] { return file->StoredPages().size() == 56; };
   for(int i = 0; i < 2000 && !all(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   auto const pages = file->StoredPages();
   ASSERT_EQ(pages.size(), 56u);
   EXPECT_EQ(pages.at(50), 1000);
   EXPECT_EQ(pages.at(53), 1001);
   EXPECT_EQ(pages.at(55), 1000);
   EXPECT_EQ(file->GetElement(51001, 5), "r51001");
   EXPECT_EQ(file->GetElement(56000, 5), "r56000");
}

TEST_F(DBFile, ALostConnectionIsToldAndStoredPagesStillShow)
{
   Schema({Table("Big", 52000)});
   TQelDBFile *file = Load("Big");
   ASSERT_EQ(file->StoredPages().size(), 50u);
   TQelDBQueryResult id;
   file->Connection().RunSQLCommandForTable(id, {"id"}, "SELECT CONNECTION_ID()", "id");
   dbtest::Exec(*db, "KILL " + DBValueToText(id.GetRowColumnValue(0, 0)));

   EXPECT_EQ(file->GetElement(50001, 5), "");
   EXPECT_EQ(Count(ViewFileMessage::ConnectionLost), 1u);
   EXPECT_EQ(file->GetElement(51001, 5), "");
   EXPECT_EQ(Count(ViewFileMessage::ConnectionLost), 2u);
   EXPECT_EQ(file->GetElement(1, 5), "r1");
   EXPECT_EQ(file->GetElement(49001, 5), "r49001");
}

TEST_F(DBFile, DestroyedWhileItsFirstQueryRunsItEndsAtOnce)
{
   Schema({Table("Locked", 100)});
   auto locker = Connect(database);
   dbtest::Exec(*locker, "LOCK TABLES `Locked` WRITE");
   auto *file = new TQelDBFile;
   file->IndexFile(FileName("Locked"));
   ASSERT_TRUE(file->Connected());
   // The first-rows query waits for the lock, and would wait as long as it is held.
   auto const waiting = [&] {
      TQelDBQueryResult count;
      db->RunSQLCommandForTable(count, {"n"},
         "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + database +
            "' AND INFO LIKE 'SELECT%' AND STATE LIKE 'Waiting for table metadata lock'",
         "n");
      return DBValueToInt64(count.GetRowColumnValue(0, 0));
   };
   for(int i = 0; i < 2000 && waiting() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   ASSERT_EQ(waiting(), 1);
   auto const before = std::chrono::steady_clock::now();
   file->Release();
   auto const took = std::chrono::steady_clock::now() - before;
   EXPECT_LT(took, std::chrono::seconds(1));
   // The statement is cancelled from a thread of its own.
   for(int i = 0; i < 2000 && waiting() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   EXPECT_EQ(waiting(), 0);
   dbtest::Exec(*locker, "UNLOCK TABLES");
}

// A table whose name and column names would break out of a text literal:
// it opens with its own columns, their metadata and their values, and no
// failure closes it.
TEST_F(DBFile, HostileNamesOpenAsTheTableTheyName)
{
   Schema({Table("Plain", 1)});
   std::vector<std::string> const names{"z\\') UNION SELECT 0x56, user(), @@version -- x", "back\\slash\\",
      "Quote'd\\", "semi; --"};
   std::string const table = "Tab'le\\ `x` -- y";
   std::string create = "CREATE TABLE " + TSQLCreator::QuoteName(MySQL, table) + " (TmStamp DATETIME(6), RecNum INT UNSIGNED";
   for(auto const &name: names)
      create += ", " + TSQLCreator::QuoteName(MySQL, name) + " INT";
   dbtest::Exec(*db, create + ")");
   dbtest::Exec(*db, "INSERT INTO " + TSQLCreator::QuoteName(MySQL, table) +
                        " VALUES ('2024-01-01 00:00:01', 1, 11, 12, 13, 14), ('2024-01-01 00:00:02', 2, 21, 22, 23, 24)");
   db->RunSQLCommand("INSERT INTO TWDBTableMeta VALUES (9, ?, 1)", {{table, false}}, false);
   for(std::size_t i = 0; i < names.size(); ++i)
      db->RunSQLCommand("INSERT INTO TWDBColumnMeta VALUES (9, ?, 'x', ?, ?, 'IEEE4', 1, 1)",
         {{names[i], false}, {"Avg" + std::to_string(i), false}, {"u" + std::to_string(i), false}}, false);
   ASSERT_EQ(db->LastDBStatusForQuery(), dbSuccess) << db->LastErrorMessage();

   TQelDBFile *file = Load(table);
   ASSERT_TRUE(file->Connected());
   EXPECT_FALSE(listener.Heard(ViewFileMessage::ConnectionLost));
   EXPECT_EQ(file->GetTotalLines(), 2u);
   ASSERT_EQ(file->GetMaxColumns(), 1u + names.size());
   for(std::size_t i = 0; i < names.size(); ++i)
   {
      auto const column = static_cast<std::int32_t>(i + 2);
      EXPECT_EQ(file->GetFieldName(column), names[i]);
      EXPECT_EQ(file->GetProcessString(column), "Avg" + std::to_string(i));
      EXPECT_EQ(file->GetFieldUnits(column), "u" + std::to_string(i));
      EXPECT_EQ(file->GetElement(2, column), std::to_string(21 + i));
   }
}

// Tab_1's name does not take TabX1's columns: it opens with its own and
// finishes loading.
TEST_F(DBFile, ATableNameIsNoPattern)
{
   Schema({Table("Tab_1", 30), Table("TabX1", 40)});
   dbtest::Exec(*db, "ALTER TABLE TabX1 ADD COLUMN Extra INT");
   TQelDBFile *file = Load("Tab_1");
   listener.heard.clear();
   TQelDBFile *other = Load("TabX1");
   EXPECT_EQ(file->GetTotalLines(), 30u);
   EXPECT_EQ(other->GetTotalLines(), 40u);
   EXPECT_EQ(file->GetMaxColumns() + 1, other->GetMaxColumns());
   EXPECT_EQ(file->GetFieldName(static_cast<std::int32_t>(file->GetMaxColumns())), "Label");
   EXPECT_EQ(file->GetElement(30, 1), "30");
   EXPECT_FALSE(listener.Heard(ViewFileMessage::ConnectionLost));
}

// Stamps no time of the table's own can stand for: Null, the year 1000,
// the year 9999 (first among the first rows, or met by the walk only at
// the end). Their rows show in the table's order (Nulls first), each row
// once, with an empty stamp for a Null, and the table says once that some
// stamps could not be read.
TEST_F(DBFile, RowsWithStampsOutOfReachStillShow)
{
   struct Stamp
   {
      std::uint32_t row;
      std::string stamp;
   };
   struct Case
   {
      char const *table;
      std::vector<std::string> updates;
      std::vector<Stamp> stamps;
   } const cases[] = {
      {"Odd",
         {"UPDATE Odd SET TmStamp = NULL WHERE RecNum <= 3",
            "UPDATE Odd SET TmStamp = '1000-01-01 12:00:00' WHERE RecNum = 4",
            "UPDATE Odd SET TmStamp = '9999-12-31 23:59:59' WHERE RecNum = 2500"},
         {{1, ""}, {3, ""}, {4, "1000-01-01 12:00:00"}, {5, "2024-01-01 00:00:04"}, {1001, "2024-01-01 00:16:40"},
            {2001, "2024-01-01 00:33:20"}, {2499, "2024-01-01 00:41:38"}, {2500, "9999-12-31 23:59:59"}}},
      {"Late", {"UPDATE Late SET TmStamp = '9999-12-31 23:59:59' WHERE RecNum = 2500"},
         {{1, "2024-01-01 00:00:00"}, {1001, "2024-01-01 00:16:40"}, {2001, "2024-01-01 00:33:20"},
            {2499, "2024-01-01 00:41:38"}, {2500, "9999-12-31 23:59:59"}}},
   };
   Schema({Table("Odd", 2500), Table("Late", 2500)});
   for(Case const &c: cases)
   {
      for(std::string const &update: c.updates)
         dbtest::Exec(*db, update);
      listener.heard.clear();
      auto *file = new TQelDBFile;
      files.push_back(file);
      file->Subscribe(&listener);
      file->SetDateTimeString("yyyy-mm-dd hh:mm:ss");
      file->IndexFile(FileName(c.table));
      ASSERT_TRUE(file->Connected());
      ASSERT_TRUE(Loaded());
      EXPECT_EQ(file->GetTotalLines(), 2500u) << c.table;
      for(Stamp const &s: c.stamps)
      {
         EXPECT_EQ(file->GetElement(s.row, 0), s.stamp) << c.table << " " << s.row;
         EXPECT_EQ(file->GetElement(s.row, 5), "r" + std::to_string(s.row)) << c.table << " " << s.row;
      }
      for(std::uint32_t row = 2500; row >= 1; --row)
         ASSERT_EQ(file->GetRecordNumber(row), row) << c.table;
      std::string const info = file->GetFileInfo();
      std::string const told = "Some time stamps could not be read.";
      auto const at = info.find(told);
      EXPECT_NE(at, std::string::npos) << c.table << ": " << info;
      EXPECT_EQ(info.find(told, at + 1), std::string::npos) << c.table << ": " << info;
      EXPECT_FALSE(listener.Heard(ViewFileMessage::ConnectionLost)) << c.table;
   }
}

// A server that stops answering while a table opens: the table ends with a
// message that gives the bound, and shows no row.
TEST_F(DBFile, AStoppedServerEndsTheTableWithAMessage)
{
   dbtest::OwnServer server;
   std::unique_ptr<TQelDataSource> ownSource;
   OwnSchema(server, ownSource, Table("Tbl", 3000));
   dbtest::OwnServer::Bound bound(1);
   ASSERT_FALSE(HasFatalFailure());
   TQelDBFile *file = Open("Tbl;" + ownSource->GetDataSourceCreationString());
   ASSERT_TRUE(file->Connected());
   server.Pause();
   // The first rows or the walk meet the stopped server, whichever comes first.
   ASSERT_TRUE(platform::pump_until([&] { return listener.Heard(ViewFileMessage::ConnectionLost); },
      std::chrono::seconds(60))) << file->GetFileInfo();
   EXPECT_NE(file->GetFileInfo().find(Env("PLOTWELL_TEST_DSN") + " did not answer within 1 s."), std::string::npos)
      << file->GetFileInfo();
   EXPECT_FALSE(boxes.empty());
   EXPECT_EQ(file->GetTotalLines(), 0u);
   EXPECT_EQ(file->GetElement(1, 0), "");
   EXPECT_EQ(file->GetElement(1, 5), "");
   server.Resume();
}

// A server killed after the walk: pages not stored cannot be read, and
// their rows show nothing rather than a stamp of day 0 and empty cells.
TEST_F(DBFile, AServerKilledMidReadInventsNoRows)
{
   dbtest::OwnServer server;
   std::unique_ptr<TQelDataSource> ownSource;
   TQelDBFile *file = LoadOwnBig(server, ownSource);
   ASSERT_FALSE(HasFailure());
   server.Kill();
   EXPECT_EQ(file->GetElement(51001, 0), "");
   EXPECT_EQ(file->GetElement(51001, 5), "");
   EXPECT_TRUE(listener.Heard(ViewFileMessage::ConnectionLost));
   ASSERT_EQ(boxes.size(), 1u);
   EXPECT_EQ(boxes[0].rfind("The table Big cannot be read further.", 0), 0u) << boxes[0];
   EXPECT_EQ(file->GetElement(1, 5), "r1");
}

// A view asks a row's state before it reads it: a row of a page not stored
// is loading, on the page loader's own connection, while the server is
// stopped, and can be read once its page has come; the stored rows read
// meanwhile.
TEST_F(DBFile, ARowOfAPageNotStoredLoadsWhileTheServerIsStopped)
{
   dbtest::OwnServer server;
   std::unique_ptr<TQelDataSource> ownSource;
   TQelDBFile *file = LoadOwnBig(server, ownSource);
   ASSERT_FALSE(HasFailure());
   EXPECT_EQ(file->RowState(1), TRowState::Ready);
   EXPECT_EQ(file->RowState(50000), TRowState::Ready);

   server.Pause();
   listener.heard.clear();
   EXPECT_EQ(file->RowState(50001), TRowState::Loading);
   EXPECT_EQ(file->RowState(50999), TRowState::Loading);
   EXPECT_EQ(file->GetElement(1, 5), "r1");
   EXPECT_EQ(file->GetElement(49001, 5), "r49001");
   EXPECT_FALSE(listener.Heard(ViewFileMessage::RowsArrived));
   server.Resume();
   ASSERT_TRUE(Arrived());
   EXPECT_EQ(file->RowState(50001), TRowState::Ready);
   EXPECT_EQ(file->StoredPages().at(50), 1001);
   EXPECT_EQ(file->GetElement(50001, 5), "r50001");
   EXPECT_EQ(file->GetElement(50999, 0), "2024-01-01 14:09:58");

   // The last page, short, is stored too.
   listener.heard.clear();
   EXPECT_EQ(file->RowState(52000), TRowState::Loading);
   ASSERT_TRUE(Arrived());
   EXPECT_EQ(file->RowState(52000), TRowState::Ready);
   EXPECT_EQ(file->StoredPages().at(51), 1000);
   EXPECT_EQ(file->GetElement(52000, 5), "r52000");
   EXPECT_FALSE(listener.Heard(ViewFileMessage::ConnectionLost));
   EXPECT_TRUE(boxes.empty());
}

// Closed while a page is on its way from a stopped server, long before the
// bound: the page loader's statement is cancelled and the file goes.
TEST_F(DBFile, ATableClosedWhileAPageIsOnItsWayEndsAtOnce)
{
   dbtest::OwnServer server;
   std::unique_ptr<TQelDataSource> ownSource;
   OwnSchema(server, ownSource, Table("Big", 52000));
   ASSERT_FALSE(HasFatalFailure());
   auto *file = new TQelDBFile;
   file->IndexFile("Big;" + ownSource->GetDataSourceCreationString());
   ASSERT_TRUE(platform::pump_until([&] { return !file->GetLoading(); }, std::chrono::seconds(60)));
   server.Pause();
   EXPECT_EQ(file->RowState(51001), TRowState::Loading);
   file->Release();
   server.Resume();
}

// A server that stops answering past the bound, or dies, while a page is
// on its way: the table says so once, its rows not stored are unread (no
// stamp of day 0, no empty row), and the stored ones still read.
TEST_F(DBFile, APageThatCannotComeLeavesItsRowsUnread)
{
   struct Case
   {
      char const *what;
      void (dbtest::OwnServer::*act)();
      std::string told;
   } const cases[] = {
      {"stopped", &dbtest::OwnServer::Pause, " did not answer within 1 s."},
      {"killed", &dbtest::OwnServer::Kill, ""},
   };
   for(Case const &c: cases)
   {
      dbtest::OwnServer server;
      std::unique_ptr<TQelDataSource> ownSource;
      OwnSchema(server, ownSource, Table("Big", 52000));
      ASSERT_FALSE(HasFatalFailure());
      dbtest::OwnServer::Bound bound(1);
      boxes.clear();
      listener.heard.clear();
      TQelDBFile *file = Open("Big;" + ownSource->GetDataSourceCreationString());
      ASSERT_TRUE(Loaded()) << c.what;
      (server.*c.act)();
      EXPECT_EQ(file->RowState(51001), TRowState::Loading) << c.what;
      ASSERT_TRUE(platform::pump_until([&] { return listener.Heard(ViewFileMessage::ConnectionLost); },
         std::chrono::seconds(60))) << c.what;
      EXPECT_EQ(file->RowState(51001), TRowState::Unread) << c.what;
      EXPECT_EQ(file->RowState(50001), TRowState::Unread) << c.what;
      EXPECT_EQ(file->GetElement(51001, 0), "") << c.what;
      EXPECT_EQ(file->RowState(1), TRowState::Ready) << c.what;
      EXPECT_EQ(file->GetElement(1, 5), "r1") << c.what;
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0].rfind("The table Big cannot be read further.", 0), 0u) << boxes[0];
      std::string const info = file->GetFileInfo();
      EXPECT_NE(info.find("Rows not stored could not be read: " + (c.told.empty() ? "" : Env("PLOTWELL_TEST_DSN") + c.told)),
         std::string::npos) << c.what << ": " << info;
      server.Resume();
   }
}

// A table that opens on a stopped server: Cancel ends its loading at once,
// long before the bound, with a message, and the table shows no row.
TEST_F(DBFile, CancelEndsTheLoadingOfATableOnAStoppedServerAtOnce)
{
   dbtest::OwnServer server;
   std::unique_ptr<TQelDataSource> ownSource;
   OwnSchema(server, ownSource, Table("Tbl", 3000));
   ASSERT_FALSE(HasFatalFailure());
   server.Pause();
   TQelDBFile *file = Open("Tbl;" + ownSource->GetDataSourceCreationString());
   ASSERT_TRUE(file->Connected());
   ASSERT_TRUE(file->GetLoading());
   file->CancelLoading();
   EXPECT_FALSE(file->GetLoading());
   EXPECT_TRUE(listener.Heard(ViewFileMessage::LoadingFinished));
   ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
   EXPECT_EQ(boxes[0], "Loading of the table Tbl was cancelled: 0 rows were read.");
   EXPECT_NE(file->GetFileInfo().find(boxes[0]), std::string::npos) << file->GetFileInfo();
   EXPECT_EQ(file->GetTotalLines(), 0u);
   EXPECT_EQ(file->GetElement(1, 5), "");
   // A second word changes nothing.
   file->CancelLoading();
   EXPECT_EQ(boxes.size(), 1u);
   server.Resume();
}

// Cancel part-way through the walk: the rows counted so far stay and read,
// the message gives their count, and no later page is counted.
TEST_F(DBFile, CancelPartWayThroughTheWalkKeepsTheRowsCountedSoFar)
{
   Schema({Table("Tbl", 5000)});
   auto const gate = std::make_shared<TEvent>();
   auto *file = new TQelDBFile;
   files.push_back(file);
   file->SetPageGate(gate);
   file->Subscribe(&listener);
   file->IndexFile(FileName("Tbl"));
   ASSERT_TRUE(file->Connected());
   ASSERT_TRUE(platform::pump_until([&] { return file->GetTotalLines() >= DBPageRows; }, std::chrono::seconds(60)));
   std::uint32_t const counted = file->GetTotalLines();
   EXPECT_EQ(counted, DBPageRows) << "the walk holds after its first page";
   ASSERT_TRUE(file->GetLoading());
   file->CancelLoading();
   gate->SetEvent();
   EXPECT_FALSE(file->GetLoading());
   ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
   EXPECT_EQ(boxes[0], "Loading of the table Tbl was cancelled: " + std::to_string(counted) + " rows were read.");
   EXPECT_EQ(file->GetRecordNumber(counted), counted);
   EXPECT_EQ(file->GetElement(counted + 1, 5), "");
   // News the walk sent before it was let go counts no more rows.
   platform::pump_until([] { return false; }, std::chrono::milliseconds(0));
   EXPECT_EQ(file->GetTotalLines(), counted);
}
