/*
 * Runs the CSV reader over small handwritten texts, where a single quirk decides the result, and
 * over generated files, where the generator supplies the expected cells. A typical test sets the
 * delimiter, time format and header lines first, then calls IndexFile, waits for loaded() and only
 * then reads cells, names or stamps. Rows count from 1 while the generator's lines count from 0,
 * so row r is compared with line r - 1. Later tests go below the cells, to the run list of line
 * starts, the indexer's line parser, its trace lines and the column pass.
 */
#include "plotwell/datafiles/TCSVFile.h"

#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/TTraceListener.h"
#include "tools/datagen/TextWriters.h"

#include "testsupport/BuildScale.h"
#include "testsupport/plotwell/OtherMakerCsv.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using Reader = readertest::Reader<TCSVFile>;

   // The file goes to a fixed name at the reader's own path, so a second call with the same reader
   // writes to that name again.
   std::string generate(Reader &reader, Datagen::CsvOptions const &options)
   {
      std::string const path = reader.path("c.csv");
      Datagen::write_csv(path, options);
      return path;
   }

   TEST(CSV, TheTimeFormatGivesSeparatorsAndParts)
   {
      TCSVFile file;
      struct Case
      {
         char const *format;
         char date_separator;
         char const *date, *time;
      };
      // One object takes the formats in turn, so a part that a format lacks must come back empty
      // and not keep the text of the case before. The order of date and time in the format makes
      // no difference to the parts.
      Case const cases[] = {
         {"mm/dd/yyyy hh:nn:ss", '/', "mm/dd/yyyy", "hh:nn:ss"},
         {"yyyy-mm-dd hh:nn:ss", '-', "yyyy-mm-dd", "hh:nn:ss"},
         {"hh:nn:ss yyyy-mm-dd", '-', "yyyy-mm-dd", "hh:nn:ss"},
         {"yyyy-mm-dd", '-', "yyyy-mm-dd", ""},
         {"hh:nn:ss", '-', "", "hh:nn:ss"},
      };
      for(Case const &c: cases)
      {
         file.SetTimeString(c.format);
         EXPECT_EQ(file.GetDateSeparator(), c.date_separator) << c.format;
         EXPECT_EQ(file.GetTimeSeparator(), ':');
         EXPECT_EQ(file.GetShortDateFormat(), c.date) << c.format;
         EXPECT_EQ(file.GetLongTimeFormat(), c.time) << c.format;
      }
   }

   TEST(CSV, UsTimeStampsReadAsTheirDate)
   {
      Reader reader;
      std::string const path = reader.write("us.csv", "TIMESTAMP,A,B\n05/06/2013 12:34:56,1.5,x\n05/06/2013 12:35:56,2.5,y\n"
                                                      "05/06/2013 12:36:56,3.5,z\n");
      // The format is set before indexing and puts the month first, so 05/06/2013 must come out as
      // 6 May; read day first it would be 5 June.
      reader.file->SetTimeString("mm/dd/yyyy hh:nn:ss");
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 3u);
      TDateTime expected = 0, time = 0;
      ASSERT_TRUE(TryEncodeDate(2013, 5, 6, expected));
      ASSERT_TRUE(TryEncodeTime(12, 34, 56, 0, time));
      EXPECT_DOUBLE_EQ(reader.file->GetTimeStamp(1), expected + time);
      EXPECT_EQ(reader.file->GetElement(1, 0), "05/06/2013 12:34:56");
      EXPECT_EQ(reader.file->GetElement(2, 1), "2.5");
      // The text x is no number, and such a cell gives NaN as a double, not 0.
      EXPECT_TRUE(std::isnan(reader.file->GetElementDouble(2, 2)));
      EXPECT_EQ(reader.file->GetRecordNumber(2), 2u);   // no record column: the row
      // Looking up a row by its time stamp leads back to the row whose stamp was read above.
      EXPECT_EQ(reader.file->GetRowIndex(expected + time), 1u);
   }

   // Another maker's file as the import dialog hands it over: two header
   // lines, the names on the second, day/month/year stamps. A quoted name or
   // value is one column whatever delimiters it holds.
   TEST(CSV, AnotherMakersFileHasItsNamesOverItsColumnsAndItsDataLinesAsRecords)
   {
      using testsupport::plotwell::OtherMakerCsv;
      int const lines = 2640;
      Reader reader;
      reader.file->SetNumberOfHeaderLines(2);
      reader.file->SetHeaderLine(2);
      reader.file->SetTimeString("dd/mm/yy hh:nn:ss");
      reader.file->IndexFile(reader.write("other.csv", OtherMakerCsv::text(lines)));
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), static_cast<std::uint32_t>(lines));
      std::vector<std::string> names, expected;
      for(std::string const &name: OtherMakerCsv::names())
      {
         names.push_back(reader.file->GetFieldName(static_cast<std::int32_t>(names.size())));
         expected.push_back("\"" + name + "\"");   // a name keeps its quotes
      }
      EXPECT_EQ(names, expected);
      EXPECT_EQ(reader.file->GetFieldName(5), "") << "no name more";
      // Samples the first lines, both sides of the middle (1319 and 1320) and the last line, 2639.
      // Line i is row i + 1.
      for(int i: {0, 1, 7, 100, lines / 2 - 1, lines / 2, lines - 1})
      {
         auto const row = static_cast<std::uint32_t>(i + 1);
         EXPECT_EQ(reader.file->GetElement(row, 0), OtherMakerCsv::stamp(i)) << i;
         EXPECT_EQ(reader.file->GetElement(row, 1), OtherMakerCsv::temperature(i)) << i;
         EXPECT_EQ(reader.file->GetElement(row, 2), OtherMakerCsv::humidity(i)) << i;
         EXPECT_EQ(reader.file->GetElement(row, 3), OtherMakerCsv::dew_point(i)) << i;
         EXPECT_EQ(reader.file->GetElement(row, 4), OtherMakerCsv::event(i)) << i;
      }
      TDateTime day = 0, time = 0;
      // A day of 19 cannot pass for a month, so the stamp of the last line shows that the day is
      // taken from the first place.
      ASSERT_TRUE(TryEncodeDate(2024, 3, 19, day));
      ASSERT_TRUE(TryEncodeTime(7, 50, 0, 0, time));
      EXPECT_DOUBLE_EQ(reader.file->GetTimeStamp(lines), day + time) << "the last line, day first";

      // Quoted values with the delimiter inside, the first field and others.
      Reader quoted;
      // Row 1 has delimiters inside three quoted values and doubled quotes in the last of them;
      // row 2 has an empty quoted value; row 3 starts with a letter beyond ASCII. All three must
      // still split into four columns.
      quoted.file->IndexFile(quoted.write("quoted.csv", "T,A,B,C\n\"1, 2\",\"x,y\",3,\"say \"\"a,b\"\"\"\n"
                                                        "4,\"\",\"p, q\",5\n\xC3\x96l,6,7,8\n"));
      ASSERT_TRUE(quoted.loaded());
      ASSERT_EQ(quoted.file->GetTotalLines(), 3u);
      // The first field comes back without its quotes, while later fields keep theirs, doubled
      // inner quotes included.
      EXPECT_EQ(quoted.file->GetElement(1, 0), "1, 2");
      EXPECT_EQ(quoted.file->GetElement(1, 1), "\"x,y\"");
      EXPECT_EQ(quoted.file->GetElement(1, 2), "3");
      EXPECT_EQ(quoted.file->GetElement(1, 3), "\"say \"\"a,b\"\"\"");
      EXPECT_EQ(quoted.file->GetElement(2, 2), "\"p, q\"");
      EXPECT_EQ(quoted.file->GetElement(2, 3), "5");
      EXPECT_EQ(quoted.file->GetElement(3, 0), "\xC3\x96l");
      EXPECT_EQ(quoted.file->GetElement(3, 3), "8");
   }

   // A byte-order mark is no character of the first line, and a name may
   // start with a letter beyond ASCII.
   TEST(CSV, AByteOrderMarkIsPassedOverAndNamesMayStartBeyondAscii)
   {
      Reader named;
      // The literal is split before the C because a hex escape takes in every hex digit that
      // follows: \xB0C would be read as one escape.
      named.file->IndexFile(named.write("named.csv", "\xEF\xBB\xBF\xC3\x96lstand,\xC2\xB0"
                                                     "C,V\n1,2,3\n4,5,6\n"));
      ASSERT_TRUE(named.loaded());
      EXPECT_EQ(named.file->GetFieldName(0), "\xC3\x96lstand");
      EXPECT_EQ(named.file->GetFieldName(1), "\xC2\xB0"
                                             "C");
      EXPECT_EQ(named.file->GetFieldName(2), "V");

      Reader bare;
      // Without header lines the mark stands directly before the first stamp. If it counted as
      // text, both the first cell and its time stamp would be wrong.
      bare.file->SetNumberOfHeaderLines(0);
      bare.file->SetTimeString("yyyy-mm-dd hh:nn:ss");
      bare.file->IndexFile(bare.write("bare.csv", "\xEF\xBB\xBF" "2024-03-01 10:00:00,1,2\n2024-03-01 10:01:00,3,4\n"));
      ASSERT_TRUE(bare.loaded());
      EXPECT_EQ(bare.file->GetElement(1, 0), "2024-03-01 10:00:00");
      TDateTime day = 0, time = 0;
      ASSERT_TRUE(TryEncodeDate(2024, 3, 1, day));
      ASSERT_TRUE(TryEncodeTime(10, 0, 0, 0, time));
      EXPECT_DOUBLE_EQ(bare.file->GetTimeStamp(1), day + time);
   }

   TEST(CSV, NamesFromLettersFromTheSecondLineOrTheNextOneAfterABlank)
   {
      {
         Reader reader;
         std::string line;
         for(int i = 0; i < 28; ++i)
            line += (i ? "," : "") + std::to_string(i);
         // With no header line the names are letters, and they start over after Z: column 26 is A
         // again. All three lines count as data.
         reader.file->SetNumberOfHeaderLines(0);
         reader.file->IndexFile(reader.write("letters.csv", line + "\n" + line + "\n" + line + "\n"));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetFieldName(0), "A");
         EXPECT_EQ(reader.file->GetFieldName(2), "C");
         EXPECT_EQ(reader.file->GetFieldName(26), "A");
         EXPECT_EQ(reader.file->GetTotalLines(), 3u);
      }
      {
         Reader reader;
         reader.file->SetNumberOfHeaderLines(2);
         reader.file->SetHeaderLine(2);
         reader.file->IndexFile(reader.write("second.csv", "Generated\nT,RECORD,V\n1,7,2\n2,8,3\n3,9,4\n"));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetFieldName(1), "RECORD");
         // The column named RECORD, index 1, supplies the record numbers, so row 2 has number 8
         // from its cell and not its row number 2.
         EXPECT_EQ(reader.file->RecordIndex(), 1);
         EXPECT_EQ(reader.file->GetRecordNumber(2), 8u);
         // Cleared so that the Reloaded message found below can only come from this reload.
         // Afterwards the record column must be found again and the settings must still count 3
         // columns, not 6.
         reader.listener.heard.clear();
         reader.file->Reload();
         EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::Reloaded));
         EXPECT_EQ(reader.file->RecordIndex(), 1);
         EXPECT_EQ(reader.file->GetColumnSettings().Count(), 3);
      }
      {
         Reader reader;
         // No header line is chosen here. The first one, a blank and a delimiter, holds no usable
         // name, so the names come from the second.
         reader.file->SetNumberOfHeaderLines(2);
         reader.file->IndexFile(reader.write("blank.csv", " ,\nT,V,W\n1,2,3\n4,5,6\n"));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetFieldName(0), "T");
      }
   }

   TEST(CSV, ADelimiterAtTheLineEndOpensAColumnOnlyBeforeCrLf)
   {
      for(bool crlf: {false, true})
      {
         Reader reader;
         Datagen::CsvOptions options;
         options.lines = 5;
         options.fields = 2;
         options.crlf = crlf;
         options.time_stamps = false;
         options.flaw = Datagen::CsvFlaw::delimiter_at_line_end;
         reader.file->IndexFile(generate(reader, options));
         ASSERT_TRUE(reader.loaded());
         // The last real value must read the same under both line ends, with or without the extra
         // delimiter after it.
         EXPECT_EQ(reader.file->GetElement(2, 2), Datagen::csv_value(options, 1, 2));
         TIndexInfo::TLineCopy line;
         ASSERT_TRUE(reader.file->IndexInfo()->CopyLine(2, line));
         // Offsets holds an entry per field after the first. Fields 1 and 2 give 2 entries; before
         // CR LF the closing delimiter opens a third, empty field. The cell read below is empty
         // either way, so the count is what tells the two apart.
         EXPECT_EQ(line.Offsets.size(), crlf ? 3u : 2u) << (crlf ? "CR LF" : "LF");
         EXPECT_EQ(reader.file->GetElement(2, 3), "");
      }
   }

   TEST(CSV, AWrongDelimiterOrNoBytesAreRefused)
   {
      for(bool empty: {false, true})
      {
         Reader reader;
         Datagen::CsvOptions options;
         options.flaw = empty ? Datagen::CsvFlaw::empty : Datagen::CsvFlaw::none;
         std::string const path = generate(reader, options);
         // The generated file keeps its own delimiter, so a semicolon finds nothing to separate.
         // The empty file is refused with the comma the reader starts with, as the expected
         // message shows.
         if(!empty)
            reader.file->SetFileDelimiter(';');
         reader.file->IndexFile(path);
         ASSERT_EQ(reader.listener.texts.size(), 1u);
         EXPECT_EQ(reader.listener.texts[0],
            std::string("The delimiter \"") + (empty ? "," : ";") + "\" does not separate the values of " + path + ".");
         // A refusal ends the work right after its start: no later message follows, no lines are
         // counted and the reader is not left loading.
         EXPECT_EQ(reader.listener.heard.back(), ViewFileMessage::IndexingStarted);
         EXPECT_EQ(reader.file->GetTotalLines(), 0u);
         EXPECT_FALSE(reader.file->GetLoading());
      }
   }

   // Three delimiters among the first 13 line ends make the delimiter
   // valid, wherever the reader's blocks end.
   TEST(CSV, TheDelimiterCountsAmongTheFirstThirteenLineEnds)
   {
      struct Case
      {
         char const *name;
         std::string bytes;
         bool valid;
      };
      std::string const long_name(3000, 'n');
      Case const cases[] = {
         {"names beyond a block", long_name + ",B,C,D\n1,2,3,4\n", true},
         {"two delimiters only", "A,B,C\n" + long_name + "\n1\n", false},
         {"the third after 13 line ends", "A,B,C\n" + std::string(12, '\n') + long_name + ",x\n", false},
         {"the third on the 13th line", "A,B,C\n" + std::string(11, '\n') + long_name + ",x\n", true},
      };
      for(Case const &c: cases)
      {
         Reader reader;
         reader.file->SetNumberOfHeaderLines(0);
         reader.file->IndexFile(reader.write("d.csv", c.bytes));
         // A refused delimiter shows as a text told to the listener, so having no text means the
         // delimiter was accepted.
         EXPECT_EQ(reader.listener.texts.empty(), c.valid) << c.name;
      }
   }

   // Two million lines, a tenth of them under the sanitizers (BuildScale.h).
   TEST(CSV, TwoMillionLinesOfVaryingLengthReadBackExactly)
   {
      std::uint32_t const lines = testsupport::long_file_lines;
      Reader reader;
      Datagen::CsvOptions options;
      options.lines = lines;
      options.varying = true;
      options.fields = 2;
      reader.file->SetTimeString("yyyy-mm-dd hh:nn:ss");
      reader.file->IndexFile(generate(reader, options));
      ASSERT_TRUE(reader.loaded(600s));
      ASSERT_EQ(reader.file->GetTotalLines(), lines);
      // Every line's start, as the run list gives it (a line inside an
      // irregular run through that run's exact first line).
      std::shared_ptr<TIndexInfo> const info = reader.file->IndexInfo();
      info->WithRuns([&](TRLEList &runs) {
         std::vector<std::uint64_t> starts(lines + 1);
         std::uint64_t position = Datagen::csv_header(options).size();
         for(std::uint32_t line = 1; line <= lines; ++line)
         {
            starts[line] = position;
            position += Datagen::csv_line(options, line - 1).size();
         }
         for(std::int32_t line = 1; line <= static_cast<std::int32_t>(lines); ++line)
         {
            TRLEList::TLineLookup const found = runs.Lookup(line);
            ASSERT_TRUE(found.Found) << line;
            if(found.Irregular)
            {
               ASSERT_EQ(found.Position, starts[static_cast<std::size_t>(found.RunFirstLine)]) << line;
               ASSERT_GE(found.RunFirstLine, line - 999) << line;
            }
            else
               ASSERT_EQ(found.Position, starts[static_cast<std::size_t>(line)]) << line;
         }
         // at most 4 runs a block of 1000 lines
         EXPECT_LE(runs.Count(), 4 * (static_cast<int>(lines) / 1000 + 1));
      });
      // The step is no multiple of 1000, so the samples (1, 19998, 39995 and so on) fall on
      // different places within the blocks of 1000 lines.
      for(std::uint32_t row = 1; row <= lines; row += 19997)
      {
         ASSERT_EQ(reader.file->GetElement(row, 2), Datagen::csv_value(options, row - 1, 2)) << row;
         ASSERT_EQ(reader.file->GetElement(row, 0), Datagen::csv_time_stamp(options, row - 1)) << row;
      }
      EXPECT_EQ(reader.file->GetElement(lines, 1), Datagen::csv_value(options, lines - 1, 1));
   }
}

