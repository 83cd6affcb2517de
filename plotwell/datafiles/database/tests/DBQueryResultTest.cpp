/*
 * Checks the query result held in memory and the conversions around it, on results built by hand
 * instead of read from a database. A TQelDBQueryResult is filled by adding columns and writing
 * their slots, then read by row and column or as a time stamp. A time stamp needs two columns
 * working together: the first gives the whole seconds, the second the nanoseconds. The type, name
 * and value conversions run through tables of cases, so a new rule is covered by adding a row.
 */
#include "plotwell/datafiles/database/TQelDBQueryResult.h"

#include "plotwell/datafiles/QelTypes.h"
#include "plotwell/runtime/TDateTime.h"

#include <gtest/gtest.h>

using namespace Plotwell;

// Several codes share one result, and whatever is not listed must give dtUnknown. The rows 199 and
// 206 sit just outside the listed 200 and 205, so a range written one too wide is caught.
TEST(ADOTypeToTob1Type, MapsEveryListedTypeAndNothingElse)
{
   using T = TTob1DataType;
   struct Case
   {
      int ado;
      T code;
   } const cases[] = {
      {2, T::dtShort}, {16, T::dtShort}, {3, T::dtLong}, {10, T::dtLong}, {20, T::dtLong}, {4, T::dtIEEE4},
      {6, T::dtIEEE4}, {14, T::dtIEEE4}, {131, T::dtIEEE4}, {139, T::dtIEEE4}, {5, T::dtIEEE8}, {7, T::dtSecNano},
      {64, T::dtSecNano}, {133, T::dtSecNano}, {134, T::dtSecNano}, {135, T::dtSecNano}, {137, T::dtSecNano},
      {8, T::dtStringSpec}, {9, T::dtStringSpec}, {12, T::dtStringSpec}, {13, T::dtStringSpec},
      {72, T::dtStringSpec}, {128, T::dtStringSpec}, {129, T::dtStringSpec}, {130, T::dtStringSpec},
      {136, T::dtStringSpec}, {138, T::dtStringSpec}, {200, T::dtStringSpec}, {205, T::dtStringSpec},
      {11, T::dtBool}, {17, T::dtUShort}, {18, T::dtUShort}, {19, T::dtULong}, {21, T::dtULong},
      {0, T::dtUnknown}, {1, T::dtUnknown}, {15, T::dtUnknown}, {199, T::dtUnknown}, {206, T::dtUnknown},
      {999, T::dtUnknown}, {-1, T::dtUnknown},
   };
   for(auto const &c: cases)
      EXPECT_EQ(ADOTypeToTob1Type(c.ado), c.code) << c.ado;
}

// Runs of digits compare by their value and letters without case, so "Tbl007" equals "Tbl7" and
// two different names can compare equal. "2a" before "10a" shows that the value also counts when
// both names start with digits.
TEST(CompareNumberStr, NaturalOrderOfTableNames)
{
   struct Case
   {
      char const *a, *b;
      int expected;
   } const cases[] = {
      {"Table2", "Table10", -1},
      {"Table10", "Table2", 1},
      {"table_a", "TABLE_A", 0},
      {"Tbl1", "Tbl1x", -1},
      {"Tbl1x", "Tbl1", 1},
      {"Tbl007", "Tbl7", 0},
      {"", "a", -1},
      {"a", "", 1},
      {"", "", 0},
      // one starts with a digit: the whole texts, ignoring case
      {"10abc", "Abc", -1},
      {"B", "2b", 1},
      {"2a", "10a", -1},
      // longer than any integer type holds
      {"T1234567890123456789012345678901234567890", "T1234567890123456789012345678901234567891", -1},
      {"T9999999999999999999999999999999999999999", "T10000000000000000000000000000000000000000", -1},
   };
   for(auto const &c: cases)
   {
      auto result = CompareNumberStr(c.a, c.b);
      // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 first: a result of
      // 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
      EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.a << " : " << c.b;
   }
   // This overload takes two positions in a list and compares the names found there, here "Tbl10"
   // with "Tbl2".
   std::vector<std::string> list{"Tbl10", "Tbl2"};
   EXPECT_GT(CompareNumberStr(list, 0, 1), 0);
}

namespace
{
   // Builds a stamp as a count of days, the date being the whole part and the time of day the
   // fraction. The checks are EXPECT because the ASSERT forms cannot be used in a function that
   // returns a value.
   TDBDateTime Stamp(int y, int mo, int d, int h, int mi, int s)
   {
      TDateTime date = 0, time = 0;
      EXPECT_TRUE(TryEncodeDate(y, mo, d, date));
      EXPECT_TRUE(TryEncodeTime(h, mi, s, 0, time));
      return {date + time};
   }

   // Builds a two-column result, with the second column's name left to the caller so that a test
   // can withhold the nanoseconds.
   TQelDBQueryResult StampResult(char const *SecondName, std::vector<TDBValue> const &Stamps,
      std::vector<TDBValue> const &Nanos)
   {
      TQelDBQueryResult result("t");
      auto &c0 = result.AddColumn("TmStamp", TTob1DataType::dtSecNano, static_cast<std::int32_t>(Stamps.size()));
      // c0 is written to after this second AddColumn, so adding a column must not invalidate
      // references to earlier ones.
      auto &c1 = result.AddColumn(SecondName, TTob1DataType::dtLong, static_cast<std::int32_t>(Nanos.size()));
      for(std::size_t i = 0; i < Stamps.size(); ++i)
         c0.ColumnData()[i] = Stamps[i];
      for(std::size_t i = 0; i < Nanos.size(); ++i)
         c1.ColumnData()[i] = Nanos[i];
      return result;
   }
}

