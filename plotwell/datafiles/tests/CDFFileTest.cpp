#include "plotwell/datafiles/TCDFFile.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   using Reader = readertest::Reader<TCDFFile>;
   using Rows = std::vector<std::vector<std::string>>;
   using readertest::cells;

   void open(Reader &reader, std::string const &bytes, std::uint32_t id, std::string const &labels = "")
   {
      readertest::open_array(reader, bytes, id, labels, "data.dat");
   }

   // The lines with the line end between them.
   std::string joined(std::vector<std::string> const &lines, std::string const &end)
   {
      std::string text;
      for(std::string const &line: lines)
         text += line + end;
      return text;
   }

   constexpr std::uint32_t all = TArrayFile::AllArraysID;

   TEST(CDF, TheShownArraysRecordsUnderEveryLineEnd)
   {
      struct Case
      {
         std::vector<std::string> lines;
         std::uint32_t id;
         Rows rows;
      };
      Case const cases[] = {
         {{"104,1,2", "105,9", "104,3,4"}, 104, {{"1", "2"}, {"3", "4"}}},
         {{"104,1,2", "105,9", "104,3,4"}, all, {{"104", "1", "2"}, {"105", "9"}, {"104", "3", "4"}}},
         {{"104,,5"}, 104, {{"", "5"}}},
         {{"104,1,", "104,2,3"}, 104, {{"1"}, {"2", "3"}}},
         // A short line leaves the rest of the widest record's columns empty.
         {{"104,1,2,3", "104,4", "104,5,6"}, 104, {{"1", "2", "3"}, {"4"}, {"5", "6"}}},
         // An id is a whole number: 1040 and 10 are other arrays.
         {{"1040,7", "10,8", "104,1"}, 104, {{"1"}}},
         {{"", "", "104,1", "", "105,2"}, all, {{"104", "1"}, {"105", "2"}}},
      };
      for(Case const &c: cases)
         for(std::string const end: {"\n", "\r", "\r\n"})
         {
            Reader reader;
            open(reader, joined(c.lines, end), c.id);
            EXPECT_EQ(cells(reader), c.rows) << c.lines[0] << " " << c.id << " " << end.size();
            EXPECT_EQ(reader.file->GetFileType(), ftClassic);
            EXPECT_FALSE(reader.file->GetHasTimeStamp());
         }
   }

   TEST(CDF, RecordsAfterTheFirstStartAtTheLineEndBeforeTheirLineWithAllArrays)
   {
      struct Case
      {
         std::uint32_t id;
         std::vector<std::uint64_t> starts;
      };
      std::string const bytes = "104,1,2\r\n105,9\r\n104,3,4\r\n";
      Case const cases[] = {{all, {0, 8, 15}}, {104, {0, 16}}};
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, bytes, c.id);
         ASSERT_EQ(reader.file->GetTotalLines(), c.starts.size());
         for(std::uint32_t row = 1; row <= c.starts.size(); ++row)
         {
            TIndexInfo::TLineCopy line;
            ASSERT_TRUE(reader.file->IndexInfo()->CopyLine(static_cast<std::int32_t>(row), line));
            EXPECT_EQ(line.LineStart, c.starts[row - 1]) << row;
         }
         // The line's text leaves the line end before it out.
         EXPECT_EQ(reader.file->GetLine(2), c.id == all ? "105,9" : "104,3,4");
         EXPECT_EQ(reader.file->GetLine(9), "");
      }
      Reader reader;
      open(reader, bytes, all);
      EXPECT_EQ(cells(reader), (Rows{{"104", "1", "2"}, {"105", "9"}, {"104", "3", "4"}}));
      EXPECT_DOUBLE_EQ(reader.file->GetElementDouble(3, 2), 4);
      EXPECT_EQ(reader.file->GetMaxColumns(), 2u);
      EXPECT_EQ(reader.file->GetFieldName(0), "(1)");
   }

   TEST(CDF, FilesWithoutRecordsOfTheShownArray)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         std::uint32_t id;
      };
      Case const cases[] = {
         {"no line of the id", "105,1\n106,2\n", 104},
         {"the id only inside a line", "105,104,1\n", 104},
         {"fewer than 5 bytes from the first record on", "105,1\n104\n", 104},
         {"only line ends", "\r\n\r\n\r\n\r\n", all},
         {"no bytes", "", all},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, c.bytes, c.id);
         EXPECT_EQ(reader.file->GetTotalLines(), 0u) << c.what;
         EXPECT_FALSE(reader.file->GetLoading()) << c.what;
         EXPECT_EQ(reader.file->GetElement(1, 0), "") << c.what;
      }
   }

   TEST(CDF, ColumnFormatsFollowTheFirstRecord)
   {
      Reader reader;
      open(reader, "104,12,1.5,10:30\n104,1,2,3\n", 104);
      EXPECT_EQ(reader.file->GetFieldType(0), cfInt);
      EXPECT_EQ(reader.file->GetFieldType(1), cfFloat);
      EXPECT_EQ(reader.file->GetFieldType(2), cfDateTime);
   }

   // The reader tells on "trace" when its indexer starts, when it tells the
   // column formats (with the object's address) and when it is destroyed.
   TEST(CDF, IndexingAndDestructionAreTraced)
   {
      using namespace std::chrono_literals;
      std::vector<std::string> lines;
      std::string address, path;
      {
         testsupport::plotwell::TraceChannels channels;
         TTraceListener listener("trace");
         ASSERT_TRUE(listener.Listening());
         {
            Reader reader;
            address = "$" + IntToHex(reinterpret_cast<std::uintptr_t>(reader.file), 16);
            path = reader.path("data.dat");
            open(reader, "104,1,2\n105,9\n", 104);
         }
         while(std::find(lines.begin(), lines.end(), "TCDFFile.Destroy " + path) == lines.end())
         {
            auto line = listener.Receive(10s);
            if(!line)
               break;
            lines.push_back(*line);
         }
      }
      auto const has = [&](auto const &test) { return std::find_if(lines.begin(), lines.end(), test) != lines.end(); };
      EXPECT_TRUE(has([&](std::string const &l) { return l == address + " procedure tcdffile.detectdatatypes Entering"; }))
         << ::testing::PrintToString(lines);
      EXPECT_TRUE(has([](std::string const &l) {
         return l.size() == 17 + 39 && l[0] == '$' && l.substr(17) == " procedure tcdfindexer.execute Entering";
      })) << ::testing::PrintToString(lines);
      EXPECT_TRUE(has([&](std::string const &l) { return l == "TCDFFile.Destroy " + path; }));
   }

   // A label file of day and time fields but no year: the year is missing
   // (-1), not the fixed one.
   TEST(CDF, WithoutAYearFieldTheYearIsMissing)
   {
      std::string const labels = "Final Storage Label File for: GEN.CSI\r\n\r\n"
                                 "104 Table104 60 Sec\r\n 1 104_ID 1\r\n 2 Day_RTM FP2\r\n"
                                 " 3 Hour_Minute_RTM FP2\r\n 4 Value FP2\r\n\r\n";
      Reader reader;
      open(reader, "104,32,1230,5\n104,33,1300,6\n", 104, labels);
      EXPECT_EQ(reader.file->GetYearColumn(), -1);
      EXPECT_EQ(reader.file->GetDateTimeMethod(), dtmRealTime);
      EXPECT_TRUE(reader.file->GetHasTimeStamp());
      EXPECT_EQ(reader.file->GetFieldName(0), "Time");
      EXPECT_EQ(reader.file->GetElement(2, 3), "6");
   }

   // The reader's own row requests, as a view asks for rows.
   struct Requesting: TCDFFile
   {
      using TCDFFile::GetRows;
   };

   // A request whose ends touch a job's first or last line waits for that
   // job: the rows at both ends are parsed when it returns.
   TEST(CDF, ARowRequestJoinsTheJobsItsEndsTouch)
   {
      readertest::Reader<Requesting> reader;
      readertest::open_array(reader, joined(std::vector<std::string>(3000, "104,1,22"), "\n"), 104, "", "data.dat");
      ASSERT_EQ(reader.file->GetTotalLines(), 3000u);
      auto const info = reader.file->IndexInfo();
      struct Case
      {
         std::uint32_t first, last;
      };
      for(Case const c: {Case{1000, 1001}, Case{2000, 2001}, Case{2999, 3000}})
      {
         reader.file->GetRows(c.first, c.last, true);
         EXPECT_TRUE(info->HasLine(static_cast<std::int32_t>(c.first))) << c.first;
         EXPECT_TRUE(info->HasLine(static_cast<std::int32_t>(c.last))) << c.last;
      }
   }

   // When the count the indexer hears drops, the lines after the lower
   // count are parsed again once they are asked for: a line rewritten in
   // the meantime gets the offsets of its new fields.
   TEST(CDF, AFewerCountMakesTheLinesAfterItParsedAgain)
   {
      readertest::Reader<Requesting> reader;
      std::string const path = reader.path("data.dat");
      // Lines of 10000 bytes, so that the indexer's reading block holds
      // only some of them.
      std::string const blanks(9992, ' ');
      readertest::open_array(reader, joined(std::vector<std::string>(300, "104,1,22" + blanks), "\n"), 104, "",
         "data.dat");
      auto const info = reader.file->IndexInfo();
      reader.file->GetRows(1, 300, true);
      TIndexInfo::TLineCopy line;
      ASSERT_TRUE(info->CopyLine(200, line));
      ASSERT_EQ(line.Offsets, (std::vector<std::uint32_t>{4, 6}));
      // The same bytes but for where the commas stand.
      testsupport::write_file(path, joined(std::vector<std::string>(300, "104,11,2" + blanks), "\n"));
      auto const tell = [&](std::int32_t count) {
         info->SetTotalLines(count);
         ASSERT_TRUE(platform::post_message(reader.file->Indexer()->QueueWindow(), TM_INDEXER_NEWS,
            IndexerNews::LinesCounted, count));
         // The indexer has taken the count in when the reader hears it.
         ASSERT_TRUE(platform::pump_until(
            [&] {
               return !reader.listener.counts.empty()
                  && reader.listener.counts.back() == static_cast<std::uint32_t>(count);
            },
            std::chrono::seconds(20)));
      };
      tell(150);
      tell(300);
      reader.file->GetRows(200, 300, true);
      ASSERT_TRUE(info->CopyLine(200, line));
      EXPECT_EQ(line.Offsets, (std::vector<std::uint32_t>{4, 7}));
      // The lines before the lower count stay as they were parsed.
      ASSERT_TRUE(info->CopyLine(100, line));
      EXPECT_EQ(line.Offsets, (std::vector<std::uint32_t>{4, 6}));
   }
}
