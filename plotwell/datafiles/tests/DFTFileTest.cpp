/*
 * Checks the reader of binary TOB1, TOB2 and TOB3 files against files whose contents follow from
 * the record number, so that an expected cell can be worked out from its row. A test fills in
 * generator options, writes the file and indexes it through one fixture, waits for the finishing
 * news where the frames are walked, and then reads cells, stamps or whole columns. Column passes
 * are held against single cell reads, and forward reading against backward reading. Failures of
 * the library are brought about by replacing single entries in its table of functions, which is
 * handed to the reader's constructor.
 */
#include "plotwell/datafiles/TDFTFile.h"

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/TTraceListener.h"
#include "tools/datagen/TobWriter.h"

#include "testsupport/Files.h"
#include "testsupport/plotwell/ReaderFixture.h"

#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   using Controller = testsupport::plotwell::ControllerStandIn;

   // Keeps the path in name, so a test can write other bytes to the same file and reload it, or
   // point a second reader at it by setting name and calling index without open.
   struct Binary: readertest::Reader<TDFTFile>
   {
      std::string name;

      // Writes the file and indexes it; the refusal's text, or empty.
      std::string open(Datagen::TobOptions const &options, std::string const &file = "t.dat")
      {
         name = path(file);
         Datagen::write_tob(name, options);
         return index();
      }
      std::string index()
      {
         // Only a load refusal becomes text. Another exception leaves the helper and fails the
         // test, so an empty result means that IndexFile returned normally.
         try
         {
            this->file->IndexFile(name);
         }
         catch(TFileLoadException const &e)
         {
            return e.what();
         }
         return std::string();
      }
   };

   // Sets only what nearly every test varies; the rest keeps the generator's defaults until the
   // test changes it, which must happen before open writes the file.
   Datagen::TobOptions tob(int format, std::uint64_t frames, std::uint32_t records_per_frame)
   {
      Datagen::TobOptions options;
      options.format = format;
      options.frames = frames;
      options.records_per_frame = records_per_frame;
      return options;
   }

   // 2020-01-01 plus the record's minutes, as the generator stamps them.
   TDateTime stamp_of(std::uint64_t record)
   {
      // The quotient is 10957 whole days, which makes the sum 43831 for record 0. Record 90 adds
      // 90 / 1440 = 0.0625 of a day and gives 43831.0625, half past one.
      return 32874 + 946684800.0 / 86400 + static_cast<double>(record) / 1440;
   }

   // The wait for the frame walk's first records is told on the general
   // channel: the reset, the outcome, the wait with its tick count.
   TEST(DFTFile, FrameIndexingTracesItsWait)
   {
      std::vector<std::string> lines;
      {
         testsupport::plotwell::TraceChannels channels;
         TTraceListener listener("trace");
         ASSERT_TRUE(listener.Listening());
         Binary reader;
         ASSERT_EQ(reader.open(tob(3, 10, 10)), "");
         // A wait of zero takes the lines that have already arrived and ends at the first empty
         // answer. The lines are kept outside the block, so they outlast the listener and the
         // reader.
         while(auto line = listener.Receive(std::chrono::milliseconds(0)))
            lines.push_back(*line);
      }
      auto const starting = [&](std::string const &prefix) {
         // Searching backwards from position 0 can match only at the start of the line, so this
         // finds the first line that begins with the prefix, or the end.
         return std::find_if(lines.begin(), lines.end(), [&](std::string const &l) { return l.rfind(prefix, 0) == 0; });
      };
      auto const reset = starting("ResetEvent ");
      auto const outcome = starting("Event is in a signaled state");
      auto const waited = starting("Wait for Event ");
      ASSERT_NE(reset, lines.end()) << ::testing::PrintToString(lines);
      ASSERT_NE(waited, lines.end()) << ::testing::PrintToString(lines);
      // The outcome needs no check of its own against the end: if it were missing, its iterator
      // would be the end and could not come before the wait.
      EXPECT_LT(reset, outcome);
      EXPECT_LT(outcome, waited);
      // The ending is nine characters long with its space. The line is known to begin with the
      // longer prefix of the wait, so the subtraction cannot go below zero.
      EXPECT_EQ(waited->substr(waited->size() - 9), " signaled");
   }

   TEST(DFTFile, Tob1ColumnsCountAndValues)
   {
      Binary reader;
      Datagen::TobOptions options = tob(1, 10, 1);
      // Ten records are asked for and the tenth is incomplete, which is why nine rows are expected
      // further down.
      options.flaw = Datagen::TobFlaw::last_frame_cut;   // the last record half there
      ASSERT_EQ(reader.open(options), "");
      TDFTFile &file = *reader.file;
      // SECONDS and NANOSECONDS make the time stamp of column 0; RECORD takes column 1.
      EXPECT_EQ(file.GetFileType(), ftTOB1);
      EXPECT_EQ(file.GetFieldName(0), "TimeStamp");
      EXPECT_EQ(file.FieldOfColumn(0)->FDataType, dtBNSec);
      EXPECT_EQ(file.GetFieldName(1), "RECORD");
      EXPECT_EQ(file.RecordIndex(), 1);
      EXPECT_EQ(file.GetFieldName(2), "Value1");
      EXPECT_EQ(file.GetFieldUnits(2), "V");
      EXPECT_EQ(file.GetProcessString(4), "Smp");
      EXPECT_EQ(file.GetMaxColumns(), 4u);
      // Both sums are 22 bytes: SECONDS, NANOSECONDS and RECORD at four bytes each, and values of
      // 4, 2 and 4 bytes. In this format a frame is one record.
      EXPECT_EQ(file.RecordSize(), 4u + 4 + 2 + 4 + 8);
      EXPECT_EQ(file.FrameSize(), 12u + 4 + 2 + 4);
      EXPECT_EQ(file.GetTotalLines(), 9u);   // a record cut short is no row
      EXPECT_FALSE(file.GetLoading());
      EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::LoadingFinished));
      // The interval is in nanoseconds: the stamps lie one minute apart, and 60 * 1e9 is
      // 60000000000.
      EXPECT_EQ(file.GetInterval(), 60000000000);
      EXPECT_EQ(file.GetAxisType(), atDateTimeAxis);
      EXPECT_EQ(file.GetFieldType(2), cfFloat);
      EXPECT_EQ(file.GetFieldType(4), cfInt);
      EXPECT_EQ(file.GetStationName(), "Station");
      EXPECT_EQ(file.GetTableName(), "Table1");
      EXPECT_EQ(file.GetModelName(), "CR1000X");
      // Rows from 1, in any order; consecutive rows read on without a seek.
      for(std::uint32_t row: {9u, 1u, 2u, 3u, 7u})
      {
         std::uint32_t const r = row - 1;
         EXPECT_EQ(file.GetRecordNumber(row), r);
         EXPECT_EQ(file.GetElement(row, 1), std::to_string(r));
         EXPECT_EQ(file.GetElement(row, 2), std::to_string(r) + ".00");
         EXPECT_DOUBLE_EQ(file.GetElementDouble(row, 2), r);
         EXPECT_EQ(file.GetElement(row, 4), std::to_string(r * 10 + 2));
         // Stamps are days in a double, so a tolerance of 1e-9 is under a tenth of a millisecond.
         EXPECT_NEAR(file.GetTimeStamp(row), stamp_of(r), 1e-9);
      }
      EXPECT_EQ(file.GetElement(1, 0), "2020-01-01 00:00:00");
      EXPECT_EQ(file.GetTimeStampString(2), "2020-01-01 00:01:00");
      // Above the count: nothing, not the record last read.
      EXPECT_EQ(file.GetElement(10, 2), "");
      EXPECT_TRUE(std::isnan(file.GetElementDouble(10, 2)));
      EXPECT_TRUE(std::isnan(file.GetElementDouble(10, 0)));
      EXPECT_EQ(file.GetElement(3, 99), "");
      // Halfway between two records: the earlier row.
      EXPECT_EQ(file.GetRowIndex((stamp_of(3) + stamp_of(4)) / 2), 4u);
      EXPECT_EQ(file.GetRowIndex(stamp_of(4) + 1e-5), 5u);
      // The argument's type picks the lookup: a std::uint32_t is taken as a record number, a
      // double as a time stamp. Record 6 is row 7.
      EXPECT_EQ(file.GetRowIndex(std::uint32_t(6)), 7u);
      // The count also arrives as news.
      ASSERT_TRUE(platform::pump_until([&] { return !reader.listener.counts.empty(); }, std::chrono::seconds(10)));
      EXPECT_EQ(reader.listener.counts.back(), 9u);
   }

   TEST(DFTFile, Tob3WrappedRingReadsInTimeOrder)
   {
      Binary reader;
      Datagen::TobOptions options = tob(3, 20, 7);
      options.wrapped = 6;
      ASSERT_EQ(reader.open(options), "");
      ASSERT_TRUE(reader.loaded());
      TDFTFile &file = *reader.file;
      EXPECT_EQ(file.GetFileType(), ftTOB3);
      // Twenty frames of seven records make 140 rows; the wrap changes where the frames lie in the
      // file, not how many rows there are.
      EXPECT_EQ(file.GetTotalLines(), 140u);
      EXPECT_EQ(reader.listener.counts.back(), 140u);
      EXPECT_EQ(file.RecordsPerFrame(), 7u);
      EXPECT_TRUE(file.HasRecordNumbers());
      EXPECT_EQ(file.GetFieldName(1), "RECORD");
      EXPECT_EQ(file.GetFieldName(2), "Value1");
      EXPECT_EQ(file.GetInterval(), 60000000000);
      // Starts at the end and goes back, then crosses frame borders: rows 8 and 99 are records 7
      // and 98, both multiples of seven and so the first of their frames.
      for(std::uint32_t row: {140u, 1u, 2u, 8u, 99u, 100u, 101u})
      {
         std::uint32_t const r = row - 1;
         EXPECT_EQ(file.GetRecordNumber(row), r) << row;
         EXPECT_EQ(file.GetElement(row, 2), std::to_string(r) + ".00") << row;
         EXPECT_NEAR(file.GetTimeStamp(row), stamp_of(r), 1e-9) << row;
      }
      EXPECT_EQ(file.GetRowIndex(std::uint32_t(77)), 78u);
      EXPECT_EQ(file.GetRowIndex(stamp_of(50)), 51u);
      EXPECT_EQ(file.GetFileInfo(), "");
   }

   TEST(DFTFile, Tob2MinorFramesAndPayloadRemainders)
   {
      {
         // A payload of 110 bytes with records of 40 holds 2 a frame.
         Binary reader;
         Datagen::TobOptions options = tob(3, 5, 2);
         options.types.assign(10, "IEEE4");
         options.spare_bytes = 30;
         ASSERT_EQ(reader.open(options), "");
         ASSERT_TRUE(reader.loaded());
         // The frame adds 12 bytes before the payload and 4 after it, 126 in all. The 30 bytes
         // left over after two records must not be taken for a third.
         EXPECT_EQ(reader.file->FrameSize(), 12u + 110 + 4);
         EXPECT_EQ(reader.file->RecordsPerFrame(), 2u);
         EXPECT_EQ(reader.file->GetTotalLines(), 10u);
         EXPECT_EQ(reader.file->GetElement(10, 2), "9.00");
         // Column 11 is the tenth value, as the stamp and RECORD take columns 0 and 1. Value k of
         // record 9 is 9 + k / 4, so k = 9 gives 11.25.
         EXPECT_EQ(reader.file->GetElement(10, 11), "11.25");
      }
      {
         // TOB2: no record numbers, so row - 1; minor frames of 3 and 2 records after 4 frames of 10.
         Binary reader;
         Datagen::TobOptions options = tob(2, 8, 10);
         options.minor_records = {3, 2};
         options.minor_after = 4;
         ASSERT_EQ(reader.open(options), "");
         ASSERT_TRUE(reader.loaded());
         TDFTFile &file = *reader.file;
         EXPECT_EQ(file.GetFileType(), ftTOB2);
         EXPECT_FALSE(file.HasRecordNumbers());
         EXPECT_EQ(file.GetFieldName(1), "Value1");
         // The two minor frames together take the place of one of the eight frames, so seven full
         // ones remain: 40 + 3 + 2 + 30 = 75. Rows 41 to 45 come from the minor frames and row 46
         // starts a full one again.
         EXPECT_EQ(file.GetTotalLines(), 4u * 10 + 3 + 2 + 3 * 10);
         for(std::uint32_t row = 1; row <= file.GetTotalLines(); ++row)
         {
            EXPECT_EQ(file.GetRecordNumber(row), row - 1);
            EXPECT_EQ(file.GetElement(row, 1), std::to_string(row - 1) + ".00") << row;
            EXPECT_NEAR(file.GetTimeStamp(row), stamp_of(row - 1), 1e-9) << row;
         }
      }
   }

   // The column in runs: the pass's rows and values, each run of consecutive rows.
   void expect_runs_are_the_pass(TDFTFile &file, std::uint32_t first, std::uint32_t last, std::int32_t column)
   {
      // The row by row pass is the reference. Both lists hold a row with its value, so a run that
      // reports a wrong starting row is found even when its values are right.
      std::vector<std::pair<std::uint32_t, double>> pass, runs;
      EXPECT_TRUE(file.ReadColumn(first, last, column, [&](std::uint32_t row, double value) {
         pass.emplace_back(row, value);
         return true;
      }));
      EXPECT_TRUE(file.ReadColumnRuns(first, last, column, [&](std::uint32_t row, double const *values, std::size_t count) {
         // Only the first row of a run is passed in, and the others follow from their place: a run
         // at row 15 with three values covers 15, 16 and 17.
         for(std::size_t i = 0; i < count; ++i)
            runs.emplace_back(row + static_cast<std::uint32_t>(i), values[i]);
         return count > 0;
      }));
      // The lengths have to agree before the loop, which uses one index for both lists. A failed
      // assertion leaves only this helper; the test that called it goes on.
      ASSERT_EQ(runs.size(), pass.size()) << "column " << column;
      for(std::size_t i = 0; i < runs.size(); ++i)
      {
         ASSERT_EQ(runs[i].first, pass[i].first) << "column " << column;
         // NaN does not equal itself, so a cell without a number has to be accepted separately
         // when both sides have none.
         ASSERT_TRUE(runs[i].second == pass[i].second || (std::isnan(runs[i].second) && std::isnan(pass[i].second)))
            << "row " << runs[i].first << ", column " << column;
      }
   }

   // A column pass reads each record once, in file order, as the cell reads
   // do: across a wrapped ring, minor frames, erased and zero-filled frames,
   // bytes no record fits in, a cut last record and frames of bad stamps;
   // it starts anywhere and stops at the count. Read a few records at a time
   // (a block's end in every frame), it reads the same.
   TEST(DFTFile, AColumnPassReadsWhatCellReadsRead)
   {
      struct Case
      {
         char const *name;
         Datagen::TobOptions options;
      };
      // The lines below change these entries by their position, so a new case belongs at the end;
      // one put in between would hand the options to the wrong cases. Entry 9 stays as it is
      // written here.
      std::vector<Case> cases{{"TOB1", tob(1, 300, 1)}, {"TOB3 wrapped", tob(3, 40, 7)}, {"TOB2 minor frames", tob(2, 30, 10)},
         {"TOB3 bad stamps", tob(3, 30, 4)}, {"TOB1 cut", tob(1, 50, 1)}, {"TOB3 of every width", tob(3, 12, 9)},
         {"TOB3 minor frames, wrapped", tob(3, 20, 6)}, {"TOB3 erased and zero frames", tob(3, 16, 5)},
         {"TOB2 spare bytes, wrapped", tob(2, 14, 3)}, {"TOB3 frames of one record", tob(3, 40, 1)},
         {"TOB3 cut", tob(3, 9, 8)}};
      cases[0].options.types = {"IEEE4", "FP2", "ULONG", "IEEE8B", "BOOL"};
      cases[1].options.wrapped = 9;
      cases[2].options.minor_records = {3, 2};
      cases[2].options.minor_after = 4;
      cases[3].options.flaw = Datagen::TobFlaw::bad_stamps;
      cases[4].options.flaw = Datagen::TobFlaw::last_frame_cut;
      // Mixes widths, byte orders, text and a time, so a wrong offset for one field shows in the
      // columns after it.
      cases[5].options.types = {"IEEE8B", "ASCII(12)", "IEEE4B", "FP2", "LONG", "USHORT", "BOOL", "IEEE8", "NSec"};
      cases[6].options.minor_records = {2, 1};
      cases[6].options.minor_after = 3;
      cases[6].options.wrapped = 5;
      cases[7].options.erased_frames = 3;
      cases[7].options.zero_frames = 2;
      cases[8].options.spare_bytes = 7;
      cases[8].options.wrapped = 6;
      cases[10].options.flaw = Datagen::TobFlaw::last_frame_cut;
      for(Case const &c: cases)
         for(std::size_t block: {std::size_t(1) << 20, std::size_t(64)})
         {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            Binary reader;
            ASSERT_EQ(reader.open(c.options), "");
            ASSERT_TRUE(reader.loaded());
            TDFTFile &file = *reader.file;
            file.SetPassBlockBytes(block);
            std::uint32_t const total = file.GetTotalLines();
            // The bad stamps case has just 8 rows. With that total the ranges below are rows 1 to
            // 13, 4 to 8 and 2 to 13, none of them empty.
            ASSERT_GT(total, 7u);
            // Goes one column past the last, so a pass over a column that does not exist is
            // compared with its cell reads as well.
            for(std::int32_t column = 1; column <= static_cast<std::int32_t>(file.GetMaxColumns()) + 1; ++column)
            {
               // Asks for five rows more than there are, which checks that the pass ends at the
               // count.
               readertest::expect_pass_reads_cells(file, 1, total + 5, column);
               readertest::expect_pass_reads_cells(file, total / 2, total, column);
               expect_runs_are_the_pass(file, total / 3, total + 5, column);
            }
            // The check against the generator's values is done for the large block only; the small
            // one has already been compared with the cell reads.
            if(block < 1000)
               continue;
            // The values are the records', not the last one read again.
            std::int32_t const value = file.HasRecordNumbers() ? 2 : 1;
            std::vector<double> seen;
            EXPECT_TRUE(file.ReadColumn(1, total, value, [&](std::uint32_t, double v) { return seen.push_back(v), true; }));
            ASSERT_EQ(seen.size(), total);
            // The first value of a record is its number, so row 1 holds 0 and row 8 holds 7.
            // Comparing passes with cell reads alone would miss a mistake that both share.
            for(std::uint32_t row = 1; row <= total; ++row)
               ASSERT_EQ(seen[row - 1], row - 1) << row;
         }
   }

   // A library that counts the records it reads, and one whose every
   // formatted record ends one bit off the file's bytes (the last field).
   int records_read = 0;
   Dft::TRecordResult counted_read(Dft::THandle handle, std::int32_t &word1, std::int32_t &word2, std::int64_t &stamp,
      std::uint32_t &number)
   {
      // Counts the call and passes it on unchanged, so the reader works as usual. The test sets
      // the counter back to zero when indexing is done.
      ++records_read;
      return Dft::dft_read_next_record(handle, word1, word2, stamp, number);
   }
   // Holds the changed copy outside the function, because the caller gets a pointer into it and
   // uses it after the call has returned. The next record overwrites it.
   std::string altered_record;
   std::uint32_t record_length = 0;
   std::int32_t altered_buffer(Dft::THandle handle, char const *&buffer, std::uint32_t &length)
   {
      std::int32_t const got = Dft::dft_get_format_buffer(handle, buffer, length);
      // The length alone tells a record from the header, so the test has to set record_length to
      // the exact size before the reader is used.
      if(length != record_length)
         return got;   // the header
      altered_record.assign(buffer, length);
      // Flips the lowest bit of the last byte. In the ULONG that ends the record this is the top
      // byte, so 0 becomes 1 and the value grows by 1 << 24.
      altered_record.back() = static_cast<char>(altered_record.back() ^ 1);
      buffer = altered_record.c_str();
      return got;
   }

   // The pass over a TOB2 or TOB3 file reads the frames itself, the library
   // only the first records of each block it reads; where the library reads
   // them otherwise, its values stand.
   TEST(DFTFile, AFramesPassReadsTheRecordsItselfAsTheLibraryReadsThem)
   {
      for(int format: {2, 3})
      {
         SCOPED_TRACE(format);
         testsupport::ScratchDir scratch;
         std::string const name = (scratch / "t.dat").string();
         Datagen::TobOptions options = tob(format, 60, 7);
         options.wrapped = 20;
         Datagen::write_tob(name, options);
         // The same field is column 4 where RECORD takes a column and column 3 where it does not.
         std::int32_t const last = format == 3 ? 4 : 3;   // a ULONG: its top byte 0 in the file
         {
            TDftExports exports = TDftExports::Ours();
            exports.read_next_record = counted_read;
            TDFTFile file(ftTOB3, exports);
            // With the walk on this thread the count is complete when IndexFile returns, so
            // nothing has to be pumped before it is checked.
            file.SetIndexOnCallingThread(true);
            file.IndexFile(name);
            ASSERT_EQ(file.GetTotalLines(), 420u);
            // Reset after indexing, so that records read while the frames were walked are not
            // counted.
            records_read = 0;
            readertest::expect_pass_reads_cells(file, 1, 420, 2);
            // two at the start, two where the ring wraps; the cells' reads after
            EXPECT_EQ(records_read, 4 + 420);
         }
         {
            TDftExports exports = TDftExports::Ours();
            exports.get_format_buffer = altered_buffer;
            // A TOB3 record carries four more bytes in front for its record number, which the
            // generator's size leaves out.
            record_length = (format == 3 ? 4 : 0) + Datagen::tob_record_size(options);
            TDFTFile file(ftTOB3, exports);
            file.SetIndexOnCallingThread(true);
            file.IndexFile(name);
            ASSERT_EQ(file.GetTotalLines(), 420u);
            readertest::expect_pass_reads_cells(file, 1, 420, last);
            // Row 5 is record 4, written as 42. The flipped bit adds 16777216, so 16777258 shows
            // that the library's bytes were used and not those in the file.
            EXPECT_EQ(file.GetElementDouble(5, last), (4 * 10 + 2) + double(1u << 24));
         }
      }
   }

   TEST(DFTFile, BadStampsEndTheWalkWithAnInfoLine)
   {
      Binary reader;
      Datagen::TobOptions options = tob(3, 30, 4);
      options.flaw = Datagen::TobFlaw::bad_stamps;   // frames 2 to 12
      ASSERT_EQ(reader.open(options), "");
      ASSERT_TRUE(reader.loaded());
      TDFTFile &file = *reader.file;
      // The frames are numbered from 0, so frames 0 and 1 with four records each are what remains.
      // The later good frames are not reached.
      EXPECT_EQ(file.GetTotalLines(), 8u);
      EXPECT_EQ(reader.listener.counts.back(), 8u);
      EXPECT_EQ(file.GetFileInfo().rfind("Indexing stopped at byte ", 0), 0u) << file.GetFileInfo();
      EXPECT_NE(file.GetFileInfo().find(": no valid frame found."), std::string::npos);
      // The header itself was read without trouble; running out of valid frames ends the rows but
      // does not refuse the file.
      EXPECT_FALSE(reader.listener.Heard(ViewFileMessage::HeaderUnreadable));
      for(std::uint32_t row = 1; row <= 8; ++row)
         EXPECT_EQ(file.GetElement(row, 2), std::to_string(row - 1) + ".00");
      EXPECT_EQ(file.GetElement(9, 2), "");
   }

   TEST(DFTFile, ValuesOfEveryTypeAndTheBoolStrings)
   {
      // Stands in for the controller whose setting decides how booleans are shown. It is switched
      // further down with the file already open, and the next reads follow it.
      Controller controller;
      Binary reader;
      Datagen::TobOptions options = tob(3, 2, 3);
      options.types = {"IEEE4", "IEEE4L", "IEEE4B", "FP2", "SHORT", "USHORT", "INT2", "UINT2", "INT4", "UINT4",
         "ULONG", "LONG", "SecNano", "NSec", "ASCII(8)", "BOOL8", "BOOL4", "BOOL2", "BOOL", "IEEE8", "IEEE8B", "ASCII"};
      ASSERT_EQ(reader.open(options), "");
      ASSERT_TRUE(reader.loaded());
      TDFTFile &file = *reader.file;
      // Record 1: field k holds 1 + k/4 (floats), 10 + k (integers), odd record booleans.
      std::vector<std::string> const expected{"1.00", "1.25", "1.50", "1.00", "14", "15", "16", "17", "18", "19",
         "20", "21", "2020-01-01 00:00:01.500", "2020-01-01 00:00:01.500", "\"r1\"", "10100000", "26", "27", "-1",
         "5.75", "6.00", "\"r\""};
      // Field k is column k + 2, after the stamp and RECORD, and row 2 is record 1. For k = 19 the
      // value is 1 + 19 / 4 = 5.75, found in column 21.
      for(std::size_t k = 0; k < expected.size(); ++k)
         EXPECT_EQ(file.GetElement(2, static_cast<std::int32_t>(k + 2)), expected[k]) << options.types[k];
      EXPECT_EQ(file.GetFieldType(16), cfString);
      EXPECT_EQ(file.GetFieldType(17), cfBool8);
      EXPECT_EQ(file.GetFieldType(20), cfBoolean);
      EXPECT_EQ(file.GetFieldType(14), cfDateTime);
      // As a number a time is in nanoseconds: the 946684800 seconds that stamp_of also uses, plus
      // the 1.5 seconds of this record.
      EXPECT_DOUBLE_EQ(file.GetElementDouble(2, 14), 946684801.5e9);
      EXPECT_DOUBLE_EQ(file.GetElementDouble(2, 10), 18);
      EXPECT_DOUBLE_EQ(file.GetElementDouble(2, 22), 6.0);
      // Text has no number, so reading an ASCII field as a double gives NaN and not zero.
      EXPECT_TRUE(std::isnan(file.GetElementDouble(2, 16)));
      EXPECT_EQ(file.GetElement(1, 20), "0");
      controller.bool_strings = true;
      EXPECT_EQ(file.GetElement(2, 20), "True");
      EXPECT_EQ(file.GetElement(1, 20), "False");
      // The BOOL4 field holds 26, and a value other than zero shows as True once the strings are
      // on.
      EXPECT_EQ(file.GetElement(2, 18), "True");
      EXPECT_EQ(file.GetElement(2, 17), "10100000");   // BOOL8 stays bits
   }

   // Stand-ins of the library's entry points for the failures ours never gives.
   Dft::TDFTFileType invalid_handle(Dft::THandle) { return Dft::dftTypeInvalidHandle; }
   // A library that cannot seek past its first records.
   std::int64_t seek_limit = 0;
   // Answers offsets beyond the limit with a position and a result of 0 and hands the rest to the
   // library. An offset equal to the limit still passes.
   std::int64_t seek_only_near_start(Dft::THandle handle, std::int64_t const *offset, std::int64_t &position)
   {
      if(*offset > seek_limit)
      {
         position = 0;
         return 0;
      }
      return Dft::dft_seek_data_ex(handle, offset, position);
   }

   TEST(DFTFile, RefusalTexts)
   {
      using Datagen::TobFlaw;
      // Three kinds of damage in three formats make nine files, all refused with the same text,
      // and the reader must not be left in its loading state.
      for(TobFlaw flaw: {TobFlaw::header_cut, TobFlaw::unknown_type, TobFlaw::fewer_types})
         for(int format: {1, 2, 3})
         {
            Binary reader;
            Datagen::TobOptions options = tob(format, 3, 2);
            options.flaw = flaw;
            EXPECT_EQ(reader.open(options), "Invalid TOB file structure.") << format << " " << int(flaw);
            EXPECT_FALSE(reader.file->GetLoading());
         }
      {
         Binary reader;
         reader.name = reader.write("empty.dat", "");
         EXPECT_EQ(reader.index(), "Unknown file type.");
         reader.name = reader.write("text.dat", "\"TOA5\",\"x\"\r\n");
         EXPECT_EQ(reader.index(), "Unknown file type.");
         reader.name = reader.path("missing.dat");
         EXPECT_EQ(reader.index(), reader.name + " Failed to open.");
      }
      // Gives the text of a refusal, or "none" when the call returns normally, so a refusal that
      // does not come fails the comparison with a readable value.
      auto refusal = [](auto &&call) {
         try
         {
            call();
         }
         catch(TFileLoadException const &e)
         {
            return std::string(e.what());
         }
         return std::string("none");
      };
      {
         // The file is intact here; only the replaced entry makes it fail. The text expected for
         // this path has no full stop, unlike the one for damaged headers.
         TDftExports exports = TDftExports::Ours();
         exports.get_file_type = invalid_handle;
         TDFTFile file(ftTOB3, exports);
         testsupport::ScratchDir scratch;
         std::string const name = (scratch / "t.dat").string();
         Datagen::write_tob(name, tob(3, 3, 2));
         EXPECT_EQ(refusal([&] { file.IndexFile(name); }), "Invalid TOB file structure");
      }
      {
         TDftExports exports = TDftExports::Ours();
         exports.seek_data_ex = seek_only_near_start;
         TDFTFile file(ftTOB1, exports);
         testsupport::ScratchDir scratch;
         std::string const name = (scratch / "t.dat").string();
         Datagen::TobOptions const options = tob(1, 6, 1);
         // Two record sizes are the offset of the third record, so row 3 can still be sought and
         // shows 2.00, while row 4 lies one record further and is refused.
         seek_limit = 2 * std::int64_t(Datagen::tob_record_size(options));
         Datagen::write_tob(name, options);
         file.IndexFile(name);
         EXPECT_EQ(file.GetElement(3, 2), "2.00");
         // every row is sought, the one after the last read too
         EXPECT_EQ(refusal([&] { file.GetElement(4, 2); }), "Failed to load " + name);
         EXPECT_EQ(refusal([&] { file.GetElement(5, 2); }), "Failed to load " + name);
      }
   }

   TEST(DFTFile, GrownFilesRecountOnReloadIfChanged)
   {
      {
         Binary reader;
         ASSERT_EQ(reader.open(tob(1, 4, 1)), "");
         EXPECT_EQ(reader.file->GetTotalLines(), 4u);
         // A reload without a change to the file has to leave the count alone; only the longer
         // file written next makes it 9.
         reader.file->ReloadIfChanged();
         EXPECT_EQ(reader.file->GetTotalLines(), 4u);
         Datagen::write_tob(reader.name, tob(1, 9, 1));
         reader.file->ReloadIfChanged();
         EXPECT_EQ(reader.file->GetTotalLines(), 9u);
         EXPECT_EQ(reader.file->GetElement(9, 2), "8.00");
      }
      {
         Binary reader;
         ASSERT_EQ(reader.open(tob(3, 4, 5)), "");
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetTotalLines(), 20u);
         Datagen::write_tob(reader.name, tob(3, 9, 5));
         // Forgets the first finishing news, so the wait after the reload is for the new walk and
         // the count is not read too early.
         reader.listener.heard.clear();
         reader.file->ReloadIfChanged();
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetTotalLines(), 45u);
         EXPECT_EQ(reader.file->GetElement(45, 2), "44.00");
         // The size was taken again: no new walk for an unchanged file.
         reader.listener.heard.clear();
         reader.file->ReloadIfChanged();
         // Checked right after the call: a walk that had been started for the unchanged file would
         // still show as loading.
         EXPECT_FALSE(reader.file->GetLoading());
      }
   }

   TEST(DFTFile, LargeTob3ShowsItsFirstRowsWhenIndexFileReturns)
   {
      Binary reader;
      // About 8 MiB of 1 KiB frames: the walk may go on after IndexFile.
      Datagen::TobOptions options = tob(3, 8 * 1024, 84);
      options.types = {"IEEE4", "FP2", "ULONG"};
      ASSERT_EQ(reader.open(options), "");
      TDFTFile &file = *reader.file;
      // Only the first two rows are asked for here, since how far the walk has come at this point
      // depends on timing. The exact count is checked after the finishing news.
      EXPECT_GE(file.GetTotalLines(), 2u);
      EXPECT_EQ(file.GetElement(1, 2), "0.00");
      EXPECT_EQ(file.GetElement(2, 2), "1.00");
      ASSERT_TRUE(reader.loaded(std::chrono::seconds(60)));
      // 8192 frames of 84 records are 688128 rows, and the last one is record 688127.
      EXPECT_EQ(file.GetTotalLines(), 8u * 1024 * 84);
      EXPECT_EQ(file.GetRecordNumber(file.GetTotalLines()), 8u * 1024 * 84 - 1);
      // Less than 1024 bytes for 8192 frames is under one bit a frame, so the index cannot hold an
      // entry for each of them.
      EXPECT_LT(file.FrameIndexBytes(), 1024u);
   }
}

