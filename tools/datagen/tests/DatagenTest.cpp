/*
 * Checks the TOA5, TOACI1 and CSV generators and the command-line parser that fills a Request for
 * them and for the TOB formats. Lines and headers are mostly compared as text straight from the
 * helpers; whole files go through a scratch directory and are read back. Several expected values
 * are fixed offsets or widths worked out from the default options, so a changed default start
 * time, interval or field count breaks them.
 */
#include "tools/datagen/Options.h"
#include "tools/datagen/TextWriters.h"
#include "tools/datagen/Toa5Writer.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

namespace
{
   TEST(Toa5Writer, LinesOfOneWidthOrMany)
   {
      Datagen::Toa5Options options;
      options.lines = 1000;
      // Records 100 to 999 all have three-digit numbers. The record number is not padded, as the
      // line of record 0 shows, so a shorter number would give a shorter line even at fixed value
      // widths.
      std::size_t const width = Datagen::toa5_line(options, 100).size();
      EXPECT_EQ(Datagen::toa5_line(options, 999).size(), width);
      // Value columns are numbered from 2, after the stamp at 0 and the record number at 1.
      EXPECT_EQ(Datagen::toa5_line(options, 0), "\"2020-01-01 00:00:00\",0," + Datagen::toa5_value(options, 0, 2) + ","
         + Datagen::toa5_value(options, 0, 3) + "," + Datagen::toa5_value(options, 0, 4) + "\n");
      // Record 1441 at one-minute intervals is one day and one minute after the start.
      EXPECT_EQ(Datagen::toa5_time_stamp(options, 24 * 60 + 1), "2020-01-02 00:01:00");
      options.varying = true;
      std::size_t shortest = 1000, longest = 0;
      for(std::uint64_t r = 0; r < 200; ++r)
      {
         shortest = std::min(shortest, Datagen::toa5_line(options, r).size());
         longest = std::max(longest, Datagen::toa5_line(options, r).size());
      }
      // The digits of record numbers 0 to 199 account for a difference of two bytes at most, so a
      // spread of more than ten must come from the values.
      EXPECT_LT(shortest + 10, longest);
   }

   TEST(Toa5Writer, FilesBySizeAndFlaw)
   {
      testsupport::ScratchDir scratch;
      Datagen::Toa5Options options;
      options.bytes = 100000;
      options.crlf = true;
      std::string const path = (scratch / "a.dat").string();
      std::uint64_t const lines = Datagen::write_toa5(path, options);
      std::string const bytes = testsupport::read_file(path);
      EXPECT_GE(bytes.size(), 100000u);
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
      // Rebuilds the size from the header and the returned number of lines, which ties the return
      // value to what is in the file. The helpers' text includes the line ends, so CR LF is
      // counted too.
      std::size_t expected = Datagen::toa5_header(options).size();
      for(std::uint64_t r = 0; r < lines; ++r)
         expected += Datagen::toa5_line(options, r).size();
      EXPECT_EQ(bytes.size(), expected);

      options.flaw = Datagen::Toa5Flaw::empty;
      Datagen::write_toa5(path, options);
      EXPECT_EQ(testsupport::read_file(path).size(), 0u);
      options.flaw = Datagen::Toa5Flaw::last_line_half;
      options.lines = 3;
      Datagen::write_toa5(path, options);
      std::string const half = testsupport::read_file(path);
      EXPECT_NE(half.substr(half.size() - 2), "\r\n");
   }

