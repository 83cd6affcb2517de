#include "plotwell/widgets/SelectionSummary.h"

#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/iCDFFile.h"

#include "testsupport/plotwell/HeaderedViewFile.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Plotwell;
using testsupport::plotwell::HeaderedViewFile;
using testsupport::plotwell::MemoryViewFile;
using testsupport::plotwell::SelectionStandIn;
using Lines = std::vector<std::string>;

namespace
{
   // A table file whose reader answers the station header.
   class HeaderFile: public HeaderedViewFile
   {
   public:
      // The seven header values are told apart by position alone: station, table, model, OS
      // version, DLD name, DLD signature and serial number, as the expected lines below show.
      // Swapping two of them moves their texts to the wrong labels.
      HeaderFile(std::string const &name, TViewFileType type)
         : HeaderedViewFile(name, type, {"Pier7", "Hourly", "CR1000X", "Std.05", "CPU:pier.cr1x", "4711", "1234"})
      {
         SetFileSize(5120);
         // The expected lines depend on these figures: five fields give "Field Count: 5", and the
         // third name is the heading that column index 2 finds.
         SetFields({"TIMESTAMP", "RECORD", "Batt_V", "Temp_C", "RH"});
         SetLines(250);
      }
   };

   // An array file with or without its label file.
   class ArrayFile: public MemoryViewFile, public iCDFFile
   {
   public:
      // An empty label stands for a file without a label file; the summary then leaves out its
      // "FSL File Name:" line. The type starts as ftClassic, and a test changes it with
      // SetFileType for the other array formats.
      explicit ArrayFile(std::string label_): MemoryViewFile("/data/a.dat", ftClassic), label(std::move(label_))
      {
         FSize = 99;
         SetFields({"a", "b"});
         SetLines(3);
      }
      std::uint32_t GetArrayID() override { return 101; }
      // The setters and notifications with empty bodies exist only because the interface demands
      // them; the array ID stays 101 whatever is set.
      void SetArrayID(std::uint32_t) override {}
      std::string GetFSLFilename() override { return label; }
      void SetFSLFilename(std::string const &name) override { label = name; }
      void ArrayTimeOptionsChange() override {}
      void InvalidateDateTimeStrings() override {}
      std::string label;
   };

   // Selects the single column with index 2. The index counts from 0, so with TIMESTAMP, RECORD,
   // Batt_V it finds Batt_V. The result keeps a pointer to the file, which must therefore outlive
   // it.
   SelectionStandIn Column(iViewFile &file, TSelectionType type, std::uint32_t start, std::uint32_t stop)
   {
      SelectionStandIn s(&file);
      s.selection_type = type;
      s.column_index = 2;
      s.start_column = s.stop_column = 2;
      s.start_row = start;
      s.stop_row = stop;
      return s;
   }

   // Drops the leading lines a test is not about; 3 skips "Selection:" and the two column lines. A
   // list that is too short gives an empty result, so the comparison fails instead of building a
   // range that ends before it begins.
   Lines Tail(Lines const &lines, std::size_t from)
   {
      return from < lines.size() ? Lines(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()) : Lines();
   }

