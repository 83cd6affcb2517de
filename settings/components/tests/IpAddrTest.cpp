/*
 * Tests the IPv4 and IPv6 address components in their text and wire forms. Both can travel as raw
 * bytes or, with as-string, as text ended by a zero byte, and the IPv6 one can carry a network
 * size as well. The support helpers feed text or bytes in and collect what comes out, and values
 * are checked again after errors to show that a failed input changed nothing.
 */
#include "Support.h"

#include "settings/components/settingcomp/CompIpAddr.h"
#include "settings/components/settingcomp/CompIpAddr6.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

using namespace support;
using Qel::Prydon::SettingComp::InvalidComponentConversion;
using testsupport::what_of;

namespace
{
   // The first octet sits in the highest byte, which gives 3232235777. The u suffix matters, as
   // 192 << 24 does not fit a signed 32-bit int.
   std::uint32_t const a192 = (192u << 24) | (168u << 16) | (1u << 8) | 1u;

   std::vector<std::uint8_t> bytes_of(std::string const &s)
   {
      std::vector<std::uint8_t> rtn(s.begin(), s.end());
      // The text form on the wire ends with a zero byte.
      rtn.push_back(0);
      return rtn;
   }
}

TEST(IpAddr, TextForms)
{
   auto comp = comp_of("<ipaddr name=\"ip\"/>");
   EXPECT_EQ(16u, comp->get_type());
   EXPECT_EQ("0.0.0.0", format(*comp, true));
   comp->set_uint4(a192);
   // The flag passed to format picks the form here: false gives the plain number, true the dotted
   // address.
   EXPECT_EQ("3232235777", format(*comp, false));
   EXPECT_EQ("3232235777", text(comp->format_str()));
   EXPECT_EQ("192.168.1.1", format(*comp, true));
   EXPECT_EQ(L"192.168.1.1", format_wide(*comp, true));
   // With as-string, format_str and input_str use the dotted form instead of the number.
   auto as_string = comp_of("<ipaddr name=\"ip\" as-string=\"true\"/>");
   as_string->set_uint4(a192);
   EXPECT_EQ("192.168.1.1", text(as_string->format_str()));
   as_string->input_str("10.0.0.2");
   EXPECT_EQ((10u << 24) | 2u, as_string->get_uint4());
}

TEST(IpAddr, DottedInput)
{
   auto comp = comp_of("<ipaddr name=\"ip\"/>");
   input(*comp, "10 . 0 . 0 . 1", true);
   EXPECT_EQ((10u << 24) | 1u, comp->get_uint4());
   for(char const *bad: { "10,0,0,1", "10.0.0.256", "10.0.0", "x", "10.0.0.-1", "." })
      EXPECT_EQ("ip", what_of([&] { input(*comp, bad, true); })) << bad;
   // None of the refused texts has touched the address, not even those whose first octets were
   // good.
   EXPECT_EQ((10u << 24) | 1u, comp->get_uint4());
   comp->set_changed(false);
   for(char const *empty: { "", "  \t" })
   {
      comp->set_uint4(5);
      // Setting the 5 marks the component as changed, so the flag is cleared once more before the
      // blank input.
      comp->set_changed(false);
      input(*comp, empty, true);
      EXPECT_EQ(0u, comp->get_uint4());
      EXPECT_FALSE(comp->has_changed());
   }
   // Without as-string, input_str takes the address as one decimal number.
   comp->input_str("3232235777");
   EXPECT_EQ(a192, comp->get_uint4());
   EXPECT_TRUE(comp->has_changed());
   // What follows a whole address is not read.
   input(*comp, "10.0.0.1.", true);
   EXPECT_EQ((10u << 24) | 1u, comp->get_uint4());
   EXPECT_EQ("ip", what_of([&] { comp->input_str("abc"); }));
}

TEST(IpAddr, WireForms)
{
   auto raw = comp_of("<ipaddr/>");
   // Raw form: four bytes with the first octet first.
   read_from(*raw, { 192, 168, 1, 1 });
   EXPECT_EQ(a192, raw->get_uint4());
   EXPECT_EQ((std::vector<std::uint8_t>{ 192, 168, 1, 1 }), written(*raw));
   auto text_form = comp_of("<ipaddr as-string=\"1\"/>");
   text_form->set_changed(false);
   read_from(*text_form, bytes_of("10.1.2.3"));
   EXPECT_EQ((10u << 24) | (1u << 16) | (2u << 8) | 3u, text_form->get_uint4());
   EXPECT_TRUE(text_form->has_changed());
   EXPECT_EQ(bytes_of("10.1.2.3"), written(*text_form));
}

TEST(IpAddr, OnlyTheUnsignedAccessors)
{
   auto comp = comp_of("<ipaddr/>");
   // An IPv4 address can be reached as an unsigned 32-bit number, but not as a signed or floating
   // one. The IPv6 component below refuses even the unsigned setter.
   EXPECT_THROW(comp->get_int4(), InvalidComponentConversion);
   EXPECT_THROW(comp->set_double(1), InvalidComponentConversion);
   auto six = comp_of("<ipaddr6/>");
   EXPECT_EQ("Unsupported setting component conversion", what_of([&] { six->get_double(); }));
   EXPECT_THROW(six->set_uint4(1), InvalidComponentConversion);
}

