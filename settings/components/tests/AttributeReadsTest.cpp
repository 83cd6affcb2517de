/*
 * Checks that AttributeReads, which looks an element's attributes up by their index in an
 * AttributeNames table, gives the same values and errors as reading them one by one from the
 * element. The outcome helper turns a value or an exception into text, so that one comparison
 * covers both. The expect functions run the reading forms over one element, and the first test
 * feeds them parsed elements, elements built in code and one without attributes. The remaining
 * tests cover name matching, long values and the limits of the name table.
 */
#include "settings/components/settingcomp/AttributeReads.h"
#include "settings/components/settingcomp/DescBase.h"

#include "Support.h"

#include "core/MsgExcept.h"
#include "core/xml/Element.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

using Qel::Prydon::SettingComp::AttributeNames;
using Qel::Prydon::SettingComp::AttributeReads;
using Qel::Xml::Element;

namespace
{
   // What a read gives: its value as text, or the exception's text.
   template <class Read>
   std::string outcome(Read &&read)
   {
      try
      {
         // The prefix keeps a value from matching an error that happens to have the same text.
         return "value " + read();
      }
      catch(std::exception const &e)
      {
         return std::string("error ") + e.what();
      }
   }

   template <class T>
   std::string shown(T value)
   {
      // One-byte integers go through int so that they show as numbers, not as characters.
      if constexpr(sizeof(T) == 1)
         return std::to_string(int(value));
      else
         return std::to_string(value);
   }

   // Each form of the one look against the element's own reader of that
   // form, for one element.
   template <class T>
   void expect_number_as_the_element_reads(Element &elem, AttributeReads const &attrs, std::string const &what)
   {
      // This form throws when the attribute is absent or does not read, so the exception texts of
      // both sides are compared too.
      EXPECT_EQ(outcome([&] { return shown(Qel::Prydon::SettingComp::attr_number<T>(elem, L"v")); }),
         outcome([&] { return shown(attrs.template number<T>(0)); }))
         << what << " as " << typeid(T).name();
      Qel::StrUni wide;
      // Both sides start from 7, so a failed read that alters its target on one side only shows up
      // as a difference.
      T expected = 7;
      // When the attribute is absent, the && skips read_number and expected keeps its 7.
      bool const expected_read = elem.get_attr_value(L"v", wide) && Qel::Xml::read_number(wide.c_str(), wide.length(), expected);
      T value = 7;
      EXPECT_EQ(expected_read, attrs.read(0, value)) << what << " as " << typeid(T).name();
      EXPECT_EQ(shown(expected), shown(value)) << what << " as " << typeid(T).name();
   }

   void expect_as_the_element_reads(Element &elem, std::string const &what)
   {
      // The table has one name, so index 0 stands for "v" in each read below.
      static AttributeNames const names{ "v" };
      AttributeReads const attrs(elem, names);
      Qel::StrUni wide;
      bool const present = elem.get_attr_value(L"v", wide);
      EXPECT_EQ(present, attrs.has(0)) << what;
      EXPECT_EQ(support::text(Qel::Prydon::SettingComp::attr_text(elem, L"v")), support::text(attrs.text(0))) << what;
      // A flag is strict and never an error: only the exact texts 1 and true count, so TRUE gives
      // false.
      EXPECT_EQ(present && (wide == L"1" || wide == L"true"), attrs.flag(0)) << what;
      // The fallback applies only to an absent attribute. A present one gives the element's own
      // result, including its exception, whichever fallback was passed.
      for(bool fallback: { false, true })
         EXPECT_EQ(outcome([&] { return std::to_string(present ? elem.get_attr_bool(L"v") : fallback); }),
            outcome([&] { return std::to_string(attrs.boolean(0, fallback)); }))
            << what;
      // Each width is tried because the same text can fit one and not another: 65536 is past 16
      // bits but fits 32.
      expect_number_as_the_element_reads<std::int8_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::uint8_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::int16_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::uint16_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::int32_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::uint32_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::int64_t>(elem, attrs, what);
      expect_number_as_the_element_reads<std::uint64_t>(elem, attrs, what);
      expect_number_as_the_element_reads<float>(elem, attrs, what);
      expect_number_as_the_element_reads<double>(elem, attrs, what);
   }
}