   // Rows count from 1 but this file's record numbers count from 0, so rows 5 to 9 appear as
   // records 4 to 8, and row 7 as record 6.
   TEST(SelectionSummary, EachKindDescribesItsRowsOrColumns)
   {
      MemoryViewFile csv("/data/b.csv", ftCSV);
      csv.SetFields({"TIMESTAMP", "RECORD", "Batt_V"});
      csv.SetLines(40);
      csv.SetHasTimeStamp(false);

      // The stop row lies far past the file's 40 lines. A whole column prints no record numbers,
      // so neither row bound reaches the text.
      SelectionStandIn whole = Column(csv, stColumn, 1, 2147483647);
      EXPECT_EQ(SelectionSummaryLines(whole), (Lines{"Selection:", "  Column Heading: Batt_V", "  Column Number: 2"}));

      SelectionStandIn segment = Column(csv, stColumnSegment, 5, 9);
      // A segment puts the record range before the column, the number before the heading, and ends
      // with an empty line. That empty line is the sixth one counted for the block below.
      EXPECT_EQ(SelectionSummaryLines(segment),
         (Lines{"Selection:", "  Starting Record Number: 4", "  Ending Record Number:   8", "  Column Number:  2",
            "  Column Heading: Batt_V", ""}));
      segment.selection_type = stBlock;
      EXPECT_EQ(SelectionSummaryLines(segment).size(), 6u);

      // A row selection is set up by hand because it needs row_index and a column range, which
      // Column does not fill in.
      SelectionStandIn row(&csv);
      row.selection_type = stRow;
      row.row_index = 7;
      row.start_column = 1;
      row.stop_column = 2;
      Lines const without_time{"Selection:", "  Record Number: 6", "  From Column 1", "  To Column 2"};
      EXPECT_EQ(SelectionSummaryLines(row), without_time);
      csv.SetHasTimeStamp(true);
      EXPECT_EQ(SelectionSummaryLines(row),
         (Lines{"Selection:", "  Record Number: 6", "  7", "  From Column 1", "  To Column 2"}))
         << "the row's time-stamp text";
   }

   // The same whole-column selection is given one kind of process information after another, and
   // the lines that follow the column lines must change with it.
   TEST(SelectionSummary, ProcessParametersFollowTheKind)
   {
      MemoryViewFile csv("/data/b.csv", ftCSV);
      csv.SetFields({"a", "b", "c"});
      csv.SetLines(4);
      SelectionStandIn whole = Column(csv, stColumn, 1, 2147483647);

      IntfPtr<THistogramInfo> histogram(new THistogramInfo);
      histogram->SetNumberOfBins(12);
      histogram->SetWeightValue(1.5);
      histogram->SetHighLimit(100);
      histogram->SetLowLimit(-2.5);
      whole.process_info = histogram.get();
      // The weight and both limits have two decimals and are padded to end in the same place: "
      // 1.50" after the short label and "100.00" after the longer one both end at character 33.
      // The bin count follows a padding of its own.
      EXPECT_EQ(Tail(SelectionSummaryLines(whole), 3),
         (Lines{"  Histogram Data Bins:   12", "  Histogram Weight:          1.50", "  Histogram Upper Limit:   100.00",
            "  Histogram Lower Limit:    -2.50"}));

      IntfPtr<TRainflowInfo> rainflow(new TRainflowInfo);
      rainflow->SetMeanBins(4);
      rainflow->SetAmpBins(5);
      rainflow->SetStartColumn(3);
      rainflow->SetStopColumn(22);
      whole.process_info = rainflow.get();
      // Ten lines are the three column lines plus seven for the rainflow, so index 3 is the first
      // of these and index 9 the last. The low limit was not set here and prints as 0.00.
      Lines const rainflow_lines = SelectionSummaryLines(whole);
      EXPECT_EQ(rainflow_lines.size(), 10u);
      EXPECT_EQ(rainflow_lines[3], "  Mean Bins:    4");
      EXPECT_EQ(rainflow_lines[5], "  Low Limit:        0.00");
      EXPECT_EQ(rainflow_lines[9], "  Stop Column:  22");
   }

