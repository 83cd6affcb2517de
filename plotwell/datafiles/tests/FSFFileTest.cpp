/*
 * Feeds hand-built words to the FSF reader and checks which records it finds and how their values
 * read as text. A word 0xFC65 starts a record of array 101, and the words after it are decoded by
 * kind until the next record starts. Most tests open the bytes through fsftest::open, which
 * returns once loading is done, and then ask the reader by row, counted from 1, and column,
 * counted from 0. The word decoding in FSFWord is also tested directly, without a file.
 */
#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/tests/FSFBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;

namespace
{
   using fsftest::Reader;
   using fsftest::open;
   using fsftest::words;

   // Two arrays 101 around one array 102.
   std::string const interleaved = words({0xFC65, 0x000A, 0x200C, 0xFC66, 0x0001, 0xFC65, 0x4000});

   // Collects the texts of all rows. A row ends at its first empty element, so an empty value in
   // the middle would hide those behind it.
   std::vector<std::vector<std::string>> cells(Reader &reader)
   {
      std::vector<std::vector<std::string>> rows;
      for(std::uint32_t row = 1; row <= reader.file->GetTotalLines(); ++row)
      {
         rows.emplace_back();
         for(std::int32_t column = 0;; ++column)
         {
            std::string text = reader.file->GetElement(row, column);
            if(text.empty())
               break;
            rows.back().push_back(std::move(text));
         }
      }
      return rows;
   }

