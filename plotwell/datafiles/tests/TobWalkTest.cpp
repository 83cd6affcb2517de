/*
 * Generated TOB files are written to a scratch directory, walked by the indexing thread's code,
 * and compared with the run-length list, the news, the trace lines and the stop text that result.
 * Most cases go through a fixture that does the whole walk in its constructor, so a test body sees
 * finished results. Rows are then read back through the library to prove that the list's positions
 * lead to the right records. The last test starts the real thread, where the event, the join and
 * the lock matter.
 */
#include "plotwell/datafiles/TDFTTOBIndexingThread.h"

#include "plotwell/datafiles/DftLibrary.h"
#include "plotwell/datafiles/TIndexInfo.h"
#include "tools/datagen/TobWriter.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Plotwell;

namespace
{
   // A generated TOB file walked on the test's thread.
   struct Walked
   {
      // The order of the members matters: path is built from scratch, and the walker is given
      // lock, list and event, so it comes after them and is destroyed before them.
      testsupport::ScratchDir scratch;
      std::string path = (scratch / "w.dat").string();
      platform::RecursiveMutex lock;
      TDFTRLEList list;
      TEvent event;
      // Pairs of code and count in the order Walk reports them: 195 comes with a record count, 220
      // comes last with 0.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> news;
      std::unique_ptr<TDFTTOBIndexingThread> walker;
      TTobGeometry geometry;

      std::vector<std::string> traced;

      explicit Walked(Datagen::TobOptions const &options, std::uint32_t publish_records = 15000, bool trace = false)
      {
         Datagen::write_tob(path, options);
         geometry.FileType = options.format == 3 ? ftTOB3 : ftTOB2;
         // The frame header takes 12 bytes in format 3 and 8 in format 2. The offsets expected in
         // the tests below start with this 12.
         geometry.HeaderSize = options.format == 3 ? 12 : 8;
         geometry.RecordSize = Datagen::tob_record_size(options);
         geometry.FrameSize = Datagen::tob_frame_size(options);
         // What is left of a frame after its header and 4-byte footer, divided by the record size.
         // The default options give 10.
         geometry.RecordsPerFrame = (geometry.FrameSize - geometry.HeaderSize - 4) / geometry.RecordSize;
         geometry.DataPosition = Datagen::tob_header(options).size();
         geometry.ValidationStamp = options.stamp;
         walker = std::make_unique<TDFTTOBIndexingThread>(path, geometry, lock, list, platform::WindowHandle{}, &event);
         walker->PublishRecords = publish_records;
         // The tests compare the news with exact lists of counts, so elapsed time must not add
         // entries of its own.
         walker->PublishMs = 0;
         // The sink has to be in place before Walk, which runs to its end inside this constructor.
         if(trace)
            walker->TraceSink = [this](std::string const &line) { traced.push_back(line); };
         walker->Walk([this](std::uint32_t code, std::uint32_t count) { news.emplace_back(code, count); });
      }

      // Each record read back through the library at the index's position has its own number.
      void ExpectEveryRecordAtItsPosition(std::uint32_t records)
      {
         Dft::THandle handle = nullptr;
         ASSERT_EQ(Dft::dft_open_file(handle, path.c_str()), Dft::dftOpenSuccess);
         // Rows are read from the last to the first, so that each read depends on its seek. Read
         // forwards, the numbers would come out right even if the seek did nothing. The test
         // before the decrement lets the unsigned counter include row 0 and stop there.
         for(std::uint32_t r = records; r-- > 0;)
         {
            std::int64_t const at = static_cast<std::int64_t>(list.GetDataPosition(r));
            std::int64_t moved = 0, time = 0;
            std::int32_t a = 0, b = 0;
            std::uint32_t number = 0;
            ASSERT_TRUE(Dft::dft_seek_data_ex(handle, &at, moved)) << r;
            ASSERT_EQ(Dft::dft_read_next_record(handle, a, b, time, number), Dft::dftReadSuccess) << r;
            ASSERT_EQ(number, r);
         }
         Dft::dft_close_file(handle);
      }
   };

   using News = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

