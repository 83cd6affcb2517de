#include "plotwell/datafiles/TCDFFile.h"
#include "plotwell/datafiles/TFSFFile.h"
#include "plotwell/datafiles/TPAFile.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextArrayWriters.h"

#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Plotwell;

// An array file is what its bytes say, however fast its indexer runs: the
// indexer's thread is held at a latch where a slow machine would be, and
// the table is compared with the one read on the calling thread.
namespace
{
   // The bytes of a format's file: rounds of records of ids 1, 2 and 3; with
   // far_id, the first of them all of id 1 and more than the calling
   // thread's search for a first record reads, then rounds of all three.
   struct Format
   {
      char const *name;
      std::string (*bytes)(std::uint64_t rounds, std::uint64_t far_rounds);
      std::uint32_t ids[3];
   };

   std::string cdf(std::uint64_t rounds, std::uint64_t far_rounds)
   {
      Datagen::CdfOptions options;
      options.ids = {101, 102, 103};
      std::string out;
      for(std::uint64_t r = 0; r < far_rounds; ++r)
         Datagen::append_cdf_record(out, options, 101, r);
      for(std::uint64_t r = 0; r < rounds; ++r)
         for(std::uint32_t id: options.ids)
            Datagen::append_cdf_record(out, options, id, far_rounds + r);
      return out;
   }

   std::string fsf(std::uint64_t rounds, std::uint64_t far_rounds)
   {
      Datagen::FsfOptions options;
      std::string out;
      for(std::uint64_t r = 0; r < far_rounds; ++r)
         Datagen::append_fsf_record(out, options, 101, r);
      for(std::uint64_t r = 0; r < rounds; ++r)
         for(std::uint8_t id: options.ids)
            Datagen::append_fsf_record(out, options, id, far_rounds + r);
      return out;
   }

   std::string pra(std::uint64_t rounds, std::uint64_t far_rounds)
   {
      Datagen::PraOptions options;
      std::string out;
      auto const add = [&](std::uint32_t id, std::uint64_t index) {
         Datagen::append_pra_record(out, options, id, index);
         out += "\n";
      };
      for(std::uint64_t r = 0; r < far_rounds; ++r)
         add(104, r);
      for(std::uint64_t r = 0; r < rounds; ++r)
         for(std::uint32_t id: options.ids)
            add(id, far_rounds + r);
      return out;
   }

   Format const formats[] = {
      {"comma array", cdf, {101, 102, 103}},
      {"final storage", fsf, {101, 102, 103}},
      {"printable ASCII", pra, {104, 105, 106}},
   };

   // What a view sees of a loaded array file.
   struct Shown
   {
      std::uint32_t lines = 0, columns = 0;
      std::vector<int> types;
      std::vector<std::vector<std::string>> cells;

      bool operator==(Shown const &other) const
      {
         return lines == other.lines && columns == other.columns && types == other.types && cells == other.cells;
      }
   };

   void PrintTo(Shown const &shown, std::ostream *out)
   {
      *out << shown.lines << " lines, " << shown.columns << " columns, types " << ::testing::PrintToString(shown.types);
   }

   enum class Timing
   {
      calling_thread,    // the reference
      held_first_lines,  // the thread's walk of the first lines held, no wait for it
      own_thread,
   };

