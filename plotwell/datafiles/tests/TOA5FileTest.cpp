/*
 * Writes small or generated TOA5 files, has a TTOA5File index them and compares what it reads back
 * with the bytes written or with the generator's own values. Indexing may go on after IndexFile
 * returns, so tests that need the final line count wait in loaded(), while others read at once on
 * purpose. Rows count from 1 but generator lines from 0, hence the many row - 1; column 0 is the
 * stamp and column 1 the record number. TIndexWaits, where a test changes them, are set before
 * IndexFile. One test drives the line parser directly, without a reader.
 */
#include "plotwell/datafiles/TTOA5File.h"

#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/TextEncoding.h"

#include "platform/MessageLoop.h"

#include "testsupport/BuildScale.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   using Listener = readertest::Listener;

   // Four header lines: the file's description, the column names, their units and how each value
   // was processed. The description's second value is the station name S and its last the table
   // name T, which the first test reads back.
   std::string const sample_header = "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n"
                                     "\"TIMESTAMP\",\"RECORD\",\"T\"\n"
                                     "\"TS\",\"RN\",\"C\"\n"
                                     "\"\",\"\",\"Smp\"\n";
   std::string const sample_lines = "\"2020-01-15 12:30:00\",0,1.5\n"
                                    "\"2020-01-15 12:31:00\",1,2.5\n"
                                    "\"2020-01-15 12:32:00\",2,3.5\n";

   // Expects bare LF line ends: text that already has CR LF would come out with CR CR LF.
   std::string crlf(std::string text)
   {
      std::string out;
      for(char c: text)
      {
         if(c == '\n')
            out += '\r';
         out += c;
      }
      return out;
   }

   using Reader = readertest::Reader<TTOA5File>;

   TEST(TOA5, TheSampleFileInBothLineEnds)
   {
      for(bool dos: {false, true})
      {
         SCOPED_TRACE(dos ? "CR LF" : "LF");
         Reader fresh;
         std::string const name = fresh.write("sample.dat", dos ? crlf(sample_header + sample_lines) : sample_header + sample_lines);
         EXPECT_EQ(GetFileType(name), ftTOA5);
         fresh.file->IndexFile(name);
         EXPECT_TRUE(fresh.listener.Heard(ViewFileMessage::IndexingStarted));
         // These questions come before loaded(): what the header and the first rows say has to be
         // there without a wait for the full count.
         EXPECT_EQ(fresh.file->RecordIndex(), 1);
         EXPECT_EQ(fresh.file->GetAxisField(), 1u);
         EXPECT_EQ(fresh.file->GetFieldType(0), cfDateTime);
         EXPECT_EQ(fresh.file->GetFieldType(-1), cfInt);
         EXPECT_EQ(fresh.file->GetFieldType(2), cfFloat);
         // The stamps are a minute apart, and 60 seconds of 1,000,000,000 nanoseconds make this
         // number.
         EXPECT_EQ(fresh.file->GetInterval(), 60000000000);
         EXPECT_EQ(fresh.file->GetDateTimeString(), "yyyy-mm-dd hh:mm:ss");
         EXPECT_EQ(FormatSettings().LongTimeFormat, "hh:mm:ss");
         EXPECT_EQ(fresh.file->GetElement(1, 2), "1.5");
         EXPECT_EQ(fresh.file->GetElement(3, 0), "2020-01-15 12:32:00");
         EXPECT_EQ(fresh.file->GetRecordNumber(3), 2u);
         EXPECT_EQ(fresh.file->GetStationName(), "S");
         EXPECT_EQ(fresh.file->GetTableName(), "T");
         ASSERT_TRUE(fresh.loaded());
         EXPECT_EQ(fresh.file->GetTotalLines(), 3u);
         EXPECT_FALSE(fresh.file->GetLoading());
         EXPECT_EQ(fresh.file->GetElementDouble(3, 2), 3.5);
         // Row 4 is one past the last record; it reads as an empty text and raises nothing.
         EXPECT_EQ(fresh.file->GetElement(4, 2), "");
      }
   }
}

