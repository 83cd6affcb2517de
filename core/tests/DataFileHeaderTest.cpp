/*
 * Checks how data files are recognised by their first bytes, compared with an expected header,
 * backed up under a new name and tested for a leading timestamp. The fixture writes small files
 * into a scratch directory and hands their paths to the Qel functions, so those tests run against
 * real files, while the timestamp cases work on plain strings and need no fixture. Results come
 * back as codes, with the end position and the message going through optional pointers.
 */
#include "core/DataFileHeader.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
   class DataFileHeaderTest: public ::testing::Test
   {
   protected:
      // Must stay declared before dir: members are initialised in declaration order, and dir is
      // taken from scratch.path().
      testsupport::ScratchDir scratch;
      fs::path const dir = scratch.path();

      // Returns the full path for the Qel calls. Writing a name again has to replace the earlier
      // content, because the table loops reuse one file name for every case.
      std::string write(char const *name, std::string const &content)
      {
         fs::path const path = dir / name;
         testsupport::write_file(path, content);
         return path.string();
      }

      static std::string read(std::string const &path)
      { return testsupport::read_file(path); }
   };

   // Serves both as file content and as the expected header. A file holding just this text
   // therefore has its end position at toa5_header.size().
   std::string const toa5_header =
      "\"TOA5\",\"stn\",\"CR1000\",\"1234\",\"CR1000.Std.32\",\"CPU:prog.CR1\",\"4521\",\"Table1\"\r\n"
      "\"TIMESTAMP\",\"RECORD\",\"T\"\r\n"
      "\"TS\",\"RN\",\"degC\"\r\n"
      "\"\",\"\",\"Avg\"\r\n";
}

TEST_F(DataFileHeaderTest, DetectsTypeFromFirstBytes)
{
   // Leading blanks and line ends are skipped and the TOA names match in either case, but an
   // upper-case QELXML root is not accepted. A quoted first field still means CSV when it holds a
   // timestamp. The separator decides between CSV and printable: "12,13,14" against "12 13 14",
   // while a first line without one, "1213", stays unknown. Two characters are too few to judge,
   // so "ab" is unknown and "abc" is binary.
   struct { char const *content; int type; } const cases[] = {
      { " \t\r\n\n  \"toa5\",\"stn\"\r\n", Qel::data_file_type_toa5 },
      { "\"TOACI1\",\"stn\",\"tbl\"\n", Qel::data_file_type_toaci1 },
      { "\"toaqel\",\"stn\"\n", Qel::data_file_type_toaci1 },
      { "\"TOARI1\"\n", Qel::data_file_type_toaci1 },
      { "\"TOB1\",\"x\"\n", Qel::data_file_type_tob1 },
      { "\"TOB2\"\n", Qel::data_file_type_tob2 },
      { "\"TOB3\"\n", Qel::data_file_type_tob3 },
      { "\"TOA5", Qel::data_file_type_toa5 },
      { "\"2020-01-01 00:00:00\",1,2.5\n", Qel::data_file_type_csv },
      { "\"other\",1\n", Qel::data_file_type_unknown },
      { "12 13 14\n", Qel::data_file_type_printable },
      { "12,13,14\n", Qel::data_file_type_csv },
      { ",13\n", Qel::data_file_type_csv },
      { "1213\n14\n15\n", Qel::data_file_type_unknown },
      { "<?xml version=\"1.0\"?>\n<qelxml>\n", Qel::data_file_type_xml },
      { "<?xml version=\"1.0\"?>\n<QELXML>\n", Qel::data_file_type_unknown },
      { "ab", Qel::data_file_type_unknown },
      { "abc", Qel::data_file_type_binary },
      { "\n\n\x01\x02\x03", Qel::data_file_type_binary },
      { "", Qel::data_file_type_unknown },
      { " \r\n\t", Qel::data_file_type_unknown },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.content);
      std::string const name = write("data.dat", c.content);
      // Starts at a value no file size can have, so a call that leaves it unset fails the check
      // below.
      std::int64_t end_pos = -7;
      EXPECT_EQ(Qel::detect_data_file_type(name.c_str(), &end_pos), c.type);
      // Without a closing data tag the end position is the file size, also for unknown types and
      // the empty file. The content is measured as a C string, so a case must not contain a zero
      // byte.
      EXPECT_EQ(end_pos, static_cast<std::int64_t>(std::string(c.content).size()));
   }
   // A file that cannot be opened gives -1, not the unknown type. The end position pointer may be
   // left out.
   EXPECT_EQ(Qel::detect_data_file_type((dir / "missing").c_str()), -1);
}

