/*
 * Checks TRLEList, which finds a line's file position from a short list of runs instead of one
 * entry per line. A run holds its first line, a step and a position, and a line inside it lies at
 * position + (line - first line) * step. Runs are added in rising line order here; some calls take
 * a line number, others a run's index from 0.
 */
#include "plotwell/datafiles/TRLEList.h"

#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   TEST(RLEList, LinesFollowTheirRunsStep)
   {
      TRLEList list;
      list.AddInfo(1, 1, 100);
      list.AddInfo(2, 80, 101);
      EXPECT_EQ(list.GetDataPosition(1), 100u);
      EXPECT_EQ(list.GetDataPosition(2), 101u);
      EXPECT_EQ(list.GetDataPosition(10), 741u);
      std::uint64_t position = 0;
      std::uint32_t length = 0;
      EXPECT_TRUE(list.GetLineInfo(2, position, length));
      EXPECT_EQ(position, 101u);
      EXPECT_EQ(length, 80u);
      EXPECT_FALSE(list.GetLineInfo(10, position, length));
      EXPECT_EQ(position, 741u);
      EXPECT_EQ(length, 80u);
      EXPECT_EQ(list.IndexOf(2), 1);
      EXPECT_EQ(list.IndexOf(10), -1);
      EXPECT_EQ(list.IndexOf(-1), -1);
   }

   TEST(RLEList, ManyRunsAreSearchedByBisection)
   {
      TRLEList list;
      std::uint64_t position = 0;
      for(std::int32_t line = 1; line <= 5000; line += 5)
      {
         list.AddInfo(line, static_cast<std::uint32_t>(line % 7 + 10), position);
         position += 5 * static_cast<std::uint64_t>(line % 7 + 10);
      }
      position = 0;
      for(std::int32_t line = 1; line <= 5000; ++line)
      {
         ASSERT_EQ(list.GetDataPosition(line), position) << line;
         // The first line of the run that holds this line: 8 gives 7 / 5 * 5 + 1 = 6, whose step
         // is 16.
         std::int32_t const first = (line - 1) / 5 * 5 + 1;
         position += static_cast<std::uint64_t>(first % 7 + 10);
      }
   }

   TEST(RLEList, PositionsHold40BitsAndStepsBeyond16)
   {
      TRLEList list;
      std::uint64_t const limit = std::uint64_t(1) << 40;
      // The limit needs 41 bits, so its low 40 are 0. PutPosition throws for the same value.
      list.AddInfo(1, 70000, limit);   // stored as its low 40 bits
      EXPECT_EQ(list.GetPosition(0), 0u);
      EXPECT_THROW(list.PutPosition(0, limit), ERangeError);
      list.PutPosition(0, limit - 1);
      EXPECT_EQ(list.GetPosition(0), limit - 1);
      list.PutPosition(0, 5);
      EXPECT_EQ(list.GetDataPosition(3), 5u + 2 * 70000);
      EXPECT_EQ(list.GetLength(0), 70000u);
      EXPECT_THROW(list.GetPosition(1), EListError);
   }

   TEST(RLEList, ALookupInsideAnIrregularRunNamesItsFirstLine)
   {
      TRLEList list;
      list.AddInfo(1, 50, 200);
      list.AddIrregular(1001, 60000);
      list.AddInfo(2001, 40, 130000);
      TRLEList::TLineLookup const first = list.Lookup(1001);
      EXPECT_TRUE(first.Exact);
      // The first line's position is known exactly, so the run's irregularity does not matter
      // here.
      EXPECT_FALSE(first.Irregular);
      EXPECT_EQ(first.Position, 60000u);
      TRLEList::TLineLookup const inside = list.Lookup(1500);
      EXPECT_FALSE(inside.Exact);
      EXPECT_TRUE(inside.Irregular);
      // No step is known inside such a run, so the lookup returns its start, from where a caller
      // can walk forward.
      EXPECT_EQ(inside.RunFirstLine, 1001);
      EXPECT_EQ(inside.Position, 60000u);
      EXPECT_EQ(inside.Length, 0u);
      EXPECT_TRUE(list.GetIrregular(1));
      EXPECT_EQ(list.GetPosition(1), 60000u);
      TRLEList::TLineLookup const after = list.Lookup(2003);
      EXPECT_FALSE(after.Irregular);
      EXPECT_EQ(after.Position, 130080u);
      EXPECT_FALSE(list.Lookup(0).Found);
   }

   TEST(RLEList, RemoveDeleteAndClear)
   {
      TRLEList list;
      list.Add(1);
      list.AddInfo(5, 3, 10);
      list.AddInfo(9, 4, 22);
      EXPECT_EQ(list.Remove(5), 1);
      EXPECT_EQ(list.Remove(5), -1);
      EXPECT_EQ(list.GetDataPosition(7), 0u);   // run 1 has step 0 at 0
      list.Put(0, 2);
      EXPECT_EQ(list.Get(0), 2);
      // Delete takes an index, Remove a line number.
      list.Delete(0);
      EXPECT_EQ(list.Count(), 1);
      list.Clear();
      EXPECT_EQ(list.Count(), 0);
      EXPECT_FALSE(list.Lookup(1).Found);
   }
}