#include "tools/datagen/Toa5Writer.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
   // Only writes the file, into the reader's folder, and returns its path. Nothing is indexed yet,
   // so a caller can still set waits or change the bytes.
   std::string generate(Reader &reader, std::string const &name, Datagen::Toa5Options const &options)
   {
      std::string const path = (reader.scratch / name).string();
      Datagen::write_toa5(path, options);
      return path;
   }

   // Two million lines, a tenth of them under the sanitizers (BuildScale.h),
   // published in twenty steps either way.
   // A generated file of that many lines and fields, its line ends and
   // widths as shape says, being indexed with the count published every
   // publish_lines lines.
   struct Shape
   {
      bool crlf, varying;
   };

   // Returns the options it generated from, because the callers compute the expected value of a
   // row from them instead of keeping the file's contents.
   Datagen::Toa5Options start_indexing(Reader &reader, Shape shape, std::uint32_t lines, int fields,
      std::uint32_t publish_lines)
   {
      Datagen::Toa5Options options;
      options.lines = lines;
      options.fields = fields;
      options.crlf = shape.crlf;
      options.varying = shape.varying;
      std::string const path = generate(reader, "big.dat", options);
      TIndexWaits waits;
      waits.PublishLines = publish_lines;
      waits.PublishMs = 0;
      reader.file->SetWaits(waits);
      reader.file->IndexFile(path);
      return options;
   }

   TEST(TOA5, TwoMillionLinesOpenAtOnceAndCountInTheBackground)
   {
      std::uint32_t const lines = testsupport::long_file_lines;
      for(Shape shape: {Shape{false, false}, Shape{true, true}})
      {
         SCOPED_TRACE(shape.crlf ? "CR LF, varying" : "LF, equal");
         Reader reader;
         Datagen::Toa5Options const options = start_indexing(reader, shape, lines, 1, lines / 20);
         EXPECT_TRUE(reader.file->GetLoading());
         // No wait comes before these reads: the first hundred rows have to be right while the
         // rest of the file may still be being counted.
         for(std::uint32_t row = 1; row <= 100; ++row)
            ASSERT_EQ(reader.file->GetElement(row, 2), Datagen::toa5_value(options, row - 1, 2)) << row;
         ASSERT_TRUE(reader.loaded(600s));
         EXPECT_EQ(reader.file->GetTotalLines(), lines);
         // Three counts keep the index size() - 2 valid and leave the loop below at least one pair
         // to compare.
         ASSERT_GE(reader.listener.counts.size(), 3u);
         std::uint32_t const before_last = reader.listener.counts[reader.listener.counts.size() - 2];
         // The count before the last may stand above the final one: with CR LF it is lines + 1.
         // The loop after it asks that counts never fall but stops short of the last count, since
         // a step from lines + 1 down to lines is allowed there.
         EXPECT_EQ(before_last, shape.crlf ? lines + 1 : lines);
         for(std::size_t i = 1; i < reader.listener.counts.size() - 1; ++i)
            EXPECT_LE(reader.listener.counts[i - 1], reader.listener.counts[i]);
         // A row near the end, the last one and one inside the file. The remainder keeps the third
         // in range at either size: row 1,234,567 of 2,000,000 lines, or row 34,567 of 200,000.
         for(std::uint32_t row: {lines - 10, lines, 1234567u % lines})
         {
            EXPECT_EQ(reader.file->GetElement(row, 2), Datagen::toa5_value(options, row - 1, 2)) << row;
            EXPECT_EQ(reader.file->GetElement(row, 0), Datagen::toa5_time_stamp(options, row - 1)) << row;
            EXPECT_EQ(reader.file->GetRecordNumber(row), row - 1);
         }
         // At most 4 runs a block of 1000 lines, however the lengths vary.
         std::shared_ptr<TIndexInfo> const info = reader.file->IndexInfo();
         // The runs are counted inside the callback. For 2,000,000 lines the bound below is 4 *
         // 2001 = 8004 runs, the + 1 standing for a block only begun; lines of equal length have
         // to fit in ten runs at any size.
         int const runs = info->WithRuns([](TRLEList &list) { return list.Count(); });
         EXPECT_LE(runs, 4 * (static_cast<int>(lines) / 1000 + 1));
         if(!shape.varying)
         {
            EXPECT_LE(runs, 10);
         }
      }
   }

   // The locator counts lines many at once within irregular blocks and
   // where a run expects them: every row is still found where it is, with
   // the count published often.
   TEST(TOA5, EveryRowIsWhereTheLocatorPutIt)
   {
      std::uint32_t const lines = 30000;
      for(Shape shape: {Shape{false, false}, Shape{true, true}, Shape{false, true}, Shape{true, false}})
      {
         SCOPED_TRACE(testing::Message() << (shape.crlf ? "CR LF" : "LF") << (shape.varying ? ", varying" : ", equal"));
         Reader reader;
         // 777 divides neither 1000 nor 30000, so the publishing steps fall at changing places
         // within blocks of 1000 lines.
         Datagen::Toa5Options const options = start_indexing(reader, shape, lines, 2, 777);
         ASSERT_TRUE(reader.loaded(600s));
         ASSERT_EQ(reader.file->GetTotalLines(), lines);
         for(std::uint32_t row = 1; row <= lines; ++row)
         {
            // The record number equals the generator's line index, so a row located at a
            // neighbouring line shows at once. It is checked for every row, the value only for
            // each 997th and the last, 31 rows in all.
            ASSERT_EQ(reader.file->GetRecordNumber(row), row - 1) << row;
            if(row % 997 == 0 || row == lines)
            {
               ASSERT_EQ(reader.file->GetElement(row, 3), Datagen::toa5_value(options, row - 1, 3)) << row;
            }
         }
      }
   }

   TEST(TOA5, LongLinesKeepExactPositions)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.lines = 3000;
      options.flaw = Datagen::Toa5Flaw::long_lines;
      options.varying = true;
      reader.file->IndexFile(generate(reader, "long.dat", options));
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 3000u);
      // 70000 characters exceed 65535, so neither the length of these two lines nor an offset
      // behind the text would fit in 16 bits.
      EXPECT_EQ(reader.file->GetElement(1, 2), "\"" + std::string(70000, 'a') + "\"");
      EXPECT_EQ(reader.file->GetElement(2, 2), "\"" + std::string(70000, 'b') + "\"");
      for(std::uint32_t row = 1; row <= 3000; ++row)
      {
         // The long text takes column 2, so the generator's value 2 is found in the reader's
         // column 3. All rows are checked because a wrong length for one of the first two would
         // move every row after them.
         ASSERT_EQ(reader.file->GetElement(row, 3), Datagen::toa5_value(options, row - 1, 2)) << row;
         ASSERT_EQ(reader.file->GetElement(row, 0), Datagen::toa5_time_stamp(options, row - 1)) << row;
      }
   }

   TEST(TOA5, ALastLineCutBeforeItsTimeStampIsDropped)
   {
      for(bool crlf: {false, true})
      {
         Reader reader;
         Datagen::Toa5Options options;
         options.lines = 50;
         options.crlf = crlf;
         options.flaw = Datagen::Toa5Flaw::last_line_cut;
         reader.file->IndexFile(generate(reader, "cut.dat", options));
         ASSERT_TRUE(reader.loaded());
         // The cut line follows the 50 whole ones; a total of 51 would mean that it was counted as
         // a record.
         EXPECT_EQ(reader.file->GetTotalLines(), 50u);
      }
   }

   TEST(TOA5, AHalfWrittenLastLineReadsWholeOnceCompleted)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.lines = 1500;
      options.flaw = Datagen::Toa5Flaw::last_line_half;
      std::string const path = generate(reader, "growing.dat", options);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      // The half line counts as row 1501, unlike a line cut before its stamp. Its value must
      // differ from the whole one for now, or the equality after the second indexing would not
      // show that the row was read anew.
      ASSERT_EQ(reader.file->GetTotalLines(), 1501u);
      std::string const whole = Datagen::toa5_line(options, 1500);
      EXPECT_NE(reader.file->GetElement(1501, 2), Datagen::toa5_value(options, 1500, 2));
      // The logger writes the rest of the line and one more.
      std::string bytes = testsupport::read_file(path);
      // The file ends after the first whole.size() / 2 bytes of this line, so the text appended
      // from that position completes it byte for byte, line end included.
      bytes += whole.substr(whole.size() / 2) + Datagen::toa5_line(options, 1501);
      testsupport::write_file(path, bytes);
      reader.listener.heard.clear();
      reader.file->IndexNewRecords();
      ASSERT_TRUE(reader.loaded());
      // 1500 whole lines, the completed one and the new one. A completed line taken for a further
      // record would make it 1503.
      EXPECT_EQ(reader.file->GetTotalLines(), 1502u);
      for(std::uint32_t row: {1500u, 1501u, 1502u})
         EXPECT_EQ(reader.file->GetElement(row, 2), Datagen::toa5_value(options, row - 1, 2)) << row;
      // A file that shrinks reads empty past its end.
      testsupport::write_file(path, Datagen::toa5_header(options));
      // Nothing was indexed again since the file shrank, so the place noted for this row now lies
      // past the file's end.
      EXPECT_EQ(reader.file->GetElement(1502, 2), "");
   }

   TEST(TOA5, ClosingWhileIndexingEndsBothThreads)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.lines = 1000000;
      options.varying = true;
      std::string const path = generate(reader, "closing.dat", options);
      for(int i = 0; i < 3; ++i)
      {
         // Created without the Reader fixture, so that Release comes at a chosen moment, right
         // after the request and possibly in the middle of indexing. Nothing is asserted: the test
         // passes by ending, since a thread that did not stop would leave it hanging or crash it.
         // Three rounds give the threads three chances to meet differently.
         auto *file = new TTOA5File;
         file->IndexFile(path);
         file->GetElement(500000, 2);   // a request in flight
         file->Release();
      }
   }

   TEST(TOA5, FilesThatAreNoTOA5FilesAreRefusedWithoutIndexing)
   {
      // The length is given because the bytes hold NULs: 8 before the first NUL, 3 NULs, then 5
      // more make 16. Built without it, the string would end after the first 8.
      std::string const png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
      for(std::string const &bytes: {std::string(), png})
      {
         Reader reader;
         std::string const path = reader.write("odd.dat", bytes);
         reader.file->IndexFile(path);
         ASSERT_EQ(reader.listener.texts.size(), 1u);
         EXPECT_EQ(reader.listener.texts[0], path + " is not a TOA5 file.");
         // The check for emptiness comes first because back() needs an element. IndexingStarted is
         // the last message even for a refused file, and the reader is not loading afterwards, so
         // the test asks right away and never calls loaded().
         ASSERT_FALSE(reader.listener.heard.empty());
         EXPECT_EQ(reader.listener.heard.back(), ViewFileMessage::IndexingStarted);
         EXPECT_EQ(reader.file->GetTotalLines(), 0u);
         EXPECT_FALSE(reader.file->GetLoading());
         EXPECT_EQ(reader.file->GetElement(1, 1), "");
      }
   }

   TEST(TOA5, AMissingFileRaisesItsOpenError)
   {
      Reader reader;
      // A file that cannot be opened throws out of IndexFile itself, whereas a file of the wrong
      // kind is refused with a text to the listener.
      EXPECT_THROW(reader.file->IndexFile((reader.scratch / "absent.dat").string()), EFOpenError);
   }

   TEST(TOA5, LinesWiderThanTheNamesShowTheirExtraValues)
   {
      Reader reader;
      std::string const path = reader.write("wide.dat",
         "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n\"TIMESTAMP\",\"RECORD\",\"A\"\n\"\",\"\",\"\"\n\"\",\"\",\"\"\n"
         "\"2020-01-15 12:30:00\",0,1,2,3\n\"2020-01-15 12:31:00\",1,4\n");
      reader.file->IndexFile(path);
      // The stamp is not counted: the first line has 0, 1, 2 and 3 after it, which makes four
      // columns although the header names only RECORD and A. The width is asked for without
      // waiting for loading to end.
      EXPECT_EQ(reader.file->GetMaxColumns(), 4u);
      EXPECT_EQ(reader.file->GetElement(1, 4), "3");
      // The second line stops at column 2, so column 4 reads empty there although the table is
      // wide enough for it.
      EXPECT_EQ(reader.file->GetElement(2, 4), "");
      EXPECT_EQ(reader.file->GetElement(2, 2), "4");
   }

   TEST(TOA5, AHeaderWithoutItsCommasIsReportedOnce)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.lines = 10;
      options.flaw = Datagen::Toa5Flaw::header_commas_missing;
      reader.file->IndexFile(generate(reader, "commas.dat", options));
      // This error is no refusal: the listener hears one text, and indexing goes on to count all
      // ten records.
      ASSERT_EQ(reader.listener.texts.size(), 1u);
      EXPECT_EQ(reader.listener.texts[0], "Error reading TOA5 File");
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), 10u);
   }

   TEST(TOA5, AByteOrderMarkAndAHeaderAlone)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.lines = 5;
      options.flaw = Datagen::Toa5Flaw::bom;
      reader.file->IndexFile(generate(reader, "bom.dat", options));
      // The mark stands before the first quote of the header and must not hide the file's type.
      EXPECT_EQ(reader.file->GetFileType(), ftTOA5);
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), 5u);

      Reader alone;
      // The options still say five lines, but this form writes the header only. A table without
      // records loads with a total of 0 and no text, so being empty is not reported as an error.
      options.flaw = Datagen::Toa5Flaw::header_only;
      alone.file->IndexFile(generate(alone, "header.dat", options));
      ASSERT_TRUE(alone.loaded());
      EXPECT_EQ(alone.file->GetTotalLines(), 0u);
      EXPECT_TRUE(alone.listener.texts.empty());
   }

   TEST(TOA5, NoLineEndInTheFirstMegabyteEndsAtOnce)
   {
      Reader reader;
      Datagen::Toa5Options options;
      options.flaw = Datagen::Toa5Flaw::no_line_end;
      options.bytes = 1 << 21;
      std::string const path = generate(reader, "endless.dat", options);
      // Sparse up to 2 GB: no byte of it is a line end.
      int const fd = ::open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      // Extends the 2 MB file to 2,147,483,648 bytes, one more than a signed 32-bit number can
      // hold. The added part is a hole that reads as zeros.
      ASSERT_EQ(::ftruncate(fd, std::int64_t(2) << 30), 0);
      ::close(fd);
      // No loaded() follows: IndexFile has to report the header and give up by the time it
      // returns, instead of looking for a line end through the whole 2 GB.
      reader.file->IndexFile(path);
      ASSERT_EQ(reader.listener.texts.size(), 1u);
      EXPECT_EQ(reader.listener.texts[0], "Error reading TOA5 File");
      EXPECT_EQ(reader.file->GetTotalLines(), 0u);
      EXPECT_FALSE(reader.file->GetLoading());
   }
}

