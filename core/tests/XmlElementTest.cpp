/*
 * Tests an XML element tree: attributes, typed content, child lookup, namespaces, comparison and
 * lifetime. Values are stored as wide text, and the typed setters and getters convert on the way
 * in and out. Several tests compare the written form of an element, which also exposes attributes
 * that a read has created. Children are held through shared pointers and point back to their
 * parent, so the lifetime tests watch that back pointer as trees are released.
 */
#include "core/xml/Element.h"

#include "core/Ascii.h"
#include "core/PasswordCoding.h"
#include "core/LgrDate.h"
#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

using Qel::Xml::Element;

namespace
{
   // Built from the length, so a zero inside the text would not cut the comparison short.
   std::wstring wide(Qel::StrUni const &text)
   {
      return std::wstring(text.contents(), text.length());
   }

   std::string written(Element &element)
   {
      std::ostringstream out;
      element.output(out, false, 0, false, false);
      return out.str();
   }

}

TEST(XmlElement, ReadingAnAbsentAttributeCreatesItEmpty)
{
   Element e(L"e");
   EXPECT_FALSE(e.has_attribute(L"a"));
   // Access through attribute() inserts a missing name with an empty value; has_attribute() does
   // not. The same holds for get_attr_str() below.
   EXPECT_EQ(wide(e.attribute(L"a")), L"");
   EXPECT_TRUE(e.has_attribute(L"a"));
   EXPECT_EQ(written(e), "<e a=\"\" />");

   Element f(L"f");
   EXPECT_EQ(f.get_attr_str(L"b"), Qel::StrAsc(""));
   EXPECT_EQ(written(f), "<f b=\"\" />");
}

TEST(XmlElement, AttributeNamesIgnoreCaseAndKeepTheFirstSpelling)
{
   Element e(L"e");
   e.set_attr_wstr(L"Name", L"x");
   // The name compares equal to the stored one, so only the value is replaced and the first
   // spelling stays as the key.
   e.set_attr_wstr(L"NAME", L"y");
   ASSERT_EQ(e.get_attributes().size(), 1u);
   EXPECT_EQ(wide(e.get_attributes().begin()->first), L"Name");
   EXPECT_EQ(wide(e.get_attributes().begin()->second), L"y");
   EXPECT_TRUE(e.has_attribute(L"name"));
   e.remove_attribute(L"nAmE");
   EXPECT_FALSE(e.has_attribute(L"Name"));
}

TEST(XmlElement, AttributeValuesAreReadWithoutMakingAnything)
{
   // One element is parsed and the other built by calls, and both must answer alike. The parsed
   // text repeats x in another case to cover duplicates.
   std::istringstream in("<e x=\"1\" y='&lt;' X=\"2\" ab=\"3\" b=\"4\"/>");
   Element read;
   read.input(in);
   Element built(L"e");
   built.set_attr_wstr(L"x", L"1");
   built.set_attr_wstr(L"y", L"<");
   built.set_attr_wstr(L"X", L"2");
   built.set_attr_wstr(L"ab", L"3");
   built.set_attr_wstr(L"b", L"4");
   for(Element *e : { &read, &built })
   {
      Qel::StrUni value(L"kept");
      // of names that compare equal, the value read last
      EXPECT_TRUE(e->get_attr_value(L"x", value));
      EXPECT_EQ(wide(value), L"2");
      EXPECT_TRUE(e->get_attr_value(L"Y", value));
      EXPECT_EQ(wide(value), L"<");
      EXPECT_TRUE(e->get_attr_value(L"b", value));
      EXPECT_EQ(wide(value), L"4");
      EXPECT_TRUE(e->has_attribute(L"AB"));
      // "a" is absent although "ab" begins with it. A failed lookup returns false, leaves the
      // caller's value at "4" and adds no attribute.
      EXPECT_FALSE(e->get_attr_value(L"a", value));
      EXPECT_FALSE(e->has_attribute(L"a"));
      EXPECT_EQ(wide(value), L"4");
      EXPECT_EQ(e->get_attr_str(L"X"), Qel::StrAsc("2"));
      // the typed reads still make an absent attribute empty
      EXPECT_ANY_THROW(e->get_attr_bool(L"missing"));
   }
   // only they made anything
   EXPECT_EQ(written(read), "<e ab=\"3\" b=\"4\" missing=\"\" x=\"2\" y=\"&lt;\" />");
   EXPECT_EQ(written(read), written(built));
}