   TEST(Toa5Writer, ANameLineFarLongerThanTheDataLines)
   {
      Datagen::Toa5Options options;
      options.fields = 30;
      options.name_width = 45;
      std::string const header = Datagen::toa5_header(options);
      // The names are the second header line. The substr below keeps its line end, which the
      // search for the last name relies on.
      std::size_t const from = header.find('\n') + 1;
      std::string const names = header.substr(from, header.find('\n', from) + 1 - from);
      EXPECT_EQ(names.substr(0, 47), "\"TIMESTAMP\",\"RECORD\",\"Value1_abcdefghijklmnopqr");
      // Padding is an underscore and the alphabet, starting again after z: "Value30_" has 8
      // characters, a to z brings 26 and a to k the last 11, 45 in all.
      EXPECT_NE(names.find(",\"Value30_abcdefghijklmnopqrstuvwxyzabcdefghijk\"\n"), std::string::npos) << names;
      // The logger's shape: 1.1 to 1.7 kB of names over lines of 100 to 700 bytes.
      EXPECT_GE(names.size(), 1100u);
      // At width 45 each of the 30 names takes 48 bytes with its quotes and its comma or line end;
      // with 21 bytes for the first two names the line comes to 1461.
      EXPECT_LE(names.size(), 1700u);
      EXPECT_GE(Datagen::toa5_line(options, 0).size(), 100u);
      EXPECT_LE(Datagen::toa5_line(options, 0).size(), 700u);
      // A name already as long stays as it is.
      options.name_width = 6;
      EXPECT_NE(Datagen::toa5_header(options).find(",\"Value1\","), std::string::npos);
   }

   TEST(TextWriters, Toaci1AndCsvShapes)
   {
      Datagen::Toaci1Options toaci1;
      EXPECT_EQ(Datagen::toaci1_header(toaci1).substr(0, 11), "\"TOACI1\",\"S");
      EXPECT_EQ(Datagen::toaci1_line(toaci1, 0).substr(0, 24), "\"2020-01-01 00:00:00\",0,");
      Datagen::CsvOptions csv;
      csv.us_time = true;
      csv.delimiter = ';';
      EXPECT_EQ(Datagen::csv_time_stamp(csv, 1), "01/01/2020 00:01:00");
      EXPECT_EQ(Datagen::csv_header(csv), "TIMESTAMP;Value1;Value2;Value3\n");
      // The names move to the second header line, so the first is now filler text starting with
      // "Generated".
      csv.header_lines = 2;
      csv.names_line = 2;
      EXPECT_EQ(Datagen::csv_header(csv).substr(0, 9), "Generated");
      csv.flaw = Datagen::CsvFlaw::delimiter_at_line_end;
      std::string const line = Datagen::csv_line(csv, 3);
      EXPECT_EQ(line.substr(line.size() - 2), ";\n");
      // Quoted stamps; a line without a stamp has none to quote.
      Datagen::CsvOptions quoted;
      quoted.quoted_stamps = true;
      // 22 characters are the 19 of the stamp, two quotes and the delimiter.
      EXPECT_EQ(Datagen::csv_line(quoted, 1).substr(0, 22), "\"2020-01-01 00:01:00\",");
      // Quoting applies to the stamps of the data lines; the names stay bare.
      EXPECT_EQ(Datagen::csv_header(quoted), "TIMESTAMP,Value1,Value2,Value3\n");
      quoted.time_stamps = false;
      EXPECT_EQ(Datagen::csv_line(quoted, 1).substr(0, 2), "1,");
   }

