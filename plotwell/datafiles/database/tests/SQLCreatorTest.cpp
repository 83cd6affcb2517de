/*
 * Checks the SQL text built for MySQL, SQL Server and SQL Server Compact. The builders are static:
 * they take a dialect, a table name and a column list, complete that list in place, and return the
 * statement, or an empty string for an unknown dialect. Some also fill a list of values to bind to
 * the question marks. The SQL Server version and time stamp mode are shared by the whole class and
 * change the result, so the fixture resets them around each test. One test compares token by token
 * with unusual names, and the last compares whole statements.
 */
#include "plotwell/datafiles/database/TSQLCreator.h"

#include "plotwell/datafiles/database/tests/SQLTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Plotwell;

namespace
{
   // The 8 ms fraction needs its leading zeros: it must appear as .008, not as .8.
   TQelDateTime const Stamp = SetQelDateTime(2012, 3, 4, 5, 6, 7, 8 * NSecsPerMSec);
   // The 250 ms fraction shows how the dialects treat trailing zeros: .25 for MySQL, .250 for
   // Compact and .250000000 for SQL Server.
   TQelDateTime const Later = SetQelDateTime(2012, 3, 5, 0, 0, 0, 250 * NSecsPerMSec);

   // Each test starts from the program's initial process-wide state.
   class SQLCreator: public ::testing::Test
   {
   protected:
      // The reset runs before the test as well as after it, so a test does not depend on what ran
      // earlier in the same process.
      void SetUp() override { Reset(); }
      void TearDown() override { Reset(); }
      static void Reset()
      {
         // Both settings matter to the texts below: with v2008 and nanoseconds, SQL Server
         // literals carry nine digits, while v2005 cuts them to three and makes GetColumns return
         // a bare table name.
         TSQLCreator::SetClassSQLServerVersion(v2008);
         TSQLCreator::SetClassSQLServerTimeStamp(TSQLCreator::SQLServerTimeStampNanoseconds);
      }
   };
}

