/*
 * Checks text settings and choices, which are texts limited to a list of items. What counts as
 * acceptable depends on the route: input applies the length, the pattern or the item list, while
 * input_str and messages store the text as it comes. Over-long text is therefore dealt with as
 * late as in write, which cuts the stored text itself. Numeric accessors work by converting to and
 * from the text.
 */
#include "Support.h"

#include "settings/components/settingcomp/ChoiceComp.h"
#include "settings/components/settingcomp/StringComp.h"

#include "core/MsgExcept.h"
#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using namespace support;
using Qel::Prydon::SettingComp::InvalidComponentConversion;
using Qel::Prydon::SettingComp::StringCompDesc;
using testsupport::what_of;

namespace
{
   // Builds the message form of a text, which ends with a zero byte. Without the terminator the
   // result serves as a message that stops too early.
   std::vector<std::uint8_t> bytes_of(std::string const &s, bool terminated = true)
   {
      std::vector<std::uint8_t> rtn(s.begin(), s.end());
      if(terminated)
         rtn.push_back(0);
      return rtn;
   }
}

TEST(String, Description)
{
   auto desc = desc_of("<string name=\"s\" length=\"8\" validate=\"[a-z]*\" multi-line=\"1\" password=\"true\" browse=\"1\"/>");
   // The reference cast throws if the factory made another kind of description, which fails the
   // test at once.
   auto const &sd = dynamic_cast<StringCompDesc const &>(*desc);
   EXPECT_EQ(13u, desc->get_type());
   EXPECT_EQ(8u, sd.get_length());
   EXPECT_TRUE(sd.get_multi_line());
   EXPECT_TRUE(sd.is_password());
   EXPECT_TRUE(sd.get_browse());
   EXPECT_EQ("Failed to get attribute \"length\" from element \"string\"", what_of([] { desc_of("<string/>"); }));
   EXPECT_EQ("Unable to interpret attribute as boolean", what_of([] { desc_of("<string length=\"1\" password=\"x\"/>"); }));
}

TEST(String, LengthOnInputAndWrite)
{
   auto comp = comp_of("<string name=\"s\" length=\"16\"/>");
   input(*comp, "0123456789abcdef\n", false);
   EXPECT_EQ(bytes_of("0123456789abcdef"), written(*comp));
   // The terminator is not counted in the length: 16 characters are allowed and 17 bytes go out.
   EXPECT_EQ(17u, written(*comp).size());
   EXPECT_EQ("s", what_of([&] { input(*comp, "0123456789abcdefg", false); }));

   // Text longer than the length from the device goes out cut to fewer
   // bytes than the length, and stays cut.
   read_from(*comp, bytes_of("0123456789abcdefghij"));
   EXPECT_EQ("0123456789abcdefghij", text(comp->format_str()));
   // Text of exactly 16 bytes goes out whole, as above, but the 20 bytes here are cut to 15 and
   // not to 16.
   EXPECT_EQ(bytes_of("0123456789abcde"), written(*comp));
   EXPECT_EQ("0123456789abcde", text(comp->format_str()));

   // The cut does not split a UTF-8 character.
   comp->input_str("0123456789abcd\xc3\xa9xyz");
   EXPECT_EQ(bytes_of("0123456789abcd"), written(*comp));
}

TEST(String, ZeroLengthAcceptsOnlyEmptyInputAndNeverCuts)
{
   auto zero = comp_of("<string name=\"z\" length=\"0\"/>");
   EXPECT_EQ("z", what_of([&] { input(*zero, "x", false); }));
   input(*zero, "", false);
   // input_str does not look at the length, and write does not take 0 as a limit to cut to.
   zero->input_str("long text");
   EXPECT_EQ(bytes_of("long text"), written(*zero));
}

TEST(String, PatternIsCheckedByInputOnly)
{
   auto comp = comp_of("<string name=\"n\" length=\"10\" validate=\"[0-9]+\"/>");
   EXPECT_EQ("n", what_of([&] { input(*comp, "12a", true); }));
   input(*comp, "123", true);
   EXPECT_EQ("123", text(comp->format_str()));
   comp->set_changed(false);
   comp->input_str("12a");
   EXPECT_EQ("12a", text(comp->format_str()));
   EXPECT_TRUE(comp->has_changed());
   // A malformed pattern goes unnoticed while the description and component are made; it first
   // shows when input has to match against it.
   auto bad = comp_of("<string name=\"b\" length=\"10\" validate=\"[\"/>");
   EXPECT_THROW(input(*bad, "x", false), std::regex_error);
}

