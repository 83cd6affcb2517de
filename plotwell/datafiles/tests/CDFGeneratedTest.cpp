/*
 * Writes array files with the data generator, opens them with the CDF reader and compares the
 * cells with what the generator says it wrote. The generator's options both shape the file and
 * give the expected texts, so the same options object has to serve for writing and for checking.
 * Files hold the ids in turn, and a test shows either one id or all of them, which shifts the
 * values by one column. Small files are read densely, larger ones by samples plus the last row.
 */
#include "plotwell/datafiles/TCDFFile.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "tools/datagen/TextArrayWriters.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   using Reader = readertest::Reader<TCDFFile>;
   constexpr std::uint32_t all = TArrayFile::AllArraysID;

   using readertest::index_array;

   // The row's values as the generator wrote them (with all arrays, the id first).
   void expect_row(Reader &reader, Datagen::CdfOptions const &options, std::uint32_t row, std::uint32_t id,
      std::uint64_t record, std::int32_t first_column)
   {
      // With all arrays column 0 holds the id and the values begin at column 1; with one array
      // they begin at column 0. A failing ASSERT here leaves this helper alone, so the calling
      // test goes on with its next row.
      if(first_column == 1)
      {
         ASSERT_EQ(reader.file->GetElement(row, 0), std::to_string(id)) << row;
      }
      int const values = Datagen::cdf_values(options, id, record);
      for(int v = 0; v < values; ++v)
         ASSERT_EQ(reader.file->GetElement(row, first_column + v), Datagen::cdf_value_text(options, id, record, v))
            << row << " " << v;
      // The column after the last value must be empty, which catches a line split into too many
      // fields.
      ASSERT_EQ(reader.file->GetElement(row, first_column + values), "") << row;
   }

   TEST(CDFGenerated, EveryRecordOfOneIdOrAllReadsBackAsWrittenUnderEachLineEnd)
   {
      for(Datagen::CdfEnds ends: {Datagen::CdfEnds::lf, Datagen::CdfEnds::crlf, Datagen::CdfEnds::mixed})
         for(std::uint32_t id: {102u, all})
         {
            Datagen::CdfOptions options;
            options.records = 2500;
            options.ends = ends;
            Reader reader;
            std::string const path = reader.path("g.dat");
            Datagen::write_cdf(path, options);
            index_array(reader, path, id);
            ASSERT_TRUE(reader.loaded());
            bool const shows_all = id == all;
            // The generator writes 2500 records for each of three ids, so all arrays together give
            // 3 * 2500 = 7500 rows.
            std::uint32_t const total = shows_all ? 7500 : 2500;
            ASSERT_EQ(reader.file->GetTotalLines(), total);
            // Rows past the first jobs are found from their block's checkpoint.
            for(std::uint32_t row = 1; row <= total; row += row < 1100 ? 1 : 37)
            {
               // Rows count from 1, records from 0, and the ids take turns line by line. Row 5 of
               // all arrays is therefore ids[1] with record (5 - 1) / 3 = 1, while row 5 of one id
               // is record 4.
               std::uint32_t const shown = shows_all ? options.ids[(row - 1) % 3] : 102;
               std::uint64_t const record = shows_all ? (row - 1) / 3 : row - 1;
               expect_row(reader, options, row, shown, record, shows_all ? 1 : 0);
            }
            // Steps of 37 from row 1100 on miss both 2500 and 7500, so the last row is checked by
            // itself.
            expect_row(reader, options, total, shows_all ? 103 : 102, 2499, shows_all ? 1 : 0);
         }
   }

   TEST(CDFGenerated, BrokenFiles)
   {
      struct Case
      {
         Datagen::CdfFlaw flaw;
         std::uint32_t id;
         std::uint32_t records;
         std::vector<std::string> last;   // the last row's cells, when they are not the generator's
      };
      // Each id has 5 records. The cut line still counts as a row, making 6; blank lines add none,
      // leaving 5 or 3 * 5 = 15. The junk line belongs to no id, so it shows up with all arrays
      // alone, as row 16.
      Case const cases[] = {
         {Datagen::CdfFlaw::cut_line, 101, 6, {"123", "4"}},
         {Datagen::CdfFlaw::blank_lines, 101, 5, {}},
         {Datagen::CdfFlaw::blank_lines, all, 15, {}},
         {Datagen::CdfFlaw::junk_line, 101, 5, {}},
         {Datagen::CdfFlaw::junk_line, all, 16, {"\x01\x02junk", "", "\xFF"}},
         {Datagen::CdfFlaw::empty, 101, 0, {}},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         Datagen::CdfOptions options;
         options.records = 5;
         options.flaw = c.flaw;
         std::string const path = reader.path("g.dat");
         Datagen::write_cdf(path, options);
         index_array(reader, path, c.id);
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(reader.file->GetTotalLines(), c.records) << static_cast<int>(c.flaw);
         // Without cells of its own a case ends with the generator's fifth record, number 4. A
         // case of 0 rows has no last row to read.
         if(!c.last.empty())
            for(std::size_t i = 0; i < c.last.size(); ++i)
               EXPECT_EQ(reader.file->GetElement(c.records, static_cast<std::int32_t>(i)), c.last[i]);
         else if(c.records > 0)
            expect_row(reader, options, c.records, c.id == all ? 103 : 101, 4, c.id == all ? 1 : 0);
      }
   }

   TEST(CDFGenerated, InterleavedArraysOpenAtOnceAndAreCountedInTheBackground)
   {
      std::uint64_t const size = 4u << 20;
      Reader reader;
      Datagen::CdfOptions options;
      options.records = 0;
      // With records at 0 the file's length comes from bytes, here 4 MiB, so the number of records
      // per id is worked out from what write_cdf returns.
      options.bytes = size;
      std::string const path = reader.path("big.dat");
      std::uint64_t const records = Datagen::write_cdf(path, options) / options.ids.size();
      auto const check = [&](std::uint32_t row) { expect_row(reader, options, row, 102, row - 1, 0); };
      readertest::expect_opens_at_once_and_counts_in_the_background(reader, path, 102, records, size, check);
   }

   // Large enough for the locator to count it in pieces where the program
   // has processors to spare for it: the count and rows are one scan's.
   TEST(CDFGenerated, ALargeFileReadsBackAsWrittenUnderEachLineEnd)
   {
      for(Datagen::CdfEnds ends: {Datagen::CdfEnds::lf, Datagen::CdfEnds::mixed})
      {
         Datagen::CdfOptions options;
         options.records = 0;
         options.bytes = std::uint64_t(6) << 20;
         options.ends = ends;
         // This reader indexes nothing; it lends its path, and stays in scope while a new reader
         // per id opens the same file.
         Reader writer;
         std::string const path = writer.path("big.dat");
         std::uint64_t const records = Datagen::write_cdf(path, options) / options.ids.size();
         for(std::uint32_t id: {102u, all})
         {
            Reader reader;
            index_array(reader, path, id);
            ASSERT_TRUE(reader.loaded());
            bool const shows_all = id == all;
            auto const total = static_cast<std::uint32_t>(shows_all ? 3 * records : records);
            ASSERT_EQ(reader.file->GetTotalLines(), total);
            // 997 leaves 1 when divided by 3, so with all arrays the samples move on to the next
            // id at every step instead of staying with one.
            for(std::uint32_t row = 1; row <= total; row += 997)
            {
               std::uint32_t const shown = shows_all ? options.ids[(row - 1) % 3] : 102;
               std::uint64_t const record = shows_all ? (row - 1) / 3 : row - 1;
               expect_row(reader, options, row, shown, record, shows_all ? 1 : 0);
            }
            expect_row(reader, options, total, shows_all ? 103 : 102, records - 1, shows_all ? 1 : 0);
         }
      }
   }

   TEST(CDFGenerated, GeneratedFilesAreDetectedAsTheirType)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "g.dat").string();
      Datagen::CdfOptions options;
      Datagen::write_cdf(path, options);
      EXPECT_EQ(GetFileType(path), ftClassic);
   }
}