TEST_F(SQLCreator, ColumnListGainsTheLeadingColumnsOnceAndLosesThemCaseBlind)
{
   for(auto dialect: {MySQL, SQLServer, SQLServerCompact})
   {
      TColumnList columns{"TmStamp", "RecNum", "AirTemp", "Batt"};
      // The list is passed by reference and comes back completed. NANOSECONDS goes in right after
      // TmStamp, so the caller can match the result columns by position.
      TSQLCreator::GetDataFirst(dialect, "T", columns, 10);
      TColumnList const expected{"TmStamp", "NANOSECONDS", "RecNum", "AirTemp", "Batt"};
      EXPECT_EQ(columns, expected) << int(dialect);
      // A second call with the completed list must neither add the leading columns again nor
      // change the statement. Callers may therefore keep one list and use it for many queries.
      auto again = TSQLCreator::GetDataFirst(dialect, "T", columns, 10);
      EXPECT_EQ(columns, expected) << int(dialect);
      // A list that has not been through a builder must give the same statement as the completed
      // one.
      TColumnList fresh{"TmStamp", "RecNum", "AirTemp", "Batt"};
      EXPECT_EQ(TSQLCreator::GetDataFirst(dialect, "T", fresh, 10), again) << int(dialect);

      // RECNUM is recognised despite its case and replaced by the standard RecNum in third place;
      // otherwise the record number would be selected twice. The missing TmStamp is added.
      TColumnList upper{"RECNUM", "AirTemp"};
      TSQLCreator::GetDataLast(dialect, "T", upper, 10);
      EXPECT_EQ(upper, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum", "AirTemp"})) << int(dialect);
   }
}

TEST_F(SQLCreator, DateTimeLiterals)
{
   // QELDateTimeToDBStr adds the quotes, while QELTimeToString below gives the bare text. Compact
   // writes exactly three digits and SQL Server nine.
   EXPECT_EQ(TSQLCreator::QELDateTimeToDBStr(Stamp, SQLServerCompact), "'2012-03-04 05:06:07.008'");
   EXPECT_EQ(TSQLCreator::QELDateTimeToDBStr(Stamp, SQLServer), "'2012-03-04 05:06:07.008000000'");
   // MySQL drops trailing zeros from the nine digits, so 008000000 becomes 008.
   EXPECT_EQ(TSQLCreator::QELDateTimeToDBStr(Stamp, MySQL), "'2012-03-04 05:06:07.008'");
   // At least one digit stays after the point, so a whole second ends in .0. A fraction whose
   // ninth digit is not zero, as in the next check, keeps all nine.
   EXPECT_EQ(TSQLCreator::QELTimeToString(SetQelDateTime(2012, 3, 4, 5, 6, 7, 0), MySQL), "2012-03-04 05:06:07.0");
   EXPECT_EQ(TSQLCreator::QELTimeToString(SetQelDateTime(2012, 3, 4, 5, 6, 7, 250000001), MySQL),
      "2012-03-04 05:06:07.250000001");

   // 999.6 ms rounds to 1000 ms, which has to carry into the seconds: 07 becomes 08 and the
   // fraction .000. Rounding the fraction by itself would give four digits or lose the second.
   auto almost = SetQelDateTime(2012, 3, 4, 5, 6, 7, 999600000);
   EXPECT_EQ(TSQLCreator::QELTimeToString(almost, SQLServerCompact), "2012-03-04 05:06:08.000");
   // An exact half rounds up, and here the carry runs through seconds, minutes, hours, day and
   // month into the next year.
   EXPECT_EQ(TSQLCreator::QELTimeToString(SetQelDateTime(2012, 12, 31, 23, 59, 59, 999500000), SQLServerCompact),
      "2013-01-01 00:00:00.000");
   // With nine digits there is nothing to round, so the same time keeps its second.
   EXPECT_EQ(TSQLCreator::QELTimeToString(almost, SQLServer), "2012-03-04 05:06:07.999600000");

   // Before 2008 SQL Server holds milliseconds only, whatever the dialect.
   TSQLCreator::SetClassSQLServerVersion(v2005);
   EXPECT_EQ(TSQLCreator::QELTimeToString(almost, SQLServer), "2012-03-04 05:06:08.000");
   TSQLCreator::SetClassSQLServerVersion(vEarlier);
   // The oldest version also gets three digits, so the short form covers everything below v2008.
   EXPECT_EQ(TSQLCreator::QELTimeToString(Stamp, SQLServer), "2012-03-04 05:06:07.008");
   // Before 1990 the count is negative: the rounding still goes to the nearest.
   EXPECT_EQ(TSQLCreator::QELTimeToString(SetQelDateTime(1989, 12, 31, 23, 59, 59, 400000), SQLServerCompact),
      "1989-12-31 23:59:59.000");

   // Pads to two digits; 9 and 10 are the values on either side of the change.
   EXPECT_EQ(TSQLCreator::FormatIntToDate(0), "00");
   EXPECT_EQ(TSQLCreator::FormatIntToDate(9), "09");
   EXPECT_EQ(TSQLCreator::FormatIntToDate(10), "10");
}

TEST_F(SQLCreator, UnknownDialectGivesEmptyStatements)
{
   // Covers both the named unknown type and a number that none of the three dialects uses, so the
   // builders need a default result and not just a case for UnKnown.
   for(auto dialect: {UnKnown, static_cast<TQelDatabaseType>(7)})
   {
      // Made anew for each dialect, because builders may change the list they are given.
      TColumnList columns{"AirTemp"};
      EXPECT_EQ(TSQLCreator::GetTables(dialect), "");
      EXPECT_EQ(TSQLCreator::GetTablesFromMetaTable(dialect), "");
      EXPECT_EQ(TSQLCreator::GetInitialCatalog(dialect), "");
      EXPECT_EQ(TSQLCreator::GetNumRecordsInTable(dialect, "T"), "");
      EXPECT_EQ(TSQLCreator::GetDataFirst(dialect, "T", columns, 5), "");
      EXPECT_EQ(TSQLCreator::GetDataLast(dialect, "T", columns, 1), "");
      EXPECT_EQ(TSQLCreator::GetDBColumnQuote(dialect), "");
   }
}

TEST_F(SQLCreator, ColumnsStatementFollowsTheServerVersion)
{
   // Starts with an old entry to show that GetColumns empties the list first. A leftover value
   // would shift the later ones against their question marks.
   TSQLParameters p{{"left over", false}};
   TSQLCreator::SetClassSQLServerVersion(v2005);
   // Before 2008 the result is the table name alone, not a statement. The caller has to tell the
   // two apart, and no values are bound.
   EXPECT_EQ(TSQLCreator::GetColumns(SQLServer, "db", "Tab", p), "Tab");
   EXPECT_TRUE(p.empty());
   TSQLCreator::SetClassSQLServerVersion(vLater);
   EXPECT_EQ(TSQLCreator::GetColumns(SQLServer, "db", "Tab", p),
      "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND TABLE_CATALOG = ?");
   // The values stand in the order of the question marks, table first and catalog second. Only the
   // table name is flagged as national text.
   EXPECT_EQ(p, (TSQLParameters{{"Tab", true}, {"db", false}}));
   // With an empty catalog both the second condition and its value are left out, so the counts
   // still agree. The quote in O'Neil is not doubled, because a bound value is never part of the
   // SQL text.
   EXPECT_EQ(TSQLCreator::GetColumns(SQLServer, "", "O'Neil", p),
      "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?");
   EXPECT_EQ(p, (TSQLParameters{{"O'Neil", true}}));
   // MySQL and Compact give the bare name even with the version at vLater, and they clear the
   // values left by the call before.
   EXPECT_EQ(TSQLCreator::GetColumns(MySQL, "db", "Tab", p), "Tab");
   EXPECT_EQ(TSQLCreator::GetColumns(SQLServerCompact, "db", "Tab", p), "Tab");
   EXPECT_TRUE(p.empty());
}

TEST_F(SQLCreator, LatestTimeStampAloneKeepsTwoColumns)
{
   for(auto dialect: {SQLServer, SQLServerCompact})
   {
      // One row of TmStamp alone is a special case: the statement selects MAX(TmStamp) and no row
      // is read as such. RecNum is left out of the list because the maximum does not belong to one
      // particular record.
      TColumnList columns{"TmStamp"};
      auto sql = TSQLCreator::GetDataLast(dialect, "T", columns, 1);
      EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS"}));
      EXPECT_NE(sql.find("(SELECT MAX(TmStamp) as TmStamp FROM \"T\") t"), std::string::npos) << sql;
   }
   // MySQL has no such special case. It sorts and limits as usual, so RecNum is added to the list.
   TColumnList columns{"TmStamp"};
   TSQLCreator::GetDataLast(MySQL, "T", columns, 1);
   EXPECT_EQ(columns, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum"}));
   // "tmstamp" is a field list like any other.
   TColumnList lower{"tmstamp"};
   // The special case compares the name exactly, so lower case takes the general path and gains
   // RecNum. The leading column still comes back spelled TmStamp.
   TSQLCreator::GetDataLast(SQLServer, "T", lower, 1);
   EXPECT_EQ(lower, (TColumnList{"TmStamp", "NANOSECONDS", "RecNum"}));
}

// A name holding the delimiter, a quote and SQL stays one identifier.
TEST_F(SQLCreator, NamesAndValuesNeverLeaveTheirQuotes)
{
   struct Case
   {
      TQelDatabaseType Dialect;
      char const *Table;
      char const *Quoted;
   };
   // Each dialect doubles its own delimiter: the backtick for MySQL, the double quote for the
   // other two. The name made of a single double quote becomes four: the outer pair and the
   // doubled one between them.
   for(auto const &c: {Case{MySQL, "a`b; DROP TABLE x", "`a``b; DROP TABLE x`"}, Case{SQLServer, "a\"b", "\"a\"\"b\""},
          Case{SQLServerCompact, "\"", "\"\"\"\""}})
   {
      EXPECT_EQ(TSQLCreator::GetNumRecordsInTable(c.Dialect, c.Table), std::string("SELECT count(*) FROM ") + c.Quoted);
      TColumnList columns{"x"};
      // The data statements must quote the table in the same way as the count. Only the part after
      // FROM is compared, since the rest differs by dialect.
      EXPECT_NE(TSQLCreator::GetDataFirst(c.Dialect, c.Table, columns, 3).find(std::string("FROM ") + c.Quoted),
         std::string::npos);
   }
   EXPECT_EQ(TSQLCreator::QuoteText("it's"), "'it''s'");
   // A single quote gives four after the N: the opening one, the doubled one and the closing one.
   EXPECT_EQ(TSQLCreator::QuoteNationalText("'"), "N''''");
   TColumnList columns{"x", "a`b"};
   // With false as the last argument the plain name x stays bare, yet a name holding a backtick is
   // still delimited.
   EXPECT_EQ(TSQLCreator::ProduceColumnList(MySQL, columns, false), "x, `a``b`");
}

// Names a server may hand back, or a file name may carry, each used as the
// table and as a column: in every statement of every dialect it stays one
// delimited name or one bound value, so the statement reads as it would
// with plain names.
TEST_F(SQLCreator, HostileNamesStayNamesOrBoundValues)
{
   // Repeats 12 characters that include every delimiter, a backslash and comment starts until the
   // length reaches 10240. That takes 854 copies, or 10248 characters, and shows that quoting does
   // not depend on a short name.
   std::string tenKilobytes;
   while(tenKilobytes.size() < 10240)
      tenKilobytes += "`\"']\\; -- /*";
   // Each name tries another way out of its quotes: closing quotes, a backslash before the final
   // delimiter, brackets, a second statement, comments, an embedded zero byte and sheer length.
   // The zero byte needs the explicit length of 16, since a plain literal would end there.
   std::vector<std::string> const hostile{
      "z\\') UNION SELECT 0x56, user(), @@version -- x",
      "back\\slash\\",
      "Quote'd\\",
      "a`b\"c]d[e",
      "x; DROP TABLE TWDBTableMeta; --",
      "/* c */ #",
      std::string("nul\0` OR 1=1 -- ", 16),
      tenKilobytes,
   };
   using Build = std::function<std::string(TQelDatabaseType, std::string const &, TColumnList, TSQLParameters &)>;
   TQelDateTime const t = Stamp;
   // Gives all builders one signature so that a single loop can run them; those that bind no
   // values ignore the last argument. The column list is taken by value, so each call completes
   // its own copy. Counts of 1 and 5 are both used because a single row takes a different path in
   // the SQL Server dialects.
   std::vector<std::pair<char const *, Build>> const builders{
      {"first", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFirst(d, n, c, 5); }},
      {"first1", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFirst(d, n, c, 1); }},
      {"last", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataLast(d, n, c, 5); }},
      {"last1", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataLast(d, n, c, 1); }},
      {"from first time", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromFirstTime(d, n, c, 5); }},
      {"from time", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromTime(d, n, c, t, 5, true, false); }},
      {"from record", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromRecNumber(d, n, c, 3, true); }},
      {"between", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBetweenTime(d, n, c, t, t, true, true); }},
      {"begin end", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBeginEnd(d, n, c, t, t, 5, true, true); }},
      {"begin end records", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBeginEnd(d, n, c, t, t, 1u, 2u, 5, true); }},
      {"time record", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataTimeRecordNum(d, n, c, t, 3, 5, true, false); }},
      {"page", [&](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataPage(d, n, c, 1000, 1001); }},
      {"count", [&](auto d, auto const &n, TColumnList, auto &) { return TSQLCreator::GetNumRecordsInTable(d, n); }},
      {"columns", [&](auto d, auto const &n, TColumnList c, auto &p) { return TSQLCreator::GetColumns(d, c[0], n, p); }},
      {"units", [&](auto d, auto const &n, TColumnList c, auto &p) { return TSQLCreator::GetProcessAndUnitsForTable(d, n, c, p); }},
      {"metadata", [&](auto d, auto const &n, TColumnList, auto &p) { TColumnList r; return TSQLCreator::GetMetaDataForTable(d, n, r, p); }},
   };
   // Without this GetColumns could return the bare table name for SQL Server as well, and its
   // query would be skipped below.
   TSQLCreator::SetClassSQLServerVersion(vLater);
   // 3 dialects, 8 names and 16 builders give 384 comparisons, less the ones skipped for the bare
   // table name.
   for(auto dialect: {MySQL, SQLServer, SQLServerCompact})
      for(std::string const &name: hostile)
         for(auto const &[what, build]: builders)
         {
            // The name as the table and as the middle one of three columns.
            std::vector<std::string> const names{name + "T", "Temp", name, "Batt"};
            // The digit in each plain name is its position in names. The check of bound values
            // below depends on this.
            std::vector<std::string> const plain{"n0", "n1", "n2", "n3"};
            TSQLParameters hostileValues, plainValues;
            // The same builder runs once with the hostile names and once with the plain ones.
            // Apart from the names, both statements must have the same structure.
            auto const sql = build(dialect, names[0], {names[1], names[2], names[3]}, hostileValues);
            auto const expected = build(dialect, plain[0], {plain[1], plain[2], plain[3]}, plainValues);
            if(std::string(what) == "columns" && sql == names[0])
               continue;   // the table name alone, for the driver's catalogue
            // The hostile names are mapped back to their plain partners before comparing. A name
            // that broke out of its delimiters would leave extra or different tokens. The message
            // shows only the first 300 characters, as one of the names is over ten thousand long.
            EXPECT_EQ(sqltest::AsPlainNames(sqltest::Tokens(dialect, sql), names), sqltest::Tokens(dialect, expected))
               << what << " in dialect " << int(dialect) << ": " << sql.substr(0, 300);
            // This must stop the test on a mismatch, because the loop below indexes both lists by
            // the size of the plain one.
            ASSERT_EQ(hostileValues.size(), plainValues.size()) << what;
            for(std::size_t i = 0; i < plainValues.size(); ++i)
            {
               // The plain run tells which name belongs here: a value of n2 gives 2, so the
               // hostile run must have bound names[2].
               auto const k = static_cast<std::size_t>(std::stoi(plainValues[i].Value.substr(1)));
               // Bound values must be the raw name, with nothing doubled or escaped, since the
               // driver sends them apart from the statement.
               EXPECT_EQ(hostileValues[i].Value, names[k]) << what << " " << i;
               // The national text flag must depend on the place of the value, not on the
               // characters in it.
               EXPECT_EQ(hostileValues[i].National, plainValues[i].National) << what << " " << i;
            }
         }
}

