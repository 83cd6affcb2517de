#include "plotwell/datafiles/TCSVImportState.h"

#include "plotwell/runtime/TFormatSettings.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Plotwell;

namespace
{
   class CSVImport: public ::testing::Test
   {
   protected:
      void TearDown() override { ResetFormatSettings(); }

      std::string write(std::string const &text)
      {
         std::string const path = (scratch.path() / ("f" + std::to_string(++files) + ".csv")).string();
         std::ofstream(path, std::ios::binary) << text;
         return path;
      }
      TCSVPreview preview(std::string const &text, char delimiter = ',')
      {
         TCSVPreview result(delimiter);
         for(char c: text)
            result.Feed(c);
         return result;
      }

      testsupport::ScratchDir scratch;
      int files = 0;
   };

   std::string const stamped = "\"Time\",\"Value\"\n"
                               "2020-01-15 12:30:00,1.5\n"
                               "2020-01-15 12:31:00,2.5\n"
                               "2020-01-16 13:45:30,3.5\n";

   TEST_F(CSVImport, ACommaFileGivesItsDelimiterHeaderAndFormat)
   {
      TCSVImportState state;
      state.SetDelimiter('\t');
      ASSERT_TRUE(state.Load(write(stamped)));
      state.FirstShow();
      EXPECT_EQ(',', state.Delimiter());
      EXPECT_EQ(0, state.DelimiterIndex());
      EXPECT_EQ(1, state.NumberOfHeaderLines());
      EXPECT_TRUE(state.HasDateTime());
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss", state.DateTimeFormatString());
      EXPECT_EQ("Time", state.Preview().Cell(0, 0));   // the quotes are dropped
      TCSVImportOptions const options = state.Import();
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss", options.DateTimeFormat);
      EXPECT_EQ(',', options.Delimiter);
      EXPECT_EQ(1, options.NumberOfHeaderLines);
      EXPECT_EQ(1, options.ColumnHeaderRow);
   }

   TEST_F(CSVImport, TheDelimiterThatOutnumbersBothOthersWins)
   {
      struct Case
      {
         char const *text;
         char current, expected;
      };
      Case const cases[] = {
         {"a\tb\tc, d\ne\tf\tg\n", ',', '\t'},
         {"a b c,d\n", '\t', ' '},
         {"a,b,c d\n", ' ', ','},
         {"a,b c\td\n", ' ', ' '},   // a tie keeps it
         {"a\tb,c\n", '\t', '\t'},
         {"", ';', ';'},
      };
      for(Case const &c: cases)
      {
         TCSVDelimiterCount count;
         for(char ch: std::string(c.text))
            count.Feed(ch);
         EXPECT_EQ(c.expected, count.Delimiter(c.current)) << c.text;
      }
   }