   // One FFT object is changed step by step, so each check also rests on the settings made before
   // it: the points, bins and interval set here hold to the end of the test.
   TEST(SelectionSummary, FFTLinesDependOnOptionAndType)
   {
      MemoryViewFile csv("/data/b.csv", ftCSV);
      csv.SetFields({"a", "b", "c"});
      csv.SetLines(4);
      SelectionStandIn whole = Column(csv, stColumn, 1, 2147483647);
      IntfPtr<TFFTInfo> fft(new TFFTInfo);
      fft->SetNumberOfPoints(256);
      fft->SetNumberOfBins(130);
      fft->SetSampleInterval(0.25);
      whole.process_info = fft.get();
      // Builds the lines anew on each call and captures the selection by reference, so a setting
      // changed between two calls shows in the next one.
      auto fft_lines = [&] { return Tail(SelectionSummaryLines(whole), 3); };

      fft->SetOptions(FFTOption_AmplitudePhase);
      // An amplitude and phase spectrum reports half of the bins that were set, 130 / 2 = 65. The
      // power spectrum below reports the full 130.
      EXPECT_EQ(fft_lines(), (Lines{"  FFT Number of time series points: 256", "  FFT Number of bins: 65",
                                "  FFT Sample Interval:    0.250", "  FFT Option: Amplitude and Phase Spectrum"}));
      fft->SetOptions(FFTOption_PowerSpectrum);
      EXPECT_EQ(fft_lines()[1], "  FFT Number of bins: 130");
      fft->SetOptions(static_cast<TFFTOption>(9));
      EXPECT_EQ(fft_lines(), (Lines{"  FFT Number of time series points: 256", "  FFT Sample Interval:    0.250",
                                "  FFT Option: 9"}))
         << "no bins line, and a number for an option without a name";
      // 0x83 without its top bit is 3, which prints as the power spectrum, so the flag bit must be
      // masked off before the name is looked up.
      fft->SetOptions(static_cast<TFFTOption>(0x83));
      EXPECT_EQ(fft_lines().back(), "  FFT Option: Power Spectrum") << "the top bit cleared";

      fft->SetOptions(FFTOption_Decibels);
      fft->SetFFTType(ftFTS);
      fft->SetiLow(2);
      fft->SetiHigh(40);
      fft->SetFRef(7);
      fft->SetSBin(3);
      fft->SetFTSWindow(fwBlackmanHarris);
      // The FTS type adds the unit to the sample interval and puts ILow, IHigh, FRef and SBin
      // before the option, which stays last. The window line has no indent, unlike its neighbours.
      EXPECT_EQ(fft_lines(),
         (Lines{"  FFT Number of time series points: 256", "  FFT Number of bins: 130", "  FFT Sample Interval:    0.250 uSec",
            "  ILow: 2", "  IHigh: 40", "  FRef: 7", "  SBin: 3", "Windowing function: Blackman Harris",
            "  FFT Option: Decibels"}));
      // Without a window its line disappears rather than printing an empty name, so nine lines
      // become eight.
      fft->SetFTSWindow(fwNone);
      EXPECT_EQ(fft_lines().size(), 8u);
   }

   // Here the file lines follow the selection's three lines, and their padding differs by format.
   // The fixed value column tested further down belongs to FileSummaryLines, not to these lines.
   TEST(SelectionSummary, FileLinesByFormat)
   {
      HeaderFile toa5("/data/pier.dat", ftTOA5);
      SelectionStandIn whole = Column(toa5, stColumn, 1, 2147483647);
      EXPECT_EQ(SelectionSummaryLines(whole),
         (Lines{"Selection:", "  Column Heading: Batt_V", "  Column Number: 2", "File Name: /data/pier.dat",
            "File Format:   TOA5", "Station Name:  Pier7", "Table Name:    Hourly", "Model Name:    CR1000X",
            "OS Version:    Std.05", "DLD Name:      CPU:pier.cr1x", "DLD Signature: 4711", "CPU Serial Number: 1234",
            "Record Count: 250", "Field Count: 5", "File Size: 5120 bytes"}));

      HeaderFile tob1("/data/pier.tob", ftTOB1);
      SelectionStandIn tob_column = Column(tob1, stColumn, 1, 2147483647);
      Lines const tob = SelectionSummaryLines(tob_column);
      // Stops the test on a wrong count, because the indexes below would otherwise read past the
      // end. Fifteen is three column lines plus twelve file lines.
      ASSERT_EQ(tob.size(), 15u);
      // In this format the name and format values start at column 15, while the later ones checked
      // here start at column 19.
      EXPECT_EQ(tob[3], "File Name:     /data/pier.tob");
      EXPECT_EQ(tob[4], "File Format:   TOB1");
      EXPECT_EQ(tob[5], "Station Name:      Pier7");
      EXPECT_EQ(tob[12], "Record Count:      250");
      EXPECT_EQ(tob[14], "File Size:         5120 bytes");

      HeaderFile toaci1("/data/old.dat", ftTOACI1);
      SelectionStandIn old_column = Column(toaci1, stColumn, 1, 2147483647);
      EXPECT_EQ(Tail(SelectionSummaryLines(old_column), 3),
         (Lines{"File Name:     /data/old.dat", "File Format:   TOACI1", "Station Name:  Pier7", "Table Name:    Hourly"}));
   }