TEST(XmlElement, EachAttributeIsVisitedAsUtf8WithTheValueTheLookupsGive)
{
   std::istringstream in("<e x=\"1\" y='&lt;&#233;' X=\"2\" ab=\"&#x1F600;\" b=\"\"/>");
   Element read;
   read.input(in);
   Element built(L"e");
   built.set_attr_wstr(L"x", L"2");
   built.set_attr_wstr(L"y", L"<\u00e9");
   // One character beyond the 16-bit range is given as two surrogate units, matching what the
   // parser makes of the numeric reference in the text above.
   built.set_attr_wstr(L"ab", L"\xD83D\xDE00");
   built.set_attr_wstr(L"b", L"");
   for(Element *e : { &read, &built })
   {
      // a name that comes again holds its last value, as the lookups do
      std::map<std::string, std::string> seen;
      e->for_each_attribute([&](std::string_view name, std::string_view value) {
         std::string key(name);
         // The map compares bytes, so names are lowered first; otherwise x and X would be two
         // entries and the count would not be 4.
         for(char &c : key)
            c = Qel::Ascii::to_lower(c);
         seen[key] = std::string(value);
      });
      ASSERT_EQ(seen.size(), 4u);
      for(auto const &[name, value] : seen)
      {
         Qel::StrUni wide;
         ASSERT_TRUE(e->get_attr_value(Qel::StrUni(name.c_str()), wide)) << name;
         EXPECT_EQ(value, std::string(wide.to_utf8().c_str(), wide.to_utf8().length())) << name;
      }
      EXPECT_EQ(seen["y"], "<\xC3\xA9");
      // Each surrogate is encoded separately as three bytes: 0xD83D gives ED A0 BD and 0xDE00
      // gives ED B8 80. This is not the four-byte form standard UTF-8 uses for the character.
      EXPECT_EQ(seen["ab"], "\xED\xA0\xBD\xED\xB8\x80");
   }
   // looking made nothing
   EXPECT_EQ(written(read), written(built));
}

TEST(XmlElement, AttributesAreWrittenInCaseInsensitiveOrder)
{
   Element e(L"e");
   e.set_attr_wstr(L"_x", L"4");
   e.set_attr_wstr(L"Type", L"3");
   e.set_attr_wstr(L"name", L"2");
   e.set_attr_wstr(L"ID", L"1");
   e.set_attr_wstr(L"n", L"0");
   // The order matches comparison in upper case: '_' is 0x5F and follows 'T' at 0x54, whereas in
   // lower case it would come before every letter. A name that is a prefix of another goes first,
   // so n precedes name.
   EXPECT_EQ(written(e), "<e ID=\"1\" n=\"0\" name=\"2\" Type=\"3\" _x=\"4\" />");
}

TEST(XmlElement, BooleanTexts)
{
   struct Case { wchar_t const *text; int expected; }; // -1: throws
   // Case is ignored, but nothing is trimmed and numbers are not evaluated, so " true" and "01"
   // are refused.
   Case const cases[] = {
      { L"TRUE", 1 }, { L"1", 1 }, { L"true", 1 }, { L"False", 0 }, { L"0", 0 },
      { L"yes", -1 }, { L"", -1 }, { L" true", -1 }, { L"true ", -1 }, { L"01", -1 },
   };
   for(auto const &c : cases)
   {
      Element e(L"e", c.text);
      e.set_attr_wstr(L"b", c.text);
      if(c.expected < 0)
      {
         EXPECT_EQ(testsupport::what_of([&] { e.get_cdata_bool(); }), "Cannot read cdata bool") << c.text;
         EXPECT_EQ(testsupport::what_of([&] { e.get_attr_bool(L"b"); }), "Unable to interpret attribute as boolean") << c.text;
         EXPECT_THROW(e.get_cdata_bool(), std::invalid_argument);
      }
      else
      {
         EXPECT_EQ(e.get_cdata_bool(), c.expected == 1) << c.text;
         EXPECT_EQ(e.get_attr_bool(L"b"), c.expected == 1) << c.text;
      }
   }
   Element e(L"e");
   e.set_cdata_bool(false);
   e.set_attr_bool(true, L"b");
   EXPECT_EQ(written(e), "<e b=\"true\">false</e>");
}

