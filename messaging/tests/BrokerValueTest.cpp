/*
 * Checks how a broker value interprets its stored bytes by the type in its description, and how
 * names and texts are printed. Most tests build a description with desc, put a few known bytes
 * behind it and compare the result with a number worked out by hand. The stamp cases also go the
 * other way, writing a date and reading it back. The last test covers Record, which has to pick
 * the value class that fits the type.
 */
#include "messaging/broker/Record.h"
#include "messaging/broker/valuetypes/VAscii.h"
#include "messaging/broker/valuetypes/VInt8.h"
#include "messaging/broker/valuetypes/VStamp.h"

#include "core/DataTypes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using Ivra::Broker::Value;
using Ivra::Broker::ValueDesc;
using Qel::LgrDate;
using Qel::SharedPtr;

namespace
{
   // Without an address the value has no subscripts; otherwise each entry is one subscript, as {
   // 3, 4 } for Temp(3,4).
   SharedPtr<ValueDesc> desc(std::uint32_t type, char const *name = "v", std::vector<std::uint32_t> address = {})
   { return SharedPtr<ValueDesc>(new ValueDesc(name, type, address)); }

   std::string name_of(Value const &value, char const *open, char const *b, char const *a, char const *close)
   {
      std::ostringstream out;
      value.format_name(out, true, open, b, a, close);
      return out.str();
   }
}

TEST(BrokerValue, QelSecReadsSecondsSince1990)
{
   // Most significant byte first, 0x3c is 60 seconds; the expected value is in nanoseconds.
   std::uint8_t const bytes[] = { 0, 0, 0, 0x3c };
   Value value(desc(Qel::QelSec), bytes, sizeof(bytes));
   EXPECT_EQ(Qel::QelSec, value.get_type());
   EXPECT_EQ(60 * LgrDate::nsec_per_sec, value.to_lgrdate().ns_since_1990());
}

TEST(BrokerValue, StampsRoundTripAtTheirResolution)
{
   // The fraction has nine different digits, so that a loss of resolution shows. QelSec drops all
   // 123456789 ns, while QelUSec in its 6 bytes drops 6789 and keeps 123450000.
   LgrDate const stamp(2021, 3, 4, 5, 6, 7, 123456789);
   std::int64_t const ns = stamp.ns_since_1990();
   struct Case
   {
      std::uint32_t type;
      std::uint32_t size;
      std::int64_t expected;
   } const cases[] = {
      { Qel::QelLgrDate, 8, ns },
      { Qel::QelLgrDateLsf, 8, ns },
      { Qel::QelNSecLsf, 8, ns },
      { Qel::QelNSec, 8, ns },
      { Qel::QelSec, 4, ns - 123456789 },
      { Qel::QelUSec, 6, ns - 6789 },
   };
   for(auto const &c: cases)
   {
      // Built with a size but no bytes, since the stamp is written next.
      Value value(desc(c.type), nullptr, c.size);
      value.set_lgrdate(stamp);
      EXPECT_EQ(c.expected, value.to_lgrdate().ns_since_1990()) << c.type;
      // A cleared stamp reads as time zero, the start of 1990, not as an error.
      value.clear_stamp();
      EXPECT_EQ(0, value.to_lgrdate().ns_since_1990()) << c.type;
   }
}

TEST(BrokerValue, OtherTypesAndShortStorageGiveTimeZeroAndStayUntouched)
{
   std::uint8_t const bytes[] = { 1, 2, 3, 4 };
   Value number(desc(Qel::QelIeee4), bytes, 4);
   number.set_lgrdate(LgrDate(5));
   number.clear_stamp();
   EXPECT_EQ(0, number.to_lgrdate().ns_since_1990());
   // Setting and clearing a stamp on a floating-point value must leave its four bytes alone, and
   // neither call reports the mismatch.
   EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4),
             std::vector<std::uint8_t>(number.get_storage(), number.get_storage() + 4));
   // The type is a stamp, but 4 bytes are too few for the 8 it takes, so the date set is not
   // stored and zero is read.
   Value short_stamp(desc(Qel::QelLgrDate), bytes, 4);
   short_stamp.set_lgrdate(LgrDate(5));
   EXPECT_EQ(0, short_stamp.to_lgrdate().ns_since_1990());
}