namespace
{
   TEST(TOA5, BlankLinesAreNoRecords)
   {
      // With LF line ends a one-character line is too short to be one as well.
      for(bool dos: {false, true})
      {
         SCOPED_TRACE(dos ? "CR LF" : "LF");
         Reader reader;
         // Three of these lines are records. The CR LF form leaves out the x line, because there
         // the x and its CR would be two characters and no longer the one-character case.
         std::string const body = std::string("\"2020-01-15 12:30:00\",0,1.5\n\n\n")
            + "\"2020-01-15 12:31:00\",1,2.5\n" + (dos ? "" : "x\n") + "\"2020-01-15 12:32:00\",2,3.5\n";
         std::string const path = reader.write("blank.dat", dos ? crlf(sample_header + body) : sample_header + body);
         reader.file->IndexFile(path);
         ASSERT_TRUE(reader.loaded());
         ASSERT_EQ(reader.file->GetTotalLines(), 3u);
         EXPECT_EQ(reader.file->GetElement(1, 2), "1.5");
         EXPECT_EQ(reader.file->GetElement(2, 2), "2.5");
         EXPECT_EQ(reader.file->GetElement(3, 2), "3.5");
         // Row 3 is record 2 in both forms, so the skipped lines take no row numbers.
         EXPECT_EQ(reader.file->GetRecordNumber(3), 2u);
      }
   }