TEST_F(DataFileHeaderTest, XmlEndPositionIsTheClosingDataTagNearTheEnd)
{
   // The start is 43 characters long, so with the 2000-byte body the closing data tag sits at
   // 2043, while the file is 2060 bytes long. The end position is where the tag begins, which
   // leaves the closing tags out of the data.
   std::string const start = "<?xml version=\"1.0\"?>\n<qelxml><head/><data>";
   std::string const body(2000, 'r');
   std::string const with_tag = start + body + "</data></qelxml>\n";
   std::int64_t end_pos = 0;
   EXPECT_EQ(Qel::detect_data_file_type(write("a.xml", with_tag).c_str(), &end_pos), Qel::data_file_type_xml);
   EXPECT_EQ(end_pos, static_cast<std::int64_t>(with_tag.find("</data>")));

   // With no closing tag the data runs to the end of the file, so the size is reported.
   std::string const without_tag = start + body;
   EXPECT_EQ(Qel::detect_data_file_type(write("b.xml", without_tag).c_str(), &end_pos), Qel::data_file_type_xml);
   EXPECT_EQ(end_pos, static_cast<std::int64_t>(without_tag.size()));

   // Here the tag follows the start directly, at 43, which covers a file with no data at all.
   std::string const small = start + "</data></qelxml>";
   EXPECT_EQ(Qel::detect_data_file_type(write("c.xml", small).c_str(), &end_pos), Qel::data_file_type_xml);
   EXPECT_EQ(end_pos, static_cast<std::int64_t>(small.find("</data>")));
}

TEST_F(DataFileHeaderTest, TypeNames)
{
   // The index is the numeric type code, so this order pins the values as well as the names. Codes
   // just outside 0 to 9 fall back to "unknown".
   char const *const names[] = {
      "unknown", "TOACI1", "TOA5", "TOB1", "TOB2", "TOB3", "QELXML", "CSV", "PRINTABLE", "BINARY"
   };
   for(int i = 0; i < 10; ++i)
      EXPECT_STREQ(Qel::data_file_type_name(i), names[i]);
   EXPECT_STREQ(Qel::data_file_type_name(-1), "unknown");
   EXPECT_STREQ(Qel::data_file_type_name(10), "unknown");
}

TEST_F(DataFileHeaderTest, CheckRefusesWrongTypeAndLargeFiles)
{
   // The type mismatch is reported before any header text matters, and the message replaces the
   // old one, naming the type found first and the expected type second.
   std::string const tob1 = write("t.dat", "\"TOB1\",\"stn\",\"CR1000\",\"1\",\"os\",\"prog\",\"1\",\"tbl\"\r\n");
   Qel::StrAsc message("old");
   EXPECT_EQ(
      Qel::check_data_file_header(
         tob1.c_str(), Qel::data_file_type_toa5, toa5_header.data(), toa5_header.size(), nullptr, &message, 0),
      Qel::check_wrong_type);
   EXPECT_STREQ(message.c_str(), "the existing format, TOB1, is not the same as the expected format, TOA5");

   std::string const toa5 = write("a.dat", toa5_header);
   // The limit is exclusive: a file of exactly len bytes is refused with limit len and accepted
   // with len + 1.
   std::int64_t const len = static_cast<std::int64_t>(toa5_header.size());
   message = "old";
   EXPECT_EQ(
      Qel::check_data_file_header(
         toa5.c_str(), Qel::data_file_type_toa5, toa5_header.data(), toa5_header.size(), nullptr, &message, len),
      Qel::check_too_large);
   EXPECT_EQ(std::string(message.c_str()), "the file is larger than " + std::to_string(len) + " bytes");

   // On agreement the message must keep its old text, so callers can tell from the result code
   // alone whether it was written.
   message = "old";
   std::int64_t end_pos = 0;
   EXPECT_EQ(
      Qel::check_data_file_header(
         toa5.c_str(), Qel::data_file_type_toa5, toa5_header.data(), toa5_header.size(), &end_pos, &message, len + 1),
      Qel::check_headers_agree);
   EXPECT_STREQ(message.c_str(), "old");
   EXPECT_EQ(end_pos, len);
   EXPECT_EQ(
      Qel::check_data_file_header(toa5.c_str(), Qel::data_file_type_toa5, toa5_header.data(), toa5_header.size()),
      Qel::check_headers_agree);

   EXPECT_EQ(
      Qel::check_data_file_header(
         (dir / "missing").c_str(), Qel::data_file_type_toa5, toa5_header.data(), toa5_header.size(), nullptr, &message),
      Qel::check_cannot_open);
}

