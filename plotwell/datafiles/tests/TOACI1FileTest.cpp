/*
 * Checks the TOACI1 reader against tables whose contents are known. A table is generated from
 * options or written out by hand, IndexFile starts on it, and once loaded() has returned true the
 * cells and counts are compared with the generator's own functions or with literals. Rows count
 * from 1 and generated records from 0, so row r is expected to hold record r - 1. Later tests
 * append to an indexed file, and compare column passes with cell reads.
 */
#include "plotwell/datafiles/TTOACI1File.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "tools/datagen/TextWriters.h"

#include <gtest/gtest.h>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using Reader = readertest::Reader<TTOACI1File>;

   // The file name is fixed, so a second call with the same reader writes to the same path. Tests
   // that need two tables at once use two readers.
   std::string generate(Reader &reader, Datagen::Toaci1Options const &options)
   {
      std::string const path = reader.path("t.dat");
      Datagen::write_toaci1(path, options);
      return path;
   }

   TEST(TOACI1, ValuesRecordsAndTimeStamps)
   {
      Reader reader;
      Datagen::Toaci1Options options;
      options.lines = 2500;
      options.varying = true;
      std::string const path = generate(reader, options);
      EXPECT_EQ(GetFileType(path), ftTOACI1);
      reader.file->IndexFile(path);
      // The names, the record column and the interval are asked for before loaded() is waited on,
      // so they must be there as soon as IndexFile returns.
      EXPECT_EQ(reader.file->GetStationName(), "Station");
      EXPECT_EQ(reader.file->GetTableName(), "Table1");
      EXPECT_EQ(reader.file->RecordIndex(), 1);
      EXPECT_EQ(reader.file->GetFieldName(2), "Value1");
      EXPECT_EQ(reader.file->GetInterval(), 60000000000);
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 2500u);
      // The first row, the last one and those around 1000, where an error of one in the row count
      // would show.
      for(std::uint32_t row: {1u, 999u, 1000u, 1001u, 2500u})
      {
         EXPECT_EQ(reader.file->GetElement(row, 0), Datagen::toa5_time_stamp(Datagen::Toa5Options{}, row - 1)) << row;
         EXPECT_EQ(reader.file->GetElement(row, 1), std::to_string(row - 1));
         EXPECT_EQ(reader.file->GetRecordNumber(row), row - 1);
         // The expected value comes from the TOA5 generator, so varying must be set here as it was
         // for the file, or the two would disagree.
         Datagen::Toa5Options shape;
         shape.varying = true;
         EXPECT_EQ(reader.file->GetElement(row, 3), Datagen::toa5_value(shape, row - 1, 3)) << row;
      }
      // The inverse of GetRecordNumber: record 1500 is found in row 1501.
      EXPECT_EQ(reader.file->GetRowIndex(std::uint32_t(1500)), 1501u);
      EXPECT_EQ(reader.file->GetElement(5, 9), "");
   }

   TEST(TOACI1, ACommaInsideQuotesSplitsAndTheLastValueKeepsItsLastCharacter)
   {
      Reader reader;
      Datagen::Toaci1Options options;
      options.lines = 3;
      options.fields = 1;
      options.flaw = Datagen::Toaci1Flaw::quoted_comma;
      reader.file->IndexFile(generate(reader, options));
      ASSERT_TRUE(reader.loaded());
      // The comma cuts the quoted text in two, and each half keeps the one quote it has.
      EXPECT_EQ(reader.file->GetElement(1, 2), "\"a");
      EXPECT_EQ(reader.file->GetElement(1, 3), "b\"");

      Reader last;
      options.flaw = Datagen::Toaci1Flaw::no_last_line_end;
      last.file->IndexFile(generate(last, options));
      ASSERT_TRUE(last.loaded());
      // The unterminated line comes on top of the three asked for and counts as a record. Row 4
      // therefore holds record 3, whose value is compared whole so that a lost last character
      // fails.
      ASSERT_EQ(last.file->GetTotalLines(), 4u);
      Datagen::Toa5Options shape;
      EXPECT_EQ(last.file->GetElement(4, 2), Datagen::toa5_value(shape, 3, 2));
   }

   TEST(TOACI1, AHeaderAloneAndACutLastLineHaveNoRecords)
   {
      Reader alone;
      Datagen::Toaci1Options options;
      options.flaw = Datagen::Toaci1Flaw::header_only;
      alone.file->IndexFile(generate(alone, options));
      // A table without records still counts as loaded; it is not an error.
      ASSERT_TRUE(alone.loaded());
      EXPECT_EQ(alone.file->GetTotalLines(), 0u);

      Reader cut;
      options.flaw = Datagen::Toaci1Flaw::last_line_cut;
      options.lines = 20;
      cut.file->IndexFile(generate(cut, options));
      ASSERT_TRUE(cut.loaded());
      // The cut line is left out and the total stays at 20, unlike the complete line without an
      // end above, which raised the total by one.
      EXPECT_EQ(cut.file->GetTotalLines(), 20u);
   }

   TEST(TOACI1, AFileThatIsNoTOACI1FileIsRefused)
   {
      // The first round uses a file with a wrong first string, the second an empty one; both must
      // be refused with the same text.
      for(bool empty: {false, true})
      {
         Reader reader;
         Datagen::Toaci1Options options;
         options.flaw = Datagen::Toaci1Flaw::unknown_first_string;
         std::string const path = empty ? reader.write("empty.dat", "") : generate(reader, options);
         reader.file->IndexFile(path);
         ASSERT_EQ(reader.listener.texts.size(), 1u);
         EXPECT_EQ(reader.listener.texts[0], path + " is not a TOACI1 file.");
         // IndexingStarted stays the last message, so no news of a finished load follows a
         // refusal. That is why loaded() is not asked here.
         EXPECT_EQ(reader.listener.heard.back(), ViewFileMessage::IndexingStarted);
         EXPECT_FALSE(reader.file->GetLoading());
         EXPECT_EQ(reader.file->GetTotalLines(), 0u);
      }
   }

   TEST(TOACI1, TwoFilesWaitOnEventsOfTheirOwn)
   {
      Reader a, b;
      Datagen::Toaci1Options options;
      options.lines = 50;
      a.file->IndexFile(generate(a, options));
      b.file->IndexFile(generate(b, options));
      ASSERT_TRUE(a.loaded());
      ASSERT_TRUE(b.loaded());
      TEvent &mine = a.file->IndexInfo()->FRequestEvent;
      TEvent &theirs = b.file->IndexInfo()->FRequestEvent;
      EXPECT_NE(&mine, &theirs);
      mine.ResetEvent();
      theirs.SetEvent();
      // A wait of 0 merely polls. Had the two readers shared one event, setting theirs would have
      // signalled mine and the poll would not time out.
      EXPECT_EQ(mine.WaitFor(0), TWaitResult::wrTimeout);
   }

   TEST(TOACI1, LinesWiderOrNarrowerThanTheNames)
   {
      Reader reader;
      std::string const path = reader.write("w.dat", "\"TOACI1\",\"S\",\"T\"\r\n\"TMSTAMP\",\"RECNBR\",\"A\"\r\n"
                                                     "\"2020-01-15 12:30:00\",0,1,2,3\r\n\"2020-01-15 12:31:00\",1\r\n");
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      // The widest line has five fields, numbered 0 to 4 with the stamp as 0, so the result is 4
      // although the header names only three.
      EXPECT_EQ(reader.file->GetMaxColumns(), 4u);
      EXPECT_EQ(reader.file->GetElement(1, 4), "3");
      // Row 2 ends after its record number; a column it lacks reads as empty text.
      EXPECT_EQ(reader.file->GetElement(2, 2), "");
   }
}