   TEST(TOA5, ANulByteEndsALineAndNothingBreaks)
   {
      Reader reader;
      std::string body = "\"2020-01-15 12:30:00\",0,1.5\n\"2020-01-15 12:31:00\",1,2";
      // The NUL is added as a string of length one, because a literal appended as a C string would
      // end at it. The 5 behind the NUL is a line of its own to the count, but the total below
      // stays at three records.
      body += std::string(1, '\0') + "5\n\"2020-01-15 12:32:00\",2,3.5\n";
      reader.file->IndexFile(reader.write("nul.dat", sample_header + body));
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), 3u);
      EXPECT_EQ(reader.file->GetElement(1, 2), "1.5");
      // Only asks that each read returns, as the cells of the line with the NUL are not fixed
      // here. Column 3 lies one past the last column and is read on purpose.
      for(std::uint32_t row = 1; row <= reader.file->GetTotalLines(); ++row)
         for(std::int32_t column = 0; column < 4; ++column)
            reader.file->GetElement(row, column);
   }

   // The line parser of TOA5 and TOACI1 on the shapes a line can take,
   // including a line longer than the parser's block.
   TEST(TOA5, TheLineParserFindsTheStampAndEveryField)
   {
      // Ten characters more than a block, so a field of this text cannot fit in one block wherever
      // it begins.
      std::string const wide(TFileParser::BlockSize + 10, '7');
      std::string many_fields;
      std::vector<std::uint32_t> many_offsets;
      for(int i = 0; i < 1500; ++i)
      {
         many_fields += ",12";
         // An offset points at the first character after a comma. The 3 is the length of the
         // quoted stamp "s", and the - 2 goes back over the two digits: the first field gives 3 +
         // 3 - 2 = 4, the second 3 + 6 - 2 = 7.
         many_offsets.push_back(static_cast<std::uint32_t>(3 + many_fields.size() - 2));
      }
      // start is where parsing begins, and the offsets count from there even over line ends that
      // are skipped. In "after line ends" parsing starts at byte 1 and the field 1 sits at byte 9,
      // so its offset is 8. The first field has no offset of its own, be it a stamp or, in "no
      // stamp", a plain value.
      struct Case
      {
         char const *name;
         std::string bytes;
         std::uint64_t start;
         bool track_quotes, cr_only;
         std::string stamp;
         std::vector<std::uint32_t> offsets;
      };
      // Tracking quotes decides whether a comma inside them starts a field: "a,b" gives the
      // offsets 4 and 10 when tracked, and 7 as well when not. A quote left open hides its comma,
      // yet the line end still ends the line. With cr_only an LF is an ordinary character, so 2
      // belongs to the field that began before it. A giant stamp keeps 1024 characters of its
      // text, while the field after it still gets its true offset.
      Case const cases[] = {
         {"stamped", "\"2020-01-15 12:30:00\",0,1.5\n", 0, true, false, "2020-01-15 12:30:00", {22, 24}},
         {"after line ends", "x\r\n\r\n\"s\",1,2\r\n", 1, true, false, "s", {8, 10}},
         {"no stamp", "1,2,,3\n4", 0, true, false, "", {2, 4, 5}},
         {"quoted comma", "\"s\",\"a,b\",c\n", 0, true, false, "s", {4, 10}},
         {"quoted comma, untracked", "\"s\",\"a,b\",c\n", 0, false, false, "s", {4, 7, 10}},
         {"stamp to the end", "\"2020-01", 0, true, false, "2020-01", {}},
         {"stamp cut by a line end", "\"abc\nx,y", 0, true, false, "abc", {}},
         {"stamp closing the file", "\"s\"", 0, true, false, "s", {}},
         {"carriage returns only end it", "\"s\",1\n2,3\r4,5", 0, true, true, "s", {4, 8}},
         {"line ends only", "\r\n\r\n", 0, true, false, "", {}},
         {"at the end", "1,2", 3, true, false, "", {}},
         {"wider than a block", "\"s\"," + wide + ",x\n", 0, true, false, "s", {4, static_cast<std::uint32_t>(wide.size() + 5)}},
         {"a giant stamp is cut", "\"" + wide + "\",1", 0, true, false, std::string(1024, '7'), {static_cast<std::uint32_t>(wide.size() + 3)}},
         {"a quoted comma across a block", "\"s\",\"" + wide + ",x\",y\n", 0, true, false, "s",
            {4, static_cast<std::uint32_t>(wide.size() + 9)}},
         {"across a block, untracked", "\"s\",\"" + wide + ",x\",y\n", 0, false, false, "s",
            {4, static_cast<std::uint32_t>(wide.size() + 6), static_cast<std::uint32_t>(wide.size() + 9)}},
         {"a quote left open", "\"s\",\"a,b\n", 0, true, false, "s", {4}},
         {"a wide row", "\"s\"" + many_fields + "\r\n", 0, true, false, "s", many_offsets},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         testsupport::write_file(scratch / "line.dat", c.bytes);
         TFileParser parser((scratch / "line.dat").string());
         // The 7 only has to come back as FLineNo. The 2 is the starting capacity, the same that
         // the comparison index below gets, so the two capacities can be compared after equal
         // growth.
         std::unique_ptr<TLineIndex> const parsed = ParseQuotedStampLine(parser, 7, c.start, 2, c.track_quotes, c.cr_only);
         EXPECT_EQ(parsed->FLineNo, 7);
         EXPECT_EQ(parsed->FLineStart, c.start);
         EXPECT_EQ(parsed->FDateStampString, c.stamp);
         std::vector<std::uint32_t> offsets;
         for(std::int32_t i = 0; i < parsed->Count(); ++i)
            offsets.push_back(parsed->Get(i));
         EXPECT_EQ(offsets, c.offsets);
         // the capacity too is what an Add a field would leave
         TLineIndex added(2);
         for(std::uint32_t offset: c.offsets)
            added.Add(offset);
         EXPECT_EQ(parsed->Capacity(), added.Capacity());
      }
   }

   // A line's text is read a block of the reader's at a time: lines ending
   // right at a block's end, crossing one, and the last one at the file's end.
   TEST(TOA5, ALineReadsWholeWhereverItsBlocksEnd)
   {
      Reader reader;
      std::vector<std::string> lines;
      std::string body;
      // The stamp, its quotes and the comma put 22 bytes before each run of digits, so a width of
      // 2048 makes a line of 2070. The widths 2047 to 2049 move the line end one byte at a time.
      for(std::size_t width: {1u, 2000u, 2047u, 2048u, 2049u, 5000u, 30u})
      {
         std::string const line = "\"2020-01-15 12:30:00\"," + std::string(width, '7');
         lines.push_back(line);
         // The line is already in the list here, so the size is 7 for the last width and that line
         // gets no line end. The 7 has to follow the number of widths above.
         body += line + (lines.size() < 7 ? "\n" : "");
      }
      reader.file->IndexFile(reader.write("blocks.dat", sample_header + body));
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), lines.size());
      for(std::uint32_t row = 1; row <= lines.size(); ++row)
         EXPECT_EQ(reader.file->GetLine(row), lines[row - 1]) << row;
      EXPECT_EQ(reader.file->GetLine(8), "");
   }

   // A cell ends at a comma outside quotes, a line end or the file's end,
   // its quotes kept, wherever the reader's blocks end.
   TEST(TOA5, CellsEndAtTheirCommaOrLine)
   {
      Reader reader;
      // Holds a comma just before its closing quote, 3001 characters in: the reader must still
      // know there that it is inside quotes, or the cell would end early.
      std::string const long_text = "\"" + std::string(3000, 'q') + ",q\"";
      reader.file->IndexFile(reader.write("cells.dat", sample_header + "\"2020-01-15 12:30:00\",0,\"a,b\",,\"c\"\r\n"
         + "\"2020-01-15 12:31:00\",1," + long_text + ",7"));
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 2u);
      // An empty cell between two commas, as in row 1, and a column the line does not reach, as in
      // row 2, both read as an empty text.
      std::string const expected[2][4] = {{"0", "\"a,b\"", "", "\"c\""}, {"1", long_text, "7", ""}};
      for(std::uint32_t row = 1; row <= 2; ++row)
         for(std::int32_t column = 1; column <= 4; ++column)
            EXPECT_EQ(reader.file->GetElement(row, column), expected[row - 1][column - 1]) << row << " " << column;
   }

   TEST(TOA5, TimeStampsRowsAndReload)
   {
      Reader reader;
      std::string const path = reader.write("rows.dat", sample_header + sample_lines);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      TDateTime const second = reader.file->GetTimeStamp(2);
      EXPECT_EQ(reader.file->GetRowIndex(second), 2u);
      // Times are counted in days, so 1 / 1440 is a minute. With rows a minute apart, 0.4 of a
      // minute past row 2 still gives row 2 and 0.6 gives row 3: the nearest row is taken.
      EXPECT_EQ(reader.file->GetRowIndex(second + 0.4 / 1440), 2u);
      EXPECT_EQ(reader.file->GetRowIndex(second + 0.6 / 1440), 3u);
      // The cast selects the overload that takes a record number instead of a time; record 1
      // stands in row 2.
      EXPECT_EQ(reader.file->GetRowIndex(std::uint32_t(1)), 2u);
      EXPECT_EQ(reader.file->GetLine(2), "\"2020-01-15 12:31:00\",1,2.5");
      testsupport::write_file(path, sample_header + sample_lines + "\"2020-01-15 12:33:00\",3,4.5\n");
      reader.listener.heard.clear();
      reader.file->ReloadIfChanged();
      // Reloaded is heard by the time ReloadIfChanged returns, before the wait; the new line count
      // is asked for only after loading has finished again.
      EXPECT_TRUE(reader.listener.Heard(ViewFileMessage::Reloaded));
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), 4u);
      EXPECT_EQ(reader.file->GetElement(4, 2), "4.5");
      // The header is asked about once more, as a reload must leave the names and the record
      // column as they were.
      EXPECT_EQ(reader.file->GetFieldName(2), "T");
      EXPECT_EQ(reader.file->RecordIndex(), 1);
   }
}