TEST(XmlElement, NumbersAreWrittenAsTheCRuntimeWritesThem)
{
   struct Case { double value; bool as_float; wchar_t const *text; };
   // Six significant digits are kept and exponents have at least three digits, so 1234567 becomes
   // 1.23457e+006 while 123456 is written in full.
   Case const cases[] = {
      { 0.1, false, L"0.1" },
      { 1e10, false, L"1e+010" },
      { 1e-5, false, L"1e-005" },
      { -2.5e-100, false, L"-2.5e-100" },
      { 123456, false, L"123456" },
      { 1234567, true, L"1.23457e+006" },
      { 0.0, false, L"0" },
   };
   for(auto const &c : cases)
   {
      // The element starts with content so that a setter which appended instead of replacing would
      // show.
      Element e(L"e", L"old");
      if(c.as_float)
      {
         e.set_cdata_float(static_cast<float>(c.value));
         e.set_attr_float(static_cast<float>(c.value), L"v");
      }
      else
      {
         e.set_cdata_double(c.value);
         e.set_attr_double(c.value, L"v");
      }
      EXPECT_EQ(wide(e.get_cdata_wstr()), c.text);
      EXPECT_EQ(wide(e.attribute(L"v")), c.text);
      std::wstring const text = wide(e.get_cdata_wstr());
      // Reading back yields the rounded text, not the original: 1234567 returns as 1234570. The
      // expectation is therefore taken from the stored text.
      EXPECT_DOUBLE_EQ(e.get_cdata_double(), std::stod(std::string(text.begin(), text.end())));
      EXPECT_DOUBLE_EQ(e.get_attr_double(L"v"), e.get_cdata_double());
   }
}

TEST(XmlElement, NumbersIgnoreTheGlobalLocale)
{
   struct comma_punct: std::numpunct<wchar_t>
   {
      wchar_t do_decimal_point() const override { return L','; }
      wchar_t do_thousands_sep() const override { return L'.'; }
      std::string do_grouping() const override { return "\3"; }
   };
   // The locale takes ownership of the facet. Under it a stream would write 1234567 as 1.234.567
   // and use a comma for the decimal point, so any use of the global locale would show in the
   // stored text.
   std::locale const old = std::locale::global(std::locale(std::locale::classic(), new comma_punct));
   Element e(L"e");
   e.set_cdata_int4(1234567);
   e.set_attr_double(1234.5, L"d");
   double const back = e.get_attr_double(L"d");
   // Restored as soon as the conversions are done, since the global locale is shared with the
   // other tests in the process.
   std::locale::global(old);
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"1234567");
   EXPECT_EQ(wide(e.attribute(L"d")), L"1234.5");
   EXPECT_EQ(back, 1234.5);
}

TEST(XmlElement, EightBitNumbersPassThroughSixteenBits)
{
   Element e(L"e");
   // Eight-bit types are character types to a stream, so the value has to be widened to be written
   // as a number and not as a character.
   e.set_cdata_int1(-1);
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"-1");
   e.set_cdata_uint1(255);
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"255");
   e.set_cdata_wstr(L"300");
   // The text is read at sixteen bits and only the low eight are kept: 300 - 256 = 44. Likewise
   // 200 read as signed is 200 - 256 = -56. Neither is an error.
   EXPECT_EQ(e.get_cdata_int1(), 44);
   e.set_attr_wstr(L"a", L"200");
   EXPECT_EQ(e.get_attr_int1(L"a"), -56);
   EXPECT_EQ(e.get_attr_uint1(L"a"), 200);
   e.set_attr_uint1(7, L"u");
   e.set_attr_int1(-7, L"s");
   EXPECT_EQ(wide(e.attribute(L"u")), L"7");
   EXPECT_EQ(wide(e.attribute(L"s")), L"-7");
}

