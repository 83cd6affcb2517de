/*
 * Writes .pra files with the data generator, indexes them through the reader fixture and compares
 * the cells with the texts the generator gives for the same options, id and record. The options
 * passed to the comparison must therefore be those the file was written with. The cases vary the
 * line ends and the flaws put into the text, down to a cut token and an empty file, and a last
 * test checks the detected type.
 */
#include "plotwell/datafiles/TPAFile.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "tools/datagen/TextArrayWriters.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   using Reader = readertest::Reader<TPAFile>;
   using readertest::index_array;

   // Rows count from 1 and records from 0, so a caller with one id passes row - 1 as the record.
   // The cell after the last expected one must be empty, which catches a surplus value. A failed
   // ASSERT leaves only this helper; the caller's loop goes on.
   void expect_row(Reader &reader, Datagen::PraOptions const &options, std::uint32_t row, std::uint32_t id,
      std::uint64_t record)
   {
      std::vector<std::string> const shown = Datagen::pra_shown(options, id, record);
      for(std::size_t v = 0; v < shown.size(); ++v)
         ASSERT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(v)), shown[v]) << row << " " << v;
      ASSERT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(shown.size())), "") << row;
   }

   TEST(PRAGenerated, EveryRecordOfOneIdReadsBackAsWritten)
   {
      struct Case
      {
         Datagen::PraFlaw flaw;
         bool crlf;
         std::uint64_t records;   // of each id
      };
      Case const cases[] = {
         {Datagen::PraFlaw::none, false, 1500},
         {Datagen::PraFlaw::none, true, 300},
         {Datagen::PraFlaw::gaps, false, 300},
         {Datagen::PraFlaw::wide, true, 300},
         {Datagen::PraFlaw::junk, false, 300},
      };
      for(Case const &c: cases)
      {
         Datagen::PraOptions options;
         options.records = c.records;
         options.crlf = c.crlf;
         options.flaw = c.flaw;
         Reader reader;
         std::string const path = reader.path("g.pra");
         Datagen::write_pra(path, options);
         index_array(reader, path, 105u);
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(reader.file->GetTotalLines(), c.records) << static_cast<int>(c.flaw);
         // Checks each row up to 1100 and from there each 41st. With 1500 records the loop ends at
         // row 1469, so the call after it is what covers the last row.
         for(std::uint32_t row = 1; row <= c.records; row += row < 1100 ? 1 : 41)
            expect_row(reader, options, row, 105, row - 1);
         expect_row(reader, options, static_cast<std::uint32_t>(c.records), 105, c.records - 1);
      }
   }

   TEST(PRAGenerated, AllArraysAndBrokenEnds)
   {
      struct Case
      {
         Datagen::PraFlaw flaw;
         std::uint32_t id;
         std::uint32_t records;
         std::vector<std::string> last;   // the last row's cells
      };
      // Five records of three ids make 15 rows. The cut token leaves array 104 a sixth row with
      // the single cell 00.
      Case const cases[] = {
         {Datagen::PraFlaw::none, TArrayFile::AllArraysID, 15, {}},
         {Datagen::PraFlaw::cut_token, 104, 6, {"00"}},
         {Datagen::PraFlaw::empty, 104, 0, {}},
      };
      for(Case const &c: cases)
      {
         Datagen::PraOptions options;
         options.records = 5;
         options.flaw = c.flaw;
         Reader reader;
         std::string const path = reader.path("g.pra");
         Datagen::write_pra(path, options);
         index_array(reader, path, c.id);
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(reader.file->GetTotalLines(), c.records) << static_cast<int>(c.flaw);
         if(!c.last.empty())
            EXPECT_EQ(readertest::cells(reader).back(), c.last);
         else if(c.id == TArrayFile::AllArraysID)
            for(std::uint32_t row = 1; row <= c.records; ++row)
            {
               // The rows take the ids in turn: row 5 is record 1 of ids[1], and row 15 is record
               // 4 of ids[2].
               std::uint32_t const id = options.ids[(row - 1) % 3];
               std::vector<std::string> expected{"0" + std::to_string(id)};
               for(std::string const &text: Datagen::pra_shown(options, id, (row - 1) / 3))
                  expected.push_back(text);
               EXPECT_EQ(readertest::cells(reader)[row - 1], expected) << row;
            }
      }
   }

   // Detection gets nothing but the path, with no array id and no reader set up beforehand.
   TEST(PRAGenerated, GeneratedFilesAreDetectedAsTheirType)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "g.pra").string();
      Datagen::PraOptions options;
      Datagen::write_pra(path, options);
      EXPECT_EQ(GetFileType(path), ftPRA);
   }
}