namespace
{
   TEST(CSV, ARunOfNulBytesIsOneLineAtMost)
   {
      Reader reader;
      // The 600 zero bytes have no line end among them, so they may count as one more line or as
      // none: 2 or 3 rows are both accepted. The last real line must keep its cells.
      reader.file->IndexFile(reader.write("nul.csv", "T,A,B\n1,2,3\n4,5,6\n" + std::string(600, '\0')));
      ASSERT_TRUE(reader.loaded());
      EXPECT_LE(reader.file->GetTotalLines(), 3u);
      EXPECT_GE(reader.file->GetTotalLines(), 2u);
      EXPECT_EQ(reader.file->GetElement(2, 2), "6");
   }
}

namespace
{
   // The indexer's line parser, called on the test's thread.
   class LineParser: public TCSVIndexer
   {
   public:
      // There is no window to send news to, and the tests do not start the indexer; they create it
      // just to call ParseLine directly.
      explicit LineParser(std::string const &path):
         TCSVIndexer(std::make_shared<TIndexInfo>(path), platform::WindowHandle::none, TIndexWaits{}, ',', 1)
      {
      }
      using TCSVIndexer::ParseLine;
   };

   TEST(CSV, ALineLongerThanManyBlocksParsesWholeAndStopsWhenAsked)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "long.csv").string();
      std::string line = "\"stamp\"";
      for(int cell = 0; cell < 200000; ++cell)
         line += ",1.25";
      // The header T,A with its line feed takes 4 bytes, so the long line starts at byte 4, the
      // position handed to ParseLine below. The line is about a million bytes long: 7 for the
      // stamp and 5 for each of 200000 cells.
      testsupport::write_file(path, "T,A\n" + line + ",\n2,3\n");
      for(bool stop: {false, true})
      {
         LineParser parser(path);
         // The stop is asked for before parsing begins, and ParseLine must then return null, not
         // the part of the line it got through.
         if(stop)
            parser.Terminate();
         TFileParser file(path);
         std::unique_ptr<TLineIndex> const parsed = parser.ParseLine(file, 1, 4);
         if(stop)
         {
            EXPECT_EQ(parsed, nullptr);
            continue;
         }
         ASSERT_NE(parsed, nullptr);
         EXPECT_EQ(parsed->FDateStampString, "stamp");
         ASSERT_EQ(parsed->Count(), 200000);   // the delimiter before the line feed opens none
         // Offsets count from the start of the line. The quoted stamp takes bytes 0 to 6 and the
         // comma byte 7, so the first value is at 8 and value i at 8 + 5 * i.
         EXPECT_EQ(parsed->Get(0), 8u);
         EXPECT_EQ(parsed->Get(199999), 8u + 199999 * 5);
      }
   }
}

