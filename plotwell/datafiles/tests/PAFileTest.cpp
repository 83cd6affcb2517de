/*
 * Tests how .pra text is read, where a token is a two-digit location, a sign and a value, and the
 * token at location 01 starts an array and gives its id. Short texts go through the reader
 * fixture, for one array id or for all, and the cells and columns that come out are compared. One
 * test drives TPAReader directly and checks where each search leaves the position. The last two
 * cover the time-stamp column, from a label file and from a first time with an interval.
 */
#include "plotwell/datafiles/TPAFile.h"

#include "plotwell/datafiles/TPAReader.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

using namespace Plotwell;

namespace
{
   using Reader = readertest::Reader<TPAFile>;
   using Rows = std::vector<std::vector<std::string>>;
   using readertest::cells;
   constexpr std::uint32_t all = TArrayFile::AllArraysID;

   void open(Reader &reader, std::string const &bytes, std::uint32_t id, std::string const &labels = "")
   {
      readertest::open_array(reader, bytes, id, labels, "data.pra");
   }

   // The tokens start at bytes 0, 9, 19, 28, 37, 46, 55 and 65. TheReaderOperations relies on
   // these offsets, so a changed length here moves its expected positions.
   std::string const three = "01+0104. 02+0012.5 03-0001. 01+0105. 02+0003. 01+0104. 02+0013.0 03+0002.";

   // A record of array 104 with the values 1 to count, their locations following on from 02.
   std::string record(int count)
   {
      std::string text = "01+0104.";
      for(int k = 1; k <= count; ++k)
      {
         // Adding 100 and dropping the first digit pads to two digits: k = 1 gives 102 and "02", k
         // = 99 gives 100 and "00", k = 100 gives 101 and "01".
         std::string const location = std::to_string((k + 1) % 100 + 100).substr(1);
         text += (k % 10 == 0 ? "\r\n" : " ") + location + "+" + std::to_string(k) + ".";
      }
      return text;
   }