// Every builder in the three dialects, as the server receives it.
TEST_F(SQLCreator, GoldenTexts)
{
   TQelDateTime const b = Stamp;
   TQelDateTime const e = Later;
   // Returns a new list on each call, so the columns added for one dialect are not already there
   // for the next.
   auto c = [] { return TColumnList{"AirTemp", "Batt"}; };
   using Builder = std::function<std::string(TQelDatabaseType)>;
   // Pairs a builder call with the name under which its expected texts are listed.
   struct Golden
   {
      char const *Name;
      Builder Build;
   };
   // Each lambda assigns its columns to this variable first. The builders change the list through
   // a reference, and a temporary could not be bound to it. What is left in the list is not
   // compared here.
   TColumnList l;
   TColumnList r;
   // Shared by the builders that bind values. Only the statements are compared in this test; the
   // values are checked in the tests above.
   TSQLParameters p;
   // The endings tell variants apart: 1 asks for one row, 1ts for one row of TmStamp alone. The
   // flags pick between >= and > or between <= and <, and in some builders whether the rows are
   // sorted: GetDataBeginEndRecU has no ORDER BY. In GetDataFromTime the last flag drops RecNum
   // from the sorting. The record number 4294967295 is the largest in 32 bits and would print as
   // -1 if it were treated as signed.
   std::vector<Golden> const builders{
      {"GetDataFirst", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFirst(d, "Tab", l = c(), 5); }},
      {"GetDataFirst1", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFirst(d, "Tab", l = c(), 1); }},
      {"GetDataFirst1ts", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFirst(d, "Tab", l = {"TmStamp"}, 1); }},
      {"GetDataLast", [&](TQelDatabaseType d) { return TSQLCreator::GetDataLast(d, "Tab", l = c(), 5); }},
      {"GetDataLast1", [&](TQelDatabaseType d) { return TSQLCreator::GetDataLast(d, "Tab", l = c(), 1); }},
      {"GetDataLast1ts", [&](TQelDatabaseType d) { return TSQLCreator::GetDataLast(d, "Tab", l = {"TmStamp"}, 1); }},
      {"GetDataFromFirstTime", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFromFirstTime(d, "Tab", l = c(), 5); }},
      {"GetDataFromTime", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFromTime(d, "Tab", l = c(), b, 5, true, false); }},
      {"GetDataFromTimeOnly", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFromTime(d, "Tab", l = c(), b, 5, false, true); }},
      {"GetDataFromRecNumber", [&](TQelDatabaseType d) { return TSQLCreator::GetDataFromRecNumber(d, "Tab", l = c(), 4294967295u, true); }},
      {"GetDataBetweenTime", [&](TQelDatabaseType d) { return TSQLCreator::GetDataBetweenTime(d, "Tab", l = c(), b, e, false, true); }},
      {"GetDataBeginEnd", [&](TQelDatabaseType d) { return TSQLCreator::GetDataBeginEnd(d, "Tab", l = c(), b, e, 5, true, false); }},
      {"GetDataBeginEndRec", [&](TQelDatabaseType d) { return TSQLCreator::GetDataBeginEnd(d, "Tab", l = c(), b, e, 3u, 9u, 5, true); }},
      {"GetDataBeginEndRecU", [&](TQelDatabaseType d) { return TSQLCreator::GetDataBeginEnd(d, "Tab", l = c(), b, e, 3u, 9u, 5, false); }},
      {"GetDataTimeRecordNumR", [&](TQelDatabaseType d) { return TSQLCreator::GetDataTimeRecordNum(d, "Tab", l = c(), b, 3u, 5, true, true); }},
      {"GetDataTimeRecordNum", [&](TQelDatabaseType d) { return TSQLCreator::GetDataTimeRecordNum(d, "Tab", l = c(), b, 3u, 5, false, false); }},
      {"GetDataPage", [&](TQelDatabaseType d) { return TSQLCreator::GetDataPage(d, "Tab", l = c(), 2000, 1001); }},
      {"GetTables", [&](TQelDatabaseType d) { return TSQLCreator::GetTables(d); }},
      {"GetTablesFromMetaTable", [&](TQelDatabaseType d) { return TSQLCreator::GetTablesFromMetaTable(d); }},
      {"GetInitialCatalog", [&](TQelDatabaseType d) { return TSQLCreator::GetInitialCatalog(d); }},
      {"GetColumns", [&](TQelDatabaseType d) { return TSQLCreator::GetColumns(d, "db", "Tab", p); }},
      {"GetNumRecordsInTable", [&](TQelDatabaseType d) { return TSQLCreator::GetNumRecordsInTable(d, "Tab"); }},
      {"GetProcessAndUnitsForTable", [&](TQelDatabaseType d) { return TSQLCreator::GetProcessAndUnitsForTable(d, "Tab", c(), p); }},
      {"GetMetaDataForTable", [&](TQelDatabaseType d) { return TSQLCreator::GetMetaDataForTable(d, "Tab", r, p); }},
   };
   // One row for each pair of dialect and builder. The whole text is compared, so even a changed
   // space fails and must be updated here on purpose.
   struct Expected
   {
      TQelDatabaseType Dialect;
      // Must match a Golden name exactly, as it is the only link between the two tables.
      char const *Name;
      char const *Text;
   };
   // MySQL works in one SELECT with Limit at the end and derives nanoseconds from microseconds.
   // The SQL Server dialects put the row limit and conditions in an inner query t, and the outer
   // one computes NANOSECONDS: directly for SQL Server, from milliseconds for Compact. The last
   // rows are picked by sorting downwards inside, then put back in rising order outside. For one
   // row with other columns, the condition on MIN or MAX returns every row that shares that time
   // stamp.
   std::vector<Expected> const expected{
      {MySQL, "GetDataFirst",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataFirst1",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` ORDER BY TmStamp, RecNum Limit 1"},
      {MySQL, "GetDataFirst1ts",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum` FROM `Tab` ORDER BY TmStamp, RecNum Limit 1"},
      {MySQL, "GetDataLast",
         "SELECT a.* FROM (SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` ORDER BY TmStamp DESC, RecNum DESC Limit 5) a ORDER BY a.TmStamp, a.RecNum"},
      {MySQL, "GetDataLast1",
         "SELECT a.* FROM (SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` ORDER BY TmStamp DESC, RecNum DESC Limit 1) a ORDER BY a.TmStamp, a.RecNum"},
      {MySQL, "GetDataLast1ts",
         "SELECT a.* FROM (SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum` FROM `Tab` ORDER BY TmStamp DESC, RecNum DESC Limit 1) a ORDER BY a.TmStamp, a.RecNum"},
      {MySQL, "GetDataFromFirstTime",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE TmStamp >= ANY (SELECT f.TmStamp FROM (SELECT TmStamp FROM `Tab` Limit 1) f) ORDER BY TmStamp Limit 5"},
      {MySQL, "GetDataFromTime",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE TmStamp >= '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataFromTimeOnly",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE TmStamp > '2012-03-04 05:06:07.008' ORDER BY TmStamp Limit 5"},
      {MySQL, "GetDataFromRecNumber",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE RecNum >= 4294967295 ORDER BY TmStamp, RecNum"},
      {MySQL, "GetDataBetweenTime",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE TmStamp > '2012-03-04 05:06:07.008' AND TmStamp <= '2012-03-05 00:00:00.25' ORDER BY TmStamp, RecNum"},
      {MySQL, "GetDataBeginEnd",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE TmStamp >= '2012-03-04 05:06:07.008' AND TmStamp < '2012-03-05 00:00:00.25' ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataBeginEndRec",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.25') OR TmStamp < '2012-03-05 00:00:00.25') ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataBeginEndRecU",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.25') OR TmStamp < '2012-03-05 00:00:00.25') Limit 5"},
      {MySQL, "GetDataTimeRecordNumR",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE RecNum >= 3 AND TmStamp >= '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataTimeRecordNum",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` WHERE (RecNum > 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum Limit 5"},
      {MySQL, "GetDataPage",
         "SELECT TmStamp, MICROSECOND(TmStamp) * 1000 as NANOSECONDS, `RecNum`, `AirTemp`, `Batt` FROM `Tab` ORDER BY TmStamp, RecNum Limit 1001 OFFSET 2000"},
      {MySQL, "GetTables",
         "SHOW TABLES"},
      {MySQL, "GetTablesFromMetaTable",
         "SELECT DISTINCT dbTableName FROM TWDBTableMeta"},
      {MySQL, "GetInitialCatalog",
         "show databases"},
      {MySQL, "GetColumns",
         "Tab"},
      {MySQL, "GetNumRecordsInTable",
         "SELECT count(*) FROM `Tab`"},
      {MySQL, "GetProcessAndUnitsForTable",
         "SELECT dbColumnName, process, units FROM TWDBColumnMeta INNER JOIN TWDBTableMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID WHERE dbTableName = ? AND (dbColumnName = ? or dbColumnName = ?)"},
      {MySQL, "GetMetaDataForTable",
         "SELECT dbTableName, `dbColumnName`, `twStationName`, `twColumnName`, `process`, `units`, `dataType`, `columnOrder`, `active` FROM TWDBTableMeta INNER JOIN TWDBColumnMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID INNER JOIN TWDBStationMeta ON TWDBTableMeta.TWDBStationMeta_stationID = TWDBStationMeta.stationID WHERE TWDBTableMeta.dbTableName = ?"},
      {SQLServer, "GetDataFirst",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataFirst1",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp IN (SELECT MIN(TmStamp) FROM \"Tab\")) t"},
      {SQLServer, "GetDataFirst1ts",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS FROM (SELECT MIN(TmStamp) as TmStamp FROM \"Tab\") t"},
      {SQLServer, "GetDataLast",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp DESC, RecNum DESC) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServer, "GetDataLast1",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp IN (SELECT MAX(TmStamp) FROM \"Tab\")) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServer, "GetDataLast1ts",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS FROM (SELECT MAX(TmStamp) as TmStamp FROM \"Tab\") t"},
      {SQLServer, "GetDataFromFirstTime",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= ANY (SELECT Top(1) TmStamp FROM \"Tab\") ORDER BY TmStamp) t"},
      {SQLServer, "GetDataFromTime",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= '2012-03-04 05:06:07.008000000' ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataFromTimeOnly",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp > '2012-03-04 05:06:07.008000000' ORDER BY TmStamp) t"},
      {SQLServer, "GetDataFromRecNumber",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE RecNum >= 4294967295) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServer, "GetDataBetweenTime",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp > '2012-03-04 05:06:07.008000000' AND TmStamp <= '2012-03-05 00:00:00.250000000') t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServer, "GetDataBeginEnd",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= '2012-03-04 05:06:07.008000000' AND TmStamp < '2012-03-05 00:00:00.250000000' ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataBeginEndRec",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008000000') OR TmStamp > '2012-03-04 05:06:07.008000000') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.250000000') OR TmStamp < '2012-03-05 00:00:00.250000000') ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataBeginEndRecU",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008000000') OR TmStamp > '2012-03-04 05:06:07.008000000') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.250000000') OR TmStamp < '2012-03-05 00:00:00.250000000')) t"},
      {SQLServer, "GetDataTimeRecordNumR",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE RecNum >= 3 AND TmStamp >= '2012-03-04 05:06:07.008000000' ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataTimeRecordNum",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE (RecNum > 3 AND TmStamp = '2012-03-04 05:06:07.008000000') OR TmStamp > '2012-03-04 05:06:07.008000000' ORDER BY TmStamp, RecNum) t"},
      {SQLServer, "GetDataPage",
         "SELECT cast(t.TmStamp as datetime) as TmStamp, DatePart(ns, t.TmStamp) as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp, RecNum OFFSET 2000 ROWS FETCH NEXT 1001 ROWS ONLY) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServer, "GetTables",
         "SELECT Name FROM sysobjects Where xType= 'U'"},
      {SQLServer, "GetTablesFromMetaTable",
         "SELECT DISTINCT CAST(dbTableName as NVarChar(max)) as dbTable FROM TWDBTableMeta"},
      {SQLServer, "GetInitialCatalog",
         "SELECT NAME FROM SYS.DATABASES"},
      {SQLServer, "GetColumns",
         "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND TABLE_CATALOG = ?"},
      {SQLServer, "GetNumRecordsInTable",
         "SELECT count(*) FROM \"Tab\""},
      {SQLServer, "GetProcessAndUnitsForTable",
         "SELECT dbColumnName, process, units FROM TWDBColumnMeta INNER JOIN TWDBTableMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID WHERE dbTableName = ? AND (dbColumnName = ? or dbColumnName = ?)"},
      {SQLServer, "GetMetaDataForTable",
         "SELECT dbTableName, \"dbColumnName\", \"twStationName\", \"twColumnName\", \"process\", \"units\", \"dataType\", \"columnOrder\", \"active\" FROM TWDBTableMeta INNER JOIN TWDBColumnMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID INNER JOIN TWDBStationMeta ON TWDBTableMeta.TWDBStationMeta_stationID = TWDBStationMeta.stationID WHERE TWDBTableMeta.dbTableName = ?"},
      {SQLServerCompact, "GetDataFirst",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataFirst1",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp IN (SELECT MIN(TmStamp) FROM \"Tab\")) t"},
      {SQLServerCompact, "GetDataFirst1ts",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS FROM (SELECT MIN(TmStamp) as TmStamp FROM \"Tab\") t"},
      {SQLServerCompact, "GetDataLast",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp DESC, RecNum DESC) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServerCompact, "GetDataLast1",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp IN (SELECT MAX(TmStamp) FROM \"Tab\")) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServerCompact, "GetDataLast1ts",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS FROM (SELECT MAX(TmStamp) as TmStamp FROM \"Tab\") t"},
      {SQLServerCompact, "GetDataFromFirstTime",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= ANY (SELECT Top(1) TmStamp FROM \"Tab\") ORDER BY TmStamp) t"},
      {SQLServerCompact, "GetDataFromTime",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataFromTimeOnly",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp > '2012-03-04 05:06:07.008' ORDER BY TmStamp) t"},
      {SQLServerCompact, "GetDataFromRecNumber",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE RecNum >= 4294967295) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServerCompact, "GetDataBetweenTime",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp > '2012-03-04 05:06:07.008' AND TmStamp <= '2012-03-05 00:00:00.250') t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServerCompact, "GetDataBeginEnd",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE TmStamp >= '2012-03-04 05:06:07.008' AND TmStamp < '2012-03-05 00:00:00.250' ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataBeginEndRec",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.250') OR TmStamp < '2012-03-05 00:00:00.250') ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataBeginEndRecU",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE ((RecNum >= 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008') AND ((RecNum <= 9 AND TmStamp = '2012-03-05 00:00:00.250') OR TmStamp < '2012-03-05 00:00:00.250')) t"},
      {SQLServerCompact, "GetDataTimeRecordNumR",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE RecNum >= 3 AND TmStamp >= '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataTimeRecordNum",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TOP (5) TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" WHERE (RecNum > 3 AND TmStamp = '2012-03-04 05:06:07.008') OR TmStamp > '2012-03-04 05:06:07.008' ORDER BY TmStamp, RecNum) t"},
      {SQLServerCompact, "GetDataPage",
         "SELECT TmStamp, DatePart(ms, t.TmStamp) * 1000000 as NANOSECONDS, t.\"RecNum\", t.\"AirTemp\", t.\"Batt\" FROM (SELECT TmStamp, \"RecNum\", \"AirTemp\", \"Batt\" FROM \"Tab\" ORDER BY TmStamp, RecNum OFFSET 2000 ROWS FETCH NEXT 1001 ROWS ONLY) t ORDER BY t.TmStamp, t.RecNum"},
      {SQLServerCompact, "GetTables",
         "select TABLE_NAME from INFORMATION_SCHEMA.TABLES"},
      {SQLServerCompact, "GetTablesFromMetaTable",
         "SELECT DISTINCT dbTableName FROM TWDBTableMeta"},
      {SQLServerCompact, "GetInitialCatalog",
         "select table_catalog from information_schema.columns where 1=0"},
      {SQLServerCompact, "GetColumns",
         "Tab"},
      {SQLServerCompact, "GetNumRecordsInTable",
         "SELECT count(*) FROM \"Tab\""},
      {SQLServerCompact, "GetProcessAndUnitsForTable",
         "SELECT dbColumnName, process, units FROM TWDBColumnMeta INNER JOIN TWDBTableMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID WHERE dbTableName = ? AND (dbColumnName = ? or dbColumnName = ?)"},
      {SQLServerCompact, "GetMetaDataForTable",
         "SELECT dbTableName, \"dbColumnName\", \"twStationName\", \"twColumnName\", \"process\", \"units\", \"dataType\", \"columnOrder\", \"active\" FROM TWDBTableMeta INNER JOIN TWDBColumnMeta ON TWDBColumnMeta.TWDBTableMeta_tableID = TWDBTableMeta.tableID INNER JOIN TWDBStationMeta ON TWDBTableMeta.TWDBStationMeta_stationID = TWDBStationMeta.stationID WHERE TWDBTableMeta.dbTableName = ?"},
   };
   // 24 builders in 3 dialects make 72 texts. This catches a builder added without its three
   // texts, which the loop below would not notice because it walks only the expected ones.
   ASSERT_EQ(expected.size(), 3 * builders.size());
   for(auto const &x: expected)
   {
      // One side is turned into a std::string because comparing two char pointers would compare
      // addresses, not text.
      auto builder = std::find_if(builders.begin(), builders.end(), [&](Golden const &g) { return std::string(g.Name) == x.Name; });
      // Stops here on an unknown name, since the next line uses the iterator and the end must not
      // be dereferenced.
      ASSERT_NE(builder, builders.end()) << x.Name;
      // Runs under the fixture's v2008 and nanosecond settings. The nine-digit SQL Server literals
      // and its GetColumns query are right only for that state.
      EXPECT_EQ(builder->Build(x.Dialect), x.Text) << x.Name << " in dialect " << int(x.Dialect);
   }
}
