/*
 * Checks two text formats, cdf and pra, by the exact text they put in a file and by the helper
 * functions that predict it. Each writer test keeps one options object and changes it step by
 * step, so a later step inherits the ids and values set earlier, and all its writes go to one
 * path, each replacing the last. The final test covers the command line for both formats: which
 * ones are accepted, and what one of them leaves in the request.
 */
#include "tools/datagen/Options.h"
#include "tools/datagen/TextArrayWriters.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

namespace
{
   TEST(TextArrayWriters, CdfLinesInterleaveTheirIdsWithShortLinesAndEmptyFields)
   {
      Datagen::CdfOptions options;
      options.records = 4;
      options.ends = Datagen::CdfEnds::mixed;
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "a.dat").string();
      // The count is of lines, not records: 4 records for each of three ids make 12.
      EXPECT_EQ(Datagen::write_cdf(path, options), 12u);
      std::string const bytes = testsupport::read_file(path);
      // Record 0 of 101: its second value empty; line ends cycle by record and id.
      EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "101,101,,-1.27,140,15.3,-1.66");
      EXPECT_NE(bytes.find("\r\n"), std::string::npos);
      EXPECT_NE(bytes.find('\n'), std::string::npos);
      // Record 3 of id 101 is one of the short lines, three values under the full number.
      EXPECT_EQ(Datagen::cdf_values(options, 101, 3), options.values - 3);
      std::string expected;
      // The ids run inside the records, which is the interleaving under test. The file has to
      // equal these appended lines byte for byte, so a different loop order would fail.
      for(std::uint64_t index = 0; index < 4; ++index)
         for(std::uint32_t id: options.ids)
            Datagen::append_cdf_record(expected, options, id, index);
      EXPECT_EQ(bytes, expected);

      options.flaw = Datagen::CdfFlaw::cut_line;
      Datagen::write_cdf(path, options);
      // The cut line follows the twelve whole ones, so skipping the length of the unflawed file
      // leaves just that line, with no line end.
      EXPECT_EQ(testsupport::read_file(path).substr(bytes.size()), "101,123,4");
      options.flaw = Datagen::CdfFlaw::empty;
      Datagen::write_cdf(path, options);
      EXPECT_EQ(testsupport::read_file(path), "");
   }

   TEST(TextArrayWriters, PraTokensWithGapsWideRecordsAndNoFinalSeparator)
   {
      Datagen::PraOptions options;
      options.records = 1;
      options.ids = {104};
      options.values = 3;
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "a.pra").string();
      Datagen::write_pra(path, options);
      std::string const bytes = testsupport::read_file(path);
      EXPECT_EQ(bytes, "01+0104. 02+0117.7 03-0030.30 04+0143. 05+0156.6 06-0069.69");
      // Token 01 carries the id and the five after it carry the values. The shown form drops the
      // position, a plus sign and a trailing point but keeps a minus and the zeros: 03-0030.30
      // becomes -0030.30, and 04+0143. becomes 0143.
      EXPECT_EQ(Datagen::pra_shown(options, 104, 0),
         (std::vector<std::string>{"0117.7", "-0030.30", "0143", "0156.6", "-0069.69"}));

      options.flaw = Datagen::PraFlaw::gaps;
      options.records = 2;
      EXPECT_EQ(Datagen::write_pra(path, options), 2u);
      std::string const gapped = testsupport::read_file(path);
      // Cuts out the line of record 0. The second search starts behind it, so it can find token 04
      // in record 1 alone.
      std::string const first = gapped.substr(0, gapped.find('\n'));
      EXPECT_EQ(first.find(" 04+"), std::string::npos);   // the gap of record 0
      EXPECT_NE(gapped.find(" 04+", first.size()), std::string::npos);
      // Two of the five values of record 0 fall in gaps, and the shown list leaves them out
      // instead of holding empty places.
      EXPECT_EQ(Datagen::pra_shown(options, 104, 0).size(), 3u);

      options.flaw = Datagen::PraFlaw::wide;
      options.records = 1;
      Datagen::write_pra(path, options);
      std::string const wide = testsupport::read_file(path);
      // With 120 values after the id, the two-digit position runs past 99 and goes on with 00 and
      // 01. The token 01- cannot be the id, whose token is 01+0104.
      for(char const *token: {"98+", "99-", "00+", "01-", "02+"})
         EXPECT_NE(wide.find(token), std::string::npos) << token;
      EXPECT_EQ(Datagen::pra_values(options, 104, 0), 120);
   }

   TEST(TextArrayWriters, CommandLines)
   {
      struct Case
      {
         std::vector<std::string> args;
         bool ok;
      };
      // The refused rows hold an id of five digits where the id token above shows four, an unknown
      // kind of line end, an option that pra does not take, and options with no file name after
      // them.
      Case const cases[] = {
         {{"cdf", "--records", "5", "--ids", "7,8", "--ends", "crlf", "--no-empty-fields", "f"}, true},
         {{"cdf", "--bytes", "1000", "--flaw", "junk_line", "f"}, true},
         {{"pra", "--ids", "104,10000", "f"}, false},
         {{"pra", "--crlf", "--flaw", "wide", "--values", "20", "f"}, true},
         {{"cdf", "--ends", "lfcr", "f"}, false},
         {{"pra", "--ends", "lf", "f"}, false},
         {{"cdf", "--records", "5"}, false},
      };
      for(Case const &c: cases)
      {
         Datagen::Request request;
         std::string error;
         // The second argument labels a failure, so each row needs at least two.
         EXPECT_EQ(Datagen::parse_arguments(c.args, request, error), c.ok) << c.args[1] << " " << error;
      }
      Datagen::Request request;
      std::string error;
      ASSERT_TRUE(Datagen::parse_arguments({"cdf", "--records", "5", "--ids", "7,8", "--ends", "cr", "f"}, request, error));
      EXPECT_EQ(request.cdf.records, 5u);
      EXPECT_EQ(request.cdf.ids, (std::vector<std::uint32_t>{7, 8}));
      EXPECT_EQ(request.cdf.ends, Datagen::CdfEnds::cr);
   }
}