TEST(XmlElement, IntegerReads)
{
   Element e(L"e", L"  12 ");
   EXPECT_EQ(e.get_cdata_int2(), 12);
   e.set_cdata_wstr(L"40000");
   // 40000 is above 32767, the signed sixteen-bit limit, so the read throws; the unsigned read of
   // the same text succeeds because its limit is 65535.
   EXPECT_EQ(testsupport::what_of([&] { e.get_cdata_int2(); }), "XML cdata extraction error");
   EXPECT_THROW(e.get_cdata_int2(), Qel::MsgExcept);
   EXPECT_EQ(e.get_cdata_uint2(), 40000);
   e.set_cdata_wstr(L"-9223372036854775808");
   EXPECT_EQ(e.get_cdata_int8(), INT64_MIN);
   e.set_cdata_wstr(L"");
   EXPECT_THROW(e.get_cdata_int4(), Qel::MsgExcept);

   e.set_attr_wstr(L"n", L"12abc");
   // Reading stops at the first character that cannot belong to the number, and the rest is
   // ignored without an error.
   EXPECT_EQ(e.get_attr_int4(L"n"), 12);
   e.set_attr_int8(-5000000000LL, L"big");
   EXPECT_EQ(e.get_attr_int8(L"big"), -5000000000LL);
   e.set_attr_uint4(4000000000u, L"u4");
   EXPECT_EQ(e.get_attr_uint4(L"u4"), 4000000000u);
}

TEST(XmlElement, FailedAttributeReadNamesAttributeAndElement)
{
   Element e(L"r\u00e9gion");
   EXPECT_EQ(testsupport::what_of([&] { e.get_attr_int4(L"count"); }),
      "Failed to get attribute \"count\" from element \"r\xc3\xa9gion\"");
   e.set_attr_wstr(L"x", L"abc");
   EXPECT_THROW(e.get_attr_double(L"x"), Qel::MsgExcept);
   // The failed read of count has still created it empty, as other reads of an absent attribute
   // do.
   EXPECT_EQ(written(e), "<r\xc3\xa9gion count=\"\" x=\"abc\" />");
}

TEST(XmlElement, HexContent)
{
   Element e(L"e");
   unsigned char const bytes[] = { 0x00, 0xAB, 0x7F };
   // The length is passed explicitly because the first byte is zero. Output uses lower case, while
   // reading accepts both cases.
   e.set_cdata_hex(Qel::StrBin(bytes, 3));
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"00ab7f");

   Qel::StrBin out;
   e.set_cdata_wstr(L"0aFF");
   e.get_cdata_hex(out);
   ASSERT_EQ(out.length(), 2u);
   EXPECT_EQ(out.contents()[0], 0x0A);
   EXPECT_EQ(out.contents()[1], 0xFF);

   e.set_cdata_wstr(L"");
   e.get_cdata_hex(out);
   EXPECT_EQ(out.length(), 0u);

   struct Bad { std::wstring text; unsigned kept; };
   // The second field counts the bytes decoded before the fault: "0A1" keeps 0A and then finds a
   // digit without a partner. The last text ends in 0x130, whose low byte is the digit '0', so
   // cutting the unit down to eight bits would wrongly accept it.
   Bad const bad[] = {
      { L"0A1", 1 }, { L"zz", 0 }, { L"0g", 0 }, { L"12 34", 1 }, { std::wstring(L"1") + wchar_t(0x130) , 0 },
   };
   for(auto const &b : bad)
   {
      e.set_cdata_wstr(Qel::StrUni(b.text.c_str()));
      EXPECT_EQ(testsupport::what_of([&] { e.get_cdata_hex(out); }), "Invalid binary content");
      // The same buffer is used for each text, so a count of 0 after a count of 1 shows that old
      // content is dropped before decoding.
      EXPECT_EQ(out.length(), b.kept);
   }
}

TEST(XmlElement, FindAndFindElem)
{
   Element root(L"root");
   root.add_element(L"other");
   Element::value_type first = root.add_element(L"item", L"1");
   Element::iterator it = root.find(L"ITEM");
   ASSERT_TRUE(it != root.end());
   EXPECT_EQ(it->get_rep(), first.get_rep());
   // The index starts at zero and counts only children with a matching name, so the single item is
   // number 0 and number 1 does not exist.
   EXPECT_TRUE(root.find(L"item", 1) == root.end());

   EXPECT_EQ(testsupport::what_of([&] { root.find_elem(L"item", 2, false); }), "Specified element does not exist");
   EXPECT_EQ(root.size(), 2u);
   // Asking for number 2 when only number 0 exists creates both missing items, taking the size
   // from 2 to 4. The refused call before it added nothing.
   Element::value_type made = root.find_elem(L"item", 2, true);
   EXPECT_EQ(root.size(), 4u);
   EXPECT_EQ(root.find(L"item", 2)->get_rep(), made.get_rep());
   EXPECT_EQ(made->get_parent(), &root);
   EXPECT_EQ(root.find_elem(L"item", 0).get_rep(), first.get_rep());
}