namespace
{
   // The CSV reader tells on "trace" where its data begin, when its first
   // lines are parsed and when its locator has reached the end.
   TEST(CSV, IndexingIsTracedOnTheGeneralChannel)
   {
      std::vector<std::string> lines;
      {
         testsupport::plotwell::TraceChannels channels;
         // The listener has to be listening before the reader starts to index, or the first trace
         // lines could be missed.
         TTraceListener listener("trace");
         ASSERT_TRUE(listener.Listening());
         Reader reader;
         reader.file->IndexFile(reader.write("t.csv", "T,A\n1,2\n3,4\n5,6\n"));
         ASSERT_TRUE(reader.loaded());
         // the locator ends on its own thread, in either order with the
         // indexer's line: wait for both lines, not for a time
         int seen = 0;
         while(seen < 2)
         {
            // Ten seconds is the limit for each single line. When it runs out the loop ends, and
            // the assertions below print what did arrive.
            auto line = listener.Receive(10s);
            if(!line)
               break;
            lines.push_back(*line);
            if(*line == "CSV LineLocator Finished" || *line == "CSVFile Indexer LineLocate finished")
               ++seen;
         }
      }
      // Finds the first line that begins with the prefix, since the data position line goes on
      // with a value that is not checked here.
      auto const at = [&](std::string const &prefix) {
         return std::find_if(lines.begin(), lines.end(), [&](std::string const &l) { return l.rfind(prefix, 0) == 0; });
      };
      ASSERT_NE(at("CSVFile Data Position = "), lines.end()) << ::testing::PrintToString(lines);
      ASSERT_NE(at("CSVFile Indexer LineLocate finished"), lines.end()) << ::testing::PrintToString(lines);
      ASSERT_NE(at("CSV LineLocator Finished"), lines.end()) << ::testing::PrintToString(lines);
      // The iterators compare by order of arrival. The locator's line is left out because its
      // thread may finish before or after the indexer's.
      EXPECT_LT(at("CSVFile Data Position = "), at("CSVFile Indexer LineLocate finished"));
   }
}