   TEST(TobWalk, FullFramesNeverWrappedOrWrappedHalfway)
   {
      // With 0 the oldest frame is slot 0. With 5 it is slot 5, and the walk has to go on from
      // slot 9 to slot 0. The list must come out the same both times.
      for(std::uint64_t wrapped: {0u, 5u})
      {
         Datagen::TobOptions options;
         options.wrapped = wrapped;   // slots 0-4 carry 65535 - V, 5-9 V: the older pass starts at 5
         Walked walk(options);
         EXPECT_EQ(walk.walker->OldestDataOffset(), walk.geometry.DataPosition + wrapped * walk.geometry.FrameSize);
         // Ten full frames of ten records follow each other without a gap, so one entry describes
         // all 100 rows.
         ASSERT_EQ(walk.list.Count(), 1);
         EXPECT_EQ(walk.list.Get(0), 0u);
         // Offsets in the list count from the oldest frame and not from the start of the data: the
         // first record lies 12 bytes in, just after the frame header, even when the oldest frame
         // is slot 5.
         EXPECT_EQ(walk.list.GetOffset(0), 12u);
         EXPECT_EQ(walk.list.getRecordsPerFrame(0), 10);
         EXPECT_EQ(walk.walker->RecordCount(), 100u);
         EXPECT_EQ(walk.news, (News{{195, 100}, {220, 0}}));
         // A wait of 0 returns at once, so this shows that the event was already set when Walk
         // returned.
         EXPECT_EQ(walk.event.WaitFor(0), TWaitResult::wrSignaled);
         walk.ExpectEveryRecordAtItsPosition(100);
      }
   }

   // A ring ends at its last frame of the table: zero-filled or erased
   // frames after it carry no stamp and must not hide where it wrapped.
   TEST(TobWalk, AWrappedRingFollowedByFramesWithoutAStampStartsAtItsOldestFrame)
   {
      // The ring has 10 slots of 10 records. Zero frames after it add nothing, while two erased
      // slots take 20 records away and leave 80.
      struct Case
      {
         char const *name;
         std::uint64_t erased, zero_frames;
         std::uint32_t records;
      } const cases[] = {
         {"a zero tail", 0, 3, 100},
         {"a zero tail longer than the ring", 0, 40, 100},
         {"erased slots, then zeros", 2, 2, 80},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         Datagen::TobOptions options;
         options.wrapped = 5;   // slots 0-4 carry 65535 - V, 5-9 V: the older pass starts at 5
         options.erased_frames = c.erased;
         options.zero_frames = c.zero_frames;
         Walked walk(options);
         EXPECT_EQ(walk.walker->OldestDataOffset(), walk.geometry.DataPosition + 5 * walk.geometry.FrameSize);
         EXPECT_EQ(walk.walker->RecordCount(), c.records);
         ASSERT_GE(walk.list.Count(), 1);
         EXPECT_EQ(walk.list.GetOffset(0), 12u);   // the oldest slot's records first
         EXPECT_EQ(walk.walker->StopInfo(), "") << "a tail without stamps is no damage";
         // The helper expects the record number to equal the row, which holds only where no slot's
         // records are missing.
         if(c.erased == 0)
            walk.ExpectEveryRecordAtItsPosition(c.records);
      }
   }

   // Slots 0 and 1 are full and give rows 0 to 19, slot 2 holds minor frames of 3 and 2 records,
   // and slots 3 to 5 are full again. That makes 20 + 5 + 30 = 55 rows.
   TEST(TobWalk, MinorFramesGetEntriesOfTheirOwn)
   {
      Datagen::TobOptions options;
      options.frames = 6;
      options.minor_records = {3, 2};
      options.minor_after = 2;
      Walked walk(options);
      std::uint32_t const frame = walk.geometry.FrameSize, record = walk.geometry.RecordSize;
      // One entry for the full frames before, one for each minor frame, and one for the full
      // frames after. The count is asserted because entries 1 to 3 are read next.
      ASSERT_EQ(walk.list.Count(), 4);
      // The minor frames are packed against the end of their slot, each with its own 12-byte
      // header and 4-byte footer. The first one therefore starts at the slot's size less the sizes
      // of both.
      std::uint32_t const first_minor = frame - (12 + 3 * record + 4) - (12 + 2 * record + 4);
      EXPECT_EQ(walk.list.Get(1), 20u);
      EXPECT_EQ(walk.list.GetOffset(1), 2ull * frame + first_minor + 12);
      EXPECT_EQ(walk.list.getRecordsPerFrame(1), 3);
      EXPECT_EQ(walk.list.Get(2), 23u);
      // From the start of the first minor frame this passes its header, 3 records and footer, then
      // the second one's header.
      EXPECT_EQ(walk.list.GetOffset(2), 2ull * frame + first_minor + 12 + 3 * record + 4 + 12);
      EXPECT_EQ(walk.list.getRecordsPerFrame(2), 2);
      EXPECT_EQ(walk.list.Get(3), 25u);   // the full frames after them
      EXPECT_EQ(walk.list.GetOffset(3), 3ull * frame + 12);
      EXPECT_EQ(walk.walker->RecordCount(), 55u);
      walk.ExpectEveryRecordAtItsPosition(55);
   }