TEST(String, SingleAndMultiLineInput)
{
   auto single = comp_of("<string name=\"s\" length=\"100\"/>");
   // Single-line input ends at the first line end, and the carriage return before it is dropped as
   // well.
   input(*single, "one\r\ntwo\n", false);
   EXPECT_EQ("one", text(single->format_str()));
   auto multi = comp_of("<string name=\"m\" length=\"100\" multi-line=\"true\"/>");
   // Multi-line input keeps inner line ends and leading blanks but strips white space from the
   // end. The plain form then adds one line end of its own, which the display form leaves out.
   input(*multi, " one\ntwo \n\n", false);
   EXPECT_EQ(" one\ntwo", text(multi->format_str()));
   EXPECT_EQ(" one\ntwo\n", format(*multi, false));
   EXPECT_EQ(" one\ntwo", format(*multi, true));
   EXPECT_EQ(L" one\ntwo\n", format_wide(*multi, false));
}

TEST(String, NumbersThroughText)
{
   auto comp = comp_of("<string name=\"s\" length=\"20\"/>");
   comp->input_str("70000");
   // 70000 is above 32767, so the conversion is refused rather than wrapped as in the integer
   // components.
   EXPECT_THROW(comp->get_int2(), InvalidComponentConversion);
   EXPECT_EQ(70000, comp->get_int4());
   EXPECT_THROW(comp->get_uint1(), InvalidComponentConversion);
   EXPECT_THROW(comp->get_uint4(), InvalidComponentConversion);
   // The leading number is enough, and what follows it is ignored.
   comp->input_str("12abc");
   EXPECT_EQ(12, comp->get_int4());
   EXPECT_EQ(12, comp->get_uint1());
   // Empty text counts as zero, whereas text without a leading number is an error.
   comp->input_str("");
   EXPECT_EQ(0.0, comp->get_double());
   comp->input_str("abc");
   EXPECT_EQ("invalid floating point conversion", what_of([&] { comp->get_double(); }));
   EXPECT_THROW(comp->get_int4(), InvalidComponentConversion);
   comp->input_str("-inf");
   EXPECT_EQ(-INFINITY, comp->get_float());
   comp->set_changed(false);
   comp->set_int4(-5);
   EXPECT_EQ("-5", text(comp->format_str()));
   EXPECT_TRUE(comp->has_changed());
   // Numbers are stored as text with 7 significant digits, even when they are set as double, so
   // the rest of the precision is lost.
   comp->set_double(1.0 / 3);
   EXPECT_EQ("0.3333333", text(comp->format_str()));
   comp->set_uint1(200);
   EXPECT_EQ("200", text(comp->format_str()));
   comp->set_double(NAN);
   EXPECT_EQ("NAN", text(comp->format_str()));
}

TEST(String, ShortMessageLeavesTheTextPartlyRead)
{
   auto comp = comp_of("<string name=\"s\" length=\"20\"/>");
   comp->set_changed(false);
   // The characters are taken over before the missing terminator is noticed. Unlike a double, the
   // text is thus replaced by a failed read, though the changed flag stays clear.
   EXPECT_THROW(read_from(*comp, bytes_of("abc", false)), Stream::ReadException);
   EXPECT_EQ("abc", text(comp->format_str()));
   EXPECT_FALSE(comp->has_changed());
}

TEST(Choice, ItemsFormsAndInput)
{
   auto comp = comp_of(
      "<choice name=\"Mode\" length=\"8\"><item name=\"Fast\" value=\"1\"/><item name=\"Slow\" value=\"2\" min-minor=\"9\"/></choice>");
   EXPECT_EQ(14u, comp->get_type());
   EXPECT_EQ("1", text(comp->format_str()));
   EXPECT_EQ("Fast", format(*comp, true));
   EXPECT_EQ("1", format(*comp, false));
   EXPECT_EQ(L"1\n", format_wide(*comp, false));
   // No version has been set, so the min-minor of "Slow" does not stand in the way. Names match
   // without regard to case.
   input(*comp, "slow", true);
   EXPECT_EQ("2", text(comp->format_str()));
   input(*comp, "fast", true);
   EXPECT_EQ("1", text(comp->format_str()));
   comp->set_changed(false);
   try
   {
      input(*comp, "3", false);
      FAIL() << "no exception";
   }
   catch(std::range_error const &e)
   {
      EXPECT_STREQ("Mode", e.what());
   }
   EXPECT_FALSE(comp->has_changed());
   input(*comp, "2", false);
   EXPECT_EQ("2", text(comp->format_str()));
   // input_str bypasses the item list. A value without an item has no name, so its display form is
   // empty, yet it is written out unchanged.
   comp->input_str("9");
   EXPECT_EQ("", format(*comp, true));
   EXPECT_EQ(bytes_of("9"), written(*comp));
}