namespace
{
   TEST(TOACI1, NewRecordsResumeAtTheUnterminatedLastLine)
   {
      Reader reader;
      Datagen::Toaci1Options options;
      options.lines = 1500;
      options.flaw = Datagen::Toaci1Flaw::no_last_line_end;
      std::string const path = generate(reader, options);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 1501u);
      // The logger ends the last line and writes two more.
      options.flaw = Datagen::Toaci1Flaw::none;
      // The old bytes stay in front unchanged, so positions already indexed remain valid. The
      // leading CR LF ends the old last line; without it record 1501 would run on in the same
      // line.
      std::string bytes = testsupport::read_file(path);
      bytes += "\r\n" + Datagen::toaci1_line(options, 1501) + Datagen::toaci1_line(options, 1502);
      testsupport::write_file(path, bytes);
      reader.listener.heard.clear();
      reader.file->IndexNewRecords();
      ASSERT_TRUE(reader.loaded());
      // 1501 rows plus two new ones: the old last line is read again but must not be counted
      // twice.
      ASSERT_EQ(reader.file->GetTotalLines(), 1503u);
      Datagen::Toa5Options shape;
      for(std::uint32_t row: {1500u, 1501u, 1502u, 1503u})
      {
         EXPECT_EQ(reader.file->GetElement(row, 2), Datagen::toa5_value(shape, row - 1, 2)) << row;
         EXPECT_EQ(reader.file->GetRecordNumber(row), row - 1) << row;
      }
   }
}