namespace
{
   // Damaged files the fuzz target found, whose records the library read on
   // to other bytes than the reader seeks: a TOB2 file whose first type is
   // no type, and a TOB1 file of odd types.
   char const odd_tob2[] =
      "22544f4232222c2253746174696f6e222c2243523130303058222c2231323334222c22435231303030582e5374642e30"
      "36222c224350553a70726f672e43523158222c2234333231220d0a225461626c6531222c22363020534543222c223332"
      "222c2236222c2234363630222c2253656331303055736563222c2230220d0a2256616c756531222c2256616c75653222"
      "2c2256616c756533220d0a2256222c2256222c2256220d0a22536d70222c22536d70222c22536d70220d0a2249454545"
      "34226f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f"
      "6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f2c22465032222c22554c4f4e47220d0a80436d38000000000000"
      "00002000020000000000803f200a0c00000000003412f8436d38000000000000004020141600000000004040201e2000"
      "00000000341270446d38000000000000804020282a0000000000a04020323400000000003412";
   char const odd_tob1[] =
      "22544f4231222c2253746174696f6e222c2243523130303058222c2231323334222c22435231303030582e5374642e30"
      "36222c224350553a70726f672e4352315858585858585858585858585858585858585858585858585858585858585858"
      "585858222c2234333232222c225461626c6531220d0a225345434f4e447a222c224e414e4f5345434f4e445858544f42"
      "31222c225374617458222c2234333232222c225461626c6531220d0a225345434f4e4453222c224e414e4f5345434f4e"
      "4453222c225245434f5244222c2256616c4e4453222c22524e222c2256222c2256222c2256220d0a22222c22222c2222"
      "2c22536d70222c22536d70222c22536d70220d0a22554c4f4e47222c22554c4f4e4722d4e6554c4f4e47222c22494545"
      "4534222c22465032222c22554c4f4e471f0d0a80436d38000000000000000000000000200002002e00bc43e738000000"
      "00010000000000803f200a0c000000f8436d3800000000020000000000004020141600000034446d3800000000030000"
      "0000004040201e2000000070446d3827000000290000000000804020282a000000ac446d3800000000050000000000a0"
      "40203234000000";