   // Frames 0 and 1 give 20 rows. The eleven bad frames after them end the walk, so the frames
   // from 13 on add no rows although the file has 20 frames.
   TEST(TobWalk, ElevenBadFramesEndTheWalkAndTheRowsBeforeStay)
   {
      Datagen::TobOptions options;
      options.frames = 20;
      options.flaw = Datagen::TobFlaw::bad_stamps;   // frames 2 to 12
      Walked walk(options);
      EXPECT_EQ(walk.walker->RecordCount(), 20u);
      // A walk that stops early still reports its count and the closing 220, just as a complete
      // one does.
      EXPECT_EQ(walk.news, (News{{195, 20}, {220, 0}}));
      // The byte named is the start of the first bad frame, frame 2, and not the place where the
      // search was given up.
      EXPECT_EQ(walk.walker->StopInfo(), "Indexing stopped at byte "
                                            + std::to_string(walk.geometry.DataPosition + 2 * walk.geometry.FrameSize)
                                            + ": no valid frame found.");
      walk.ExpectEveryRecordAtItsPosition(20);
   }

   // The lines of expected appear in lines in their order (others between them).
   ::testing::AssertionResult InOrder(std::vector<std::string> const &lines, std::vector<std::string> const &expected)
   {
      // Index of the next line still to be found. It moves on by one for each match, so a text
      // expected twice has to occur twice.
      std::size_t at = 0;
      for(std::string const &line: lines)
         if(at < expected.size() && line == expected[at])
            ++at;
      if(at == expected.size())
         return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "missing \"" << expected[at] << "\" in " << ::testing::PrintToString(lines);
   }

   TEST(TobWalk, TracesTheRingAndEachFrame)
   {
      Datagen::TobOptions options;
      options.wrapped = 5;
      Walked walk(options, 15000, true);
      // The traced FrameOffset values are positions in the file, so they include the header before
      // the data, unlike the offsets kept in the list.
      std::uint64_t const data = walk.geometry.DataPosition, frame = walk.geometry.FrameSize;
      // The stamp 0x1234 is 4660, and the newer pass carries 65535 - 4660 = 60875, which is
      // 0xEDCB. The first and last stamps differ, so the walk starts at slot 5 with record 0,
      // reaches slot 9 with record 40, and continues at slot 0 with record 50.
      EXPECT_TRUE(InOrder(walk.traced, {
         "First Validation Stamp = 0000EDCB", "Last Validation Stamp = 00001234", "SeekToOldest result = 5",
         "File Position = " + std::to_string(data + 5 * frame), "FindFirstFrame - Validation Stamp: 00001234",
         "FrameOffset = " + std::to_string(data + 5 * frame), "Beginning Record Number = 0",
         "Validation Stamp: 00001234, 4660", "Offset = 12", "SetEvent - Indexing thread",
         "FrameOffset = " + std::to_string(data + 9 * frame), "Beginning Record Number = 40",
         "Data Wrapped.  File position = " + std::to_string(data + 10 * frame),
         "FrameOffset = " + std::to_string(data), "Beginning Record Number = 50",
         "Validation Stamp: 0000EDCB, 60875"}));
      // Just the beginning of the last line is compared; what follows "final" is left open.
      EXPECT_EQ(walk.traced.back().rfind("SetEvent - Indexing thread - final ", 0), 0u) << walk.traced.back();
      EXPECT_EQ(std::count(walk.traced.begin(), walk.traced.end(), "Stamps are Equal"), 0);

      // In a ring that never wrapped, the first and last stamps match, so the walk starts at slot
      // 0 and has no jump to trace.
      Datagen::TobOptions plain;
      Walked unwrapped(plain, 15000, true);
      EXPECT_TRUE(InOrder(unwrapped.traced, {"Stamps are Equal", "SeekToOldest result = 0"}));
      EXPECT_EQ(std::count_if(unwrapped.traced.begin(), unwrapped.traced.end(),
                   [](std::string const &line) { return line.rfind("Data Wrapped", 0) == 0; }),
         0);
   }