TEST(XmlElement, DescendantKeptElsewhereSurvivesTheReleaseOfItsTreeWithItsChildren)
{
   // These handles are declared outside the block so that they outlast the root and become the
   // only outside owners of parts of the tree.
   Element::value_type kept;
   Element::value_type kept_inside;
   {
      Element::value_type root(new Element(L"r"));
      Element::value_type a = root->add_element(L"a");
      kept = a->add_element(L"b")->add_element(L"kept");
      kept->add_element(L"k1")->add_element(L"k2");
      kept->add_element(L"k3");
      a->add_element(L"after");
      root->add_element(L"sibling")->add_element(L"deep");
      // a child kept by the kept one's subtree and also here
      kept_inside = kept->find_elem(L"k3");
   }
   // Releasing the root frees the elements above, and the kept one loses its parent but retains
   // its own subtree with parent links intact.
   EXPECT_EQ(kept->get_parent(), nullptr);
   ASSERT_EQ(kept->size(), 2u);
   EXPECT_EQ(wide((*kept->begin())->get_name()), L"k1");
   EXPECT_EQ((*kept->begin())->get_parent(), kept.get_rep());
   EXPECT_EQ(wide((*(*kept->begin())->begin())->get_name()), L"k2");
   EXPECT_EQ(kept_inside->get_parent(), kept.get_rep());
   // Dropping the last handle to the kept element releases it, and its child, still held here,
   // must be detached instead of pointing at a freed parent.
   kept = Element::value_type();
   EXPECT_EQ(kept_inside->get_parent(), nullptr);
   EXPECT_TRUE(kept_inside->empty());
}

TEST(XmlElement, ChildOutlivesItsParentDetached)
{
   Element::value_type kept;
   {
      Element::value_type parent(new Element(L"p"));
      kept = parent->add_element(L"c");
      EXPECT_EQ(kept->get_parent(), parent.get_rep());
   }
   EXPECT_EQ(kept->get_parent(), nullptr);
   EXPECT_EQ(wide(kept->get_name()), L"c");

   Element holder(L"h");
   // A null pointer is refused on entry, so a child list never gains an empty entry this way.
   EXPECT_THROW(holder.add_child(Element::value_type()), Qel::SharedPtrException<Element>);
}

TEST(XmlElement, Namespaces)
{
   Element root(L"root");
   root.set_attr_wstr(L"xmlns:p", L"urn:a");
   root.set_attr_wstr(L"xmlns", L"urn:default");
   Element::value_type child = root.add_element(L"child");
   // Binds a prefix to an empty URI, which must not be chosen when a name is qualified with an
   // empty URI further down.
   child->set_attr_wstr(L"xmlns:q", L"");

   // The prefix in the given name is discarded and replaced by the one bound to the URI. The
   // binding is on the root, so the search has to climb from the child; URIs are matched without
   // regard to case.
   EXPECT_EQ(wide(child->qualified_name(L"x:item", L"urn:a")), L"p:item");
   EXPECT_EQ(wide(child->qualified_name(L"x:item", L"URN:A")), L"p:item");
   // With no binding for the URI there is no prefix to add. An empty URI or the default namespace
   // also yields the bare name.
   EXPECT_EQ(wide(child->qualified_name(L"item", L"urn:b")), L"item");
   EXPECT_EQ(wide(child->qualified_name(L"x:item", L"")), L"item");
   EXPECT_EQ(wide(child->qualified_name(L"item", L"urn:default")), L"item");

   EXPECT_EQ(wide(child->get_namespace_uri(L"p:item")), L"urn:a");
   EXPECT_EQ(wide(child->get_namespace_uri(L"item")), L"urn:default");
   // A prefix bound to an empty URI and a prefix that was never declared give the same empty
   // answer.
   EXPECT_EQ(wide(child->get_namespace_uri(L"q:item")), L"");
   EXPECT_EQ(wide(child->get_namespace_uri(L"z:item")), L"");

   child->add_element(L"p:leaf");
   // With a URI the lookup is by namespace and local name, so "leaf" finds the child stored as
   // "p:leaf", and a created element receives the prefix p.
   EXPECT_TRUE(child->find(L"leaf", 0, L"urn:a") != child->end());
   Element::value_type made = child->find_elem(L"new", 0, true, L"urn:a");
   EXPECT_EQ(wide(made->get_name()), L"p:new");

   // The name is qualified before it is stored, so x:attr becomes p:attr. Asking for y:attr with
   // the same URI therefore finds it too.
   child->attribute(L"x:attr", L"urn:a") = L"v";
   EXPECT_TRUE(child->has_attribute(L"p:attr"));
   EXPECT_TRUE(child->has_attribute(L"y:attr", L"urn:a"));
}

