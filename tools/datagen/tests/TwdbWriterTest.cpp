/*
 * Checks the table generator at two levels: the time stamps computed for single rows, and the SQL
 * statements built from whole tables. The stamp test changes one table from shape to shape and
 * compares the gaps between rows, which keeps the expected lists free of the start date. The
 * statement test pins exact SQL, then makes a file through the command line to show that parsing
 * and writing lead to the same statements.
 */
#include "tools/datagen/Options.h"
#include "tools/datagen/TwdbWriter.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
   // The gaps between a table's stamps, in seconds.
   std::vector<std::uint64_t> gaps(Datagen::TwdbTable const &table)
   {
      std::vector<std::uint64_t> result;
      // Starts at row 1 because a gap needs a row before it: n rows give n - 1 gaps, and a table
      // of no rows or one row gives an empty list. The gaps are unsigned, so a stamp that ran
      // backwards would show as a huge number.
      for(std::uint64_t row = 1; row < table.rows; ++row)
         result.push_back(Datagen::twdb_seconds(table, row) - Datagen::twdb_seconds(table, row - 1));
      return result;
   }
}

TEST(TwdbWriter, StampsRunAsTheShapeSays)
{
   Datagen::TwdbTable table;
   table.rows = 6;
   table.interval_seconds = 2;
   EXPECT_EQ(gaps(table), (std::vector<std::uint64_t>{2, 2, 2, 2, 2}));
   table.shape = Datagen::TwdbShape::interval_change;
   // Row 3 is the last one reached by the first interval: the rows stand at 0, 2, 4, 6, 66 and 126
   // seconds.
   table.change_at = 3;
   table.second_interval_seconds = 60;
   EXPECT_EQ(gaps(table), (std::vector<std::uint64_t>{2, 2, 2, 60, 60}));
   table.shape = Datagen::TwdbShape::duplicate_stamps;
   // Row 2 takes the stamp of row 1 and the rows after it go on from there: 0, 2, 2, 4, 6, 8. The
   // second interval is still set but has no effect under this shape.
   table.duplicate_at = 2;
   EXPECT_EQ(gaps(table), (std::vector<std::uint64_t>{2, 0, 2, 2, 2}));
   table.shape = Datagen::TwdbShape::event_driven;
   table.interval_seconds = 1;
   table.rows = 2000;
   auto const event_gaps = gaps(table);
   // No two neighbouring gaps may be equal, so no stretch of three rows looks like a regular
   // interval.
   for(std::size_t i = 1; i < event_gaps.size(); ++i)
      ASSERT_NE(event_gaps[i], event_gaps[i - 1]) << i;

   Datagen::TwdbTable late;
   late.rows = 2;
   late.interval_seconds = 86400;
   EXPECT_EQ(Datagen::twdb_time_stamp(late, 0), "2024-01-01 00:00:00");
   // Row 60 lies beyond the table's two rows: a stamp is worked out from the row number alone.
   // Sixty days are the 31 of January and the 29 of February in a leap year.
   EXPECT_EQ(Datagen::twdb_time_stamp(late, 60), "2024-03-01 00:00:00");
   // 3661 seconds are one hour, one minute and one second, so each part of the time has to carry.
   late.interval_seconds = 3661;
   EXPECT_EQ(Datagen::twdb_time_stamp(late, 1), "2024-01-01 01:01:01");
}

TEST(TwdbWriter, SchemaStatements)
{
   Datagen::TwdbOptions options;
   Datagen::TwdbTable shown;
   shown.name = "Tbl";
   shown.rows = 5;
   Datagen::TwdbTable hidden;
   hidden.name = "Unlisted";
   hidden.rows = 0;
   hidden.registered = false;
   options.tables = {shown, hidden};
   options.rows_per_insert = 2;
   auto const statements = Datagen::twdb_statements(options);
   // Five rows at two per insert need three inserts, the last with a single row. The table without
   // rows still gets its CREATE TABLE, at index 10, but no insert. The exact count also guards the
   // indexing below.
   ASSERT_EQ(statements.size(), 4u + 2u + 1u + 3u + 1u);
   EXPECT_EQ(statements[4], "INSERT INTO TWDBTableMeta VALUES (1, 'Tbl', 1)");
   EXPECT_EQ(statements[6], "CREATE TABLE `Tbl` (TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE, Flag BIT(1), "
                            "Total BIGINT, Label VARCHAR(16), INDEX (TmStamp, RecNum))");
   EXPECT_EQ(statements[7], "INSERT INTO `Tbl` VALUES ('2024-01-01 00:00:00',1,0.00,0,1099511627776,'r1'),"
                            "('2024-01-01 00:00:01',2,0.25,1,1099511627777,'r2')");
   EXPECT_EQ(statements[8].substr(0, 60), "INSERT INTO `Tbl` VALUES ('2024-01-01 00:00:02',3,0.50,0,109");
   // Row 4 has NULL for Temp while its other columns keep their values.
   EXPECT_NE(statements[8].find(",4,NULL,1,"), std::string::npos);
   EXPECT_EQ(statements[10], "CREATE TABLE `Unlisted` (TmStamp DATETIME(6), RecNum INT UNSIGNED, Temp DOUBLE, "
                             "Flag BIT(1), Total BIGINT, Label VARCHAR(16), INDEX (TmStamp, RecNum))");

   testsupport::ScratchDir scratch;
   Datagen::Request request;
   std::string error;
   std::string const path = (scratch / "schema.sql").string();
   ASSERT_TRUE(Datagen::parse_arguments({"twdb", "--rows", "5", "--table", "Tbl", "--shape", "regular", path}, request,
      error)) << error;
   EXPECT_EQ(Datagen::write_request(request), 5u);
   std::string const text = testsupport::read_file(scratch / "schema.sql");
   EXPECT_NE(text.find("INSERT INTO `Tbl` VALUES ('2024-01-01 00:00:00',1,"), std::string::npos);
   EXPECT_EQ(text.substr(text.size() - 2), ";\n");
   // No file name, an unknown shape, a row count that is no number, and an empty table name. The
   // first has a single argument, so a failure is labelled by the number of arguments.
   for(std::vector<std::string> const &bad: std::vector<std::vector<std::string>>{{"twdb"}, {"twdb", "--shape", "odd", "x"},
          {"twdb", "--rows", "x", "y"}, {"twdb", "--table", "", "x"}})
   {
      Datagen::Request other;
      EXPECT_FALSE(Datagen::parse_arguments(bad, other, error)) << bad.size();
   }
}
