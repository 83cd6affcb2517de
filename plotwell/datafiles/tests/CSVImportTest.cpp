#include "plotwell/datafiles/TCSVImportState.h"

#include "plotwell/runtime/TFormatSettings.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/OtherMakerCsv.h"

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

   TEST_F(CSVImport, ThePreviewKeepsItsCellsUpToTheLimitAndFourteenRows)
   {
      std::string text = "\"a\",b;c+d\r\n\n\nx^y_z\n";
      text += std::string(300, '7') + "\n";
      for(int i = 0; i < 20; ++i)
         text += "r" + std::to_string(i) + "\n";
      TCSVPreview const p = preview(text);
      EXPECT_EQ("a", p.Cell(0, 0));
      EXPECT_EQ("b;c+d", p.Cell(1, 0));   // every character of the field
      EXPECT_EQ("x^y_z", p.Cell(0, 1));   // blank lines collapse
      EXPECT_EQ(CSVPreviewCellLimit, p.Cell(0, 2).size());
      EXPECT_EQ("r10", p.Cell(0, 13));
      EXPECT_EQ(14, p.RowsRead());
      EXPECT_EQ(2, p.ColCount());
      EXPECT_EQ("", p.Cell(5, 0));
   }

   // A field in double quotes is one cell whatever it holds, shown whole:
   // UTF-8 characters, delimiters, a doubled quote as one.
   TEST_F(CSVImport, QuotedFieldsAndEveryCharacterOfThemStayInTheirCells)
   {
      struct Case
      {
         std::string text;
         std::vector<std::string> cells;   // of row 0
      };
      Case const cases[] = {
         {"\"Temp, \u00B0C\",\"RH, %\",x\n", {"Temp, \u00B0C", "RH, %", "x"}},
         {"\xEF\xBB\xBFTitle: one\n", {"Title: one"}},   // the byte-order mark is no character
         {"\xEF\xBBx,y\n", {"\xEF\xBBx", "y"}},           // two of its bytes are
         {"\"say \"\"hi\"\"\",b\n", {"say \"hi\"", "b"}},
         {"\"\",\"\",c\n", {"", "", "c"}},
         {"\"open, to the end\nnext\n", {"open, to the end"}},   // a line ends inside quotes too
         {"a\tb;c|d\n", {"a\tb;c|d"}},
         {"\xC2" + std::string(100, '\x80') + ",z\n", {"\xC2\x80\x80\x80", "z"}},   // four bytes a character at most
      };
      for(Case const &c: cases)
      {
         TCSVPreview const p = preview(c.text);
         std::vector<std::string> cells;
         for(int column = 0; column < static_cast<int>(c.cells.size()); ++column)
            cells.push_back(p.Cell(column, 0));
         EXPECT_EQ(cells, c.cells) << c.text;
      }

      // Whole characters up to the limit.
      std::string many, limit;
      for(std::size_t i = 0; i < 300; ++i)
         (i < CSVPreviewCellLimit ? limit : many) += "\u00B0";
      EXPECT_EQ(preview(limit + many + "\n").Cell(0, 0), limit);

      // Bytes that are no UTF-8 show as code page 1252, as the table shows them.
      EXPECT_EQ(CSVPreviewText("Temp \xB0"
                               "C"),
         "Temp \u00B0C");
      EXPECT_EQ(CSVPreviewText("Temp \u00B0C"), "Temp \u00B0C");
   }

   // The header lines end before the first row whose first cell starts as a
   // time stamp or number does; the names are on the header line with as
   // many fields as the data.
   TEST_F(CSVImport, TitlesAndNamesAreHeaderLinesAndTheNamesLineIsFound)
   {
      struct Case
      {
         char const *text;
         int stamp_row, header_lines, names_row;
      };
      Case const cases[] = {
         {"Site: 4\nTime,A\n2020-01-15 12:30:00,1\n2020-01-15 12:31:00,2\n", 2, 2, 2},
         {"Station A\nTime,Value\n2020-01-15 12:30:00,1\n", 2, 2, 2},
         {"\"TOA5\",\"CR\",\"x\",\"1\",\"os\",\"prog\",\"sig\",\"Tbl\"\n\"TIMESTAMP\",\"RECORD\",\"V\"\n"
          "\"TS\",\"RN\",\"V\"\n\"\",\"\",\"Avg\"\n\"2020-01-15 12:30:00\",1,2\n",
            4, 4, 2},
         {"T,V\n-5,1\n-6,2\n", 1, 1, 1},
         // Stamps whose first cell starts with a letter: the first cell with a separator.
         {"Note\nJan-15 12:30,1\nJan-16 12:30,2\n", 1, 1, 1},
         {"Site: 4,5\nA,B\nC,D\n", 0, 0, 1},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(FindTimeStampRow(preview(c.text)), c.stamp_row) << c.text;
         TCSVImportState state;
         ASSERT_TRUE(state.Load(write(c.text)));
         state.FirstShow();
         EXPECT_EQ(state.NumberOfHeaderLines(), c.header_lines) << c.text;
         EXPECT_EQ(state.ColumnHeaderRow(), c.names_row) << c.text;
      }
   }

   // The file of another maker's logger: byte-order mark, title line,
   // quoted names with commas and degree signs, day/month/year stamps.
   TEST_F(CSVImport, AnotherMakersFileIsReadAsItsMakerWroteIt)
   {
      using testsupport::plotwell::OtherMakerCsv;
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write(OtherMakerCsv::text(2640))));
      state.FirstShow();
      EXPECT_EQ(',', state.Delimiter());
      EXPECT_EQ(2, state.NumberOfHeaderLines());
      EXPECT_EQ(2, state.ColumnHeaderRow());
      TCSVPreview const &p = state.Preview();
      EXPECT_EQ(OtherMakerCsv::title, p.Cell(0, 0));
      std::vector<std::string> names;
      for(int column = 0; column < 5; ++column)
         names.push_back(p.Cell(column, 1));
      EXPECT_EQ(names, OtherMakerCsv::names());
      EXPECT_EQ(OtherMakerCsv::stamp(0), p.Cell(0, 2));
      EXPECT_EQ(OtherMakerCsv::temperature(1), p.Cell(1, 3));
      EXPECT_EQ("Logged", p.Cell(4, 2));
      EXPECT_TRUE(state.HasDateTime());
      EXPECT_EQ(0, state.DateColumn());
      EXPECT_EQ("dd/mm/yy hh:nn:ss", state.DateTimeFormatString());
      TCSVImportOptions const options = state.Import();
      EXPECT_EQ("dd/mm/yy hh:nn:ss", options.DateTimeFormat);
      EXPECT_EQ(2, options.NumberOfHeaderLines);
      EXPECT_EQ(2, options.ColumnHeaderRow);

      // Fewer header lines keep the names on one of them.
      state.SetHeaderLineCount(1);
      EXPECT_EQ(1, state.ColumnHeaderRow());
   }

   // Which field of a date is its day, month and year, by the values they
   // take: four digits or above 31 the year, above 12 the day, the one that
   // varies the day; without evidence '/' dates are day, month, year.
   TEST_F(CSVImport, DayMonthAndYearComeFromTheValues)
   {
      struct Case
      {
         std::string text;
         char const *format;
      };
      Case const cases[] = {
         {"T\n01/03/24 00:00:00\n01/03/24 00:10:00\n", "dd/mm/yy hh:nn:ss"},
         {"T\n13/03/24\n14/03/24\n", "dd/mm/yy"},
         {"T\n03/13/24\n03/14/24\n", "mm/dd/yy"},
         {"T\n03/01/24\n03/02/24\n03/05/24\n", "mm/dd/yy"},
         {"T\n01/03/24\n02/03/24\n05/03/24\n", "dd/mm/yy"},
         {"T\n99/03/01\n99/03/02\n", "yy/mm/dd"},
         {"T\n15-03-2024\n16-03-2024\n", "dd-mm-yyyy"},
         {"T\n03/15/2024 10:00\n03/16/2024 10:00\n", "mm/dd/yyyy hh:nn"},
         {"T\n2024-03-01\n2024-03-02\n", "yyyy-mm-dd"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(c.format, DetectDateTimeFormat(preview(c.text), 1).Format) << c.text;

      // The days turn only after the fourteen rows of the preview: the rows
      // read beyond it show which field is the day.
      std::string hourly = "T,V\n";
      for(int hour = 0; hour < 60; ++hour)
         hourly += "03/0" + std::to_string(1 + hour / 24) + "/24 " + (hour % 24 < 10 ? "0" : "") +
            std::to_string(hour % 24) + ":00:00," + std::to_string(hour) + "\n";
      TCSVImportState state;
      ASSERT_TRUE(state.Load(write(hourly)));
      state.FirstShow();
      EXPECT_EQ("mm/dd/yy hh:nn:ss", state.DateTimeFormatString());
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
