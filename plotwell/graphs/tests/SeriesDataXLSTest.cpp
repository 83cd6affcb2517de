/*
 * Exports charts in the binary Excel record format and checks the bytes. Walk cuts the stream into
 * records of a two-byte type, a two-byte length and a body, and the tests then look at their
 * order, their cell positions and their texts. The row limit and the conversion of text to code
 * page 1252 are tested as well.
 */
#include "plotwell/graphs/TMySeriesDataXLS.h"

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   struct Record
   {
      std::uint16_t type;
      std::string body;
   };

   // Reads a little-endian number: the bytes 09 08 give 0x0809. The casts to unsigned char matter
   // where char is signed, since a byte such as 0xFF would otherwise spread its sign over the high
   // bits.
   std::uint16_t u16(std::string const &bytes, std::size_t at)
   {
      return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
   }

   // The records up to and with the end-of-file; fails on a torn one.
   std::vector<Record> Walk(std::string const &bytes)
   {
      std::vector<Record> records;
      std::size_t at = 0;
      while(at + 4 <= bytes.size())
      {
         std::uint16_t const type = u16(bytes, at), length = u16(bytes, at + 2);
         // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A torn
         // record is still stored with the bytes that are there, and then at runs past the end, so
         // the check after the loop fails too.
         EXPECT_LE(at + 4 + length, bytes.size());
         records.push_back({type, bytes.substr(at + 4, length)});
         at += 4 + length;
         if(type == 0x000A)
            break;
      }
      EXPECT_EQ(at, bytes.size());
      return records;
   }

   TEST(SeriesDataXLS, BeginsAndEndsWithTheFixedRecords)
   {
      Chart::Chart chart;
      chart.AddSeries(Chart::SeriesKind::Line).AddXY(1, 2);
      std::string const bytes = TMySeriesDataXLS(chart).SaveToString();
      // The length is given explicitly because the bytes contain zeros, at which a plain literal
      // would end. Type 0x0809 and length 8 are followed by the eight body bytes, 12 in all.
      EXPECT_EQ(bytes.substr(0, 12), std::string("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12));
      EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x0A\x00\x00\x00", 4));
      std::vector<Record> const records = Walk(bytes);
      ASSERT_GE(records.size(), 3u);
      EXPECT_EQ(records[1].type, 0x0200);
      EXPECT_EQ(u16(records[1].body, 2), 2) << "one data row and the header";
   }

   // The X column follows the first series. Once that has run out, row 2 gets an empty label
   // there, even though the longer series has X = 11 at that point.
   TEST(SeriesDataXLS, AShorterSeriesGetsBlanksAndTheFirstAnEmptyLabel)
   {
      Chart::Chart chart;
      Chart::Series &shorter = chart.AddSeries(Chart::SeriesKind::Line);
      shorter.Title = "Temp \xC2\xB0" "C";
      shorter.AddXY(10, 1);
      Chart::Series &longer = chart.AddSeries(Chart::SeriesKind::Line);
      longer.Title = "RH";
      longer.AddXY(10, 5);
      longer.AddXY(11, 6);
      std::vector<Record> const records = Walk(TMySeriesDataXLS(chart).SaveToString());
      // BOF, dimensions, 2 header labels, row 1: X, Y, Y; row 2: empty label, blank, Y; EOF.
      std::vector<std::uint16_t> types;
      for(Record const &record: records)
         types.push_back(record.type);
      std::vector<std::uint16_t> const want{0x0809, 0x0200, 0x0004, 0x0004, 0x0003, 0x0003, 0x0003,
         0x0004, 0x0001, 0x0003, 0x000A};
      EXPECT_EQ(types, want);
      // The first title in code page 1252, the degree sign one byte.
      EXPECT_EQ(records[2].body.substr(7), std::string("\x07Temp \xB0" "C", 8));
      EXPECT_EQ(u16(records[2].body, 2), 1) << "column 1: after the X column";
      EXPECT_EQ(records[7].body.substr(7), std::string(1, '\0')) << "an empty label";
      EXPECT_EQ(u16(records[8].body, 0), 2);
      EXPECT_EQ(u16(records[8].body, 2), 1);
   }

   TEST(SeriesDataXLS, HoldsAtMost65534DataRows)
   {
      for(std::size_t const rows: {std::size_t{65534}, std::size_t{65535}})
      {
         Chart::Chart chart;
         Chart::Series &series = chart.AddSeries(Chart::SeriesKind::FastLine);
         for(std::size_t i = 0; i < rows; ++i)
            series.AddXY(static_cast<double>(i), 1);
         std::ostringstream out;
         if(rows <= TMySeriesDataXLS::MaxDataRows)
         {
            TMySeriesDataXLS(chart).SaveToStream(out);
            std::string const bytes = out.str();
            // The offset passes the 12-byte first record, the 4-byte header of the second and its
            // first field. 65534 data rows and the header make 65535, the largest count a 16-bit
            // field can hold.
            EXPECT_EQ(u16(bytes, 12 + 4 + 2), 65535);
         }
         else
         {
            try
            {
               TMySeriesDataXLS(chart).SaveToStream(out);
               ADD_FAILURE() << "not refused";
            }
            catch(EExportTooLarge const &error)
            {
               EXPECT_STREQ(error.what(), "The Excel format holds at most 65534 data rows.");
            }
            // The refusal has to come before the first byte is written, so the caller's stream is
            // left empty.
            EXPECT_TRUE(out.str().empty());
         }
      }
   }

   // The euro sign exists in code page 1252 as 0x80. The other two characters take three and four
   // bytes in UTF-8 but give one question mark each, not one per byte.
   TEST(SeriesDataXLS, TextsOutsideTheCodePageBecomeQuestionMarks)
   {
      EXPECT_EQ(Utf8ToCp1252("a\xE2\x82\xAC" "b"), "a\x80" "b");
      EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD\xF0\x9F\x98\x80"), "??");
   }
}
