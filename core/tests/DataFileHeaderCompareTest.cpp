/*
 * Compares the header of an existing data file with the header a program is about to write, for
 * four file formats. Each test is a table of header pairs with the expected result code and
 * message, run by one shared routine through a common function type. The headers are put together
 * from small builders whose defaults agree, so a case spells out just the part that differs. A
 * result of 1 means agreement, 2 or 3 a difference that is described in the message, and -3
 * headers that can't be matched. The last tests check two helpers, one that cuts out the XML head
 * and one that joins messages.
 */
#include "core/DataFileHeaderCompare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
   // An existing file's header as an open C file.
   class TempFile
   {
   public:
      // The content is written and rewound at once, so a check function reads from the first byte.
      // The object owns the stream: the pointer it converts to is valid only while it lives, and
      // the temporary file disappears when it is closed.
      explicit TempFile(std::string const &content):
         file(std::tmpfile())
      {
         std::fwrite(content.data(), 1, content.size(), file);
         std::rewind(file);
      }
      ~TempFile()
      { std::fclose(file); }
      operator FILE *() const
      { return file; }

   private:
      FILE *file;
   };

   // All four check functions have this shape: the open file, the expected header with its length,
   // and the string that takes the message. That is what lets one routine run every table.
   typedef int (*check_type)(FILE *, char const *, std::uint32_t, Qel::StrAsc *);

   struct Outcome
   {
      int result;
      std::string message;
   };

   // prior is what the message holds before the call. It shows whether a function adds to the text
   // or replaces it.
   Outcome check(check_type fn, std::string const &existing, std::string const &expected, char const *prior = "")
   {
      TempFile file(existing);
      Qel::StrAsc message(prior);
      int const result = fn(file, expected.data(), static_cast<std::uint32_t>(expected.size()), &message);
      return { result, message.c_str() };
   }

   // Differences are added to the message in the order they are found, and the result goes with
   // the last one listed rather than with the highest code. Signature then table gives 3, but
   // station then serial number in an XML header gives 2.
   struct CompareCase
   {
      char const *what;
      std::string existing;
      std::string expected;
      int result;
      char const *message;
   };

   // Taking the array by reference lets the compiler work out its length, so a table can grow
   // without a count being kept. The name of each case is added to any failure inside the loop.
   template <std::size_t N>
   void expect_outcomes(check_type fn, CompareCase const (&cases)[N], char const *prior)
   {
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.what);
         Outcome const got = check(fn, c.existing, c.expected, prior);
         EXPECT_EQ(got.result, c.result);
         EXPECT_EQ(got.message, c.message);
      }
   }

   // Builds the environment line of eight quoted fields. The parameters are ordered by how often
   // cases change them, not by place in the line: model comes last here but is the third field.
   std::string env(
      char const *tag,
      char const *station = "stn",
      char const *sig = "4521",
      char const *table = "Table1",
      char const *model = "CR1000")
   {
      return std::string("\"") + tag + "\",\"" + station + "\",\"" + model + "\",\"1234\",\"CR1000.Std.32\","
         "\"CPU:prog.CR1\",\"" + sig + "\",\"" + table + "\"\r\n";
   }

   // Each row has one entry per column, three in all, and ends in CR LF. A case that shortens or
   // changes one row therefore upsets just that row's comparison.
   std::string const names = "\"TIMESTAMP\",\"RECORD\",\"T\"\r\n";
   std::string const units = "\"TS\",\"RN\",\"degC\"\r\n";
   std::string const process = "\"\",\"\",\"Avg\"\r\n";
   std::string const types = "\"ULONG\",\"ULONG\",\"IEEE4\"\r\n";

   // Without an argument this is the reference header, and most cases compare it with a variant.
   std::string toa5(std::string const &environment = env("TOA5"))
   { return environment + names + units + process; }
}