TEST(BrokerValue, EmptyDescriptionThrows)
{
   // Building a value on an empty description is allowed; the exception comes from the first call
   // that has to look at the type.
   Value value(SharedPtr<ValueDesc>(), nullptr, 4);
   EXPECT_THROW(value.get_type(), Qel::SharedPtrException<ValueDesc>);
   EXPECT_THROW(value.to_lgrdate(), Qel::SharedPtrException<ValueDesc>);
}

// The same bytes 01 02 give 258 or, least significant first, 513. A true QelBool gives -1 whatever
// its byte. Text, stamps and storage shorter than the type are refused.
TEST(BrokerValue, ToDoubleReadsTheNumberTypes)
{
   struct Case
   {
      std::uint32_t type;
      std::vector<std::uint8_t> bytes;
      bool ok;
      double expected;
   } const cases[] = {
      { Qel::QelUInt2, { 0x01, 0x02 }, true, 258 },
      { Qel::QelUInt2Lsf, { 0x01, 0x02 }, true, 513 },
      { Qel::QelInt4, { 0xff, 0xff, 0xff, 0xfe }, true, -2 },
      { Qel::QelInt1, { 0x80 }, true, -128 },
      { Qel::QelIeee8, { 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 }, true, 1.5 },
      { Qel::QelIeee4Lsf, { 0, 0, 0xc0, 0x3f }, true, 1.5 },
      { Qel::QelInt8, { 0, 0, 0, 0, 0, 0, 1, 0x2c }, true, 300 },
      { Qel::QelBool, { 5 }, true, -1 },
      { Qel::QelBool4, { 0, 0, 0, 0 }, true, 0 },
      { Qel::QelAscii, { 'a' }, false, 0 },
      { Qel::QelNSec, { 0, 0, 0, 0, 0, 0, 0, 0 }, false, 0 },
      { Qel::QelIeee8, { 0x3f, 0xf8 }, false, 0 },
   };
   for(auto const &c: cases)
   {
      Value value(desc(c.type), c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
      // The 42 is a marker: after a refusal it must still be there, which shows that the result is
      // written only on success.
      double result = 42;
      EXPECT_EQ(c.ok, value.to_double(result)) << c.type;
      EXPECT_EQ(c.ok ? c.expected : 42, result) << c.type;
   }
}

TEST(BrokerValue, Int8ByteOrderFollowsTheType)
{
   std::uint8_t const bytes[] = { 0, 0, 0, 0, 0, 0, 1, 0x2c };
   Ivra::Broker::ValueTypes::VInt8 msf(desc(Qel::QelInt8), bytes, 8);
   Ivra::Broker::ValueTypes::VInt8 lsf(desc(Qel::QelInt8Lsf), bytes, 8);
   EXPECT_EQ(300, msf.get_value());
   // Read from the least significant end, the last two bytes 01 2c become the top of the number as
   // 0x2c01, hence the shift by 48 bits.
   EXPECT_EQ(std::int64_t(0x2c01) << 48, lsf.get_value());
   lsf.set_value(-2);
   EXPECT_EQ(0xfe, lsf.get_storage()[0]);
   EXPECT_EQ(-2, lsf.get_value());
}

TEST(BrokerValue, FormatNameWithSubscripts)
{
   Value plain(desc(Qel::QelIeee4, "Temp"), nullptr, 4);
   EXPECT_EQ("Temp", name_of(plain, "(", ",", "", ")"));
   Value array(desc(Qel::QelIeee4, "Temp", { 3, 4 }), nullptr, 4);
   EXPECT_EQ("Temp(3,4)", name_of(array, "(", "", ",", ")"));
   std::ostringstream short_form;
   array.format_name(short_form, true, "[", "]");
   // The form with only two marks puts every subscript in brackets of its own.
   EXPECT_EQ("Temp[3][4]", short_form.str());

   // two subscripts, the last dropped: the brackets stay
   array.drop_last_subscript = true;
   EXPECT_EQ("Temp(3)", name_of(array, "(", "", ",", ")"));
   Value single(desc(Qel::QelIeee4, "Temp", { 7 }), nullptr, 4);
   // Dropping the only subscript removes the brackets too, instead of leaving an empty pair.
   single.drop_last_subscript = true;
   EXPECT_EQ("Temp", name_of(single, "(", "", ",", ")"));
   Value three(desc(Qel::QelIeee4, "T", { 1, 2, 3 }), nullptr, 4);
   three.drop_last_subscript = true;
   EXPECT_EQ("T(1,2)", name_of(three, "(", "", ",", ")"));

   std::wostringstream wide;
   // The name is UTF-8. The literal is split before the e because that letter is a hexadecimal
   // digit and would be taken into the \x9f escape.
   Value grad(desc(Qel::QelIeee4, "Gr\xc3\xbc\xc3\x9f" "e", { 2 }), nullptr, 4);
   grad.format_name_w(wide, true, "(", ")");
   EXPECT_EQ(L"Gr\u00fc\u00dfe(2)", wide.str());
}

TEST(BrokerValue, TextFieldsStopAtTheFirstZeroOrTheWidth)
{
   using Ivra::Broker::ValueTypes::VAscii;
   char const padded[8] = { 'a', 'b', 0, 0, 0, 0, 0, 0 };
   VAscii two(desc(Qel::QelAscii), padded, 8);
   EXPECT_EQ("ab", std::string(two.get_text().c_str()));
   char const full[] = { 'x', 'y', 'z' };
   // The width of 2 ends the text before the z; no terminating zero is needed.
   VAscii cut(desc(Qel::QelAscii), full, 2);
   EXPECT_EQ("xy", std::string(cut.get_text().c_str()));

   char const text[] = "a\"b\r\nc";
   // The size includes the literal's terminating zero, which must not appear in the output.
   VAscii quoted(desc(Qel::QelAsciiZ), text, sizeof(text));
   std::ostringstream plain, translated;
   quoted.format_ascii(plain, false);
   quoted.format_ascii(translated, true);
   EXPECT_EQ("a\"b\r\nc", plain.str());
   // Translation turns the double quote into a single one and the carriage return and line feed
   // into a space each, so two spaces follow the b.
   EXPECT_EQ("a'b  c", translated.str());

   char const umlaut[] = "\xc3\xbc\"\\";
   VAscii json(desc(Qel::QelAsciiZ), umlaut, sizeof(umlaut));
   std::ostringstream out;
   json.format_ascii_quoted(out);
   EXPECT_EQ("\"\\u00fc\\\"\\\\\"", out.str());
   std::wostringstream wide;
   json.format_ascii_w(wide, true);
   EXPECT_EQ(L"\u00fc'\\", wide.str());
}

TEST(BrokerRecord, AddValueChoosesTheClassByType)
{
   Ivra::Broker::Record record(LgrDate(7));
   std::uint8_t const bytes[8] = {};
   record.add_value(desc(Qel::QelInt8Lsf), bytes, 8);
   record.add_value(desc(Qel::QelNSec), bytes, 8);
   record.add_value(desc(Qel::QelAscii), bytes, 8);
   record.add_value(desc(Qel::QelIeee4), bytes, 4);
   ASSERT_EQ(4u, record.values.size());
   EXPECT_NE(nullptr, dynamic_cast<Ivra::Broker::ValueTypes::VInt8 *>(record.values[0].get_rep()));
   EXPECT_NE(nullptr, dynamic_cast<Ivra::Broker::ValueTypes::VStamp *>(record.values[1].get_rep()));
   EXPECT_NE(nullptr, dynamic_cast<Ivra::Broker::ValueTypes::VAscii *>(record.values[2].get_rep()));
   // A dynamic_cast would also accept a derived class; typeid on the object proves that a type
   // without a class of its own gets exactly Value.
   auto const &fourth = *record.values[3];
   EXPECT_EQ(typeid(Value), typeid(fourth));
   EXPECT_EQ(7, record.stamp.ns_since_1990());
}
