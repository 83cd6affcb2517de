/*
 * Checks settings that hold one value, and the plain lists of strings and names, by comparing
 * their text, wire bytes and value after parse, read and format. The number settings accept
 * whatever text they get, as the C runtime does, while booleans, times and enumerations refuse a
 * bad one and keep their value. Reads that run short return false, but what is left then depends
 * on the type. Format has to give the same text whatever flags or locale its stream carries.
 */
#include "messaging/SettingAscPassword.h"
#include "messaging/SettingAsciiNameSet.h"
#include "messaging/SettingBool.h"
#include "messaging/SettingByte.h"
#include "messaging/SettingInt4.h"
#include "messaging/SettingInt8.h"
#include "messaging/SettingNameSet.h"
#include "messaging/SettingStrAsc.h"
#include "messaging/SettingStrAscList.h"
#include "messaging/SettingStrUni.h"
#include "messaging/SettingUInt2.h"
#include "messaging/SettingUInt4.h"
#include "messaging/TimeSetting.h"
#include "messaging/device/SettingTableDefsPolicy.h"
#include "messaging/device/collectarea/SettingDataFileTimestampResolution.h"

#include "messaging/tests/SettingHelpers.h"

#include "core/OStrAscStream.h"

#include <gtest/gtest.h>

#include <ios>
#include <locale>

using namespace settingtest;
using Ivra::Device::CollectArea::SettingDataFileTimestampResolution;

TEST(SettingBoolTest, WireAndText)
{
   Ivra::SettingBool setting(1, true);
   EXPECT_EQ(wire_of(setting), Bytes{255});
   EXPECT_EQ(text_of(setting), "1");

   // Whatever flags the view's stream carries.
   Qel::OStrAscStream out;
   // A bool put straight into this stream would print as true, so format can't rely on the default
   // flags.
   out << std::boolalpha;
   setting.format(out);
   EXPECT_STREQ(out.str().c_str(), "1");

   // True is written as 255, but 1 and 7 are read as true as well.
   for(std::uint8_t byte: {1, 255, 7})
   {
      Ivra::SettingBool read(1, false);
      EXPECT_TRUE(read_from(read, {byte}));
      EXPECT_TRUE(read.get_value()) << int(byte);
   }
   EXPECT_TRUE(read_from(setting, {0}));
   EXPECT_FALSE(setting.get_value());
   EXPECT_EQ(wire_of(setting), Bytes{0});
}