TEST(Toa5HeaderCompare, AgreementAndDifferences)
{
   // Differences are appended to "prior" after a comma, agreement leaves it alone, and a -3
   // replaces it. Case is ignored in the tag, the station, the table and the column names. Units
   // and process strings of the two leading columns, TIMESTAMP and RECORD, don't count. Rows are
   // also checked against the number of columns, so two equally short units rows still give -3. An
   // empty file has no message of its own; it fails as an environment line with too few fields.
   CompareCase const cases[] = {
      { "identical", toa5(), toa5(), 1, "prior" },
      { "signature", toa5(env("TOA5", "stn", "9999")), toa5(), 2, "prior,the program signatures don't match" },
      { "signature and table", toa5(env("TOA5", "stn", "9999", "Other")), toa5(), 3,
        "prior,the program signatures don't match,the table names don't match" },
      { "model then station", toa5(env("TOA5", "north", "4521", "Table1", "CR3000")), toa5(), 3,
        "prior,the model numbers don't match,the station names don't match" },
      { "station and table case only", toa5(env("toa5", "STN", "4521", "TABLE1")), toa5(), 1, "prior" },
      { "names case only", env("TOA5") + "\"timestamp\",\"record\",\"t\"\r\n" + units + process, toa5(), 1, "prior" },
      { "time stamp units skipped", env("TOA5") + names + "\"x\",\"y\",\"degC\"\r\n" + "\"a\",\"b\",\"Avg\"\r\n",
        toa5(), 1, "prior" },
      { "column units", env("TOA5") + names + "\"TS\",\"RN\",\"degF\"\r\n" + process, toa5(), 3,
        "prior,the units for field T don't match" },
      { "column processing", env("TOA5") + names + units + "\"\",\"\",\"Smp\"\r\n", toa5(), 3,
        "prior,the process strings for field T don't match" },
      { "seven fields", "\"TOA5\",\"stn\",\"a\",\"b\",\"c\",\"d\",\"e\"\r\n" + names, toa5(), -3,
        "invalid number of fields in the environment line" },
      { "wrong tag", toa5(env("TOB1")), toa5(), -3, "invalid file type specified" },
      { "expected wrong tag", toa5(), toa5(env("TOA6")), -3, "invalid file type specified" },
      { "column count", env("TOA5") + "\"TIMESTAMP\",\"RECORD\"\r\n" + units + process, toa5(), -3,
        "the number of columns doesn't match" },
      { "column name", env("TOA5") + "\"TIMESTAMP\",\"RECORD\",\"U\"\r\n" + units + process, toa5(), -3,
        "some column names don't match" },
      { "units count", env("TOA5") + names + "\"TS\",\"RN\"\r\n" + process, toa5(), -3,
        "the number of units strings doesn't match" },
      { "units against columns", env("TOA5") + names + "\"TS\",\"RN\"\r\n" + process,
        env("TOA5") + names + "\"TS\",\"RN\"\r\n" + process, -3,
        "the number of units strings doesn't match the columns count" },
      { "process count", env("TOA5") + names + units + "\"\"\r\n", toa5(), -3,
        "the number of process strings doesn't match" },
      { "process against columns", env("TOA5") + names + units + "\"\"\r\n", env("TOA5") + names + units + "\"\"\r\n",
        -3, "the number of process strings doesn't match the columns count" },
      { "empty file", "", toa5(), -3, "invalid number of fields in the environment line" },
   };
   expect_outcomes(Qel::check_toa5_header, cases, "prior");
}

TEST(Tob1HeaderCompare, ComparesEveryColumnAndTheDataTypes)
{
   // This format has a fifth line with the data types, and here the units of the TIMESTAMP column
   // do count, unlike in the format above.
   std::string const good = env("TOB1") + names + units + process + types;
   // A data type that differs gives -3, not a mere difference as with units, though case doesn't
   // matter: "ulong" equals "ULONG".
   CompareCase const cases[] = {
      { "identical", good, good, 1, "" },
      { "time stamp units", env("TOB1") + names + "\"x\",\"RN\",\"degC\"\r\n" + process + types, good, 3,
        "the units for field TIMESTAMP don't match" },
      { "type count", env("TOB1") + names + units + process + "\"ULONG\",\"ULONG\"\r\n", good, -3,
        "the number of data types doesn't match" },
      { "type", env("TOB1") + names + units + process + "\"ULONG\",\"ULONG\",\"FP2\"\r\n", good, -3,
        "one or more data types don't match" },
      { "type case only", env("TOB1") + names + units + process + "\"ulong\",\"ulong\",\"ieee4\"\r\n", good, 1, "" },
   };
   expect_outcomes(Qel::check_tob1_header, cases, "");
}

TEST(Toaci1HeaderCompare, AcceptsOnlyItsOwnTag)
{
   // The header is just two lines, an environment of three fields and the column names, so there
   // are no units, signatures or types to compare. The tag has to match exactly this format; a
   // related one with the same layout is refused.
   std::string const good = "\"TOACI1\",\"stn\",\"tbl\"\r\n\"TMSTAMP\",\"RECNBR\",\"T\"\r\n";
   CompareCase const cases[] = {
      { "identical", good, good, 1, "" },
      { "station and table", "\"TOACI1\",\"north\",\"other\"\r\n\"TMSTAMP\",\"RECNBR\",\"T\"\r\n", good, 3,
        "the station names don't match,the table names don't match" },
      { "variant tag", "\"TOAQEL\",\"stn\",\"tbl\"\r\n\"TMSTAMP\",\"RECNBR\",\"T\"\r\n", good, -3,
        "invalid file type specified" },
      { "two fields", "\"TOACI1\",\"stn\"\r\n", good, -3, "invalid number of fields in the environment line" },
      { "column count", "\"TOACI1\",\"stn\",\"tbl\"\r\n\"TMSTAMP\"\r\n", good, -3, "the number of columns doesn't match" },
   };
   // Starting with an empty message shows that the first text gets no comma in front of it.
   expect_outcomes(Qel::check_toaci1_header, cases, "");
}