   TEST_F(CSVImport, OnlyTheFirstFourteenLineEndsAreCounted)
   {
      // CR and LF each count: seven CRLF lines of tabs, then lines of commas.
      std::string text;
      for(int i = 0; i < 7; ++i)
         text += "a\tb\r\n";
      for(int i = 0; i < 20; ++i)
         text += "a,b,c\n";
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write(text)));
      EXPECT_EQ('\t', state.Delimiter());
      EXPECT_EQ(2, state.DelimiterIndex());
   }

   TEST_F(CSVImport, ThePreviewKeepsOnlyItsCharactersAndFourteenRows)
   {
      std::string text = "\"a\",b;c+d\r\n\n\nx^y_z\n";
      text += std::string(300, '7') + "\n";
      for(int i = 0; i < 20; ++i)
         text += "r" + std::to_string(i) + "\n";
      TCSVPreview const p = preview(text);
      EXPECT_EQ("a", p.Cell(0, 0));
      EXPECT_EQ("bc+d", p.Cell(1, 0));   // ';' dropped
      EXPECT_EQ("x^y_z", p.Cell(0, 1));   // blank lines collapse
      EXPECT_EQ(CSVPreviewCellLimit, p.Cell(0, 2).size());
      EXPECT_EQ("r10", p.Cell(0, 13));
      EXPECT_EQ(14, p.RowsRead());
      EXPECT_EQ(2, p.ColCount());
      EXPECT_EQ("", p.Cell(5, 0));
   }

   TEST_F(CSVImport, FractionalSecondsAreMilliseconds)
   {
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write("T,V\n2020-01-15 12:30:00.250,1\n2020-01-15 12:30:00.500,2\n")));
      state.FirstShow();
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss.zzz", state.DateTimeFormatString());
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss.zzz", state.Import().DateTimeFormat);
   }

   TEST_F(CSVImport, TwoHeaderLinesGiveTwoNameRows)
   {
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write("Station A\nTime,Value\n2020-01-15 12:30:00,1\n2020-01-15 12:31:00,2\n")));
      state.FirstShow();
      ASSERT_EQ(2, state.NumberOfHeaderLines());
      EXPECT_EQ((std::vector<std::int32_t>{1, 2}), state.RadioTags());
      state.SelectHeaderRow(2);
      EXPECT_EQ(2, state.Import().ColumnHeaderRow);
   }

   TEST_F(CSVImport, ANegativeNumberCountsAsATimeStampColumn)
   {
      TCSVPreview const p = preview("Value\n-5\n-6\n");
      EXPECT_EQ(1, FindTimeStampRow(p));
      TDateTimeDetection const d = DetectDateTimeFormat(p, 1);
      EXPECT_TRUE(d.HasDateTime);
      EXPECT_EQ(0, d.Column);
   }

   TEST_F(CSVImport, TheCheckReadsTheColumnTheStampsAreIn)
   {
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write("N,Time\n1,2020-01-15 12:30:00\n2,2020-01-15 12:31:00\n")));
      state.FirstShow();
      EXPECT_EQ(1, state.DateColumn());
      EXPECT_EQ("yyyy-mm-dd hh:nn:ss", state.Import().DateTimeFormat);
   }

   TEST_F(CSVImport, AnOverflowingNumberCountsAsScanned)
   {
      TCSVPreview const p = preview("T\n2020-01-15 12:30:00\n99999999999-01-15 12:30:00\n");
      EXPECT_TRUE(CSVTimeStampsScan(p, 1, 0, "yyyy-mm-dd hh:nn:ss"));
   }

   TEST_F(CSVImport, NoFormatComesBackWithoutScanningStamps)
   {
      struct Case
      {
         char const *text;
         bool detected;   // before "Import" checks the cells
      };
      Case const cases[] = {
         {"T,V\n2020-01-15 12:30:00,1\n2020-01-15 12:31:00,2\n2020-13-45 99:30:00,3\n", true},
         {"A,B\n1,2\n3,4\n", false},
      };
      for(Case const &c: cases)
      {
         TCSVImportState state;
         ASSERT_TRUE(state.Load(write(c.text)));
         state.FirstShow();
         EXPECT_EQ(c.detected, state.HasDateTime()) << c.text;
         EXPECT_EQ("", state.Import().DateTimeFormat) << c.text;
         EXPECT_FALSE(state.HasDateTime()) << c.text;
      }
   }

   TEST_F(CSVImport, RolesFollowTheValuesSeen)
   {
      struct Case
      {
         char const *text;
         char const *format;
      };
      Case const cases[] = {
         // The "hour" goes past 24: minutes and seconds.
         {"T\n2020/01/15 30:15.5\n2020/01/15 45:10.2\n", "yyyy/mm/dd nn:ss.z"},
         // The month field ranges wider than the day field: they swap.
         {"T\n2020-01-12\n2020-05-12\n2020-03-31\n2020-12-02\n", "yyyy-mm-dd"},
         {"T\n2020-12-01\n2020-01-02\n2020-06-03\n", "yyyy-dd-mm"},
         {"T\n12:30\n13:45\n", "hh:nn"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(c.format, DetectDateTimeFormat(preview(c.text), 1).Format) << c.text;
   }

   TEST_F(CSVImport, AFileThatCannotBeOpenedIsRefused)
   {
      TCSVImportState state;
      EXPECT_FALSE(state.Load((scratch.path() / "missing.csv").string()));
      EXPECT_FALSE(state.Choose((scratch.path() / "missing.csv").string()));
      EXPECT_EQ("", state.Filename());
   }
}