   // Two digits make one byte, so "0a" becomes 10; a single digit left at the end is dropped.
   // Keeping the files as digits lets them hold zero bytes, at which a plain character string
   // would end.
   std::string bytes_of_hex(std::string const &hex)
   {
      std::string bytes;
      for(std::size_t i = 0; i + 1 < hex.size(); i += 2)
         bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      return bytes;
   }

   // Each row's cells, read row after row from the first or from the last.
   std::vector<std::vector<std::string>> rows_read(Binary &reader, bool forward)
   {
      TDFTFile &file = *reader.file;
      std::uint32_t const rows = file.GetTotalLines();
      auto const columns = static_cast<std::int32_t>(file.GetMaxColumns());
      // One entry more than there are rows, so a row's number is its index. Entry 0 stays empty.
      std::vector<std::vector<std::string>> read(rows + 1);
      for(std::uint32_t i = 0; i < rows; ++i)
      {
         // With 24 rows the forward order is 1 to 24 and the backward one 24 to 1. Going backward,
         // no row is read straight after the one before it, so each has to be sought.
         std::uint32_t const row = forward ? i + 1 : rows - i;
         for(std::int32_t column = 0; column <= columns; ++column)
         {
            read[row].push_back(file.GetElement(row, column));
            // The same cell is read a second time at once, which must not move on to the next
            // record.
            EXPECT_EQ(file.GetElement(row, column), read[row].back()) << "read again: row " << row << ", column " << column;
         }
      }
      return read;
   }