   // The slot's footer leads to the last minor frame first, so the trace shows the one with 2
   // records (from 23) before the one with 3 (from 20). The list still holds them in record order,
   // as MinorFramesGetEntriesOfTheirOwn checks.
   TEST(TobWalk, TracesTheMinorFramesFromTheSlotsEndBack)
   {
      Datagen::TobOptions options;
      options.frames = 6;
      options.minor_records = {3, 2};
      options.minor_after = 2;
      Walked walk(options, 15000, true);
      std::uint32_t const frame = walk.geometry.FrameSize, record = walk.geometry.RecordSize;
      std::uint64_t const first_minor = 2ull * frame + frame - (12 + 3 * record + 4) - (12 + 2 * record + 4);
      EXPECT_TRUE(InOrder(walk.traced, {
         "Footer indicates minor frame ", "Minor Frame - Validation Stamp: 00001234",
         "Iterating backward through minor frames", "Records per minor frame = 2",
         "Minor frame header beginning record number = 23",
         "Minor frame stored offset = " + std::to_string(first_minor + 12 + 3 * record + 4 + 12),
         "Iterating backward through minor frames", "Records per minor frame = 3",
         "Minor frame header beginning record number = 20",
         "Minor frame stored offset = " + std::to_string(first_minor + 12),
         "Offset = " + std::to_string(3ull * frame + 12)}));
   }

   TEST(TobWalk, TracesTheMinorFramesOfAWrappedRing)
   {
      Datagen::TobOptions options;
      options.wrapped = 5;
      options.minor_records = {3, 2};
      // The count runs from the oldest slot: 5 + 7 = 12, which in a ring of 10 is slot 2.
      options.minor_after = 7;   // slot 2, past the wrap
      Walked walk(options, 15000, true);
      std::uint64_t const data = walk.geometry.DataPosition;
      std::uint32_t const frame = walk.geometry.FrameSize, record = walk.geometry.RecordSize;
      // The stored offset uses the place in walking order, 7 frames after the oldest, while the
      // traced FrameOffset uses the place in the file, slot 2. Seven full frames come before, so
      // the minor frames begin at records 70 and 73.
      std::uint64_t const first_minor = 7ull * frame + frame - (12 + 3 * record + 4) - (12 + 2 * record + 4);
      EXPECT_TRUE(InOrder(walk.traced, {
         "SeekToOldest result = 5",
         "Data Wrapped.  File position = " + std::to_string(data + 10 * frame),
         "FrameOffset = " + std::to_string(data + 2 * frame),
         "Footer indicates minor frame ", "Minor Frame - Validation Stamp: 0000EDCB",
         "Iterating backward through minor frames", "Records per minor frame = 2",
         "Minor frame header beginning record number = 73",
         "Minor frame stored offset = " + std::to_string(first_minor + 12 + 3 * record + 4 + 12),
         "Iterating backward through minor frames", "Records per minor frame = 3",
         "Minor frame header beginning record number = 70",
         "Minor frame stored offset = " + std::to_string(first_minor + 12)}));
      EXPECT_EQ(walk.traced.back().rfind("SetEvent - Indexing thread - final ", 0), 0u) << walk.traced.back();
      // Nine full frames of 10 records and the 5 in the minor frames.
      EXPECT_EQ(walk.walker->RecordCount(), 95u);
      walk.ExpectEveryRecordAtItsPosition(95);
   }

   TEST(TobWalk, CountsAreToldEveryPublishStepAndAtTheEnd)
   {
      Datagen::TobOptions options;
      Walked walk(options, 30);
      // Frames bring 10 records each, so a step of 30 is reached after every third frame. The last
      // 10 records do not fill a step and are told at the end.
      EXPECT_EQ(walk.news, (News{{195, 30}, {195, 60}, {195, 90}, {195, 100}, {220, 0}}));
   }

   // The geometry is set by hand because the fixture would walk on the test's own thread. Format 2
   // also brings in the shorter 8-byte header.
   TEST(TobWalk, OnItsThread)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "t.dat").string();
      Datagen::TobOptions options;
      options.format = 2;
      options.frames = 50;
      Datagen::write_tob(path, options);
      TTobGeometry geometry;
      geometry.FileType = ftTOB2;
      geometry.HeaderSize = 8;
      geometry.RecordSize = Datagen::tob_record_size(options);
      geometry.FrameSize = Datagen::tob_frame_size(options);
      geometry.RecordsPerFrame = 10;
      geometry.DataPosition = Datagen::tob_header(options).size();
      geometry.ValidationStamp = options.stamp;
      platform::RecursiveMutex lock;
      TDFTRLEList list;
      TEvent event;
      // Declared after lock, list and event, so that the thread object is destroyed while they
      // still exist.
      TDFTTOBIndexingThread walker(path, geometry, lock, list, platform::WindowHandle{}, &event);
      walker.Start();
      EXPECT_EQ(event.WaitFor(20000), TWaitResult::wrSignaled);
      // The event is no sign of the end: the traces above show it being set during the walk and
      // again at its close. The count is complete only once the thread has finished.
      walker.WaitFor();
      EXPECT_EQ(walker.RecordCount(), 500u);
      // The list is read under the same lock that was handed to the walker.
      platform::LockGuard guard(lock);
      EXPECT_EQ(list.Count(), 1);
   }
}