TEST_F(DataFileHeaderTest, CheckDispatchesOnTheDetectedType)
{
   // The expected type equals the detected one in each row, so no row can end in a type mismatch.
   // TOB2 and TOB3 are recognised but not compared, and the three types without a header agree
   // with an empty one. An undetected type gives check_no_type even when unknown is what the
   // caller expected.
   struct { char const *content; int type; int result; } const cases[] = {
      { "\"TOB2\",\"x\"\n", Qel::data_file_type_tob2, Qel::check_no_comparison },
      { "\"TOB3\",\"x\"\n", Qel::data_file_type_tob3, Qel::check_no_comparison },
      { "1,2,3\n", Qel::data_file_type_csv, Qel::check_headers_agree },
      { "1 2 3\n", Qel::data_file_type_printable, Qel::check_headers_agree },
      { "abc", Qel::data_file_type_binary, Qel::check_headers_agree },
      { "ab", Qel::data_file_type_unknown, Qel::check_no_type },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.content);
      std::string const name = write("d.dat", c.content);
      EXPECT_EQ(Qel::check_data_file_header(name.c_str(), c.type, "", 0), c.result);
   }
}

TEST_F(DataFileHeaderTest, BackupTakesTheFirstFreeNumber)
{
   // The plain .bak and .1.bak names are taken, so the search has to go on to .2.bak and leave
   // both older backups as they were.
   std::string const name = write("log.dat", "current");
   write("log.dat.bak", "first");
   write("log.dat.1.bak", "second");
   ASSERT_TRUE(Qel::make_backup_file(name.c_str(), "bak", true, false));
   EXPECT_EQ(read(name + ".2.bak"), "current");
   EXPECT_EQ(read(name + ".bak"), "first");
   EXPECT_TRUE(fs::exists(name));

   // Without the search the backup name is overwritten.
   ASSERT_TRUE(Qel::make_backup_file(name.c_str(), "bak", false, false));
   EXPECT_EQ(read(name + ".bak"), "current");

   // The last argument asks for the original to be removed, so from here on log.dat no longer
   // exists.
   ASSERT_TRUE(Qel::make_backup_file(name.c_str(), "old", false, true));
   EXPECT_EQ(read(name + ".old"), "current");
   EXPECT_FALSE(fs::exists(name));

   // With the source gone, both the searching and the overwriting form must report failure.
   EXPECT_FALSE(Qel::make_backup_file(name.c_str(), "bak", true, true));
   EXPECT_FALSE(Qel::make_backup_file(name.c_str(), "bak", false, false));
}

TEST(LooksLikeTimestamp, Cases)
{
   // A separator, blank or T, is required after the day, but the time may stop at any point. The
   // year may be empty, as in "-1-2 ", the month may not. A time field is range-checked once its
   // terminator is seen: "23:60" passes, "23:60:" does not. Hour 24 is accepted and 25 is refused.
   // A leading quote is refused, so a quoted field has to be passed without it.
   struct { char const *text; bool expected; } const cases[] = {
      { "2020-01-02 ", true },
      { "2020-01-02T", true },
      { "2020-01-02 13", true },
      { "2020-01-02 13:45:10.5", true },
      { "2020-01-02 13:45:10.", true },
      { "2020-01-02 13:45:10", true },
      { "-1-2 ", true },
      { "2020-01-02", false },
      { "2020-13-02 ", false },
      { "2020-12-31 ", true },
      { "2020-12-32 ", false },
      { "2020-1-2 24:59:59.", true },
      { "2020-1-2 25:00", false },
      { "2020-1-2 23:60", true },
      { "2020-1-2 23:60:", false },
      { "2020-1-2 23:59:60.", false },
      { "20201-01-02 ", false },
      { "2020-001-02 ", false },
      { "2020--02 ", false },
      { "2020/01/02 ", false },
      { "\"2020-01-02 00:00:00\"", false },
      { "", false },
   };
   for(auto const &c: cases)
      EXPECT_EQ(Qel::looks_like_timestamp(c.text), c.expected) << c.text;
}
