/*
 * Tests what the setting descriptions and components have in common. Most tests parse an XML
 * snippet with desc_of and, where a value is needed, make a component from it with comp_of. The
 * description tests cover attributes, help text, validate rules and number reading, with a wide
 * stream in the classic locale as the reference for numbers. The component tests cover the changed
 * and read-only flags, copying and locale-free text, and the factory test ties keywords to type
 * codes.
 */
#include "Support.h"

#include "settings/components/settingcomp/CompScalar.h"
#include "settings/components/settingcomp/Factory.h"
#include "settings/components/settingcomp/InvalidComponentConversion.h"

#include "core/IBuffStreamw.h"
#include "core/xml/Element.h"

#include "testsupport/Exceptions.h"
#include "testsupport/ProcessLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <type_traits>
#include <typeinfo>

using namespace support;
using Qel::Prydon::SettingComp::Factory;
using Qel::Prydon::SettingComp::InvalidComponentConversion;
using testsupport::what_of;

TEST(DescBase, ElementWithoutAttributesGivesEmptyFields)
{
   // Absent text attributes read as empty strings and absent flags as false, without an error.
   auto desc = desc_of("<uint2/>");
   EXPECT_EQ("", text(desc->get_name()));
   EXPECT_EQ("", text(desc->get_format_prefix()));
   EXPECT_EQ("", text(desc->get_format_postfix()));
   EXPECT_EQ("", text(desc->get_description()));
   EXPECT_FALSE(desc->get_read_only());
   EXPECT_FALSE(desc->get_description_is_url());
   EXPECT_TRUE(desc->get_validate_rules().empty());
}

TEST(DescBase, CommonAttributes)
{
   // READ-ONLY="TRUE" checks that case matters neither in the attribute's name nor in its value.
   auto desc = desc_of(R"(<uint2 name="Baud" format-prefix="[" format-postfix="]" READ-ONLY="TRUE">)"
                       R"(<description>Speed</description><enable-expr>A &gt; 1</enable-expr></uint2>)");
   EXPECT_EQ("Baud", text(desc->get_name()));
   EXPECT_EQ("[", text(desc->get_format_prefix()));
   EXPECT_EQ("]", text(desc->get_format_postfix()));
   EXPECT_TRUE(desc->get_read_only());
   // The description is stored as ready HTML, with the name as a bold heading above the text.
   EXPECT_EQ("<b>Baud</b>\n<p>Speed</p>", text(desc->get_description()));
   EXPECT_EQ("A > 1", text(desc->get_enable_expr()));
   // A word that is no boolean is an error; it is not quietly taken as false.
   EXPECT_EQ(R"(Unable to interpret attribute as boolean)", what_of([] { desc_of(R"(<uint2 read-only="yes"/>)"); }));
   EXPECT_FALSE(desc_of(R"(<uint2 read-only="0"/>)")->get_read_only());
   EXPECT_TRUE(desc_of(R"(<uint2 read-only="1"/>)")->get_read_only());
}

TEST(DescBase, DescriptionUrlJoinsTheFolderWithOneSlash)
{
   struct Case
   {
      char const *folder;
      char const *href;
      char const *expected;
   } const cases[] = {
      { "/lib", "help.htm", "/lib/help.htm" },
      { "/lib/", "help.htm", "/lib/help.htm" },
      { "", "help.htm", "/help.htm" },
      { "/lib", "sub\\help.htm", "/lib/sub/help.htm" },
   };
   // The joined path has one slash between folder and href whether or not the folder ends in one,
   // and backslashes become slashes. An empty folder still gives a leading slash.
   for(auto const &c: cases)
   {
      auto desc = desc_of(std::string("<uint2 name=\"Baud\"><description-url href=\"") + c.href + "\"/></uint2>", c.folder);
      EXPECT_EQ(c.expected, text(desc->get_description())) << c.folder;
      EXPECT_TRUE(desc->get_description_is_url());
   }
   // A later plain description replaces the text but the url mark stays.
   auto desc = desc_of(R"(<uint2 name="B"><description-url href="h.htm"/><description>T</description></uint2>)", "/l");
   EXPECT_EQ("<b>B</b>\n<p>T</p>", text(desc->get_description()));
   EXPECT_TRUE(desc->get_description_is_url());
}