   template <class File>
   Shown load(std::string const &bytes, std::uint64_t zero_tail, std::uint32_t id, Timing timing, bool far)
   {
      readertest::Reader<File> reader;
      std::string const path = reader.write("t.dat", bytes);
      if(zero_tail != 0)
      {
         EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() + zero_tail)), 0);
      }
      TEvent gate;
      TIndexWaits waits = reader.file->Waits();
      if(timing == Timing::held_first_lines)
      {
         waits.ReadyMs = 0;
         waits.RequestMs = 0;
         waits.FirstLinesGate = &gate;
      }
      reader.file->SetWaits(waits);
      reader.file->SetIndexOnCallingThread(timing == Timing::calling_thread);
      readertest::index_array(reader, path, id);
      if(timing == Timing::held_first_lines)
      {
         // A first record far into the file is the thread's to find: the
         // reader does not wait for it, and takes it from its news.
         EXPECT_EQ(reader.file->IndexInfo()->FReadyEvent.IsSet(), !far) << "the first records are the reader's own read";
         EXPECT_TRUE(reader.file->GetLoading());
         gate.SetEvent();
      }
      EXPECT_TRUE(reader.loaded());
      Shown shown;
      shown.lines = reader.file->GetTotalLines();
      shown.columns = reader.file->GetMaxColumns();
      for(std::int32_t column = -1; column <= static_cast<std::int32_t>(shown.columns); ++column)
         shown.types.push_back(static_cast<int>(reader.file->GetFieldType(column)));
      shown.cells = readertest::cells(reader);
      return shown;
   }

   template <class File>
   void expect_alike(std::string const &bytes, std::uint64_t zero_tail, std::uint32_t id, bool far = false)
   {
      Shown const reference = load<File>(bytes, zero_tail, id, Timing::calling_thread, far);
      EXPECT_GT(reference.lines, 0u);
      EXPECT_GT(reference.columns, 0u);
      EXPECT_EQ(load<File>(bytes, zero_tail, id, Timing::held_first_lines, far), reference) << "first lines held";
      EXPECT_EQ(load<File>(bytes, zero_tail, id, Timing::own_thread, far), reference) << "on its thread";
   }

   template <class File>
   void expect_alike_for(Format const &format)
   {
      std::uint64_t const zeros = std::uint64_t(16) << 20;   // past the first records' walk
      std::string const bytes = format.bytes(1500, 0);
      for(std::uint32_t id: {format.ids[1], TArrayFile::AllArraysID})
      {
         SCOPED_TRACE(id);
         {
            SCOPED_TRACE("as written");
            expect_alike<File>(bytes, 0, id);
         }
         {
            SCOPED_TRACE("a zero-filled tail");
            expect_alike<File>(bytes, zeros, id);
         }
      }
      // Records of another id fill the first 5 MiB: the shown one's first
      // record is found past what the calling thread looks through.
      std::uint64_t far_rounds = 1000;
      while(format.bytes(0, far_rounds).size() < (std::uint64_t(5) << 20))
         far_rounds *= 2;
      SCOPED_TRACE("a first record far into the file");
      expect_alike<File>(format.bytes(1200, far_rounds), 0, format.ids[2], true);
   }

   TEST(ArrayLoading, TheTableIsTheSameHoweverTheIndexerIsTimed)
   {
      {
         SCOPED_TRACE(formats[0].name);
         expect_alike_for<TCDFFile>(formats[0]);
      }
      {
         SCOPED_TRACE(formats[1].name);
         expect_alike_for<TFSFFile>(formats[1]);
      }
      {
         SCOPED_TRACE(formats[2].name);
         expect_alike_for<TPAFile>(formats[2]);
      }
   }

   // With the indexer's row jobs held, a record it has not parsed reads at
   // once, as the calling thread reads it, and a view's row shows as
   // loading until the news that it came.
   template <class File>
   void expect_rows_without_waiting(Format const &format)
   {
      std::string const bytes = format.bytes(2500, 0);
      std::uint32_t const id = format.ids[1];
      Shown const reference = load<File>(bytes, 0, id, Timing::calling_thread, false);
      ASSERT_EQ(reference.lines, 2500u);

      readertest::Reader<File> reader;
      TEvent jobs;
      TIndexWaits waits = reader.file->Waits();
      waits.JobGate = &jobs;
      waits.RequestMs = 0;   // a read that waited would give up at once
      reader.file->SetWaits(waits);
      readertest::index_array(reader, reader.write("t.dat", bytes), id);
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 2500u);
      ASSERT_EQ(reader.file->GetMaxColumns(), reference.columns);
      std::shared_ptr<TIndexInfo> const info = reader.file->IndexInfo();
      // Records of one id differ in length: the block's starts are walked to from its first.
      ASSERT_TRUE(info->WithRuns([](TRLEList &runs) { return runs.Lookup(1500).Irregular; }));

      for(std::uint32_t row: {1300u, 1400u, 1999u})
      {
         ASSERT_FALSE(info->HasLine(static_cast<std::int32_t>(row))) << row;
         std::vector<std::string> const &cells = reference.cells[row - 1];
         for(std::size_t column = 0; column < cells.size(); ++column)
            EXPECT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(column)), cells[column])
               << row << " " << column;
         EXPECT_EQ(reader.file->RowState(row), TRowState::Ready);
      }

      // A pass over a block no job has parsed: each record found from its
      // run's start, with those after it, reads as written.
      for(std::uint32_t row = 1001; row <= 1999; ++row)
      {
         std::vector<std::string> const &cells = reference.cells[row - 1];
         for(std::size_t column = 0; column < cells.size(); ++column)
            ASSERT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(column)), cells[column])
               << row << " " << column;
         ASSERT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(cells.size())), "") << row;
      }

      ASSERT_FALSE(info->HasLine(2200));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Loading);
      EXPECT_EQ(reader.file->RowState(2999), TRowState::Ready) << "past the end";
      platform::pump_until([] { return false; }, std::chrono::milliseconds(0));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Loading);
      EXPECT_FALSE(reader.listener.Heard(ViewFileMessage::RowsArrived));
      jobs.SetEvent();
      ASSERT_TRUE(platform::pump_until([&] { return reader.listener.Heard(ViewFileMessage::RowsArrived); },
         std::chrono::seconds(20)));
      EXPECT_TRUE(info->HasLine(2001));
      EXPECT_TRUE(info->HasLine(2500));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Ready);
      EXPECT_EQ(reader.file->GetElement(2200, 0), reference.cells[2199][0]);
   }

   TEST(ArrayLoading, ARecordNotParsedYetReadsAtOnceAndAViewsRowFillsInOnItsNews)
   {
      {
         SCOPED_TRACE(formats[0].name);
         expect_rows_without_waiting<TCDFFile>(formats[0]);
      }
      {
         SCOPED_TRACE(formats[1].name);
         expect_rows_without_waiting<TFSFFile>(formats[1]);
      }
      {
         SCOPED_TRACE(formats[2].name);
         expect_rows_without_waiting<TPAFile>(formats[2]);
      }
   }
}