namespace
{
   // The column pass walks the lines itself: it finds every field where the
   // indexer does (a stamp quoted whole or not at all, quoted delimiters
   // later on, a byte order mark) and reads it as a cell read does; so do
   // the stamps of many rows read at once.
   TEST(CSV, AColumnPassReadsWhatCellReadsRead)
   {
      // Nine lines, each with its own trap: among them a delimiter inside a quoted stamp, a quote
      // in the middle of an unquoted field, blanks before a quote, a short line ending in CR LF, a
      // delimiter at the line end and a last line without a line feed.
      std::string const lines = "2020-01-15 12:30:00,1.5,\"x,y\",2\n"
                                "\"2020-01-15 12:31:00\",2.5,3,4\n"
                                "\"2020-01-15, 12:32:00\",3.5,,5\n"
                                "ab\"c,4.5,6,7\n"
                                "  \"2020, 1\",5.5,8,9\n"
                                "2020-01-15 12:35:00,6.5,\"q\"r,s\",10\n"
                                "2020-01-15 12:36:00,7.5\r\n"
                                "2020-01-15 12:37:00,8.5,9,10,\n"
                                "2020-01-15 12:38:00,9.5,1e3,-2";
      // The second file has no line of names: it opens with a byte order mark and a quoted stamp.
      // The nine shared lines count in both files, hence the lower bound on the total.
      for(std::string const &bytes: {"Time,A,B,C\n" + lines, "\xEF\xBB\xBF\"2020-01-15, 12:29:00\",0.5,1,\"2\"\n" + lines})
      {
         SCOPED_TRACE(bytes.substr(0, 12));
         Reader reader;
         reader.file->SetTimeString("yyyy-mm-dd hh:nn:ss");
         reader.file->IndexFile(reader.write("quirks.csv", bytes));
         ASSERT_TRUE(reader.loaded());
         ASSERT_GE(reader.file->GetTotalLines(), 9u);
         // The names cover columns 0 to 3 and the rows asked for run on to 20, so the pass and the
         // cell reads must also agree where a column or a row is missing.
         for(std::int32_t column = 1; column <= 5; ++column)
            readertest::expect_pass_reads_cells(*reader.file, 1, 20, column);
         readertest::expect_stamps_read_as_rows(*reader.file, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
      }
      struct Case
      {
         char delimiter;
         bool crlf, varying, quoted_stamps;
      };
      // With a blank as the delimiter the stamps have to be quoted, since a stamp has a blank
      // between its date and its time.
      for(Case const c: {Case{',', false, true, false}, Case{';', true, true, true}, Case{' ', false, false, true},
             Case{'\t', true, false, true}})
      {
         SCOPED_TRACE(testing::Message() << "delimiter " << int(c.delimiter) << (c.crlf ? ", CR LF" : ", LF")
                                         << (c.varying ? ", varying" : ", equal"));
         Reader reader;
         Datagen::CsvOptions options;
         options.lines = 6000;
         options.delimiter = c.delimiter;
         options.crlf = c.crlf;
         options.varying = c.varying;
         options.quoted_stamps = c.quoted_stamps;
         // The delimiter must be set before IndexFile, which refuses a file whose values it does
         // not separate.
         reader.file->SetFileDelimiter(c.delimiter);
         reader.file->SetTimeString("yyyy-mm-dd hh:nn:ss");
         reader.file->IndexFile(generate(reader, options));
         ASSERT_TRUE(reader.loaded(600s));
         ASSERT_EQ(reader.file->GetTotalLines(), 6000u);
         // Checked first, while the test has not yet read a cell of this file. The range starts
         // inside the first block of 1000 lines and ends 50 rows past the last line.
         readertest::expect_pass_parses_no_line(*reader.file, 777, 6050, 2, 5500);
         readertest::expect_stamps_read_as_rows(*reader.file, {1, 2, 999, 1000, 1001, 4321, 5999, 6000, 6001});
         for(std::int32_t column: {1, 3})
            readertest::expect_pass_reads_cells(*reader.file, 777, 6050, column);
         ASSERT_EQ(reader.file->GetElement(5000, 2), Datagen::csv_value(options, 4999, 2));
      }
   }
}