namespace
{
   // The column pass finds the fields where the indexer does: commas split
   // inside quotes too, a quoted stamp is one field, an LF inside a line
   // does not end it; each is read as a cell read does, and the stamps of
   // many rows read at once as a row's.
   TEST(TOACI1, AColumnPassReadsWhatCellReadsRead)
   {
      {
         Reader reader;
         // In row 1 the split at the quoted comma moves 2.5 to column 4, which has no name. Row 5
         // stops after the record number, and row 6 has no line end.
         std::string const bytes = "\"TOACI1\",\"Station\",\"Table1\"\r\n\"TMSTAMP\",\"RECNBR\",\"A\",\"B\"\r\n"
                                   "\"2020-01-15 12:30:00\",1,\"a,b\",2.5\r\n"
                                   "\"2020-01-15 12:31:00\",2,3.5,4\n5\r\n"
                                   "\"2020-01-15, 12:32:00\",3,4.5,6\r\n"
                                   "\"2020-01-15 12:33:00\"x\"y,4,5.5,7\r\n"
                                   "\"2020-01-15 12:34:00\",5\r\n"
                                   "\"2020-01-15 12:35:00\",6,7.5,-1e2";
         reader.file->IndexFile(reader.write("quirks.dat", bytes));
         ASSERT_TRUE(reader.loaded());
         ASSERT_GE(reader.file->GetTotalLines(), 6u);
         for(std::int32_t column = 1; column <= 4; ++column)
            readertest::expect_pass_reads_cells(*reader.file, 1, 10, column);
         // Row 7 lies past the six lines written, so a stamp that does not exist is compared too.
         readertest::expect_stamps_read_as_rows(*reader.file, {1, 2, 3, 4, 5, 6, 7});
      }
      for(bool varying: {false, true})
      {
         Reader reader;
         Datagen::Toaci1Options options;
         options.lines = 6000;
         options.varying = varying;
         reader.file->IndexFile(generate(reader, options));
         ASSERT_TRUE(reader.loaded(600s));
         ASSERT_EQ(reader.file->GetTotalLines(), 6000u);
         // The range begins just before row 1000 and runs ten rows past the end, so both a start
         // in mid-table and the missing rows are covered.
         readertest::expect_pass_parses_no_line(*reader.file, 999, 6010, 2, 5500);
         readertest::expect_stamps_read_as_rows(*reader.file, {1, 2, 999, 1000, 1001, 4321, 5999, 6000, 6001});
         for(std::int32_t column: {1, 2, 4})
            readertest::expect_pass_reads_cells(*reader.file, 999, 6010, column);
      }
   }
}