TEST(SettingBoolTest, ParseTakesFourWordsInAnyCase)
{
   struct Case { char const *text; bool accepted; bool value; };
   // The setting starts as true, so the refused rows expect true. The whole text has to match:
   // "10" isn't taken for its 1, and the blank in " true" isn't skipped.
   Case const cases[] = {
      {"TRUE", true, true}, {"true", true, true}, {"1", true, true}, {"False", true, false}, {"0", true, false},
      {"yes", false, true}, {"", false, true}, {"10", false, true}, {" true", false, true},
   };
   for(auto const &c: cases)
   {
      Ivra::SettingBool setting(1, true);
      EXPECT_EQ(setting.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(setting.get_value(), c.value) << c.text;
   }
}

TEST(SettingNumberTest, ParseReadsAsTheCRuntimeDoes)
{
   struct Case { char const *text; std::uint8_t byte; std::uint16_t u2; std::uint32_t u4; std::int32_t i4; };
   // Narrow types keep the low bits: 300 - 256 = 44, and 70000 - 65536 = 4464. Too large a number
   // stops at the limit of its 32-bit type. Byte and u2 are cut from the unsigned result, as the
   // last row shows: the low byte of 4294967295 is 255, while that of -2147483648 would be 0.
   Case const cases[] = {
      {"300", 44, 300, 300, 300},
      {"70000", 112, 4464, 70000, 70000},
      {"abc", 0, 0, 0, 0},
      {"  12xyz", 12, 12, 12, 12},
      {"+7", 7, 7, 7, 7},
      {"-1", 255, 65535, 4294967295u, -1},
      {"99999999999", 255, 65535, 4294967295u, 2147483647},
      {"-99999999999", 255, 65535, 4294967295u, -2147483647 - 1},
   };
   for(auto const &c: cases)
   {
      // All start at 9, so the 0 for "abc" shows that a text without a number overwrites the old
      // value.
      Ivra::SettingByte byte(1, 9);
      Ivra::SettingUInt2 u2(1, 9);
      Ivra::SettingUInt4 u4(1, 9);
      Ivra::SettingInt4 i4(1, 9);
      EXPECT_TRUE(byte.parse(c.text) && u2.parse(c.text) && u4.parse(c.text) && i4.parse(c.text)) << c.text;
      EXPECT_EQ(byte.get_value(), c.byte) << c.text;
      EXPECT_EQ(u2.get_value(), c.u2) << c.text;
      EXPECT_EQ(u4.get_value(), c.u4) << c.text;
      EXPECT_EQ(i4.get_value(), c.i4) << c.text;
   }
}

TEST(SettingNumberTest, SixtyFourBitsKeepTheirValueWithoutANumber)
{
   // Unlike the smaller numbers, which become 0, this one keeps 42, and parse still returns true.
   // Too large a number stops at the limit here too.
   Ivra::SettingInt8 setting(64, 42);
   EXPECT_TRUE(setting.parse("no number"));
   EXPECT_EQ(setting.get_value(), 42);
   EXPECT_TRUE(setting.parse(" -9223372036854775808"));
   EXPECT_EQ(setting.get_value(), INT64_MIN);
   EXPECT_TRUE(setting.parse("99999999999999999999"));
   EXPECT_EQ(setting.get_value(), INT64_MAX);
   EXPECT_EQ(text_of(setting), "9223372036854775807");
}

TEST(SettingNumberTest, WireFormsAreBigEndianInTheirWidth)
{
   EXPECT_EQ(wire_of(Ivra::SettingByte(1, 0xAB)), Bytes{0xAB});
   EXPECT_EQ(wire_of(Ivra::SettingUInt2(1, 0x0102)), (Bytes{1, 2}));
   EXPECT_EQ(wire_of(Ivra::SettingUInt4(1, 0x01020304)), (Bytes{1, 2, 3, 4}));
   EXPECT_EQ(wire_of(Ivra::SettingInt4(1, -2)), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
   EXPECT_EQ(wire_of(Ivra::SettingInt8(1, -2)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));

   Ivra::SettingUInt4 u4(1, 5);
   // Three of the four bytes came, so the read fails and 5 stays; no partial number is stored.
   EXPECT_FALSE(read_from(u4, {1, 2, 3}));
   EXPECT_EQ(u4.get_value(), 5u);
}

TEST(SettingNumberTest, TextIsPlainDecimalWhateverTheStream)
{
   // A locale that groups thousands, and hex set on the stream.
   struct grouping: std::numpunct<char>
   {
      // Group sizes are char values, so the "\3" below means groups of three, where the digit '3'
      // would mean 51.
      char do_thousands_sep() const override { return ','; }
      std::string do_grouping() const override { return "\3"; }
   };
   Qel::OStrAscStream out;
   // The locale owns the facet and deletes it with its last copy, so there is no delete here.
   out.imbue(std::locale(std::locale::classic(), new grouping));
   out << std::hex;
   // Put straight into this stream, the number would come out in hex with commas, as ff,edb,080.
   Ivra::SettingInt4(1, -1200000).format(out);
   EXPECT_STREQ(out.str().c_str(), "-1200000");
}

TEST(SettingTextTest, NarrowWideAndPassword)
{
   Ivra::SettingStrAsc narrow(21, "caf\xc3\xa9");
   EXPECT_EQ(wire_of(narrow), text("caf\xc3\xa9"));
   EXPECT_EQ(text_of(narrow), "caf\xc3\xa9");
   // Five bytes are promised and two came, so the old text stays.
   EXPECT_FALSE(read_from(narrow, u4(5) + Bytes{'a', 'b'}));
   EXPECT_EQ(narrow.get_value().compare("caf\xc3\xa9", true), 0);
   // A NUL on the wire ends the text, and what is written counts to it.
   EXPECT_TRUE(read_from(narrow, u4(3) + Bytes{'a', 0, 'b'}));
   EXPECT_EQ(wire_of(narrow), text("a"));

   Ivra::SettingStrUni wide(25, Qel::StrUni(L"\u00e9t\u00e9"));
   // The length counts characters, not bytes: 3 here, followed by six bytes. The text form of the
   // same value is UTF-8.
   EXPECT_EQ(wire_of(wide), (u4(3) + Bytes{0, 0xE9, 0, 't', 0, 0xE9}));
   EXPECT_EQ(text_of(wide), "\xc3\xa9t\xc3\xa9");
   EXPECT_TRUE(wide.parse("\xe2\x82\xac"));
   EXPECT_EQ(wide.get_value().compare(L"\u20ac", true), 0);

   struct Case { char const *value; char const *masked; };
   // There is one star for each character, not for each byte: the last value is six bytes of UTF-8
   // but two characters. An empty value still shows one star.
   Case const cases[] = {{"abcde", "*****"}, {"", "*"}, {"abc", "***"}, {"\xc3\xa9\xf0\x9f\x98\x80", "**"}};
   for(auto const &c: cases)
   {
      Ivra::SettingAscPassword password(105, c.value);
      EXPECT_EQ(text_of(password), c.value);
      // Masking changes the text form alone. The wire keeps carrying the real value, as the last
      // check of the loop shows.
      password.mask_value();
      EXPECT_TRUE(password.is_masked());
      EXPECT_EQ(text_of(password), c.masked) << c.value;
      EXPECT_EQ(wire_of(password), text(c.value));
   }
}

TEST(TimeSettingTest, TextAndWire)
{
   Ivra::TimeSetting setting(17);
   EXPECT_EQ(text_of(setting), "1990-01-01 00:00:00");
   EXPECT_EQ(wire_of(setting), Bytes(8, 0));
   setting.set_value(Qel::LgrDate(2013, 1, 2, 12, 30, 45, 500000000));
   // Trailing zeros of the fraction are dropped, where the schedules print .500.
   EXPECT_EQ(text_of(setting), "2013-01-02 12:30:45.5");

   Ivra::TimeSetting parsed(17);
   EXPECT_TRUE(parsed.parse(text_of(setting).c_str()));
   EXPECT_EQ(parsed.get_value(), setting.get_value());
   EXPECT_FALSE(parsed.parse("not a date"));
   EXPECT_EQ(parsed.get_value(), setting.get_value());

   EXPECT_TRUE(read_from(parsed, wire_of(Ivra::TimeSetting(17))));
   EXPECT_EQ(parsed.get_value().ns_since_1990(), 0);
}

TEST(SettingEnumerationTest, ParseTakesWholeNumbersThenKeywords)
{
   SettingDataFileTimestampResolution resolution(60);
   EXPECT_EQ(resolution.get_value(), 0u) << "starts at its lowest member";
   struct Case { char const *text; bool accepted; std::uint32_t value; };
   // One object runs through all rows, so a refused row expects the value of the row before and
   // the order matters. "1-100" begins with a digit but is a keyword, so a number counts only if
   // it is the whole text. 4294967296 would be 0 in its low 32 bits, which is a member, and must
   // be refused instead of cut.
   Case const cases[] = {
      {"available", true, 10}, {"1-100", true, 2}, {"9", true, 9}, {"8", false, 9}, {"AVAILABLE", true, 10},
      {"0", true, 0}, {"10", true, 10}, {"4294967296", false, 10}, {"", false, 10}, {" 9", false, 10},
      {"none", true, 0},
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(resolution.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(resolution.get_value(), c.value) << c.text;
   }

   Ivra::Device::SettingTableDefsPolicy policy(37);
   EXPECT_TRUE(policy.parse("Automatic"));
   EXPECT_EQ(policy.get_value(), 2u);
   EXPECT_FALSE(policy.parse("3"));
   EXPECT_EQ(policy.get_value(), 2u);
}

TEST(SettingEnumerationTest, ReadTakesMembersOnlyAndFormatShowsKeywords)
{
   SettingDataFileTimestampResolution resolution(60);
   EXPECT_TRUE(read_from(resolution, u4(10)));
   EXPECT_EQ(text_of(resolution), "available");
   EXPECT_EQ(wire_of(resolution), u4(10));
   // 8 is no member, and the message after it is empty. Both leave the 10 that was read before.
   EXPECT_FALSE(read_from(resolution, u4(8)));
   EXPECT_FALSE(read_from(resolution, {}));
   EXPECT_EQ(resolution.get_value(), 10u);

   // set_value takes a number that parse and read refuse. With no keyword for it, format falls
   // back to the number.
   resolution.set_value(8);
   EXPECT_EQ(text_of(resolution), "8");
   EXPECT_FALSE(resolution.is_member(8));
}

TEST(SettingStrAscListTest, TextAndWire)
{
   Ivra::SettingStrAscList list(20);
   EXPECT_TRUE(list.parse("{a b} c"));
   ASSERT_EQ(list.get_value().size(), 2u);
   EXPECT_EQ(text_of(list), "{a b}\n{c}\n");
   EXPECT_EQ(wire_of(list), u4(2) + text("a b") + text("c"));

   // Unmatched braces and options are refused; so is a short message.
   for(char const *bad: {"{a", "a}", "--x=1", "\"a"})
   {
      EXPECT_FALSE(list.parse(bad)) << bad;
      EXPECT_EQ(list.get_value().size(), 2u) << bad;
   }
   // One of two strings came, and the old list stays whole. The name sets further down empty
   // themselves first.
   EXPECT_FALSE(read_from(list, u4(2) + text("only")));
   EXPECT_EQ(list.get_value().size(), 2u);
   EXPECT_TRUE(read_from(list, u4(1) + text("x")));
   EXPECT_EQ(text_of(list), "{x}\n");
}

TEST(SettingNameSetTest, ParseKeepsNamesBeforeAFailure)
{
   struct Case { char const *text; bool accepted; std::size_t names; };
   // A wrong count or an empty name fails when it is reached, so names before it stay: "3 {alpha}
   // {beta}" keeps two. An unclosed brace spoils the text as a whole, and "2 {a} {" keeps none.
   Case const cases[] = {
      {"2 {alpha} {beta}", true, 2}, {"3 {alpha} {beta}", false, 2}, {"", false, 0},
      {"1 {}", false, 0}, {"1 {\"two words\"}", true, 1}, {"0", true, 0}, {"2 {a} {", false, 0},
   };
   for(auto const &c: cases)
   {
      Ivra::SettingNameSet wide(19);
      Ivra::SettingAsciiNameSet narrow(19);
      EXPECT_EQ(wide.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(narrow.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(wide.get_value().size(), c.names) << c.text;
      EXPECT_EQ(narrow.get_value().size(), c.names) << c.text;
   }

   Ivra::SettingNameSet names(19);
   // Quotes hold two words together as one name. Without them the first word is the name, and the
   // x is dropped.
   ASSERT_TRUE(names.parse("2 {\"two words\"} {caf\xc3\xa9 x}"));
   EXPECT_EQ(names.get_value()[0].compare(L"two words", true), 0);
   EXPECT_EQ(names.get_value()[1].compare(L"caf\u00e9", true), 0);
   EXPECT_EQ(text_of(names), "2\n{two words}\n{caf\xc3\xa9}\n");
}

TEST(SettingNameSetTest, ReadEmptiesFirstAndStopsAtAShortName)
{
   Ivra::SettingNameSet wide(19);
   Ivra::SettingAsciiNameSet narrow(19);
   ASSERT_TRUE(read_from(wide, u4(1) + u4(1) + u2('a')));
   ASSERT_TRUE(read_from(narrow, u4(1) + text("a")));

   // The second name promises five characters and none follow. "b" has replaced the "a" from the
   // first read by then.
   EXPECT_FALSE(read_from(wide, u4(2) + u4(1) + u2('b') + u4(5)));
   EXPECT_FALSE(read_from(narrow, u4(2) + text("b") + u4(5)));
   ASSERT_EQ(wide.get_value().size(), 1u);
   EXPECT_EQ(wide.get_value()[0].compare(L"b", true), 0);
   // The narrow set keeps an empty name for the one it could not read.
   ASSERT_EQ(narrow.get_value().size(), 2u);
   EXPECT_EQ(narrow.get_value()[1].length(), 0u);

   // Even a message without a count empties the set before the read fails.
   EXPECT_FALSE(read_from(wide, {}));
   EXPECT_TRUE(wide.get_value().empty());
}