namespace
{
   // The station is passed as bare text, but serial, model and the second column as whole
   // elements. Passing "" for one of those removes the element altogether, which is how the cases
   // with a missing serial number or column are made.
   std::string xml_head(
      char const *station = "stn",
      char const *serial = "<serial-no>1234</serial-no>",
      char const *model = "<model>CR1000</model>",
      char const *t_column = "<field name=\"T\" type=\"xsd:float\" units=\"degC\" process=\"Avg\"/>")
   {
      return std::string("<head>\r\n  <environment>\r\n    <station-name>") + station +
         "</station-name>\r\n    <table-name>Table1</table-name>\r\n    " + model + serial +
         "<dld-sig>4521</dld-sig>\r\n  </environment>\r\n  <fields>\r\n"
         "    <field name=\"TIMESTAMP\" type=\"xsd:dateTime\"/>\r\n    " + t_column + "\r\n  </fields>\r\n</head>";
   }

   // Wraps the head in a full document with a data element behind it, since a check has to find
   // the head within a real file.
   std::string xml_file(std::string const &head)
   { return "<?xml version=\"1.0\"?>\r\n<qelxml>\r\n" + head + "\r\n<data>\r\n</data>\r\n</qelxml>\r\n"; }
}

TEST(XmlHeaderCompare, AgreementAndDifferences)
{
   // The expected text stops at the end of the head and never closes its root element. Such a
   // fragment is enough, because the two heads are all that is compared. Line breaks between the
   // root tag and the head differ as well and don't matter.
   std::string const expected = "<?xml version=\"1.0\"?>\r\n<qelxml>" + xml_head();
   // An attribute or serial number present on one side only counts as a difference, not as a
   // failure: leaving out units for T gives 3 and the same message as other units would. A changed
   // column name, type or count gives -3. A head that is never closed in the file and an expected
   // text without any head have separate messages, which tell the user which side is at fault.
   CompareCase const cases[] = {
      { "identical", xml_file(xml_head()), expected, 1, "" },
      { "model", xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR3000</model>")), expected, 3,
        "the model numbers don't match" },
      { "serial", xml_file(xml_head("stn", "<serial-no>99</serial-no>")), expected, 2,
        "the serial numbers don't match" },
      { "serial on one side", xml_file(xml_head("stn", "")), expected, 2, "the serial numbers don't match" },
      { "station then serial", xml_file(xml_head("north", "<serial-no>99</serial-no>")), expected, 2,
        "the station names don't match,the serial numbers don't match" },
      { "units missing in file",
        xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR1000</model>",
                          "<field name=\"T\" type=\"xsd:float\" process=\"Avg\"/>")),
        expected, 3, "the units for field T don't match" },
      { "process differs",
        xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR1000</model>",
                          "<field name=\"T\" type=\"xsd:float\" units=\"degC\" process=\"Smp\"/>")),
        expected, 3, "the process strings for field T don't match" },
      { "column type",
        xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR1000</model>",
                          "<field name=\"T\" type=\"xsd:int\" units=\"degC\" process=\"Avg\"/>")),
        expected, -3, "one or more data types don't match" },
      { "column name",
        xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR1000</model>",
                          "<field name=\"U\" type=\"xsd:float\" units=\"degC\" process=\"Avg\"/>")),
        expected, -3, "some column names don't match" },
      { "column count",
        xml_file(xml_head("stn", "<serial-no>1234</serial-no>", "<model>CR1000</model>", "")),
        expected, -3, "the number of columns doesn't match" },
      { "head never closes", "<?xml version=\"1.0\"?>\r\n<qelxml>\r\n<head>\r\n<environment>", expected, -3,
        "Unable to parse the XML header in the file" },
      { "no head in target", xml_file(xml_head()), "<qelxml></qelxml>", -3, "invalid target header" },
      { "no station",
        xml_file("<head><environment><table-name>Table1</table-name></environment><fields/></head>"), expected, -3,
        "Specified element does not exist" },
   };
   expect_outcomes(Qel::check_xml_header, cases, "");
}

TEST(XmlHeaderCompare, ReadsTheHeadElementText)
{
   // The element name has to match as a whole, so header-x is passed over, but its case doesn't
   // matter and blanks may stand inside the tags. The text is copied unchanged from the opening to
   // the closing tag, without what comes before or after.
   TempFile file("<qelxml a='1'><header-x/><HEAD >\n<x>1</x>< /y>< / head >tail");
   Qel::StrAsc head;
   Qel::read_xml_head(head, file);
   EXPECT_STREQ(head.c_str(), "<HEAD >\n<x>1</x>< /y>< / head >");
}

TEST(AppendWithComma, Cases)
{
   // The comma is written only when the message already has text. A null message is accepted and
   // ignored, so callers who want just the result code needn't supply a string.
   Qel::StrAsc message;
   Qel::append_with_comma(&message, "a");
   Qel::append_with_comma(&message, "b");
   EXPECT_STREQ(message.c_str(), "a,b");
   Qel::append_with_comma(nullptr, "c");
}