   TEST(DatagenOptions, CommandLines)
   {
      Datagen::Request request;
      std::string error;
      EXPECT_TRUE(Datagen::parse_arguments({"toa5", "--lines", "5", "--crlf", "--flaw", "bom", "x.dat"}, request, error));
      EXPECT_EQ(request.toa5.lines, 5u);
      EXPECT_TRUE(request.toa5.crlf);
      EXPECT_EQ(request.toa5.flaw, Datagen::Toa5Flaw::bom);
      EXPECT_EQ(request.path, "x.dat");
      // Each command line gets a Request of its own, so an option left over from an earlier one
      // can't satisfy a check.
      Datagen::Request named;
      EXPECT_TRUE(Datagen::parse_arguments({"toa5", "--fields", "30", "--name-width", "45", "n.dat"}, named, error));
      EXPECT_EQ(named.toa5.name_width, 45);
      Datagen::Request csv;
      EXPECT_TRUE(Datagen::parse_arguments({"csv", "--delimiter", ";", "y.csv"}, csv, error));
      EXPECT_EQ(csv.delimiter, ';');
      EXPECT_FALSE(csv.quoted_stamps);
      Datagen::Request quoted;
      EXPECT_TRUE(Datagen::parse_arguments({"csv", "--quoted-stamps", "--lines", "3", "q.csv"}, quoted, error)) << error;
      EXPECT_TRUE(quoted.quoted_stamps);
      // The line count of a csv request is kept in its toa5 options, while the delimiter and the
      // quoting sit on the request itself.
      EXPECT_EQ(quoted.toa5.lines, 3u);
      testsupport::ScratchDir scratch;
      quoted.path = (scratch / "q.csv").string();
      EXPECT_EQ(Datagen::write_request(quoted), 3u);
      // The default header "TIMESTAMP,Value1,Value2,Value3" and its line end take 31 bytes, so the
      // first data line starts at offset 31.
      EXPECT_EQ(testsupport::read_file(quoted.path).substr(31, 22), "\"2020-01-01 00:00:00\",");
      Datagen::Request tob;
      // Gives every option a value of its own, so that one stored in the wrong field shows up.
      // Commas split the type list, and the length in ASCII(3) stays with its type.
      EXPECT_TRUE(Datagen::parse_arguments({"tob2", "--frames", "8", "--records-per-frame", "4", "--types",
         "SHORT,ASCII(3),IEEE8B", "--wrapped", "3", "--minor", "1,2", "--minor-after", "2", "--stamp", "77",
         "--spare", "5", "--interval", "5", "--flaw", "bad_stamps", "t.dat"}, tob, error)) << error;
      EXPECT_EQ(tob.tob.format, 2);
      EXPECT_EQ(tob.tob.frames, 8u);
      EXPECT_EQ(tob.tob.records_per_frame, 4u);
      EXPECT_EQ(tob.tob.types, (std::vector<std::string>{"SHORT", "ASCII(3)", "IEEE8B"}));
      EXPECT_EQ(tob.tob.wrapped, 3u);
      EXPECT_EQ(tob.tob.minor_records, (std::vector<std::uint32_t>{1, 2}));
      EXPECT_EQ(tob.tob.minor_after, 2u);
      EXPECT_EQ(tob.tob.stamp, 77);
      EXPECT_EQ(tob.tob.spare_bytes, 5u);
      EXPECT_EQ(tob.tob.interval_seconds, 5u);
      EXPECT_EQ(tob.tob.flaw, Datagen::TobFlaw::bad_stamps);
      EXPECT_EQ(tob.path, "t.dat");
      // Besides missing or malformed values, these cover options given to a format that doesn't
      // take them, two paths, and numbers beyond their limits. The type FOO is refused here even
      // though the unknown_type flaw writes it on purpose. The last case asks for ten 4096-byte
      // fields in 65535 records a frame: 40960 x 65535 bytes, about 2.7 GB.
      for(std::vector<std::string> const &bad: std::vector<std::vector<std::string>>{{}, {"tob9", "x"}, {"toa5"},
             {"csv", "--delimiter", ";;", "x"}, {"toa5", "--quoted-stamps", "x"}, {"toaci1", "--quoted-stamps", "x"},
             {"toa5", "--lines"}, {"toa5", "--lines", "-1", "x"}, {"toa5", "--flaw", "odd", "x"}, {"toa5", "a", "b"},
             {"toa5", "--fields", "99999", "x"}, {"toa5", "--name-width", "1001", "x"}, {"csv", "--name-width", "9", "x"}, {"tob3", "--types", "IEEE4,FOO", "x"},
             {"tob3", "--records-per-frame", "0", "x"}, {"tob1", "--lines", "5", "x"}, {"tob2", "--minor", "1,x", "x"},
             {"tob3", "--flaw", "bom", "x"}, {"tob3", "--types", "ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096),ASCII(4096)", "--records-per-frame", "65535", "x"}})
      {
         Datagen::Request other;
         EXPECT_FALSE(Datagen::parse_arguments(bad, other, error));
         EXPECT_FALSE(error.empty());
      }
   }
}
