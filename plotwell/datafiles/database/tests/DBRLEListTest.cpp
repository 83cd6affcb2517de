/*
 * Checks the list that stores only the first row of each run and works out the rows after it. An
 * entry holds a row, a record number, an interval in nanoseconds and a time stamp. A lookup finds
 * the last entry at or below the asked row and counts on from there. The tests cover that
 * arithmetic, the search itself, access by index and the growth of the storage.
 */
#include "plotwell/datafiles/database/TDBRLEList.h"

#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Plotwell;

namespace
{
   constexpr std::int64_t Second = 1000000000;
   constexpr std::int64_t T = 1000 * Second;
   constexpr std::int64_t U = 9000 * Second;
}

TEST(DBRLEList, RowsFollowTheirRunByArithmetic)
{
   TDBRLEList list;
   list.AddInfo(0, 100, Second, T);
   EXPECT_EQ(list.GetDBTimeStamp(2500), (TTimeStampAndRecordNumber{T + 2500 * Second, 2600}));
   // The record number moves on with the row, 100 + 2500 = 2600, but the time stays that of the
   // run's first row.
   EXPECT_EQ(list.GetDBRecordNumber(2500), (TTimeStampAndRecordNumber{T, 2600}));

   // Row 510 lies 10 rows into this run: 10 * 60 s = 600 s after U, record 610. Row 499 still
   // counts from row 0.
   list.AddInfo(500, 600, 60 * Second, U);
   EXPECT_EQ(list.GetDBTimeStamp(510), (TTimeStampAndRecordNumber{U + 600 * Second, 610}));
   EXPECT_EQ(list.GetDBTimeStamp(499), (TTimeStampAndRecordNumber{T + 499 * Second, 599}));
   EXPECT_EQ(list.GetDBRecordNumber(510), (TTimeStampAndRecordNumber{U, 610}));
   EXPECT_EQ(list.GetDBRecordNumber(499), (TTimeStampAndRecordNumber{T, 599}));
}

TEST(DBRLEList, ARowWithItsOwnEntryIsExact)
{
   TDBRLEList list;
   list.AddInfo(0, 1, Second, T);
   // An interval that would carry row 7 elsewhere: the entry answers as it stands.
   list.AddInfo(7, 50, 3 * Second, U);
   list.AddInfo(9, 60, 0, U + 5);
   EXPECT_EQ(list.GetDBTimeStamp(7), (TTimeStampAndRecordNumber{U, 50}));
   EXPECT_EQ(list.GetDBRecordNumber(7), (TTimeStampAndRecordNumber{U, 50}));
   EXPECT_EQ(list.GetDBTimeStamp(9), (TTimeStampAndRecordNumber{U + 5, 60}));
   EXPECT_EQ(list.GetDBTimeStamp(0), (TTimeStampAndRecordNumber{T, 1}));
}

// The halving search against a plain scan, for every row of lists of many
// lengths: it must find the last entry at or below the row.
TEST(DBRLEList, TheSearchFindsTheRunOfEveryRow)
{
   for(std::uint32_t entries = 1; entries <= 130; ++entries)
   {
      TDBRLEList list;
      for(std::uint32_t i = 0; i < entries; ++i)
         list.AddInfo(i * 10, 1000 * i, Second, static_cast<std::int64_t>(i) * 100 * Second);
      for(std::uint32_t row = 0; row < entries * 10 + 20; ++row)
      {
         // Rows past the last entry stay in its run: with 3 entries, row 45 gives run 2 and d 25,
         // so record 2025.
         std::uint32_t const run = std::min(row / 10, entries - 1);
         std::uint32_t const d = row - run * 10;
         TTimeStampAndRecordNumber const expected{static_cast<std::int64_t>(run) * 100 * Second + d * Second,
            1000 * run + d};
         ASSERT_EQ(list.GetDBTimeStamp(row), expected) << entries << " entries, row " << row;
      }
   }
}

TEST(DBRLEList, EntriesByIndex)
{
   TDBRLEList list;
   EXPECT_EQ(list.GetDBTimeStamp(5), TTimeStampAndRecordNumber{});
   EXPECT_EQ(list.GetDBRecordNumber(5), TTimeStampAndRecordNumber{});
   EXPECT_EQ(list.AddInfo(0, 1, Second, T), 0);
   EXPECT_EQ(list.Add(40), 1);
   EXPECT_EQ(list.AddInfo(80, 3, 0, U), 2);
   EXPECT_EQ(list.IndexOf(40), 1);
   EXPECT_EQ(list.IndexOf(41), -1);
   EXPECT_EQ(list.TSRN(1), TTimeStampAndRecordNumber{});
   list.putTimeStampRecordNumber(1, {U - 1, 41});
   list.PutInterval(1, 2);
   EXPECT_EQ(list.QelTimes(1), U - 1);
   EXPECT_EQ(list.RecordNumbers(1), 41u);
   EXPECT_EQ(list.Intervals(1), 2);
   // The result is the index the row had, or -1 when it is absent; row 80 then moves down to index
   // 1.
   EXPECT_EQ(list.remove(40), 1);
   EXPECT_EQ(list.remove(40), -1);
   EXPECT_EQ(list.Count(), 2);
   EXPECT_EQ(list.Rows(1), 80u);
   EXPECT_THROW(list.Get(2), EListError);
   EXPECT_THROW(list.Delete(-1), EListError);
   list.Clear();
   EXPECT_EQ(list.Count(), 0);
}

TEST(DBRLEList, CapacityGrowsInSteps)
{
   TDBRLEList list;
   std::vector<std::size_t> capacities;
   for(std::uint32_t row = 0; row < 200; ++row)
   {
      list.Add(row);
      if(capacities.empty() || capacities.back() != list.Capacity())
         capacities.push_back(list.Capacity());
   }
   // Growth is 4 up to 12, 16 up to 76, then a twentieth of the capacity rounded down: 76 / 20
   // gives 3, so 79.
   EXPECT_EQ(capacities, (std::vector<std::size_t>{4, 8, 12, 28, 44, 60, 76, 79, 82, 86, 90, 94, 98, 102, 107, 112,
                            117, 122, 128, 134, 140, 147, 154, 161, 169, 177, 185, 194, 203}));
}
