/*
 * Checks that the type of a data file is told from its content, by writing sample bytes to a
 * scratch file and asking for the type of that path. The samples cover quoted header tags, XML,
 * binary and printable arrays, comma-delimited lines and text that fits nothing. Separate tests
 * cover the choice between array files and CSV, which depends on whether leading ids repeat, and
 * paths that can't be read.
 */
#include "plotwell/datafiles/FileTypeDetection.h"

#include "plotwell/runtime/Exceptions.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Plotwell;

namespace
{
   struct Case
   {
      char const *label;
      // Held as a string with its own length because samples may contain zero bytes. The final
      // storage case passes its length of 14 for that reason: built from the bare literal, it
      // would end at the first zero, after two bytes.
      std::string bytes;
      TViewFileType expected;
   };

   // Taking the array by reference lets the compiler deduce N, so tables of different lengths need
   // no count.
   template<std::size_t N>
   void ExpectTypes(Case const (&cases)[N])
   {
      testsupport::ScratchDir scratch;
      for(Case const &c: cases)
      {
         // The same name serves every case, so neither name nor extension can influence the
         // result, and each write must replace the content of the one before.
         std::string const path = (scratch / "f.dat").string();
         testsupport::write_file(path, c.bytes);
         EXPECT_EQ(GetFileType(path), c.expected) << c.label;
      }
   }

   TEST(FileType, FromTheFirstBytesAlone)
   {
      Case const cases[] = {
         {"toa5 in lower case", "\"toa5\",\"Station\",\"CR1000\"\r\n\"TIMESTAMP\"\r\n", ftTOA5},
         {"TOACI1", "\"TOACI1\",\"S\",\"T\"\r\n", ftTOACI1},
         {"TOB1", "\"TOB1\",\"S\"\r\n", ftTOB1},
         {"TOB3", "\"TOB3\",\"S\"\r\n", ftTOB3},
         {"xml", "<?xml version=\"1.0\"?>\n<csixml/>", ftQELXML},
         {"final storage", std::string("\xFC\x65\x00\x0A\x20\x0C\xFC\x66\x00\x01\xFC\x65\x40\x00", 14), ftFSF},
         {"printable array", "01+0104. 02+0012.5 03-0001. 01+0105. 02+0003.\r\n", ftPRA},
         {"comma-delimited array", "101,2013,125,1200,12.5,-3.25\r\n101,2013,125,1215,12.75,-3\r\n", ftClassic},
         {"a point in the first item rules out the array tests", "1.5,2,3\r\n1.5,2,3\r\n2.5,3,4\r\n", ftUnknown},
         {"csv with quoted time stamps",
            "TIMESTAMP,A,B\r\n\"2013-05-06 12:00:00\",1.5,2.5\r\n\"2013-05-06 12:01:00\",1.5,2.5\r\n", ftCSV},
         {"an opening quote without its close", "\"TOA5 and the rest of the file", ftUnknown},
         {"empty", "", ftUnknown},
         {"text", "Dear reader,\nthis is prose.\n", ftUnknown},
      };
      ExpectTypes(cases);
   }

   TEST(FileType, AnArrayFileIsOneWhoseLeadingIdsRepeat)
   {
      // A first column that counts records never repeats: a CSV, however
      // well its lines pass the comma-array test.
      std::string counted;
      for(int line = 1; line <= 2000; ++line)
         counted += std::to_string(line) + ",12.5," + std::to_string(line % 17) + "\r\n";
      // Many arrays in turn: an id comes again only after thousands of lines.
      std::string many;
      for(int round = 0; round < 3; ++round)
         for(int id = 1; id <= 5000; ++id)
            many += std::to_string(id) + "," + std::to_string(round) + ",125\r\n";
      // Growing ids over three lines make a CSV, yet a single line, which can't show a repeat
      // either, still counts as an array file. In the last case the quoted names contain commas
      // themselves, so the header has more commas than column breaks.
      Case const cases[] = {
         {"a record count", counted, ftCSV},
         {"ids that only grow over three lines", "1,2,3\r\n2,3,4\r\n3,4,5\r\n", ftCSV},
         {"5000 arrays in turn", many, ftClassic},
         {"one array", "104,1,2\n104,3,4\n", ftClassic},
         {"a single line", "104,1,2\n", ftClassic},
         // Another maker's export: unquoted stamps lead each line, no id.
         {"csv of unquoted stamps", "Date,A,B,C\r\n2020-01-01 00:00:00,1.5,2.5,3.5\r\n2020-01-01 00:01:00,1.5,2.5,3.5\r\n", ftCSV},
         {"csv of unquoted stamps under a byte-order mark and quoted names",
            "\xEF\xBB\xBF\"Date, time\",\"T1, air\",\"T2, air\"\n2020-01-01 00:00:00,34416.053,73613.624\n"
            "2020-01-01 00:01:00,49973.065,63030.203\n", ftCSV},
      };
      ExpectTypes(cases);
   }

   TEST(FileType, AMissingFileIsUnknownAndAnUnreadableOneRaises)
   {
      testsupport::ScratchDir scratch;
      EXPECT_EQ(GetFileType((scratch / "absent.dat").string()), ftUnknown);
      EXPECT_FALSE(std::filesystem::exists(scratch / "absent.dat"));   // never created
      // Only a missing path yields ftUnknown quietly. A path that exists but can't be read as a
      // file raises, so callers have to handle both outcomes.
      EXPECT_THROW(GetFileType(scratch.str()), EInOutError);   // a folder
      // Root may open a file whatever its permission bits, so mode 0 would not make the open fail
      // and the check is left out for it.
      if(::geteuid() != 0)
      {
         std::string const locked = (scratch / "locked.dat").string();
         testsupport::write_file(locked, "\"TOA5\"");
         ::chmod(locked.c_str(), 0);
         EXPECT_THROW(GetFileType(locked), EFOpenError);
      }
   }
}