TEST(XmlElement, DeepComparison)
{
   // Each call returns a separate tree, so the comparisons cannot succeed through shared identity.
   // Text is compared without regard to case, and an extra child makes trees unequal.
   auto build = [](wchar_t const *text, wchar_t const *attr_name) {
      Element::value_type e(new Element(L"Root"));
      e->set_attr_wstr(attr_name, L"V");
      e->add_element(L"c", text);
      return e;
   };
   EXPECT_TRUE(*build(L"x", L"a") == *build(L"X", L"a"));
   EXPECT_TRUE(*build(L"x", L"a") == *build(L"x", L"other")); // names of attributes take no part
   EXPECT_FALSE(*build(L"x", L"a") == *build(L"y", L"a"));
   Element::value_type more = build(L"x", L"a");
   more->add_element(L"d");
   EXPECT_FALSE(*build(L"x", L"a") == *more);
}

TEST(XmlElement, TimeStampsAndBase64)
{
   Element e(L"e", L"old");
   Qel::LgrDate const stamp(2013, 1, 2, 3, 4, 5, 250000000);
   e.set_cdata_lgrdate(stamp);
   e.set_attr_lgrdate(stamp, L"when");
   // The last argument counts billionths of a second, so 250000000 is .25, written without
   // trailing zeros.
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"2013-01-02T03:04:05.25");
   EXPECT_EQ(wide(e.attribute(L"when")), L"2013-01-02T03:04:05.25");
   EXPECT_TRUE(e.get_cdata_lgrdate() == stamp);
   EXPECT_TRUE(e.get_attr_lgrdate(L"when") == stamp);
   e.set_attr_wstr(L"bad", L"not a date");
   EXPECT_EQ(testsupport::what_of([&] { e.get_attr_lgrdate(L"bad"); }), "Unknown date format");

   e.set_cdata_base64("abc", 3);
   EXPECT_EQ(wide(e.get_cdata_wstr()), L"YWJj");
   std::string const long_run(60, 'x');
   e.set_cdata_base64(long_run.data(), static_cast<std::uint32_t>(long_run.size()));
   std::wstring const text = wide(e.get_cdata_wstr());
   // 60 bytes make 20 groups of three and so 80 characters; one line break after the first 64
   // brings the total to 81.
   EXPECT_EQ(text.size(), 81u);
   EXPECT_EQ(text[64], L'\n');
}

TEST(XmlElement, PasswordsAreStoredEncoded)
{
   Element e(L"login");
   e.set_attr_encrypted(L"s\u00e9cret", L"password");
   e.set_cdata_encrypted(L"other");
   Qel::StrAsc expected;
   // The expected text is made with the same encoder the element should be using, so the test does
   // not depend on the form of the encoding.
   Qel::encode_password(expected, Qel::StrUni(L"s\u00e9cret"));
   EXPECT_EQ(e.get_attr_str(L"password"), expected);
   EXPECT_NE(e.get_cdata_str(), Qel::StrAsc("other"));
   // The decoded text comes back as UTF-8. The literal is split in two because the 'c' would
   // otherwise be read as a further hex digit of the escape before it.
   EXPECT_STREQ(e.get_attr_encrypted(L"PASSWORD").c_str(), "s\xc3\xa9" "cret");
   EXPECT_STREQ(e.get_cdata_encrypted().c_str(), "other");
}
