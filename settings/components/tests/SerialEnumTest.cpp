/*
 * Checks serial numbers, which pack an optional prefix character and a number into 32 bits, and
 * enumerations, whose values are named items. Both have a display form for people and a plain
 * numeric form, chosen by the for_display flag on input and output. Input and setters admit only
 * permitted values, while a message may bring in others, which must still be shown and written
 * back. The exception type is tested along with its text, because callers can tell the failures
 * apart only by type when the text is just the setting's name.
 */
#include "Support.h"

#include "settings/components/settingcomp/CompEnum.h"
#include "settings/components/settingcomp/CompSerialNo.h"

#include "core/MsgExcept.h"
#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace support;
using testsupport::what_of;

namespace
{
   // The character code of 'A' (65) sits in the top byte and the number in the low 24 bits: 65 *
   // 16777216 + 100 = 1090519140.
   std::uint32_t const a100 = 65u * 16777216u + 100u;

   // True only if an exception of type E, or derived from it, carries exactly this text. A wrong
   // type, a wrong text and no exception at all each give false.
   template <class E, class Fn>
   bool throws_exactly(Fn &&fn, std::string const &what)
   {
      try
      {
         fn();
      }
      catch(E const &e)
      {
         return what == e.what();
      }
      catch(...)
      {
         // another type is what the check is there to catch
      }
      return false;
   }
}

TEST(SerialNo, DisplayAndPlainForms)
{
   auto comp = comp_of("<serial-no name=\"sn\"/>");
   EXPECT_EQ(22u, comp->get_type());
   comp->set_uint4(a100);
   EXPECT_EQ("A100", format(*comp, true));
   EXPECT_EQ(L"A100", format_wide(*comp, true));
   EXPECT_EQ("1090519140", format(*comp, false));
   EXPECT_EQ("1090519140", text(comp->format_str()));
   // 123456 is below 16777216, so its top byte is zero and there is no prefix to show.
   comp->set_uint4(123456);
   EXPECT_EQ("123456", format(*comp, true));
   EXPECT_EQ("123456", format(*comp, false));
}

TEST(SerialNo, DisplayInput)
{
   auto comp = comp_of("<serial-no name=\"sn\"/>");
   struct Case
   {
      char const *text;
      std::uint32_t expected;
   } const cases[] = {
      { "A100", a100 }, { " A 100", a100 }, { "100", 100 }, { "-5", 45u * 16777216u + 5u }, { "A7", 65u * 16777216u + 7u },
   };
   for(auto const &c: cases)
   {
      input(*comp, c.text, true);
      EXPECT_EQ(c.expected, comp->get_uint4()) << c.text;
   }
   // The comma expression sets the value before formatting it, within one argument.
   EXPECT_EQ("-5", (comp->set_uint4(45u * 16777216u + 5u), format(*comp, true)));
   comp->set_uint4(9);
   comp->set_changed(false);
   for(char const *bad: { "A", "A-b", "   ", "" })
      EXPECT_TRUE(throws_exactly<std::invalid_argument>([&] { input(*comp, bad, true); }, "sn")) << bad;
   // The plain form knows no prefix, so text that is valid for display is refused here.
   EXPECT_TRUE(throws_exactly<std::invalid_argument>([&] { comp->input_str("A100"); }, "sn"));
   // More than 24 bits after a prefix cannot be shown.
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { input(*comp, "A16777216", true); }, "sn"));
   EXPECT_EQ(9u, comp->get_uint4());
   EXPECT_FALSE(comp->has_changed());
}

TEST(SerialNo, RangeAppliesToTheWholeValue)
{
   // The maximum is the largest 24-bit number, so the range in effect forbids prefixes: "A1" packs
   // to 1090519041. The same kind of value still arrives by message and is written back unchanged.
   auto comp = comp_of("<serial-no name=\"sn\" max=\"16777215\"/>");
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { input(*comp, "A1", true); }, "sn"));
   comp->input_str("16777215");
   EXPECT_EQ(16777215u, comp->get_uint4());
   read_from(*comp, { 0x41, 0, 0, 0x64 });
   EXPECT_EQ(a100, comp->get_uint4());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0x41, 0, 0, 0x64 }), written(*comp));
}

TEST(SerialNo, OtherDescriptionIsABadCast)
{
   using Qel::Prydon::SettingComp::CompSerialNo;
   // The constructor accepts only a description of its own kind.
   auto desc = desc_of("<uint4/>");
   EXPECT_EQ("bad cast", what_of([&] { CompSerialNo comp(desc); }));
}