TEST(AttributeReads, EachFormReadsAsTheElementsOwnReaderOnReadAndBuiltElements)
{
   // values as written in the file (entities allowed)
   char const *const values[] = { "0", "1", "42", " 42", "\t42", "+42", "-1", "-0", "007", "12x", "x", "", "1e3",
      " 1.5", "-2.5e-3", ".5", "true", "TRUE", "False", "0 ", "yes", "65535", "65536", "300", "-129", "255", "256",
      "2147483647", "2147483648", "-2147483648", "4294967295", "4294967296", "123456789012345678",
      "1234567890123456789", "9223372036854775807", "9223372036854775808", "18446744073709551615",
      "18446744073709551616", "99999999999999999999999", "00000000000000000000000000000000000000000000000000000000000000000000042",
      "&#233;", "1&#233;", "&#xFF11;&#xFF12;", "&#x1F600;", "4&#x1F600;", "&#xA0;5", "1&#xA0;", "&amp;", "nan", "inf" };
   // The values sit on both sides of the integer limits, and some hold characters outside ASCII.
   // The long zero-padded 42 checks that the number of digits alone does not make a value too
   // large.
   for(char const *value: values)
   {
      std::string const xml = std::string("<e v=\"") + value + "\"/>";
      auto read = support::parse_xml(xml);
      expect_as_the_element_reads(*read, "read " + xml);
      // the same attribute set in code, unpacked
      Element built(L"e");
      // The parsed value already has its entities decoded, so the built element gets the same
      // characters and not the XML spelling.
      Qel::StrUni wide;
      read->get_attr_value(L"v", wide);
      built.set_attr_wstr(L"v", wide);
      expect_as_the_element_reads(built, "built " + xml);
   }
   // With no attribute at all, the reads must give their defaults or the error for a missing
   // number.
   Element none(L"e");
   expect_as_the_element_reads(none, "no attribute");
}

TEST(AttributeReads, NamesMatchIgnoringCaseAndTheLastValueOfARepeatedNameHolds)
{
   static AttributeNames const names{ "name", "id", "format-prefix" };
   // Id and id both match the table's second name, so the later value, 2, wins. The attribute
   // called other is not in the table and is passed over.
   auto elem = support::parse_xml("<e NAME=\"a\" other=\"b\" Id=\"1\" id=\"2\" FORMAT-prefix=\"&lt;\"/>");
   AttributeReads const attrs(*elem, names);
   EXPECT_EQ("a", support::text(attrs.text(0)));
   EXPECT_EQ(2u, attrs.number<std::uint32_t>(1));
   EXPECT_EQ("<", support::text(attrs.text(2)));
   // This form replaces what the string held; it does not append to it.
   Qel::StrAsc out("kept");
   attrs.text(2, out);
   EXPECT_EQ("<", support::text(out));
   // looking made nothing: the element writes as it was read
   EXPECT_FALSE(elem->has_attribute(L"missing"));
}

TEST(AttributeReads, LongValuesAndTheErrorsOfAnAbsentNumber)
{
   static AttributeNames const names{ "a", "b", "c", "n" };
   // Together the two values take 500 characters. The short attribute after them must still come
   // out whole, so neither length may disturb a later value.
   std::string const long_a(300, 'a'), long_b(200, 'b');
   auto elem = support::parse_xml("<setting a=\"" + long_a + "\" b=\"" + long_b + "\" c=\"c\"/>");
   AttributeReads const attrs(*elem, names);
   EXPECT_EQ(long_a, support::text(attrs.text(0)));
   EXPECT_EQ(long_b, support::text(attrs.text(1)));
   EXPECT_EQ("c", support::text(attrs.text(2)));
   // The name is in the table but not on the element: has reports false, and number throws an
   // error that names both attribute and element.
   EXPECT_FALSE(attrs.has(3));
   EXPECT_EQ("error Failed to get attribute \"n\" from element \"setting\"",
      outcome([&] { return shown(attrs.number<std::uint16_t>(3)); }));
}

TEST(AttributeReads, NameTablesTakeSixteenLowerCaseNames)
{
   // A table refuses a name with capitals instead of lowering it. Only the names looked up against
   // it may be in any case.
   EXPECT_THROW(AttributeNames({ "Name" }), std::invalid_argument);
   // Seventeen names, one more than a table takes.
   EXPECT_THROW(AttributeNames({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q" }),
      std::length_error);
   AttributeNames const first{ "a", "b" };
   // The names of first keep their indexes 0 and 1, and the added one follows at 2, so an index
   // made for first also holds in both.
   AttributeNames const both(first, { "c" });
   EXPECT_EQ(3u, both.size());
   EXPECT_EQ(2u, both.index_of("C"));
   EXPECT_EQ(0u, both.index_of("A"));
   // An unknown name gives size(), here 3, which is one past the last valid index.
   EXPECT_EQ(3u, both.index_of("d"));
   EXPECT_EQ(3u, both.index_of("\xC3\xA1"));
}