namespace
{
   TEST(TOA5, AnEmptyLastFieldReadsEmptyNotTheNextLine)
   {
      Reader reader;
      // In the first row the last comma stands right before the CR LF, so field 2 begins where its
      // line ends. A read that passed over line ends first would return the next line's stamp.
      reader.file->IndexFile(reader.write("empty-field.dat", crlf(sample_header + "\"2020-01-15 12:30:00\",0,\n"
                                                                                 "\"2020-01-15 12:31:00\",1,2.5\n")));
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetElement(1, 2), "");
      EXPECT_EQ(reader.file->GetElement(2, 2), "2.5");
   }
}

#include <fcntl.h>
#include <unistd.h>

namespace
{
   // Record 5 gives minute 05 and the value 5.5. The minutes start again after sixty records, so
   // the tests tell these rows apart by the record number in column 1.
   std::string gap_row(int record)
   {
      return "\"2020-01-15 12:" + std::string(record < 10 ? "0" : "") + std::to_string(record % 60) + ":00\"," + std::to_string(record)
         + "," + std::to_string(record) + ".5\n";
   }

   // The header, 10 rows, a zero-filled gap of the given size (a hole, which
   // costs no disk) and then rows 10 .. 10 + after - 1.
   std::string write_gap_file(Reader &reader, std::uint64_t gap, int after)
   {
      std::string head = sample_header;
      for(int record = 0; record < 10; ++record)
         head += gap_row(record);
      std::string tail;
      for(int record = 10; record < 10 + after; ++record)
         tail += gap_row(record);
      std::string const path = reader.write("gap.dat", head);
      int const fd = ::open(path.c_str(), O_WRONLY);
      // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot be used in
      // a function that returns a string.
      EXPECT_GE(fd, 0);
      // The rows after the gap begin at head plus gap. ftruncate extends the file to that offset,
      // which leaves a hole that reads as zeros, and pwrite then writes the tail there without a
      // seek.
      off_t const tail_at = static_cast<off_t>(head.size() + gap);
      EXPECT_EQ(::ftruncate(fd, tail_at), 0);
      EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), tail_at), static_cast<ssize_t>(tail.size()));
      ::close(fd);
      return path;
   }

   TEST(TOA5, TheRowsBeforeAHugeZeroFilledGapShowAtOnce)
   {
      Reader reader;
      TIndexWaits waits;
      waits.ReadyMs = 3600 * 1000;   // the first rows must not wait for the gap
      reader.file->SetWaits(waits);
      // 20 GB of zeros, with ReadyMs set to an hour: if the first rows became ready only behind
      // the gap, IndexFile could hold the test up for that long.
      reader.file->IndexFile(write_gap_file(reader, std::uint64_t(20) << 30, 986));
      // At least ten, not exactly: the test does not wait for loading, and how far the count has
      // come is left open.
      ASSERT_GE(reader.file->GetTotalLines(), 10u);
      for(std::uint32_t row = 1; row <= 10; ++row)
         EXPECT_EQ(reader.file->GetElement(row, 1), std::to_string(row - 1)) << row;
      // Released while the locator is in the gap: the test ends.
   }

   TEST(TOA5, RowsAfterAZeroFilledGapFollowTheRowsBeforeIt)
   {
      Reader reader;
      TIndexWaits waits;
      waits.PublishLines = 1;
      waits.PublishMs = 0;
      reader.file->SetWaits(waits);
      // The gap is 9,437,184 bytes here, small enough to be passed, so this test can wait for the
      // end of loading.
      reader.file->IndexFile(write_gap_file(reader, 9 << 20, 986));
      ASSERT_TRUE(reader.loaded());
      // 10 rows before the gap and 986 after it; the zeros themselves add no row. Rows 10 and 11
      // are the neighbours on either side of the gap, and row 11 has to be record 10.
      ASSERT_EQ(reader.file->GetTotalLines(), 996u);
      for(std::uint32_t row: {1u, 10u, 11u, 500u, 996u})
         EXPECT_EQ(reader.file->GetElement(row, 1), std::to_string(row - 1)) << row;
   }
}

