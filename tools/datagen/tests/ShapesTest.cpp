/*
 * Drives the generator from end to end: a command line is parsed into a request, the request is
 * written to a file in a scratch folder, and the bytes read back are judged here. The lines and
 * fields are split by two small helpers of this test, so a quoting mistake in the writer cannot
 * hide behind the same mistake in the reader. One test runs the shape table in bulk, one looks for
 * a telling line per shape, one covers combined shapes, sizes and refused command lines, and the
 * last compares the printed list with the table.
 */
#include "tools/datagen/Options.h"
#include "tools/datagen/Shapes.h"
#include "tools/datagen/TobWriter.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace
{
   // The fields of one line of a quoted comma file, read apart from the
   // writer: commas inside quotes belong to the field.
   std::vector<std::string> fields_of(std::string const &line)
   {
      // Starting with one empty field makes n commas outside quotes give n + 1 fields, so an empty
      // line counts as one field and a trailing comma adds an empty one.
      std::vector<std::string> fields(1);
      bool quoted = false;
      // The quotes stay in the field, so "a,b",1 gives the two fields "a,b" and 1. A doubled quote
      // flips the state twice and leaves it as it was. A carriage return is dropped, so both kinds
      // of line end give the same fields.
      for(char c: line)
         if(c == '"')
            quoted = !quoted, fields.back() += c;
         else if(c == ',' && !quoted)
            fields.emplace_back();
         else if(c != '\r')
            fields.back() += c;
      return fields;
   }

   // Splits at the line feed alone: a carriage return stays at the end of its line, which the
   // --crlf check further down needs. A final line feed adds no empty line, so the number of lines
   // can be compared with the number of records.
   std::vector<std::string> lines_of(std::string const &text)
   {
      std::vector<std::string> lines;
      std::istringstream in(text);
      for(std::string line; std::getline(in, line);)
         lines.push_back(line);
      return lines;
   }

   // Header lines before the first record, by format and shape.
   std::size_t header_lines(Datagen::Shape const &shape)
   {
      std::string const format = shape.format;
      if(format == "toa5")
         return 4;
      if(format == "toaci1")
         return 2;
      return std::string(shape.name) == "csv-other-maker" ? 2 : 1;
   }

   // Every shape is made small by its name, and each record of a text shape
   // has as many fields as its names line (bar a record the shape cuts).
   TEST(DatagenShapes, EveryShapeIsMadeAndItsRecordsHaveTheFieldsOfItsNames)
   {
      testsupport::ScratchDir scratch;
      for(Datagen::Shape const &shape: Datagen::shapes())
      {
         std::string const name = shape.name;
         // Passed over before anything is parsed or written, so this test says nothing about that
         // shape.
         if(name == "db-million")
            continue;
         SCOPED_TRACE(name);
         Datagen::Request request;
         std::string error;
         std::string const path = (scratch / (name + ".out")).string();
         ASSERT_TRUE(Datagen::parse_arguments({shape.format, "--shape", name, path}, request, error)) << error;
         std::uint64_t const records = Datagen::write_request(request);
         std::string const text = testsupport::read_file(path);
         EXPECT_FALSE(text.empty());
         // Comparing two truth values checks both directions: these two shapes must report 0
         // records, and each other shape made here must report at least one.
         bool const empty_shape = name == "header-only" || name == "tob1-header-only";
         EXPECT_EQ(records == 0, empty_shape) << records;
         std::string const format = shape.format;
         // The remaining formats are not split into lines; for them the test ends with the file
         // not being empty and the record count.
         if(format != "toa5" && format != "toaci1" && format != "csv")
            continue;
         std::vector<std::string> const lines = lines_of(text);
         std::size_t const first = header_lines(shape);
         // Must come before the subtraction and the indexing below: the sizes are unsigned, so a
         // file shorter than its header would make whole - first wrap to a huge number.
         ASSERT_GE(lines.size(), first);
         // The last line of cut-mid-record is a partial one. It is left out of both checks, so the
         // returned count is expected to cover whole records alone.
         std::size_t const whole = name == "cut-mid-record" ? lines.size() - 1 : lines.size();
         EXPECT_EQ(whole - first, records) << "a record line per record";
         // Finds the names line by counting back from the first record: 4 - 3 = 1 for toa5, 2 - 1
         // = 1 for toaci1 and csv-other-maker, 1 - 1 = 0 for the other csv shapes.
         std::size_t const names = fields_of(lines[first - (format == "toa5" ? 3 : 1)]).size();
         for(std::size_t i = first; i < whole; ++i)
            EXPECT_EQ(fields_of(lines[i]).size(), names) << lines[i];
         EXPECT_LE(text.size(), 65536u) << "small by default";
      }
   }

   // What the shapes promise, read from the files they make.
   TEST(DatagenShapes, WhatEachShapeSaysIsInItsFile)
   {
      struct Case
      {
         char const *shape;
         char const *format;
         std::size_t line;   // 0-based line of the file
         char const *starts; // what that line starts with
      } const cases[] = {
         {"fractions-10hz", "toa5", 5, "\"2020-01-01 00:00:00.1\","},
         {"fractions-10hz", "toa5", 14, "\"2020-01-01 00:00:01\","},   // no ".0" on a whole second
         {"fractions-2-and-4", "toa5", 5, "\"2020-01-01 00:00:00.2704\","},
         {"clock-1939", "toa5", 4, "\"1939-01-01 00:00:00\",0,"},
         {"duplicate-stamps", "toa5", 5, "\"2020-01-01 00:00:00\",1,"},
         {"records-from-9.5m", "toa5", 4, "\"2020-01-01 00:00:00\",9500000,"},
         {"nan-stamps", "toa5", 4, "\"NAN\",0,"},
         {"no-record-column", "toa5", 1, "\"TIMESTAMP\",\"Value1\""},
         {"odd-names", "toa5", 1, "\"TIMESTAMP\",\"RECORD\",\"DataRecordSize(1,1)\",\"Temp_Avg(1)\""},
         {"empty-units", "toa5", 2, "\"\",\"\",\"\""},
         {"odd-header", "toa5", 0, "\"TOA5\",\"Weir North 2\",\"CR1000X\",\"E11654\""},
         {"bom", "toa5", 0, "\xEF\xBB\xBF\"TOA5\""},
         {"csv-bom-quoted-names", "csv", 0, "\xEF\xBB\xBF\"Date, time\",\"Temp 1, air (\xC2\xB0" "C)\""},
         {"csv-other-maker", "csv", 2, "01/01/20 00:00,"},
         {"csv-counting", "csv", 1, "0,"},
      };
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.shape);
         Datagen::Request request;
         std::string error;
         // Each case writes to the same path, so a write has to replace what the case before left
         // there.
         std::string const path = (scratch / "f").string();
         ASSERT_TRUE(Datagen::parse_arguments({c.format, "--shape", c.shape, "--lines", "20", path}, request, error)) << error;
         Datagen::write_request(request);
         std::vector<std::string> const lines = lines_of(testsupport::read_file(path));
         // Stops the test before an index past the end; 20 lines are asked for, and the highest
         // index in the table is 14.
         ASSERT_GT(lines.size(), c.line);
         // A search backwards from position 0 can match only at the start, so this is a test for a
         // prefix: the result is 0 or npos.
         EXPECT_EQ(lines[c.line].rfind(c.starts, 0), 0u) << lines[c.line];
      }
   }

   TEST(DatagenShapes, ShapesCombineAndTheirMistakesAreSaid)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "f").string();
      Datagen::Request request;
      std::string error;
      // Two shapes joined by a comma both act on one request, and a further option adds to them.
      ASSERT_TRUE(Datagen::parse_arguments({"toa5", "--shape", "long-names,nan-columns", "--crlf", path}, request, error))
         << error;
      EXPECT_EQ(request.toa5.fields, 105);
      EXPECT_EQ(request.toa5.nan_columns, 2);
      EXPECT_TRUE(request.toa5.crlf);
      EXPECT_EQ(request.toa5.lines, 10u);
      Datagen::write_request(request);
      std::vector<std::string> const lines = lines_of(testsupport::read_file(path));
      // Four header lines and the 10 records expected above.
      ASSERT_EQ(lines.size(), 14u);
      EXPECT_GT(lines[1].size(), 1100u) << "the names line";
      EXPECT_LT(lines[4].size() * 2, lines[1].size()) << "a data line less than half as long";
      // Two quoted NAN of five characters each, the comma between them and the carriage return
      // make 12. The carriage return is still there because lines_of cuts at the line feed only.
      EXPECT_EQ(lines[4].substr(lines[4].size() - 12), "\"NAN\",\"NAN\"\r");

      Datagen::Request sized;
      ASSERT_TRUE(Datagen::parse_arguments({"toa5", "--shape", "crlf", "--bytes", "100000", path}, sized, error));
      EXPECT_EQ(sized.toa5.lines, 0u) << "a size asked for stands";

      // A binary shape grows by frames to the size asked, its ring and minor frames kept.
      Datagen::Request ring;
      ASSERT_TRUE(Datagen::parse_arguments({"tob3", "--shape", "tob3-lived-ring", "--bytes", "1000000", path}, ring, error))
         << error;
      // The two checks together pin the smallest number of frames that reaches the size: one frame
      // fewer must fall short. Frames of 1024 bytes, for example, would have to number 977, as 976
      // of them make 999424.
      EXPECT_GE(ring.tob.frames * Datagen::tob_frame_size(ring.tob), 1000000u);
      EXPECT_LT((ring.tob.frames - 1) * Datagen::tob_frame_size(ring.tob), 1000000u);
      EXPECT_EQ(ring.tob.wrapped, 9u);
      EXPECT_EQ(ring.tob.minor_after, 14u);
      Datagen::Request empty;
      ASSERT_TRUE(Datagen::parse_arguments({"tob1", "--shape", "tob1-header-only", "--bytes", "1000000", path}, empty, error));
      EXPECT_EQ(empty.tob.frames, 0u) << "a file of no record stays so";

      // The text is compared from its start only, so for the last three rows it is enough that the
      // message begins with the option at fault. In the row with lf,tob3-ring the first shape fits
      // toa5, and the message has to name the second.
      struct Bad
      {
         std::vector<std::string> args;
         char const *says;
      } const bad[] = {
         {{"toa5", "--shape", "no-such-shape", "x"}, "unknown shape no-such-shape"},
         {{"csv", "--shape", "crlf", "x"}, "the shape crlf is of toa5, not csv"},
         {{"toa5", "--shape", "lf,tob3-ring", "x"}, "the shape tob3-ring is of tob3, not toa5"},
         {{"toa5", "--start-year", "99", "x"}, "--start-year"},
         {{"toa5", "--interval-us", "0", "x"}, "--interval-us"},
         {{"toa5", "--station", "a\"b", "x"}, "--station"},
      };
      for(Bad const &b: bad)
      {
         // A fresh request and message for each row, so that nothing set by one refused command
         // line can pass for the result of the next.
         Datagen::Request r;
         std::string said;
         EXPECT_FALSE(Datagen::parse_arguments(b.args, r, said)) << b.args[2];
         EXPECT_EQ(said.rfind(b.says, 0), 0u) << said;
      }
   }

   TEST(DatagenShapes, TheListNamesEachShapeOnceOnALineOfItsOwn)
   {
      std::string const list = Datagen::shape_list();
      std::set<std::string> names;
      // The name is the text up to the first space; on a line without one, find gives npos and
      // substr takes the whole line. A first word that is no shape's name would add to the set and
      // upset the size compared below.
      for(std::string const &line: lines_of(list))
         names.insert(line.substr(0, line.find(' ')));
      EXPECT_EQ(names.size(), Datagen::shapes().size());
      for(Datagen::Shape const &shape: Datagen::shapes())
         EXPECT_EQ(names.count(shape.name), 1u) << shape.name;
   }
}