TEST(Enum, ItemsFormsAndInput)
{
   std::string const items = "<item name=\"Off\" value=\"1\"/><item name=\"On\" value=\"2\"/>";
   auto comp = comp_of("<enum name=\"Pwr\">" + items + "</enum>");
   // A new component starts on its first item, here 1, rather than on 0, which is no item.
   EXPECT_EQ(1, comp->get_int4());
   EXPECT_EQ("Off", format(*comp, true));
   EXPECT_EQ(L"Off", format_wide(*comp, true));
   EXPECT_EQ("1", format(*comp, false));
   // Display input matches item names without regard to case and ignores the blanks around them.
   input(*comp, " on \n", true);
   EXPECT_EQ(2, comp->get_int4());
   // A number that is no item and text that is no number fail with different exceptions.
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->input_str("3"); }, "Pwr"));
   EXPECT_THROW(comp->input_str("x"), Qel::MsgExcept);
   EXPECT_EQ("stream read error", what_of([&] { comp->input_str("x"); }));
   // The text value is cut to its low byte before the items are searched: 258 - 256 = 2, which is
   // "On".
   comp->input_str("258");
   EXPECT_EQ(2, comp->get_int4());

   auto sensitive = comp_of("<enum name=\"Pwr\" case-sensitive=\"true\">" + items + "</enum>");
   // This text differs from "On" in its case and in the blanks around it, so the check does not
   // tell which of the two led to the refusal.
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { input(*sensitive, " on ", true); }, "Pwr"));
   input(*sensitive, "On", true);
   EXPECT_EQ(2, sensitive->get_int4());

   // A device value need not be an item; it shows as a number.
   read_from(*comp, { 3 });
   EXPECT_EQ("3", format(*comp, true));
   EXPECT_EQ((std::vector<std::uint8_t>{ 3 }), written(*comp));
}

TEST(Enum, ByteEnumAccessors)
{
   auto comp = comp_of("<enum name=\"E\"><item name=\"a\" value=\"1\"/><item name=\"b\" value=\"2\"/></enum>");
   // For the same value 256 the signed setter reports range_error and the unsigned one
   // out_of_range. Neither cuts it to a byte as text input does.
   EXPECT_TRUE(throws_exactly<std::range_error>([&] { comp->set_int2(256); }, "E"));
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->set_uint2(256); }, "E"));
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->set_int4(-1); }, "E"));
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->set_uint1(3); }, "E"));
   // The fraction is dropped before the search, so 2.9 finds item 2.
   comp->set_float(2.9f);
   EXPECT_EQ(2, comp->get_uint1());
   EXPECT_EQ(2.0, comp->get_double());
   comp->set_double(1.2);
   EXPECT_EQ(1u, comp->get_uint4());
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->set_double(1e300); }, "E"));
}

TEST(Enum, MinMinorGatesNewItems)
{
   auto desc = desc_of("<enum name=\"E\"><item name=\"old\" value=\"1\"/><item name=\"new\" value=\"2\" min-minor=\"4\"/></enum>");
   auto comp = comp_of(desc);
   comp->set_uint1(2);  // accepted while the version is unset
   // Back to the old item, so that the last check can show that none of the refusals below changed
   // the value.
   comp->set_uint1(1);
   // Minor version 3 is below the 4 that "new" asks for, so from here on the item is refused by
   // setter, name, number and copy alike.
   comp->set_versions(1, 3);
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->set_uint1(2); }, "E"));
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { input(*comp, "new", true); }, "E"));
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->input_str("2"); }, "E"));
   auto source = comp_of(desc);
   source->set_uint1(2);
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->copy(*source); }, "E"));
   read_from(*source, { 9 });
   // Copying a value that is no item at all gives a different text from copying an item that is
   // merely too new.
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { comp->copy(*source); }, "Attempt to set undefined value"));
   EXPECT_EQ(1, comp->get_uint1());
}

TEST(Enum, WideEnums)
{
   auto i4 = comp_of("<enumi4 name=\"W\"><item name=\"neg\" value=\"-70000\"/><item name=\"pos\" value=\"5\"/></enumi4>");
   EXPECT_EQ(11u, i4->get_type());
   EXPECT_EQ(-70000, i4->get_int4());
   EXPECT_EQ("-70000", format(*i4, false));
   EXPECT_THROW(i4->get_uint1(), Qel::Prydon::SettingComp::InvalidComponentConversion);
   // 5 is an item here, so it is the accessor's type that is refused and not the value.
   EXPECT_THROW(i4->set_uint4(5), Qel::Prydon::SettingComp::InvalidComponentConversion);
   i4->set_int4(5);
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 0, 0, 5 }), written(*i4));
   // The four bytes are the two's complement of 70000 (0x11170), high byte first, which gives
   // -70000.
   read_from(*i4, { 0xFF, 0xFE, 0xEE, 0x90 });
   EXPECT_EQ("neg", format(*i4, true));

   auto i2 = comp_of("<enumi2 name=\"S\"><item name=\"two\" value=\"2\"/></enumi2>");
   EXPECT_EQ(12u, i2->get_type());
   // 65538 would be item 2 if cut to 16 bits, but unlike the byte enum this type refuses it.
   EXPECT_TRUE(throws_exactly<std::out_of_range>([&] { i2->input_str("65538"); }, "S"));
   i2->input_str("2");
   EXPECT_EQ(2, i2->get_int2());
   EXPECT_THROW(i2->get_int4(), Qel::Prydon::SettingComp::InvalidComponentConversion);
   EXPECT_EQ((std::vector<std::uint8_t>{ 0, 2 }), written(*i2));
}

TEST(Enum, ItemAttributesAreRequired)
{
   EXPECT_EQ("Failed to get attribute \"value\" from element \"item\"",
             what_of([] { desc_of("<enum><item name=\"a\"/></enum>"); }));
   EXPECT_THROW(desc_of("<enum><item value=\"1\" min-minor=\"x\"/></enum>"), Qel::MsgExcept);
   EXPECT_EQ("Unable to interpret attribute as boolean", what_of([] { desc_of("<enum case-sensitive=\"maybe\"/>"); }));
}