TEST(QueryResultTimeStamp, WholeSecondsOfTheStampPlusNanoseconds)
{
   auto first = Stamp(2024, 5, 6, 5, 6, 7);
   auto second = Stamp(2024, 5, 6, 5, 6, 8);
   // The stamp's own milliseconds are dropped: the nanoseconds column holds them.
   auto withMillis = TDBDateTime{first.Days + 0.25 / 86400};
   // The middle row has nanoseconds but a null stamp, and must count as having no time at all.
   auto result = StampResult("nanoseconds", {withMillis, TDBValue{}, second},
      {std::int64_t(250000000), std::int64_t(1), std::int64_t(4294967295)});
   std::int64_t base = 0;
   qelSetTimeComponents(base, 2024, 5, 6, 5, 6, 7, 0);
   EXPECT_TRUE(result.TimeStampExists(0));
   EXPECT_EQ(result.GetTimeStamp(0).Value, base + 250000000);
   EXPECT_FALSE(result.TimeStampExists(1));
   // A missing time reads as 0, so callers have to ask TimeStampExists first.
   EXPECT_EQ(result.GetTimeStamp(1).Value, 0);
   // The nanoseconds are the unsigned 32-bit payload.
   EXPECT_EQ(result.GetTimeStamp(2).Value, base + 1000000000 + 4294967295LL);
   EXPECT_EQ(result.GetLastTimeStamp().Value, result.GetTimeStamp(2).Value);
   EXPECT_FALSE(result.TimeStampExists(3));
}

TEST(QueryResultTimeStamp, NoneWithoutANanosecondsColumn)
{
   // The stamp itself is valid, but the second column has another name, so its 5 must not be taken
   // for nanoseconds and no time is reported.
   auto result = StampResult("RecNum", {Stamp(2024, 1, 1, 0, 0, 0)}, {std::int64_t(5)});
   EXPECT_FALSE(result.TimeStampExists(0));
   EXPECT_EQ(result.GetTimeStamp(0).Value, 0);
   EXPECT_FALSE(result.LastTimeStampExists());
   EXPECT_EQ(result.GetLastTimeStamp().Value, 0);
   TQelDBQueryResult empty;
   EXPECT_FALSE(empty.TimeStampExists(0));
}

TEST(QueryResult, ValuesOutsideTheColumnsAreNull)
{
   TQelDBQueryResult result("t");
   EXPECT_EQ(result.GetNumColumns(), 0);
   EXPECT_EQ(result.GetNumRows(), 0);
   auto &column = result.AddColumn("a", TTob1DataType::dtLong, 2);
   column.ColumnData()[0] = std::int64_t(7);
   // The column was added as dtLong, yet a slot may hold text; it comes back as "x" in the list
   // below, not converted or dropped.
   column.ColumnData()[1] = std::string("x");
   EXPECT_EQ(result.GetNumRows(), 2);
   EXPECT_EQ(result.GetRowColumnValue(0, 0), TDBValue(std::int64_t(7)));
   // Each pair is one step outside the two rows and one column, on either side, and must give a
   // null value rather than read past the storage.
   for(auto [row, col]: {std::pair{2, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_TRUE(IsNull(result.GetRowColumnValue(row, col))) << row << "," << col;
   std::vector<std::string> list{"keep"};
   // The list is appended to, so "keep" stays in front; column 5 does not exist and adds nothing.
   result.GetStringListForColumn(list, 0);
   result.GetStringListForColumn(list, 5);
   EXPECT_EQ(list, (std::vector<std::string>{"keep", "7", "x"}));
   // Growing keeps what is stored, with one slot more than the length.
   column.SetColumnLength(10);
   EXPECT_EQ(column.ColumnData().size(), 11u);
   EXPECT_EQ(result.GetRowColumnValue(0, 0), TDBValue(std::int64_t(7)));
   // Clearing drops the columns and takes the new table name, so column must not be used after
   // this.
   result.Clear("u");
   EXPECT_EQ(result.GetNumColumns(), 0);
   EXPECT_EQ(result.TableName(), "u");
}

TEST(DBValue, TextAndNumberForms)
{
   // Narrowing to 32 bits keeps the low bits of an integer: 4294967298 is 4294967296 + 2 and gives
   // 2, and the largest unsigned value has all bits set and gives -1. A double too large for the
   // range gives 0 instead. True counts as -1, a leading blank in text is skipped for the number
   // but kept in the text, and text without a number gives 0.
   struct Case
   {
      TDBValue value;
      char const *text;
      std::int32_t int32;
   } const cases[] = {
      {TDBValue{}, "", 0},
      {true, "True", -1},
      {std::int64_t(-5), "-5", -5},
      {std::int64_t(0x100000002LL), "4294967298", 2},
      {std::uint64_t(18446744073709551615ull), "18446744073709551615", -1},
      {2.5, "2.5", 2},
      {1e300, "1e+300", 0},
      {std::string(" 42"), " 42", 42},
      {std::string("abc"), "abc", 0},
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(DBValueToText(c.value), c.text);
      EXPECT_EQ(DBValueToInt32(c.value), c.int32) << c.text;
   }
}