   // A row reads alike whichever row was read before it, and when read
   // again: after the one before it as after a seek, across a wrap of the
   // ring, minor frames, frames of another table, a cut last frame, and in
   // damaged files.
   TEST(DFTFile, ARowReadsAlikeAfterItsNeighbourAsAfterASeek)
   {
      struct Case
      {
         char const *name;
         Datagen::TobOptions options;
         char const *bytes = nullptr;   // in hexadecimal, instead of the options
      };
      std::vector<Case> cases;
      cases.push_back({"plain", tob(3, 6, 4)});
      cases.push_back({"wrapped", tob(3, 9, 4)});
      // Changes the case pushed just before, so each such line has to stay directly below its own
      // push_back.
      cases.back().options.wrapped = 4;
      cases.push_back({"minor frames", tob(2, 8, 10)});
      cases.back().options.minor_records = {2, 3};
      cases.back().options.minor_after = 4;
      cases.push_back({"bad stamps", tob(3, 30, 3)});
      cases.back().options.flaw = Datagen::TobFlaw::bad_stamps;
      cases.push_back({"last frame cut", tob(3, 6, 5)});
      cases.back().options.flaw = Datagen::TobFlaw::last_frame_cut;
      cases.push_back({"spare bytes", tob(3, 5, 2)});
      cases.back().options.spare_bytes = 30;
      cases.push_back({"an odd TOB2 file", {}, odd_tob2});
      cases.push_back({"an odd TOB1 file", {}, odd_tob1});
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         // Two readers, so that the position one has reached in the file cannot influence what the
         // other reads.
         Binary forward, backward;
         if(c.bytes != nullptr)
         {
            forward.name = forward.path("odd.dat");
            testsupport::write_file(forward.name, bytes_of_hex(c.bytes));
            ASSERT_EQ(forward.index(), "");
         }
         else
            ASSERT_EQ(forward.open(c.options), "");
         ASSERT_TRUE(forward.loaded());
         // Takes over the path and only indexes it; open would write the file again while the
         // first reader is using it.
         backward.name = forward.name;
         ASSERT_EQ(backward.index(), "");
         ASSERT_TRUE(backward.loaded());
         // Has to hold before the loop, which runs over the rows of one result and uses the same
         // index in the other.
         ASSERT_EQ(forward.file->GetTotalLines(), backward.file->GetTotalLines());
         auto const one = rows_read(forward, true), other = rows_read(backward, false);
         for(std::uint32_t row = 1; row < one.size(); ++row)
         {
            EXPECT_EQ(one[row], other[row]) << row;
            // A generated file must also show something in column 1 of each row, since two empty
            // readings would agree as well. For the damaged files only the agreement is asked.
            if(c.bytes == nullptr)
            {
               EXPECT_FALSE(one[row].at(1).empty()) << row;
            }
         }
      }
   }
}

