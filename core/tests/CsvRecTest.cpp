/*
 * Reads comma separated records from streams and C files and compares their fields and the
 * positions of the quoted ones. One table of inputs goes through both kinds of reader, so they
 * must follow the same rules. Later tests read several records in turn, because each read must
 * start afresh and stop right behind its line feed, leaving the rest for whoever reads next. To
 * prove that, two readers with different buffering advance side by side and their positions are
 * compared after each record.
 */
#include "core/CsvRec.h"

#include "testsupport/UnbufferedInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   // Fields are copied with their length, so a zero byte inside one wouldn't cut it short.
   std::vector<std::string> fields_of(Qel::CsvRec const &rec)
   {
      std::vector<std::string> rtn;
      for(auto const &f: rec)
         rtn.emplace_back(f.c_str(), f.length());
      return rtn;
   }

   // quoted lists the zero-based positions of fields in which a quote was seen, even in the
   // middle: ab"c,d"e is one field, abc,de, at position 0.
   struct CsvCase
   {
      char const *input;
      std::vector<std::string> fields;
      std::vector<std::uint32_t> quoted;
   };

   // Q marks a double quote and B a backslash in the spelled cases below.
   std::vector<CsvCase> const cases = {
      { "a,b,c\n", { "a", "b", "c" }, { } },
      { "a,\n", { "a", "" }, { } },
      { "\n", { "" }, { } },
      { "", { "" }, { } },
      { "a,b\r\n", { "a", "b" }, { } },
      { "a\rb,c\n", { "ab", "c" }, { } },
      { "\"TOA5\",\"stn\"\n", { "TOA5", "stn" }, { 0, 1 } },
      { "x,\"TOA5\",y\n", { "x", "TOA5", "y" }, { 1 } },
      { "ab\"c,d\"e\n", { "abc,de" }, { 0 } },
      { "\"say \"\"hi\"\"\"\n", { "say hi" }, { 0 } },
      { "a\\,b\n", { "a,b" }, { } },
      { "a\\\"b\n", { "a\"b" }, { } },
      { "a\\\nb,c\n", { "a\nb", "c" }, { } },
      { "a\\\\,b\n", { "a\\", "b" }, { } },
      { "a\\", { "a" }, { } },
      { "\"open,still open\nnext", { "open,still open" }, { 0 } },
      { "  a , b\t\n", { "  a ", " b\t" }, { } },
      { "\xe9\x80,\xff\n", { "\xe9\x80", "\xff" }, { } },
   };
}

TEST(CsvRec, ReadsOneRecordFromStreamAndFile)
{
   // A quote switches quoting on or off and is dropped, so a doubled one leaves nothing behind. A
   // backslash makes the next character plain, even a line feed, and carriage returns vanish. An
   // unescaped line feed ends the record even inside quotes. Empty input still gives one empty
   // field.
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.input);
      std::string const text(c.input);

      std::istringstream in(text);
      Qel::CsvRec from_stream;
      from_stream.read(in);
      EXPECT_EQ(fields_of(from_stream), c.fields);
      EXPECT_EQ(from_stream.get_quoted_positions(), c.quoted);

      FILE *f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      std::fwrite(text.data(), 1, text.size(), f);
      // Going from writing to reading on the same C stream needs a repositioning call in between.
      std::rewind(f);
      Qel::CsvRec from_file;
      from_file.read(f);
      std::fclose(f);
      EXPECT_EQ(fields_of(from_file), c.fields);
      EXPECT_EQ(from_file.get_quoted_positions(), c.quoted);
   }
}

TEST(CsvRec, EachReadStartsAFreshRecordOutsideQuotes)
{
   // The first record ends with its quote still open. If that state were carried over, the comma
   // after b would be taken as text and the second record would have one field.
   std::istringstream in("\"unclosed,a\nb,\"c\"\n\\");
   Qel::CsvRec rec;
   rec.read(in);
   EXPECT_EQ(fields_of(rec), (std::vector<std::string>{ "unclosed,a" }));
   rec.read(in);
   EXPECT_EQ(fields_of(rec), (std::vector<std::string>{ "b", "c" }));
   EXPECT_EQ(rec.get_quoted_positions(), (std::vector<std::uint32_t>{ 1 }));
   // A dangling backslash at the end of input escapes nothing.
   rec.read(in);
   EXPECT_EQ(fields_of(rec), (std::vector<std::string>{ "" }));
   EXPECT_TRUE(in.eof());
   // Reading again at the end gives one empty field rather than the fields of the previous record.
   rec.read(in);
   EXPECT_EQ(fields_of(rec), (std::vector<std::string>{ "" }));
}