   // A table's file name carries the table name and then its connection entries, separated by
   // semicolons. The entries are listed in their given order with their quotes kept, and both
   // spellings of the password entry are dropped.
   TEST(SelectionSummary, ATableShowsItsConnectionEntriesButNoPassword)
   {
      MemoryViewFile table("Hourly;Provider=MSDASQL.1;Data Source=\"pier\";User ID=\"ann\";Password=\"0A1B2C\";"
                           "DBType=1;pwd =x;AutoLogin=False",
         ftTWDB);
      table.SetFields({"a", "b", "c"});
      SelectionStandIn whole = Column(table, stColumn, 1, 2147483647);
      Lines const lines = SelectionSummaryLines(whole);
      EXPECT_EQ(Tail(lines, 3),
         (Lines{"Hourly", "Provider=MSDASQL.1", "Data Source=\"pier\"", "User ID=\"ann\"", "DBType=1", "AutoLogin=False"}));
      for(std::string const &line: lines)
         EXPECT_EQ(line.find("0A1B2C"), std::string::npos) << line;
      EXPECT_EQ(SummaryMeasureText(table), "Table Name: Hourly");
      // Blanks around the entry's name do not hide it: " Password " still counts as the password.
      // The final semicolon adds no empty entry.
      EXPECT_EQ(ConnectionEntriesWithoutPassword(" Password =a;b;"), (Lines{"b"}));
   }

