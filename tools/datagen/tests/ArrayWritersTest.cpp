/*
 * Checks the FSF and FSL generators and their command lines. The file tests write into a scratch
 * directory, read the bytes back and compare them with what the record and label helpers give for
 * the same options. Flawed files are measured against the clean one, so the options other than the
 * flaw must stay unchanged between those writes.
 */
#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/Options.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

namespace
{
   TEST(ArrayWriters, FsfRecordsInterleaveTheirIdsAndFlawsBreakTheEnd)
   {
      testsupport::ScratchDir scratch;
      std::string const path = (scratch / "a.fsf").string();
      Datagen::FsfOptions options;
      options.records = 10;
      // records counts rounds, not single array records: each of the 10 rounds writes one record
      // for each of the three default ids, hence 30.
      EXPECT_EQ(Datagen::write_fsf(path, options), 30u);
      std::string const bytes = testsupport::read_file(path);
      std::string expected;
      for(std::uint64_t index = 0; index < 10; ++index)
         for(std::uint8_t id: options.ids)
            Datagen::append_fsf_record(expected, options, id, index);
      EXPECT_EQ(bytes, expected);
      EXPECT_EQ(bytes.substr(0, 2), "\xFC\x65");
      // The explicit length 6 is needed because the run holds a zero byte, at which a plain C
      // string would end.
      EXPECT_NE(bytes.find(std::string("\x7D\x00R7 \xFF", 6)), std::string::npos);   // the text run of record 7, padded
      EXPECT_EQ(Datagen::fsf_values(options, 101, 0), options.values + 2);

      options.flaw = Datagen::FsfFlaw::long_record;
      Datagen::write_fsf(path, options);
      std::string const long_one = testsupport::read_file(path);
      EXPECT_GT(long_one.size() - bytes.size(), 3 * bytes.size());
      options.flaw = Datagen::FsfFlaw::cut_word;
      Datagen::write_fsf(path, options);
      EXPECT_EQ(testsupport::read_file(path).size(), bytes.size() + 1);
      options.flaw = Datagen::FsfFlaw::open_run;
      Datagen::write_fsf(path, options);
      // The flaw leaves the clean records as they were and adds to their end, so cutting at the
      // clean size yields just the added bytes.
      EXPECT_EQ(testsupport::read_file(path).substr(bytes.size()), std::string("\xFC\x65\x7D\x00OPEN", 8));
      options.flaw = Datagen::FsfFlaw::empty;
      Datagen::write_fsf(path, options);
      EXPECT_EQ(testsupport::read_file(path).size(), 0u);

      options.flaw = Datagen::FsfFlaw::none;
      // With records at 0 the byte target sets the length. The file may run past it, so the check
      // is a lower bound.
      options.records = 0;
      options.bytes = 5000;
      Datagen::write_fsf(path, options);
      EXPECT_GE(testsupport::read_file(path).size(), 5000u);
   }

   TEST(ArrayWriters, FslBlocksWithRealTimeLabelsAndBlankLines)
   {
      Datagen::FslOptions options;
      options.real_time = true;
      options.blank_lines = 2;
      options.values = 5;
      std::string const text = Datagen::fsl_text(options);
      // rfind with position 0 can match at the very start or not at all, which makes it a prefix
      // test.
      EXPECT_EQ(text.rfind("Final Storage Label File for", 0), 0u);
      EXPECT_NE(text.find("101 Table101 60 Sec\r\n 1 101_ID 1\r\n 2 Year_RTM FP2\r\n"), std::string::npos);
      // The id takes place 1, so value n stands at place n + 1 and V101_5 at place 6. The
      // real-time labels take over places of values, as Year_RTM does at 2, and shift nothing.
      EXPECT_NE(text.find(" 6 V101_5 FP2\r\n\r\n\r\n102 Table102"), std::string::npos);
      EXPECT_EQ(Datagen::fsl_label(options, 102, 0), "V102_1");
      options.flaw = Datagen::FslFlaw::missing_first;
      EXPECT_EQ(Datagen::fsl_text(options).find("101 Table101"), std::string::npos);
      options.flaw = Datagen::FslFlaw::bad_header;
      EXPECT_NE(Datagen::fsl_text(options).rfind("Final Storage Label File for", 0), 0u);
   }

   TEST(ArrayWriters, CommandLines)
   {
      struct Case
      {
         std::vector<std::string> args;
         bool ok;
      };
      // The refused cases cover an id too large for its uint8_t, an empty id list, options that
      // belong to the other format, a missing path and an unknown flaw.
      Case const cases[] = {
         {{"fsf", "--records", "5", "--ids", "1,2", "--values", "3", "--flaw", "open_run", "x.fsf"}, true},
         {{"fsf", "--bytes", "1000", "--no-text-runs", "x.fsf"}, true},
         {{"fsl", "--real-time", "--blank-lines", "3", "--units", "USec", "--flaw", "bad_header", "x.fsl"}, true},
         {{"fsf", "--ids", "256", "x.fsf"}, false},
         {{"fsf", "--ids", "", "x.fsf"}, false},
         {{"fsf", "--real-time", "x.fsf"}, false},
         {{"fsl", "--records", "3", "x.fsl"}, false},
         {{"fsl"}, false},
         {{"fsf", "--flaw", "nope", "x.fsf"}, false},
      };
      for(Case const &c: cases)
      {
         Datagen::Request request;
         std::string error;
         EXPECT_EQ(Datagen::parse_arguments(c.args, request, error), c.ok) << c.args[1] << ": " << error;
         EXPECT_EQ(error.empty(), c.ok);
      }
      Datagen::Request request;
      std::string error;
      // Stops the test on a refusal, since the fields checked below would then mean nothing.
      ASSERT_TRUE(Datagen::parse_arguments({"fsf", "--records", "5", "--ids", "1,2", "x.fsf"}, request, error));
      EXPECT_EQ(request.fsf.records, 5u);
      EXPECT_EQ(request.fsf.ids, (std::vector<std::uint8_t>{1, 2}));
      EXPECT_EQ(request.path, "x.fsf");
   }
}