TEST(CsvRec, CopyTakesFieldsButNotQuotedPositions)
{
   std::istringstream in("\"a\",b\n");
   Qel::CsvRec rec;
   rec.read(in);
   Qel::CsvRec copy(rec);
   EXPECT_EQ(fields_of(copy), fields_of(rec));
   EXPECT_TRUE(copy.get_quoted_positions().empty());
   // The record has two fields, so index 2 is the first one out of range, and indexing is checked.
   EXPECT_THROW(copy[2], std::out_of_range);
}

TEST(CsvRec, StopsRightAfterTheLineFeedWhateverTheStreamBuffer)
{
   // The records include an escaped line feed, an empty line, an open quote and a last line
   // without a line feed.
   std::string const text = "a,\"b,c\"\nx\\\ny\r\n\n\"q\nlast";
   std::istringstream buffered(text);
   testsupport::UnbufferedInput unbuffered_buf(text);
   std::istream unbuffered(&unbuffered_buf);
   Qel::CsvRec a, b;
   do
   {
      a.read(buffered);
      b.read(unbuffered);
      EXPECT_EQ(fields_of(a), fields_of(b));
      EXPECT_EQ(a.get_quoted_positions(), b.get_quoted_positions());
      EXPECT_EQ(buffered.rdstate(), unbuffered.rdstate());
      // After a failed read tellg returns -1, so positions are compared only while the stream is
      // good.
      if(buffered)
      {
         // the next reader finds the rest of the text where it begins
         EXPECT_EQ(static_cast<std::size_t>(buffered.tellg()), unbuffered_buf.position());
      }
   }
   while(buffered);
   // A record ended by the end of the input leaves the stream failed but is still delivered. A
   // loop that tests the stream before using the record would lose this one.
   EXPECT_EQ(fields_of(a), (std::vector<std::string>{ "last" }));
}

TEST(CsvRec, StopsRightAfterTheLineFeedWhateverTheFileBuffer)
{
   std::string const text = "a,\"b,c\"\nx\\\ny\r\n\n\"q\nlong field that spans refills,z\nlast";
   std::istringstream expected_in(text);
   // unbuffered, a buffer of three bytes, the default
   for(std::size_t buffer_size: { std::size_t(0), std::size_t(3), std::size_t(BUFSIZ) })
   {
      SCOPED_TRACE(buffer_size);
      FILE *f = std::tmpfile();
      ASSERT_NE(f, nullptr);
      // The extra byte keeps the vector from being empty for size 0. The stream uses this memory
      // until it is closed, so fclose has to come before the vector goes out of scope.
      std::vector<char> file_buffer(buffer_size + 1);
      // setvbuf has to be called before any other operation on the stream, hence ahead of the
      // write.
      if(buffer_size == 0)
         std::setvbuf(f, nullptr, _IONBF, 0);
      else
         std::setvbuf(f, file_buffer.data(), _IOFBF, buffer_size);
      std::fwrite(text.data(), 1, text.size(), f);
      std::rewind(f);
      std::istringstream in(text);
      Qel::CsvRec from_file, from_stream;
      do
      {
         from_stream.read(in);
         from_file.read(f);
         EXPECT_EQ(fields_of(from_file), fields_of(from_stream));
         EXPECT_EQ(from_file.get_quoted_positions(), from_stream.get_quoted_positions());
         EXPECT_EQ(std::feof(f) != 0, in.eof());
         if(in)
         {
            // Whatever the reader takes in ahead must be given back, or the file position would
            // lie beyond the line feed.
            EXPECT_EQ(std::ftell(f), static_cast<long>(in.tellg()));
         }
      }
      while(in);
      EXPECT_EQ(fields_of(from_file), (std::vector<std::string>{ "last" }));
      // a byte put back is read first
      std::rewind(f);
      // The byte put back exists only in the C stream, not in the file. Getting "qa" shows that
      // the reader goes through the stream's own state.
      std::ungetc('q', f);
      from_file.read(f);
      EXPECT_EQ(fields_of(from_file), (std::vector<std::string>{ "qa", "b,c" }));
      std::fclose(f);
   }
}
