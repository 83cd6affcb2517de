/*
 * Checks how a frame index turns a record number into a byte position in a data file. Each entry
 * added gives a first record, the position of that record's data and the records per frame. A
 * lookup takes the last entry at or before the record and counts on from there, adding the record
 * size per record and the frame overhead per full frame passed. Entries are added in ascending
 * record order, and the sizes are set on the list before any lookup.
 */
#include "plotwell/datafiles/TDFTRLEList.h"

#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   // The overhead between two frames is 16 bytes here: this 12-byte header and 4 bytes more that
   // the list adds itself for ftTOB3. The frame size stays unset, so frames are taken to be
   // exactly filled by their records.
   TDFTRLEList tob3_list()
   {
      TDFTRLEList list;
      list.FFileType = ftTOB3;
      list.FHeaderSize = 12;
      list.FRecordSize = 20;
      return list;
   }

   TEST(FrameIndex, FullFramesAndAStretchOfMinorFrames)
   {
      TDFTRLEList list = tob3_list();
      list.AddInfo(0, 12, 10);
      // 12 + (25 div 10) x (12 + 4) + 25 x 20
      EXPECT_EQ(list.GetDataPosition(25), 544u);
      EXPECT_EQ(list.GetDataPosition(0), 12u);
      EXPECT_EQ(list.GetDataPosition(10), 12u + 16 + 200);
      // From here on records count from 30: record 34 is the fifth of its run, so one full frame
      // of 4 lies before it and its position is 700 + 16 + 80 = 796.
      list.AddInfo(30, 700, 4);
      EXPECT_EQ(list.GetDataPosition(31), 720u);
      EXPECT_EQ(list.GetDataPosition(29), 12u + 2 * 16 + 29 * 20);   // still the first entry
      EXPECT_EQ(list.GetDataPosition(34), 700u + 16 + 4 * 20);
      // Beyond 4 GiB the positions go on.
      list.AddInfo(300000000, 6000000000ull, 50);
      EXPECT_EQ(list.GetDataPosition(300000051), 6000000000ull + 16 + 51 * 20);
   }

   // With a position, how many records from it on follow it one record
   // size apart: the rest of its frame, up to the next entry.
   TEST(FrameIndex, TheRecordsThatFollowARecordInItsFrame)
   {
      TDFTRLEList list = tob3_list();
      list.AddInfo(5, 12, 10);
      list.AddInfo(30, 700, 4);
      struct Case
      {
         std::uint32_t record;
         std::uint64_t position, following;
      };
      // Two limits cut the count. Record 9 is the fifth in a frame of 10, so 6 remain. Record 29
      // also has 6 left in its frame, but the entry at 30 leaves only 1. Record 2 precedes the
      // first entry, so it sits at 2 x 20 and runs up to record 5.
      for(Case const c: {Case{2, 40, 3}, Case{5, 12, 10}, Case{9, 92, 6}, Case{15, 12 + 16 + 200, 10},
             Case{29, 12 + 2 * 16 + 24 * 20, 1}, Case{30, 700, 4}, Case{33, 760, 1}, Case{34, 700 + 16 + 80, 4}})
      {
         std::uint64_t following = 0;
         EXPECT_EQ(list.GetDataPosition(c.record, following), c.position) << c.record;
         EXPECT_EQ(following, c.following) << c.record;
      }
      TDFTRLEList empty = tob3_list();
      std::uint64_t following = 0;
      EXPECT_EQ(empty.GetDataPosition(3, following), 0u);
      // With no entry there is no limit to stop at, so the count is the largest value while the
      // position is 0.
      EXPECT_EQ(following, UINT64_MAX);
   }

   TEST(FrameIndex, OneEntryPerRecordAndTheListOperations)
   {
      TDFTRLEList list;
      list.FFileType = ftQELXML;
      list.FRecordSize = 80;
      list.AddInfo(1, 100, 1);
      list.AddInfo(2, 180, 1);
      list.AddInfo(3, 260, 1);
      EXPECT_EQ(list.GetDataPosition(2), 180u);
      EXPECT_EQ(list.GetDataPosition(0), 0u);   // before the first entry: record x record size
      EXPECT_EQ(list.IndexOf(3), 2);
      EXPECT_EQ(list.IndexOf(7), -1);
      EXPECT_EQ(list.remove(7), -1);
      // IndexOf and remove take a record number and answer with the index the entry has or had,
      // while PutOffset, GetOffset and Get take an index. Once its entry is gone, record 2 is
      // counted from the entry of record 1.
      EXPECT_EQ(list.remove(2), 1);
      EXPECT_EQ(list.Count(), 2);
      EXPECT_EQ(list.GetDataPosition(2), 100u + 80);
      list.PutOffset(1, 500);
      list.setRecordsPerFrame(1, 3);
      EXPECT_EQ(list.GetOffset(1), 500u);
      EXPECT_EQ(list.getRecordsPerFrame(1), 3);
      // Two entries are left, so index 2 is the first one out of range.
      EXPECT_THROW(list.Get(2), EListError);
      list.Clear();
      EXPECT_EQ(list.GetDataPosition(5), 0u);   // empty: nothing located
   }

   TEST(FrameIndex, ManyEntriesFindTheirRun)
   {
      TDFTRLEList list = tob3_list();
      for(std::uint32_t run = 0; run < 5000; ++run)
         list.AddInfo(run * 7, 1000ull * run, 7);
      // The records chosen are both ends of the first run, the start of the second, and the last
      // records of runs 499 and 4999. Record 3499 gives 499000 + 6 x 20 = 499120. A run is one
      // frame of 7, so no overhead enters.
      for(std::uint32_t record: {0u, 6u, 7u, 3499u, 34999u})
         EXPECT_EQ(list.GetDataPosition(record), 1000ull * (record / 7) + (record % 7) * 20) << record;
      // The bound is 16 bytes an entry plus a tenth, and 1024 bytes on top: 89024 in all.
      EXPECT_LT(list.MemoryBytes(), 5000 * 16 * 11 / 10 + 1024);
   }
}

namespace
{
   TEST(FrameIndex, FramesWithBytesNoRecordFitsInStepOverThem)
   {
      // Payload 110 bytes, records of 40: two a frame, 30 bytes spare.
      TDFTRLEList list;
      list.FFileType = ftTOB3;
      list.FHeaderSize = 12;
      list.FRecordSize = 40;
      // A set frame size fixes the step between frames. Records alone would give 2 x 40 + 16 = 96
      // bytes, but the step must be 126 to pass the 30 spare ones. Record 7 lies three frames on,
      // second in its frame.
      list.FFrameSize = 12 + 110 + 4;
      list.AddInfo(0, 12, 2);
      EXPECT_EQ(list.GetDataPosition(1), 52u);
      EXPECT_EQ(list.GetDataPosition(2), 126u + 12);
      EXPECT_EQ(list.GetDataPosition(7), 3 * 126u + 12 + 40);
   }
}