namespace
{
   // A reader that gives up on every wait at once, as a slow machine's
   // waits run out, indexing on its thread or on the calling one.
   void never_wait(Reader &reader, bool here)
   {
      TIndexWaits waits;
      waits.ReadyMs = 0;
      waits.RequestMs = 0;
      reader.file->SetWaits(waits);
      reader.file->SetIndexOnCallingThread(here);
   }

   TEST(TOA5, TheLastLineIsJudgedAlikeHoweverLongTheWaits)
   {
      struct Case
      {
         char const *name;
         std::uint64_t zeros;   // a zero-filled tail past the first lines' walk
         std::string cut;       // or a last line cut before its stamp
      };
      // Each tail is tried with both choices of thread, four runs that must all end at 150. The
      // first tail is 67,108,864 zero bytes, the second a single character that is no record.
      Case const cases[] = {
         {"a zero-filled tail", std::uint64_t(64) << 20, ""},
         {"a last line without its stamp", 0, "4"},
      };
      for(Case const &c: cases)
         for(bool here: {false, true})
         {
            SCOPED_TRACE(std::string(c.name) + (here ? ", on the calling thread" : ", on its thread"));
            Reader reader;
            never_wait(reader, here);
            std::string body = sample_header;
            for(int record = 0; record < 150; ++record)
               body += gap_row(record);
            std::string const path = reader.write("tail.dat", body + c.cut);
            if(c.zeros != 0)
            {
               // cut is empty in the case that has zeros, so the file is exactly body.size() long
               // and the call adds precisely the wanted number of zero bytes.
               ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(body.size() + c.zeros)), 0);
            }
            reader.file->IndexFile(path);
            ASSERT_TRUE(reader.loaded());
            EXPECT_EQ(reader.file->GetTotalLines(), 150u);
         }
   }

   TEST(TOA5, TheTableIsAsWideAsTheFirstLinesHoweverLongTheWaits)
   {
      // Names for two columns, a first line of five, and a last line of
      // eight that loading's end reads.
      std::string body = sample_header + "\"2020-01-15 12:00:00\",0,1,2,3,4\n";
      for(int record = 1; record < 150; ++record)
         body += gap_row(record);
      body += "\"2020-01-15 12:59:00\",150,1,2,3,4,5,6,7\n";
      for(bool here: {false, true})
      {
         SCOPED_TRACE(here ? "on the calling thread" : "on its thread");
         Reader reader;
         never_wait(reader, here);
         reader.file->IndexFile(reader.write("wide.dat", body));
         ASSERT_TRUE(reader.loaded());
         EXPECT_EQ(reader.file->GetTotalLines(), 151u);
         // The first line has the five values 0 to 4 after its stamp. The last has eight, but a
         // width of 8 would make the table depend on whether that line was read in time, so it
         // must stay at 5.
         EXPECT_EQ(reader.file->GetMaxColumns(), 5u);
      }
   }

   // (A NUL byte ends a line: see ANulByteEndsALineAndNothingBreaks.)
   TEST(TOA5, CellsReadAsTheirBytesAndNoRowIsDropped)
   {
      // A cell whose bytes are valid UTF-8 keeps them; otherwise it is read as code page 1252,
      // where the byte 80 becomes the euro sign, E2 82 AC, and a lone C3 becomes C3 83. The
      // literals are split before an e because a hex escape would take the e as a further digit.
      // The cell ",," reads empty, as its first comma already ends it.
      struct Case
      {
         std::string cell;
         std::string read;   // as UTF-8
      } const cases[] = {
         {" 1.5 ", " 1.5 "},
         {"\"a b\"", "\"a b\""},
         {"\t", "\t"},
         {"\"Gr\xC3\xBC\xC3\x9F" "e\"", "\"Gr\xC3\xBC\xC3\x9F" "e\""},   // UTF-8
         {"\"\xE2\x82\xAC\"", "\"\xE2\x82\xAC\""},
         {"\"Gr\xFC\xDF" "e\"", "\"Gr\xC3\xBC\xC3\x9F" "e\""},                   // code page 1252
         {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
         {"\xC3", "\xC3\x83"},
         {",,", ""},
         {"", ""},
      };
      std::string body;
      for(std::size_t i = 0; i < std::size(cases); ++i)
         body += "\"2020-01-15 12:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00\"," + std::to_string(i) + ","
            + cases[i].cell + "\n";
      Reader reader;
      reader.file->IndexFile(reader.write("bytes.dat", sample_header + body));
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), std::size(cases));
      for(std::size_t i = 0; i < std::size(cases); ++i)
      {
         auto const row = static_cast<std::uint32_t>(i + 1);
         // The record number shows that the row is the intended one: a row dropped earlier would
         // shift every number after it.
         EXPECT_EQ(reader.file->GetElement(row, 1), std::to_string(i)) << i;
         EXPECT_EQ(reader.file->GetElement(row, 2), cases[i].read) << i;
      }
   }

   // What a column pass hands over, row by row; NaN where a cell is no number.
   std::vector<std::pair<std::uint32_t, double>> column_pass(TTOA5File &file, std::uint32_t first, std::uint32_t last,
      std::int32_t column)
   {
      std::vector<std::pair<std::uint32_t, double>> taken;
      // Returning true from the callback asks for the next row. A pass that nobody stops returns
      // true itself, which is checked here on behalf of every caller.
      EXPECT_TRUE(file.ReadColumn(first, last, column, [&](std::uint32_t row, double value) {
         taken.emplace_back(row, value);
         return true;
      }));
      return taken;
   }

   // NaN compares unequal to itself, so two cells that are both no number need the extra test to
   // count as equal.
   bool same_value(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

   // The pass walks the lines itself: it reads every cell as a cell read
   // does, quoted commas, missing fields and all, in every shape of file.
   TEST(TOA5, AColumnPassReadsWhatCellReadsRead)
   {
      {
         Reader reader;
         std::string const lines = "\"2020-01-15 12:30:00\",0,\"a,b\",1.5\n"
                                   "\"2020-01-15 12:31:00\",1,\"c\",NAN\n"
                                   "\"2020-01-15 12:32:00\",2,\"d\"\n"
                                   "\"2020-01-15 12:33:00\",3,\"e\",-2e3\r\n";
         std::string const header = "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n"
                                    "\"TIMESTAMP\",\"RECORD\",\"L\",\"T\"\n\"TS\",\"RN\",\"\",\"C\"\n\"\",\"\",\"\",\"Smp\"\n";
         reader.file->IndexFile(reader.write("quoted.dat", header + lines));
         ASSERT_TRUE(reader.loaded());
         // Asks for rows 1 to 9 of a file with four, and the pass has to end by itself after the
         // fourth. Column 3 lies behind the quoted text, so a comma counted inside "a,b" would
         // hand over the wrong cell in row 1.
         auto const taken = column_pass(*reader.file, 1, 9, 3);
         // Row 2 holds the word NAN and row 3 has no fourth value at all; both come out as NaN.
         // Row 4 is the only line with a CR, which must not spoil the number -2e3.
         std::vector<double> const want{1.5, std::nan(""), std::nan(""), -2000};
         ASSERT_EQ(taken.size(), want.size());
         for(std::size_t i = 0; i < want.size(); ++i)
         {
            EXPECT_EQ(taken[i].first, i + 1);
            EXPECT_TRUE(same_value(taken[i].second, want[i])) << i << ": " << taken[i].second;
            EXPECT_TRUE(same_value(taken[i].second, reader.file->GetElementDouble(taken[i].first, 3))) << i;
         }
      }
      struct Case
      {
         Shape shape;
         Datagen::Toa5Flaw flaw;
      };
      for(Case const c: {Case{{false, false}, Datagen::Toa5Flaw::none}, Case{{true, true}, Datagen::Toa5Flaw::none},
             Case{{false, true}, Datagen::Toa5Flaw::long_lines}, Case{{true, false}, Datagen::Toa5Flaw::last_line_half}})
      {
         SCOPED_TRACE(testing::Message() << (c.shape.crlf ? "CR LF" : "LF") << (c.shape.varying ? ", varying" : ", equal")
                                         << ", flaw " << static_cast<int>(c.flaw));
         Reader reader;
         Datagen::Toa5Options options;
         options.lines = 9000;
         options.fields = 3;
         options.crlf = c.shape.crlf;
         options.varying = c.shape.varying;
         options.flaw = c.flaw;
         reader.file->IndexFile(generate(reader, "pass.dat", options));
         ASSERT_TRUE(reader.loaded(600s));
         std::uint32_t const total = reader.file->GetTotalLines();
         ASSERT_GT(total, 8000u);
         for(std::int32_t column: {1, 3, 4})
         {
            // From the middle of a run to past the end.
            auto const taken = column_pass(*reader.file, 777, total + 50, column);
            // Rows 777 to total are total - 776 values, 8224 for 9000 lines. The 50 rows asked for
            // past the end are not handed over at all, not even as NaN.
            ASSERT_EQ(taken.size(), total - 776u) << column;
            for(std::size_t i = 0; i < taken.size(); ++i)
            {
               ASSERT_EQ(taken[i].first, 777 + i);
               ASSERT_TRUE(same_value(taken[i].second, reader.file->GetElementDouble(taken[i].first, column)))
                  << "row " << taken[i].first << ", column " << column;
            }
         }
         // The stamps of scattered rows, read from their lines, are those of the cells.
         std::vector<std::uint32_t> rows;
         // Every 613th row, then the last and one past it. The list must come back with one stamp
         // for each row asked for, the one that does not exist included, and that one has to equal
         // what the single call gives.
         for(std::uint32_t row = 1; row <= total; row += 613)
            rows.push_back(row);
         rows.push_back(total);
         rows.push_back(total + 1);
         std::vector<TDateTime> const stamps = reader.file->GetTimeStamps(rows);
         ASSERT_EQ(stamps.size(), rows.size());
         for(std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(stamps[i], reader.file->GetTimeStamp(rows[i])) << "row " << rows[i];
      }
   }

   TEST(TOA5, AColumnPassStopsWhenTold)
   {
      Reader reader;
      reader.file->IndexFile(reader.write("sample.dat", sample_header + sample_lines));
      ASSERT_TRUE(reader.loaded());
      std::vector<std::uint32_t> rows;
      // The callback answers false at row 2: that row has already been handed over, row 3 is not,
      // and ReadColumn returns false to tell that the pass was cut short.
      EXPECT_FALSE(reader.file->ReadColumn(1, 3, 2, [&](std::uint32_t row, double) {
         rows.push_back(row);
         return row < 2;
      }));
      EXPECT_EQ(rows, (std::vector<std::uint32_t>{1, 2}));
   }
}

namespace
{
   // Row i: a stamp of minute i, the record i, the cell and what follows it.
   template <std::size_t N>
   std::string stamped_rows(std::string const (&cells)[N], std::string const &after)
   {
      std::string body;
      // The minute is a fixed 0 followed by i, so the stamps keep two digits only for arrays of up
      // to ten cells.
      for(std::size_t i = 0; i < N; ++i)
         body += "\"2020-01-15 12:0" + std::to_string(i) + ":00\"," + std::to_string(i) + "," + cells[i] + after + "\n";
      return body;
   }

   // What a view shows of a cell, however short, is the start of the whole
   // cell: decoded as UTF-8 or code page 1252 as the whole cell is, though
   // only its start is kept.
   TEST(TOA5, AStartOfACellIsDecodedAsTheWholeCell)
   {
      // In the second cell the byte FC near the end makes the whole cell code page 1252, so each
      // C3 BC at its start is two characters and not one. A start decoded on its own would be
      // valid UTF-8 and show something else. The last cell is built with its size because a C
      // string would stop at its NUL, and the - 1 leaves out the literal's closing NUL.
      std::string const cells[] = {
         "\"Gr\xC3\xBC\xC3\x9F" "e und mehr\"",            // UTF-8 throughout
         "\"\xC3\xBC\xC3\xBC\xC3\xBC and then \xFC\"",     // UTF-8 first, then a byte of code page 1252
         "\"\xFC\xDF and then \xC3\xBC\"",                 // code page 1252 first
         "\"plain at first, then \xFC\"",                   // ASCII first
         std::string("\"a\0\xC3\xBC then \xFC\"", sizeof "\"a\0\xC3\xBC then \xFC\"" - 1),   // a NUL before them
      };
      Reader reader;
      reader.file->IndexFile(reader.write("starts.dat", sample_header + stamped_rows(cells, "")));
      ASSERT_TRUE(reader.loaded());
      // Goes by the reader's total and not by the number of cells, since the NUL in the fifth cell
      // can make the count find further rows. Those have no expected text, but their starts still
      // have to agree with their whole cells.
      for(std::uint32_t row = 1; row <= reader.file->GetTotalLines(); ++row)
      {
         std::string const whole = reader.file->GetElement(row, 2);
         if(row <= std::size(cells))
         {
            EXPECT_EQ(whole, Utf8OrCp1252(cells[row - 1])) << row;
         }
         for(std::size_t bound: {1u, 3u, 7u, 12u})
         {
            bool cut = false;
            std::string const part = reader.file->GetElementPart(row, 2, bound, cut);
            // A part may be shorter than the bound, namely where the next character would not fit
            // whole. It must be the beginning of the full text, and cut has to be true exactly
            // when something of the cell was left out.
            EXPECT_LE(part.size(), bound);
            EXPECT_EQ(whole.compare(0, part.size(), part), 0) << row << " " << bound << ": " << part;
            EXPECT_EQ(cut, part.size() < whole.size()) << row << " " << bound;
         }
      }
   }
}

namespace
{
   // What a view shows of a giant cell costs a bounded read: its start is
   // judged by the bytes up to a window past the bound, so UTF-8 there shows
   // as UTF-8 even where a byte of code page 1252 comes later.
   TEST(TOA5, AStartOfAGiantCellIsJudgedWithinAWindowPastTheBound)
   {
      // Two bytes a round until three windows are filled, so the FC that ends the first cell lies
      // far beyond what a short read looks at.
      std::string utf8;
      while(utf8.size() < 3 * TIndexedTextFile::EncodingWindow)
         utf8 += "\xC3\xBC";
      std::string const cells[] = {"\"" + utf8 + "\xFC\"", "\"" + utf8 + "\""};
      Reader reader;
      reader.file->IndexFile(reader.write("giant.dat", sample_header + stamped_rows(cells, "")));
      ASSERT_TRUE(reader.loaded());
      for(std::uint32_t row: {1u, 2u})
      {
         bool cut = false;
         std::string const part = reader.file->GetElementPart(row, 2, 8, cut);
         EXPECT_TRUE(cut);
         // The bound is 8 bytes: the quote takes 1 and three characters of 2 bytes make 7. A
         // fourth would need 9, so the part stops at 7 instead of splitting it.
         EXPECT_EQ(part, "\"\xC3\xBC\xC3\xBC\xC3\xBC") << row;
      }
      // Read whole, the first cell turns to code page 1252, so its text does not begin with the
      // part shown above; only the second cell's does. The comparison stands inside EXPECT_TRUE,
      // where a failure does not print the giant texts.
      EXPECT_TRUE(reader.file->GetElement(1, 2) == Cp1252ToUtf8(cells[0])) << "the whole cell is judged whole";
      EXPECT_TRUE(reader.file->GetElement(2, 2) == cells[1]);
   }

   // NUL bytes in a cell are the cell's bytes: every row reads whole, and
   // the line count, which ends a line at a NUL, loses none of them.
   TEST(TOA5, NulBytesInACellAreReadAsItsBytes)
   {
      // The first two give their lengths because of the NULs in them. The third continues with FC
      // after its NUL, so the choice of code page 1252 has to take in bytes behind a NUL too.
      std::string const cells[] = {
         std::string("a\0b", 3),
         std::string("\0\0\0", 3),
         std::string("x\0", 2) + "\xFC",
      };
      Reader reader;
      reader.file->IndexFile(reader.write("nuls.dat", sample_header + stamped_rows(cells, ",end")));
      ASSERT_TRUE(reader.loaded());
      std::uint32_t row = 1;
      for(std::size_t i = 0; i < std::size(cells); ++i, ++row)
      {
         SCOPED_TRACE(i);
         std::string const stamp = "2020-01-15 12:0" + std::to_string(i) + ":00";
         // Rows that a NUL added to the count may lie between two records, so each cell's row is
         // looked up by its stamp, going on from the row found before. Running past the total
         // means that the record was lost.
         while(row <= reader.file->GetTotalLines() && reader.file->GetTimeStampString(row) != stamp)
            ++row;
         ASSERT_LE(row, reader.file->GetTotalLines()) << "dropped";
         EXPECT_EQ(reader.file->GetElement(row, 1), std::to_string(i));
         EXPECT_EQ(reader.file->GetElement(row, 2), Utf8OrCp1252(cells[i]));
         EXPECT_EQ(reader.file->GetElement(row, 3), "end");
      }
   }
}