TEST(DescBase, ADescriptionUrlThatLeavesTheFolderNamesNoHelpFile)
{
   // Refused are absolute paths and paths with a parent step, written with either kind of slash.
   // "a/.." is refused as well, although it would end in the folder itself.
   for(char const *href: { "/etc/passwd", "../secret.htm", "sub/../../x.htm", "..\\x.htm", "a/..", "\\\\host\\x" })
   {
      // The plain description comes first, so the test can see that a refused url leaves both that
      // text and the url mark as they were.
      auto desc = desc_of(std::string("<uint2 name=\"Baud\"><description>Speed</description><description-url href=\"") + href
         + "\"/></uint2>", "/lib");
      EXPECT_FALSE(desc->get_description_is_url()) << href;
      EXPECT_EQ("<b>Baud</b>\n<p>Speed</p>", text(desc->get_description())) << href;
   }
   // Dots that are no parent step stay.
   auto desc = desc_of(R"(<uint2 name="B"><description-url href="..help/a..b/.x.htm"/></uint2>)", "/lib");
   EXPECT_TRUE(desc->get_description_is_url());
   // Only a path part that is exactly two dots is a parent step; "..help" and "a..b" are ordinary
   // names.
   EXPECT_EQ("/lib/..help/a..b/.x.htm", text(desc->get_description()));
}

TEST(DescBase, ValidateRulesInOrderFromTheFirstValidateOnly)
{
   // The unknown element between the rules is passed over, and the second validate block adds
   // nothing, so two rules remain.
   auto desc = desc_of(
      "<int4 name=\"n\"><validate>"
      "<rule><predicate>n &lt; 0</predicate><message>negative</message></rule>"
      "<other/>"
      "<rule><predicate>n &gt; 9</predicate></rule>"
      "</validate><validate><rule><predicate>x</predicate><message>y</message></rule></validate></int4>");
   auto const &rules = desc->get_validate_rules();
   ASSERT_EQ(2u, rules.size());
   EXPECT_EQ("n < 0", text(rules.front().predicate));
   EXPECT_EQ("negative", text(rules.front().message));
   EXPECT_EQ("n > 9", text(rules.back().predicate));
   // A rule without a message is kept, with an empty message, so code that shows messages must
   // allow for that.
   EXPECT_EQ("", text(rules.back().message));
}

namespace
{
   // The element's own reader: a wide stream in the classic locale, 8-bit
   // numbers through 16-bit ones.
   template <class T>
   bool stream_reads(std::wstring const &text, T &value)
   {
      using read_type = std::conditional_t<std::is_same_v<T, std::int8_t>, std::int16_t,
         std::conditional_t<std::is_same_v<T, std::uint8_t>, std::uint16_t, T>>;
      Qel::IBuffStreamw in(text.data(), text.length());
      // A new stream takes the global locale, which may use another decimal point or digit
      // grouping, so the classic one is set explicitly.
      in.imbue(std::locale::classic());
      // Standard streams have no numeric extraction for 8-bit types, hence the wider read_type.
      read_type read = 0;
      in >> read;
      // The cast keeps only the low bits. For an 8-bit unsigned target "300" reads as 300 and
      // becomes 300 - 256 = 44, and this still counts as a success that read_number has to match.
      value = static_cast<T>(read);
      return !in.fail();
   }

   template <class T>
   void expect_read_as_the_stream(std::wstring const &text)
   {
      T expected = 0;
      bool const expected_ok = stream_reads(text, expected);
      // The 7 is a marker: if the read fails, it must still be there afterwards.
      T value = T(7);
      bool const ok = Qel::Prydon::SettingComp::read_number(text.data(), text.length(), value);
      // Used only in failure messages. Each wide character is narrowed, so text outside ASCII may
      // show wrongly there.
      std::string const shown(text.begin(), text.end());
      ASSERT_EQ(ok, expected_ok) << "[" << shown << "] as " << typeid(T).name();
      if(ok)
      {
         if constexpr(std::is_floating_point_v<T>)
         {
            // Minus zero equals zero, so the value comparison alone would miss a lost sign in
            // "-0.0".
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << "[" << shown << "]";
         }
         EXPECT_EQ(value, expected) << "[" << shown << "] as " << typeid(T).name();
      }
      else
         EXPECT_EQ(value, T(7)) << "a failed read leaves the value: [" << shown << "]";
   }
}