   TEST(FSF, TheShownArraysRecordsAndTheirValues)
   {
      struct Case
      {
         std::uint32_t id;
         std::vector<std::vector<std::string>> rows;
      };
      // The words trace as 0x000A = 10, 0x200C = 12 with one decimal place = 1.2, and 0x4000 = 0
      // with two places = .00. When all arrays are shown, the id takes column 0 and pushes the
      // values one column to the right, which is why 1.2 is looked up in column 1 or 2.
      Case const cases[] = {
         {101, {{"10", "1.2"}, {".00"}}},
         {TArrayFile::AllArraysID, {{"101 ", "10", "1.2"}, {"102 ", "1"}, {"101 ", ".00"}}},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, interleaved, c.id);
         EXPECT_EQ(cells(reader), c.rows) << c.id;
         EXPECT_FALSE(reader.file->GetHasTimeStamp());
         // A column past the record's last value is empty, and reads as 0.
         EXPECT_EQ(reader.file->GetElement(2, 5), "");
         EXPECT_EQ(reader.file->GetElementDouble(2, 5), 0);
         EXPECT_DOUBLE_EQ(reader.file->GetElementDouble(1, c.id == 101 ? 1 : 2), 1.2);
         EXPECT_EQ(reader.file->GetRecordNumber(2), 2u);
         EXPECT_EQ(reader.file->GetFileType(), ftFSF);
         EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::IndexingStarted));
      }
   }

   TEST(FSF, WordKindsInARecord)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         std::vector<std::string> values;
      };
      Case const cases[] = {
         {"0x1BFF is a value, 0x1C00 starts a two-word value of no column", words({0xFC65, 0x1BFF, 0x1C00, 0x0003}),
            {"7167", "3"}},
         {"a text run up to its 0xFF is one value", words({0xFC65, 0x7D00, 0x4142, 0x43FF, 0x0005}), {"ABC", "5"}},
         {"a run of odd length; the words go on after its 0xFF",
            words({0xFC65, 0x7D00, 0x4142}) + "\xFF" + words({0x0005}), {"AB", "5"}},
         {"an array-id word inside a run starts no record",
            words({0xFC65, 0x7D00, 0xFC65}) + "\xFF" + words({0x0005}), {"\xC3\xBC" "e", "5"}},
         {"high-id words show bits 0 to 9, passed-over words nothing", words({0xFC65, 0xFD05, 0x3C00, 0xFF00}),
            {"261 ", "768 "}},
      };
      // The added record proves that the words after the tested ones are still read in step. Were
      // its start swallowed there would be 1 line, and a false start inside a run would make 3.
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, c.bytes + words({0xFC65, 0x0001}), 101);
         ASSERT_EQ(reader.file->GetTotalLines(), 2u) << c.what;
         EXPECT_EQ(cells(reader)[0], c.values) << c.what;
      }
   }

   TEST(FSF, LowResolutionAndTwoWordTexts)
   {
      struct Case
      {
         std::uint16_t magnitude, places;
         char const *text;
      };
      Case const cases[] = {{1234, 2, "12.34"}, {5, 3, ".005"}, {0, 0, "0"}, {70, 1, "7.0"}, {7167, 0, "7167"},
         {12, 1, "1.2"}, {0, 2, ".00"}};
      for(Case const &c: cases)
      {
         // Bits 13 and 14 hold the decimal places and the bits below them the magnitude: 1234 with
         // 2 places is 0x44D2, shown as 12.34. 7167 is the largest magnitude, since 7168 is
         // 0x1C00, which starts a two-word value. There is no zero before the point.
         auto const word = static_cast<std::uint16_t>(c.places << 13 | c.magnitude);
         EXPECT_EQ(FSFWord::Kind(word), FSFWord::TKind::LowRes) << c.text;
         EXPECT_EQ(FSFWord::LowResText(word), c.text);
      }
      EXPECT_EQ(FSFWord::LowResText(0x8000 | 5), "5");   // bit 15 is not shown
      EXPECT_EQ(FSFWord::Kind(0x1C00), FSFWord::TKind::TwoWordStart);
      EXPECT_EQ(FSFWord::TwoWordText(0x1C00, 0, 0), "0.0000");
      // 0x5C00 is 0x1C00 with bit 14 set, which puts a minus sign even before zero.
      EXPECT_EQ(FSFWord::TwoWordText(0x5C00, 0, 0xFE), "-0.0000");
      EXPECT_EQ(FSFWord::TwoWordText(0x1C00, 1, 0), "");
   }

   TEST(FSF, FilesWithoutRecordsOfTheShownArray)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         std::uint32_t id;
      };
      // 21 words are 42 bytes, well over the third of the file that is the limit here.
      std::string long_record = words({0xFC65});
      for(int i = 0; i < 20; ++i)
         long_record += words({0x0001});
      Case const cases[] = {
         {"no word of the shown id", interleaved, 103},
         {"an id no word can hold", interleaved, 300},
         {"fewer than 5 bytes after the first record's start", words({0x0001, 0xFC65, 0x0001}), 101},
         {"one record to the end, longer than a third of the file", long_record, 101},
         {"no bytes", "", 101},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, c.bytes, c.id);
         EXPECT_EQ(reader.file->GetTotalLines(), 0u) << c.what;
         EXPECT_FALSE(reader.file->GetLoading());
         // Loading ends without the indexing message, so a listener can't count on hearing it for
         // each file.
         EXPECT_FALSE(reader.listener.Heard(ViewFileMessage::IndexingStarted)) << c.what;
         EXPECT_EQ(reader.file->GetElement(1, 0), "");
      }
   }

   TEST(FSF, ALineIsTheRecordsBytesUpToACarriageReturn)
   {
      Reader reader;
      open(reader, words({0xFC65, 0x000A, 0x0D00, 0xFC65, 0x0001}), 101);
      ASSERT_EQ(reader.file->GetTotalLines(), 2u);
      // The line is raw bytes, id word included. The 0x0A in it ends nothing; the 0x0D that
      // follows does and is left out.
      EXPECT_EQ(reader.file->GetLine(1), words({0xFC65, 0x000A}));
      EXPECT_EQ(reader.file->GetLine(2), words({0xFC65, 0x0001}));
      EXPECT_EQ(reader.file->GetLine(3), "");
   }

   TEST(ArrayFrame, WithoutALabelFileTheColumnsAreNumberedByTheWidestRecord)
   {
      Reader reader;
      open(reader, words({0xFC65, 0x0001, 0xFC65, 0x0001, 0x0002, 0x0003, 0xFC65, 0x0004, 0x0005}), 101);
      ASSERT_EQ(reader.file->GetTotalLines(), 3u);
      // This is the index of the last column, not a count: the widest record has 3 values, in
      // columns 0 to 2. Rows with fewer values read as empty in the rest.
      EXPECT_EQ(reader.file->GetMaxColumns(), 2u);
      for(std::int32_t i = 0; i < 3; ++i)
         EXPECT_EQ(reader.file->GetFieldName(i), "(" + std::to_string(i + 1) + ")");
      EXPECT_EQ(reader.file->GetFieldName(3), "");
      EXPECT_FALSE(reader.file->GetHasTimeStamp());
      EXPECT_EQ(reader.file->GetElement(1, 1), "");
      EXPECT_EQ(reader.file->GetFieldType(0), cfInt);
   }
}