   // The longest label, "CPU Serial Number:", has 18 characters; with one blank after it the
   // values start at column 19, counted from 0.
   TEST(FileSummary, EveryValueStartsInTheSameColumn)
   {
      HeaderFile toa5("/data/pier.dat", ftTOA5);
      EXPECT_EQ(FileSummaryLines(toa5),
         (Lines{"File Name:         /data/pier.dat", "File Format:       TOA5", "Station Name:      Pier7",
            "Table Name:        Hourly", "Model Name:        CR1000X", "OS Version:        Std.05",
            "DLD Name:          CPU:pier.cr1x", "DLD Signature:     4711", "CPU Serial Number: 1234",
            "Record Count:      250", "Field Count:       5", "File Size:         5120 bytes"}));

      // Every file type: each line a label, then its value from column 19.
      HeaderFile toaci1("/data/old.dat", ftTOACI1), tob1("/data/p.tob", ftTOB1), tob2("/data/p.tob", ftTOB2),
         tob3("/data/p.tob", ftTOB3), xml("/data/p.xml", ftQELXML);
      MemoryViewFile csv("/data/b.csv", ftCSV);
      csv.SetFields({"a", "b"});
      csv.SetLines(3);
      ArrayFile classic("/data/a.fsl"), fsf(""), pra("");
      fsf.SetFileType(ftFSF);
      pra.SetFileType(ftPRA);
      struct Case
      {
         // A reference, since the cases mix different classes behind one interface; the files must
         // live as long as the table of cases.
         iViewFile &file;
         std::size_t lines;
         std::string format;
      };
      // The line count depends on the type: twelve with a full header, four for TOACI1, five
      // without a header, and six when a label file is named.
      Case const cases[] = {{toa5, 12, "TOA5"}, {toaci1, 4, "TOACI1"}, {tob1, 12, "TOB1"}, {tob2, 12, "TOB2"},
         {tob3, 12, "TOB3"}, {xml, 12, "QELXML"}, {csv, 5, "Comma Separated Values"},
         {classic, 6, "Classic Datalogger Comma Delimited Format"}, {fsf, 5, "Classic Datalogger Final Storage Format"},
         {pra, 5, "Classic Datalogger Printable ASCII Format"}};
      constexpr std::size_t column = 19;
      for(Case const &c: cases)
      {
         Lines const lines = FileSummaryLines(c.file);
         ASSERT_EQ(lines.size(), c.lines) << c.format;
         EXPECT_EQ(lines[0], "File Name:         " + c.file.GetFilename()) << c.format;
         EXPECT_EQ(lines[1], "File Format:       " + c.format);
         for(std::string const &line: lines)
         {
            // Must stop the test, because line[column] below needs a character after the label; a
            // line with an empty value fails here.
            ASSERT_GT(line.size(), column) << line;
            std::string const label = line.substr(0, column);
            // The first colon must also be the last character before the padding. A colon within a
            // value, as in "CPU:pier.cr1x", lies past the cut and does not count.
            EXPECT_EQ(label.find_last_not_of(' '), label.find(':')) << "a label, then blanks: " << line;
            EXPECT_NE(line[column], ' ') << line;
         }
      }
      EXPECT_EQ(FileSummaryLines(classic)[2], "FSL File Name:     /data/a.fsl");
      EXPECT_EQ(FileSummaryLines(csv).back(), "File Size:         0 bytes");
      MemoryViewFile unknown("/data/x", ftUnknown);
      EXPECT_TRUE(FileSummaryLines(unknown).empty());
   }

   // The lines have an order of their own: Database comes before Data Source even when the name
   // gives them the other way round. Entries that are absent leave no line.
   TEST(FileSummary, ATableListsDatabaseSourceAndProviderWithItsType)
   {
      struct Case
      {
         char const *name;
         Lines expected;
      };
      // DBType 1, 2 and 3 print as names and an unnamed 7 as its number. The type shares the
      // provider's line, so without a provider it is not shown, and without a type the provider
      // stands alone. The key is matched in either case but printed as written.
      Case const cases[] = {
         {"Hourly;Provider=SQLOLEDB.1;Data Source=\"srv\";Password=\"0A\";Database=twdb;DBType=2",
            {"Table name: Hourly", "Database=twdb", "Data Source=\"srv\"", "DBType=SQLServer, Provider=SQLOLEDB.1"}},
         {"Hourly;provider=MSDASQL.1;DBType=1", {"Table name: Hourly", "DBType=MYSQL, provider=MSDASQL.1"}},
         {"Hourly;Provider=CE;DBType=3", {"Table name: Hourly", "DBType=SQLServer Compact, Provider=CE"}},
         {"Hourly;Provider=X;DBType=7", {"Table name: Hourly", "DBType=7, Provider=X"}},
         {"Hourly;Provider=X", {"Table name: Hourly", "Provider=X"}},
         {"Hourly;Data Source=\"srv\";DBType=2", {"Table name: Hourly", "Data Source=\"srv\""}},
      };
      for(Case const &c: cases)
      {
         MemoryViewFile table(c.name, ftTWDB);
         EXPECT_EQ(FileSummaryLines(table), c.expected) << c.name;
      }
      MemoryViewFile table("Hourly;Provider=X;DBType=2", ftTWDB);
      table.AddFileInfoLine("Rows: 12");
      table.AddFileInfoLine("Columns: 4");
      // Information lines added to the file come after the connection lines, in the order they
      // were added.
      EXPECT_EQ(FileSummaryLines(table),
         (Lines{"Table name: Hourly", "DBType=SQLServer, Provider=X", "Rows: 12", "Columns: 4"}));
   }
}