TEST(IpAddr6, NewComponentAndSizes)
{
   auto plain = comp_of("<ipaddr6 name=\"v6\"/>");
   EXPECT_EQ(21u, plain->get_type());
   // A new address without a network size shows as empty text, while one with a size shows the
   // zero address and the default of 64.
   EXPECT_EQ("", format(*plain, true));
   auto sized = comp_of("<ipaddr6 name=\"v6\" include-net-size=\"true\"/>");
   EXPECT_EQ("::/64", format(*sized, false));
   auto again = comp_of("<ipaddr6 name=\"v6\" include-net-size=\"true\"/>");
   input(*again, format(*sized, false), true);
   EXPECT_EQ("::/64", format(*again, false));
   input(*sized, "fe80::1/48", true);
   EXPECT_EQ("fe80::1/48", text(sized->format_str()));
   // A slash with nothing after it gives the default 64; the earlier 48 is not kept.
   input(*sized, "fe80::2/", true);
   EXPECT_EQ("fe80::2/64", text(sized->format_str()));
   EXPECT_EQ("invalid network size specified", what_of([&] { input(*sized, "fe80::3/129", true); }));
   // The size is far beyond 32 bits and must be refused, not wrapped to a small number.
   EXPECT_EQ("invalid network size specified", what_of([&] { input(*sized, "::/99999999999", true); }));
   EXPECT_EQ("fe80::2/64", text(sized->format_str()));
   // Without include-net-size the slash is not part of an address, so the whole text is refused.
   EXPECT_EQ("invalid IPv6 address", what_of([&] { input(*plain, "fe80::1/48", true); }));
}

TEST(IpAddr6, TextInput)
{
   auto comp = comp_of("<ipaddr6 name=\"v6\"/>");
   struct Case
   {
      char const *text;
      char const *expected;
   } const cases[] = {
      { "", "::" },
      { "  2001:DB8::1 rest", "2001:db8::1" },
      { "::ffff:10.0.0.1", "::ffff:10" },  // the scan stops at the dot
      { "::ffff:a00:1", "::ffff:a00:1" },
      { "1:0:0:1:0:0:0:1", "1:0:0:1::1" },
      { "0:0:1:0:0:1:0:0", "::1:0:0:1:0:0" },
   };
   // Output is lower case and shortens the longest run of zero groups, or the first of two equal
   // runs. Input skips leading blanks and stops at the first character that cannot belong to the
   // address. Empty text stores the zero address and, unlike blank IPv4 input, sets the changed
   // flag.
   for(auto const &c: cases)
   {
      comp->set_changed(false);
      input(*comp, c.text, false);
      EXPECT_EQ(c.expected, text(comp->format_str())) << c.text;
      EXPECT_TRUE(comp->has_changed());
   }
   // "1" would resolve as the IPv4 address 0.0.0.1.
   EXPECT_EQ("invalid IPv6 address", what_of([&] { input(*comp, "1", false); }));
   // Only the first 25 characters, the fixed part of the message, are compared.
   EXPECT_EQ("address resolution failed", what_of([&] { input(*comp, "fffff::", false); }).substr(0, 25));
   // The value is still that of the last table row, which begins with two colons.
   EXPECT_EQ("::", text(comp->format_str()).substr(0, 2));
}

TEST(IpAddr6, WireForms)
{
   std::vector<std::uint8_t> address{ 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
   auto raw = comp_of("<ipaddr6/>");
   EXPECT_EQ(std::vector<std::uint8_t>(16, 0), written(*raw));
   read_from(*raw, address);
   EXPECT_EQ("fe80::1", text(raw->format_str()));
   EXPECT_EQ(address, written(*raw));
   auto sized = comp_of("<ipaddr6 include-net-size=\"1\"/>");
   auto with_size = address;
   // The network size follows the 16 address bytes as one byte, making 17 in all, and 200 comes
   // back unchanged.
   with_size.push_back(200);
   read_from(*sized, with_size);
   EXPECT_EQ("fe80::1/200", text(sized->format_str()));
   EXPECT_EQ(17u, written(*sized).size());
   EXPECT_EQ(with_size, written(*sized));
   auto text_form = comp_of("<ipaddr6 as-string=\"1\" include-net-size=\"1\"/>");
   // In text form the size is part of the string, after the slash, and no extra byte follows.
   read_from(*text_form, bytes_of("2001:db8::5/56"));
   EXPECT_EQ(bytes_of("2001:db8::5/56"), written(*text_form));
   // Three bytes are too few for an address, and the failed read leaves the old one whole.
   EXPECT_THROW(read_from(*raw, { 1, 2, 3 }), Stream::ReadException);
   EXPECT_EQ("fe80::1", text(raw->format_str()));
}