   TEST(PRA, TheShownArraysRecordsAndTheirValueTexts)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         std::uint32_t id;
         Rows rows;
      };
      // A shown text loses its plus sign and closing dot but keeps leading zeros, a minus and its
      // decimals: 03-0001. becomes -0001. The id token gets a cell only when all arrays are shown.
      Case const cases[] = {
         {"one id", three, 104, {{"0012.5", "-0001"}, {"0013.0", "0002"}}},
         {"all arrays, the id token first", three, all,
            {{"0104", "0012.5", "-0001"}, {"0105", "0003"}, {"0104", "0013.0", "0002"}}},
         {"line ends and several blanks separate as blanks do", "01+0104.\r\n02+1200.  03-0003.25\n01+0104. 02+7.",
            104, {{"1200", "-0003.25"}, {"7"}}},
         {"the last token without a separator reads to the end", "01+0104. 02+0012.5 03+0042", 104,
            {{"0012.5", "0042"}}},
         // 03 is missing: the token after the gap (05's) keeps its column, 06 gets none.
         {"a location gap closes the columns up", "01+0104. 02+2. 04+4. 05+5. 06+6.", 104, {{"2", "4", "6"}}},
         {"a repeated location", "01+0104. 02+2. 02+3. 03+4.", 104, {{"2", "3"}}},
         {"a token without a sign has no text", "01+0104. 02+2. 03xy 04+4.", 104, {{"2", "", "4"}}},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, c.bytes, c.id);
         EXPECT_EQ(cells(reader), c.rows) << c.what;
         EXPECT_EQ(reader.file->GetFileType(), ftPRA);
      }
   }

   TEST(PRA, ARecordOf120ValuesHasAColumnForEach)
   {
      Reader reader;
      // Value 100 is written as 01+100., at the location that otherwise holds the id; the two
      // expected lines mean that it must not start an array of its own.
      open(reader, record(120) + " " + record(3), 104);
      ASSERT_EQ(reader.file->GetTotalLines(), 2u);
      // This is the index of the last column, not the number of columns: 120 values take columns 0
      // to 119.
      EXPECT_EQ(reader.file->GetMaxColumns(), 119u);
      // Values 97 to 101 stand at the locations 98, 99, 00, 01 and 02.
      for(int k = 1; k <= 120; ++k)
         EXPECT_EQ(reader.file->GetElement(1, k - 1), std::to_string(k)) << k;
      EXPECT_EQ(cells(reader)[1], (std::vector<std::string>{"1", "2", "3"}));
   }

   TEST(PRA, FilesWithoutRecordsOfTheShownArray)
   {
      struct Case
      {
         char const *what;
         std::string bytes;
         std::uint32_t id;
      };
      Case const cases[] = {
         {"no array of the id", three, 106},
         {"an id token without values", "01+0104. 01+0105. 02+1.", 104},
         {"text that holds no tokens", "hello world, no arrays here", 104},
         {"no bytes", "", all},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, c.bytes, c.id);
         // The expected side has as many empty rows as the file reports, so the number of lines is
         // left open and only cells would fail the test.
         EXPECT_EQ(cells(reader), Rows(reader.file->GetTotalLines())) << c.what;
         EXPECT_FALSE(reader.file->GetLoading()) << c.what;
      }
   }

   TEST(PRA, TheReaderOperations)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "a.pra").string();
      testsupport::write_file(path, three);
      TFileParser parser(path);
      TPAReader reader(parser);
      // From inside the first array, location 01 is the next id token.
      reader.SeekTo(9);
      // With true the position stays at the start of the token found, 28. With false it moves past
      // the token: 02+0003. starts at 37 and the position becomes 46.
      EXPECT_DOUBLE_EQ(reader.GetPRAValue(1, true), 105);
      EXPECT_TRUE(reader.Found());
      EXPECT_EQ(reader.Position(), 28u);
      EXPECT_DOUBLE_EQ(reader.GetPRAValue(2, false), 3);
      EXPECT_EQ(reader.Position(), 46u);
      // SeekArray steps over the array it stands on.
      reader.SeekTo(0);
      EXPECT_TRUE(reader.SeekArray(104, false));
      EXPECT_EQ(reader.Position(), 0u);
      EXPECT_TRUE(reader.SeekArray(104, true));
      EXPECT_EQ(reader.Position(), 46u);
      EXPECT_FALSE(reader.SeekArray(104, true));
      // A search for a location gives up 2000 bytes on.
      testsupport::write_file(path, std::string(3000, 'x') + " 01+0104.");
      TFileParser far(path);
      TPAReader far_reader(far);
      EXPECT_EQ(far_reader.GetPRAValue(1, true), 0);
      EXPECT_FALSE(far_reader.Found());
      // The array search is not held to that limit: it finds the id token behind 3000 bytes and a
      // blank, at 3001.
      EXPECT_TRUE(far_reader.SeekArray(104, false));
      EXPECT_EQ(far_reader.Position(), 3001u);
   }

   // A label file always brings the time-stamp column, empty while no
   // method gives stamps; a name that contains a real-time word counts.
   TEST(PRA, ALabelFileBringsAStampColumn)
   {
      struct Case
      {
         char const *what;
         std::string names;
         TDateTimeMethod method;
      };
      Case const cases[] = {
         {"no real-time fields", " 2 Value FP2\r\n 3 Other FP2\r\n", dtmNone},
         {"a name that contains hour", " 2 The_Hour_Min FP2\r\n 3 Other FP2\r\n", dtmRealTime},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         open(reader, three, 104,
            "Final Storage Label File for: GEN.CSI\r\n\r\n104 Table104 60 Sec\r\n 1 104_ID 1\r\n" + c.names
               + "\r\n");
         EXPECT_TRUE(reader.file->GetHasTimeStamp()) << c.what;
         EXPECT_EQ(reader.file->GetDateTimeMethod(), c.method) << c.what;
         EXPECT_EQ(reader.file->GetFieldName(0), "Time") << c.what;
         // The stamp takes column 0, so the two values move to columns 1 and 2.
         EXPECT_EQ(reader.file->GetMaxColumns(), 2u) << c.what;
         EXPECT_EQ(reader.file->GetElement(1, 1), "0012.5") << c.what;
         if(c.method == dtmNone)
         {
            EXPECT_EQ(reader.file->GetElement(1, 0), "") << c.what;
         }
      }
   }

   // Each text of a generated stamp puts the first time on "trace".
   TEST(PRA, GeneratedStampTextsTraceTheFirstTime)
   {
      using namespace std::chrono_literals;
      testsupport::plotwell::TraceChannels channels;
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      Reader reader;
      open(reader, three, 104);
      TDateTime first = 0, noon = 0;
      ASSERT_TRUE(TryEncodeDate(2004, 1, 1, first));
      ASSERT_TRUE(TryEncodeTime(12, 0, 0, 0, noon));
      reader.file->SetFirstTime(first + noon);
      reader.file->SetDataInterval(1);
      reader.file->SetDateTimeMethod(dtmFirstAndInterval);
      reader.file->ArrayTimeOptionsChange();
      // Drains what the setup has already traced, without waiting, so that only the two texts
      // requested below are counted.
      while(listener.Receive(0ms))
      {
      }
      EXPECT_EQ(reader.file->GetTimeStampString(2), "2004-01-02 12:00:00");
      EXPECT_EQ(reader.file->GetElement(1, 0), "2004-01-01 12:00:00");
      std::vector<std::string> lines;
      // Two texts were requested, hence two lines. A wait that runs out after 10 seconds ends the
      // loop, and the comparison then fails instead of the test hanging.
      while(lines.size() < 2)
      {
         auto line = listener.Receive(10s);
         if(!line)
            break;
         lines.push_back(*line);
      }
      EXPECT_EQ(lines, (std::vector<std::string>{"2004-01-01 12:00:00", "2004-01-01 12:00:00"}));
      ResetFormatSettings();
   }
}
