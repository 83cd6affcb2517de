#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/tests/ReaderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace Plotwell;

namespace
{
   using Reader = readertest::Reader<TFSFFile>;

   std::string words(std::initializer_list<std::uint16_t> list)
   {
      std::string bytes;
      for(std::uint16_t w: list)
      {
         bytes += static_cast<char>(w >> 8);
         bytes += static_cast<char>(w & 0xFF);
      }
      return bytes;
   }

   // Two arrays 101 around one array 102.
   std::string const interleaved = words({0xFC65, 0x000A, 0x200C, 0xFC66, 0x0001, 0xFC65, 0x4000});

   void open(Reader &reader, std::string const &bytes, std::uint32_t id, std::string const &labels = "")
   {
      reader.file->SetArrayID(id);
      if(id == TArrayFile::AllArraysID)
         reader.file->SetAllArrays(true);
      else
         reader.file->SetFSLFilename(labels.empty() ? reader.path("none.fsl") : reader.write("labels.fsl", labels));
      reader.file->IndexFile(reader.write("data.fsf", bytes));
      ASSERT_TRUE(reader.loaded());
   }

   TEST(FSF, TheShownArraysRecordsAndTheirValues)
   {
      struct Case
      {
         std::uint32_t id;
         std::vector<std::vector<std::string>> rows;
      };
      Case const cases[] = {
         {101, {{"10", "1.2"}, {".00"}}},
         {TArrayFile::AllArraysID, {{"101 ", "10", "1.2"}, {"102 ", "1"}, {"101 ", ".00"}}},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, interleaved, c.id);
         ASSERT_EQ(reader.file->GetTotalLines(), c.rows.size()) << c.id;
         EXPECT_FALSE(reader.file->GetHasTimeStamp());
         for(std::size_t r = 0; r < c.rows.size(); ++r)
         {
            auto const row = static_cast<std::uint32_t>(r + 1);
            for(std::size_t v = 0; v < c.rows[r].size(); ++v)
               EXPECT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(v)), c.rows[r][v]) << c.id << " " << row;
            // A column past the record's last value is empty.
            EXPECT_EQ(reader.file->GetElement(row, static_cast<std::int32_t>(c.rows[r].size())), "");
            EXPECT_EQ(reader.file->GetRecordNumber(row), row);
         }
         EXPECT_DOUBLE_EQ(reader.file->GetElementDouble(1, c.id == 101 ? 1 : 2), 1.2);
         EXPECT_EQ(reader.file->GetFileType(), ftFSF);
      }
   }
}