TEST(DescBase, NumbersReadAsTheElementsStreamReadsThem)
{
   // The texts cover blanks inside and outside ASCII, doubled and lone signs, values on both sides
   // of the integer limits, incomplete exponents, and floats too large or too small for their
   // type.
   std::wstring const texts[] = {L"", L"  ", L"0", L"12", L"+12", L"-12", L"-0", L"007", L" \t\n\v\f\r5",
      L"\x00a0" L"5", L"\x2003" L"5", L"\x3000" L"5", L"\xff11", L"12 ", L"12abc", L"1,5", L"0x1F", L"++5", L"+-5",
      L"-+5", L"- 5", L"-", L"+", L"127", L"128", L"-128", L"-129", L"255", L"256", L"300", L"-300", L"32767",
      L"32768", L"-32768", L"-32769", L"65535", L"65536", L"70000", L"2147483647", L"2147483648", L"-2147483648",
      L"-2147483649", L"4294967295", L"4294967296", L"-1", L"-4294967295", L"-4294967296",
      L"9223372036854775807", L"9223372036854775808", L"-9223372036854775808", L"-9223372036854775809",
      L"18446744073709551615", L"18446744073709551616", L"000000000000000000000000000000000000000000000001",
      L"99999999999999999999999999999999999999999999999999", L"1.5", L"1.", L".5", L"-.5", L"+.5e-2", L".",
      L"..5", L"1..2", L"1e", L"1e+", L"1e-", L"e5", L".e5", L"1E5", L"1e5x", L"1e1.5", L"1.5e3.2", L"0e5",
      L"inf", L"-inf", L"nan", L"infinity", L"1e38", L"3.4e38", L"3.5e38", L"1e308", L"1.8e308", L"1e400",
      L"-1e400", L"1e-38", L"1e-45", L"1e-46", L"1e-310", L"1e-400", L"-1e-400", L"0.1", L"0.30000000000000004",
      L"123456789012345678901234567890", L"1.00000000000000000000000000000000000000000000001",
      L"2.2250738585072011e-308", L"4.9406564584124654e-324", L"  -0.0"};
   // Each text goes through all ten types, so unsigned types also meet a minus sign and integers
   // meet fractions. In those cases too, read_number must follow the stream, both in success and
   // in value.
   for(auto const &text: texts)
   {
      expect_read_as_the_stream<std::int8_t>(text);
      expect_read_as_the_stream<std::uint8_t>(text);
      expect_read_as_the_stream<std::int16_t>(text);
      expect_read_as_the_stream<std::uint16_t>(text);
      expect_read_as_the_stream<std::int32_t>(text);
      expect_read_as_the_stream<std::uint32_t>(text);
      expect_read_as_the_stream<std::int64_t>(text);
      expect_read_as_the_stream<std::uint64_t>(text);
      expect_read_as_the_stream<float>(text);
      expect_read_as_the_stream<double>(text);
   }
}

TEST(DescBase, ANumberAttributeThatDoesNotReadThrowsTheElementsError)
{
   using Qel::Prydon::SettingComp::attr_number;
   // The name holds a character outside ASCII, to show that error texts carry it as UTF-8, where
   // it takes the two bytes c3 a9.
   Qel::Xml::Element elem(L"r\x00e9gion");
   elem.set_attr_str("42", L"count");
   elem.set_attr_str("x", L"bad");
   EXPECT_EQ(attr_number<std::uint32_t>(elem, L"count"), 42u);
   // An attribute that does not read and one that is absent give the same wording, so the text
   // alone does not tell the two apart.
   EXPECT_EQ("Failed to get attribute \"bad\" from element \"r\xc3\xa9gion\"",
      what_of([&] { attr_number<std::uint32_t>(elem, L"bad"); }));
   EXPECT_EQ("Failed to get attribute \"gone\" from element \"r\xc3\xa9gion\"",
      what_of([&] { attr_number<double>(elem, L"gone"); }));
   // Reading must not create the attribute, or the element would be written back with more than it
   // had.
   EXPECT_FALSE(elem.has_attribute(L"gone")) << "an absent attribute is not added";
}

TEST(CompBase, NewComponentStateAndReadOnly)
{
   auto plain = comp_of("<uint1 name=\"a\"/>");
   // A new component counts as changed before any value has been set.
   EXPECT_TRUE(plain->has_changed());
   EXPECT_FALSE(plain->is_read_only());
   plain->set_read_only(true);
   EXPECT_TRUE(plain->is_read_only());
   EXPECT_EQ(0u, plain->get_repeat_level());
   // Both version numbers are 255 until something sets them.
   EXPECT_EQ(255, plain->get_minor_version());
   EXPECT_EQ(255, plain->get_major_version());

   auto marked = comp_of("<uint1 read-only=\"true\"/>");
   EXPECT_TRUE(marked->is_read_only());
   // The description's mark wins: set_read_only can add the restriction to a component but cannot
   // lift one that the XML set.
   marked->set_read_only(false);
   EXPECT_TRUE(marked->is_read_only());
}

