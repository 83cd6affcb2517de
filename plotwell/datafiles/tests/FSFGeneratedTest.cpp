/*
 * Reads back generated FSF files and compares them with the values the generator computes for the
 * same options. A test has the generator write the file, indexes it for one array id or for all of
 * them, and maps each checked row to an id and a record number to know what to expect. The
 * generator writes its arrays in turn, one record of each id per round, and that mapping depends
 * on it. Broken endings, label files and files of several MiB go the same way.
 */
#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/tests/FSFBytes.h"
#include "tools/datagen/ArrayWriters.h"

#include <gtest/gtest.h>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using fsftest::Reader;

   // Writes the file under the reader's own path and returns where it is. A second call with the
   // same reader uses the same name.
   std::string generate(Reader &reader, Datagen::FsfOptions const &options)
   {
      std::string const path = reader.path("g.fsf");
      Datagen::write_fsf(path, options);
      return path;
   }

   // Passes on to the shared fixture. Tests check loaded() afterwards, before they look at rows.
   void index(Reader &reader, std::string const &path, std::uint32_t id, std::string const &labels = "")
   {
      readertest::index_array(reader, path, id, labels);
   }

   // The row's values as the generator wrote them (with all arrays, the id first).
   void expect_row(Reader &reader, Datagen::FsfOptions const &options, std::uint32_t row, std::uint8_t id,
      std::uint64_t record, std::int32_t first_column)
   {
      if(first_column == 1)
      {
         ASSERT_EQ(reader.file->GetElement(row, 0), std::to_string(id) + " ") << row;
      }
      int const values = Datagen::fsf_values(options, id, record);
      for(int v = 0; v < values; ++v)
         ASSERT_EQ(reader.file->GetElement(row, first_column + v), Datagen::fsf_value_text(options, id, record, v))
            << row << " " << v;
      // The column after the last value must be empty, or the reader has made up a value or run on
      // into the next record. A failed ASSERT leaves only this helper, so the calling test goes on
      // with its next row.
      ASSERT_EQ(reader.file->GetElement(row, first_column + values), "") << row;
   }

   TEST(FSFGenerated, EveryRecordOfOneIdOrAllReadsBackAsWritten)
   {
      Datagen::FsfOptions options;
      options.records = 1500;
      for(std::uint32_t id: {102u, TArrayFile::AllArraysID})
      {
         Reader reader;
         index(reader, generate(reader, options), id);
         ASSERT_TRUE(reader.loaded());
         bool const all = id == TArrayFile::AllArraysID;
         std::uint32_t const total = all ? 4500 : 1500;
         ASSERT_EQ(reader.file->GetTotalLines(), total);
         // The first 1200 rows are checked one by one, later ones in steps of 97 to save time.
         for(std::uint32_t row = 1; row <= total; row += row < 1200 ? 1 : 97)
         {
            // With all arrays shown, the ids take turns and a round is three rows: row 5 is ids[4
            // % 3], the second id, and record 4 / 3 = 1.
            std::uint8_t const shown = all ? options.ids[(row - 1) % 3] : 102;
            std::uint64_t const record = all ? (row - 1) / 3 : row - 1;
            expect_row(reader, options, row, shown, record, all ? 1 : 0);
         }
         // The steps of 97 pass over the last row in both cases (they stop at 1491 of 1500 and
         // 4498 of 4500), so it gets its own check.
         expect_row(reader, options, total, all ? 103 : 102, 1499, all ? 1 : 0);
      }
   }

   TEST(FSFGenerated, BrokenEnds)
   {
      struct Case
      {
         Datagen::FsfFlaw flaw;
         std::uint32_t records;   // of id 101
         char const *last_value;  // of its last record
      };
      // A word cut off at the end leaves the 5 whole records intact. A text run that is never
      // closed still counts as a sixth record, with its text up to the end of the file.
      Case const cases[] = {
         {Datagen::FsfFlaw::long_record, 0, nullptr},
         {Datagen::FsfFlaw::cut_word, 5, nullptr},
         {Datagen::FsfFlaw::open_run, 6, "OPEN"},
         {Datagen::FsfFlaw::empty, 0, nullptr},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         Datagen::FsfOptions options;
         options.records = 5;
         options.flaw = c.flaw;
         index(reader, generate(reader, options), 101);
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(reader.file->GetTotalLines(), c.records) << static_cast<int>(c.flaw);
         if(c.last_value != nullptr)
            EXPECT_EQ(reader.file->GetElement(c.records, 0), c.last_value);
         else if(c.records > 0)
            expect_row(reader, options, c.records, 101, c.records - 1, 0);
      }
   }

   TEST(FSFGenerated, LabelFilesOfSeveralBlocks)
   {
      struct Case
      {
         Datagen::FslFlaw flaw;
         std::uint32_t id;
         char const *name0, *name5;
         bool stamps;
      };
      // For 101 the time takes column 0, so V101_5 is in column 5, while the names of 103 start at
      // once and column 5 is V103_6. Without a block for 101 the columns fall back to numbers. A
      // bad header gives empty names instead, and time stamps are still reported.
      Case const cases[] = {
         {Datagen::FslFlaw::none, 101, "Time", "V101_5", true},
         {Datagen::FslFlaw::none, 103, "V103_1", "V103_6", false},
         {Datagen::FslFlaw::missing_first, 101, "(1)", "(6)", false},
         {Datagen::FslFlaw::bad_header, 101, "", "", true},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         Datagen::FsfOptions data;
         data.records = 20;
         Datagen::FslOptions labels;
         labels.values = data.values + 2;
         labels.real_time = true;
         labels.blank_lines = 3;
         labels.flaw = c.flaw;
         std::string const fsl = reader.path("g.fsl");
         Datagen::write_fsl(fsl, labels);
         index(reader, generate(reader, data), c.id, fsl);
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetFieldName(0), c.name0) << c.id;
         EXPECT_EQ(reader.file->GetFieldName(5), c.name5) << c.id;
         EXPECT_EQ(reader.file->GetHasTimeStamp(), c.stamps) << c.id;
         // Having a time stamp and knowing how to read it are separate answers: with the bad
         // header the first is true, yet the method is dtmNone.
         EXPECT_EQ(reader.file->GetDateTimeMethod(),
            c.flaw == Datagen::FslFlaw::none && c.id == 101 ? dtmRealTime : dtmNone);
      }
   }

   // Large enough for the locator to count it in pieces where the program
   // has processors to spare for it: the count and rows are one scan's.
   TEST(FSFGenerated, ALargeFileReadsBackAsWritten)
   {
      Datagen::FsfOptions options;
      // With 0 records, the size in bytes decides how much is written. The generator returns the
      // records of all ids together, so dividing by the number of ids gives those of one.
      options.records = 0;
      options.bytes = std::uint64_t(6) << 20;
      // Serves just to provide a place for the file. It has to outlive both readers of the loop,
      // which share that one file.
      Reader writer;
      std::string const path = writer.path("big.fsf");
      std::uint64_t const records = Datagen::write_fsf(path, options) / options.ids.size();
      for(std::uint32_t id: {102u, TArrayFile::AllArraysID})
      {
         Reader reader;
         index(reader, path, id);
         ASSERT_TRUE(reader.loaded());
         bool const all = id == TArrayFile::AllArraysID;
         auto const total = static_cast<std::uint32_t>(all ? 3 * records : records);
         ASSERT_EQ(reader.file->GetTotalLines(), total);
         // 997 leaves a remainder of 1 when divided by 3, so with all arrays shown the sampled
         // rows go through the three ids in turn. A step divisible by 3 would test a single id.
         for(std::uint32_t row = 1; row <= total; row += 997)
         {
            std::uint8_t const shown = all ? options.ids[(row - 1) % 3] : 102;
            std::uint64_t const record = all ? (row - 1) / 3 : row - 1;
            expect_row(reader, options, row, shown, record, all ? 1 : 0);
         }
         expect_row(reader, options, total, all ? 103 : 102, records - 1, all ? 1 : 0);
      }
   }

   TEST(FSFGenerated, InterleavedArraysOpenAtOnceAndAreCountedInTheBackground)
   {
      std::uint64_t const size = 4u << 20;
      Reader reader;
      Datagen::FsfOptions options;
      options.records = 0;
      options.bytes = size;
      std::string const path = reader.path("big.fsf");
      std::uint64_t const records = Datagen::write_fsf(path, options) / options.ids.size();
      // Row n of array 102 is its record n - 1, whatever lies between. The shared check calls this
      // for the rows it picks.
      auto const check = [&](std::uint32_t row) { expect_row(reader, options, row, 102, row - 1, 0); };
      readertest::expect_opens_at_once_and_counts_in_the_background(reader, path, 102, records, size, check);
   }
}