TEST(CompBase, NullDescriptionIsRefused)
{
   using Scalar = Qel::Prydon::SettingComp::CompScalar<std::uint8_t>;
   // The type's name is spelled differently by different compilers, so only the start of the
   // message and the class name inside it are checked.
   std::string const what = what_of([] { Scalar comp{ Qel::SharedPtr<DescBase>() }; });
   EXPECT_EQ(0u, what.find("attempt to reference null pointer of type ")) << what;
   EXPECT_NE(std::string::npos, what.find("DescBase")) << what;
}

TEST(CompBase, WrongDescriptionClassIsABadCast)
{
   using Scalar = Qel::Prydon::SettingComp::CompScalar<std::uint16_t>;
   auto desc = desc_of("<uint1/>");
   // The description belongs to an 8-bit unsigned setting and the component holds 16 bits, so the
   // constructor refuses it instead of working with a foreign description.
   EXPECT_EQ("bad cast", what_of([&] { Scalar comp(desc); }));
}

TEST(CompBase, CopyFromNeedsTheSameDescriptionObject)
{
   // a and b share one description object. The component called other comes from the same XML text
   // but has its own object, and that is enough to refuse the copy.
   auto desc = desc_of("<int4/>");
   auto a = comp_of(desc);
   auto b = comp_of(desc);
   auto other = comp_of("<int4/>");
   a->set_int4(5);
   // Cleared so that the flag seen after the copy can only come from copy_from.
   b->set_changed(false);
   b->copy_from(*a);
   EXPECT_EQ(5, b->get_int4());
   EXPECT_TRUE(b->has_changed());
   EXPECT_EQ("Cannot copy unrelated component types", what_of([&] { other->copy_from(*a); }));
}

TEST(CompBase, FormatStrUsesAPointWhateverTheLocale)
{
   testsupport::ProcessLocaleGuard guard("de_DE.UTF-8");
   // std::locale throws for a name the system does not know, so the classic locale stands in where
   // the German one is not installed.
   std::locale::global(guard.available() ? std::locale("de_DE.UTF-8") : std::locale::classic());
   auto comp = comp_of("<float/>");
   comp->set_float(1.5f);
   EXPECT_EQ("1.5", text(comp->format_str()));
   // The global locale belongs to the whole process and must be put back for the tests that run
   // later.
   std::locale::global(std::locale::classic());
}

TEST(Factory, KeywordsTypeCodesAndCase)
{
   struct Case
   {
      wchar_t const *keyword;
      std::uint32_t code;
   } const cases[] = {
      { L"int1", 4 }, { L"uint1", 1 }, { L"int2", 5 }, { L"uint2", 2 }, { L"int4", 6 }, { L"uint4", 3 },
      { L"float", 8 }, { L"double", 9 }, { L"enum", 10 }, { L"enumi4", 11 }, { L"enumi2", 12 }, { L"bool", 7 },
      { L"string", 13 }, { L"choice", 14 }, { L"bitfield", 15 }, { L"ipaddr", 16 }, { L"tls-private-key", 17 },
      { L"tls-certificate", 18 }, { L"md-float-array", 19 }, { L"ssid", 20 }, { L"ipaddr6", 21 },
      { L"serial-no", 22 }, { L"UINT1", 1 }, { L"STRING", 13 }, { L"String", 13 }, { L"Serial-No", 22 },
   };
   // One factory serves all the lookups, and the static keyword_type has to agree with the
   // descriptions it creates. The last rows repeat keywords in other cases, since matching ignores
   // case.
   Factory factory;
   for(auto const &c: cases)
   {
      auto desc = factory.create_desc(c.keyword);
      ASSERT_NE(nullptr, desc.get_rep()) << c.keyword;
      EXPECT_EQ(c.code, desc->get_type()) << c.keyword;
      EXPECT_EQ(c.code, Factory::keyword_type(c.keyword)) << c.keyword;
   }
   // Near misses: a longer or shorter word, a trailing blank, and a dotted capital I, which some
   // case rules would turn into a plain i and so into int1.
   for(wchar_t const *bad: { L"", L"float8", L"uint", L"int1 ", L"strings", L"string ", L"\u0130nt1" })
   {
      // An unknown keyword gives a null pointer and type 0, not an exception, so callers must test
      // the result before using it.
      EXPECT_EQ(nullptr, factory.create_desc(bad).get_rep()) << bad;
      EXPECT_EQ(0u, Factory::keyword_type(bad)) << bad;
   }
}

TEST(CompBase, UnsupportedConversionText)
{
   InvalidComponentConversion e;
   EXPECT_STREQ("Unsupported setting component conversion", e.what());
}
