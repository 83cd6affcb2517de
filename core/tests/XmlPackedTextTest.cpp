// The form a read tree keeps its text and attributes in: every run of units
// has one form and comes back from it as it was, names order and compare as
// StrUni's do, and a tree writes the same bytes from it as from the wide
// strings it becomes once asked for.
#include "core/IBuffStream.h"
#include "core/xml/Element.h"
#include "core/xml/PackedText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace PackedText = Qel::Xml::PackedText;
using Qel::StrUni;
using Qel::Xml::Element;

namespace
{
   StrUni uni(std::vector<unsigned> const &units)
   {
      StrUni rtn;
      for(unsigned u : units)
      {
         wchar_t const unit = static_cast<wchar_t>(u);
         rtn.append(&unit, 1);
      }
      return rtn;
   }

   std::string form_of(StrUni const &text)
   {
      std::string rtn(3 * text.length() + 1, '\0');
      char *const first = rtn.data();
      rtn.resize(static_cast<std::size_t>(
         PackedText::append_units(first, first, text.contents(), text.length()) - first));
      return rtn;
   }

   int sign(int value)
   { return value < 0 ? -1 : value > 0 ? 1 : 0; }

   std::string written(Element &element, bool indent)
   {
      std::ostringstream out;
      element.output(out, indent, 0, indent, indent);
      return out.str();
   }
}

TEST(XmlPackedText, PlainUtf8IsStandardUtf8Only)
{
   struct Case
   {
      char const *bytes;
      bool plain;
   };
   Case const cases[] = {
      { "", true },
      { "plain ASCII text, long enough for whole words", true },
      { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xef\xbf\xbf", true },
      { "\xc0\xaf", false },                     // overlong
      { "\xe0\x80\xaf", false },                 // overlong
      { "\xf0\x80\x80\xaf", false },             // overlong
      { "\xed\xa0\x80", false },                 // a surrogate
      { "\xf4\x90\x80\x80", false },             // beyond U+10FFFF
      { "\xf8\x88\x80\x80\x80", false },         // five bytes
      { "\x80", false },                         // a lone continuation
      { "ab\xc3", false },                       // cut short
      { "\xe2\x82", false },
      { "\xc3\x28", false },                     // no continuation
   };
   for(Case const &c : cases)
   {
      std::string const bytes(c.bytes);
      EXPECT_EQ(PackedText::is_plain_utf8(bytes.data(), static_cast<std::uint32_t>(bytes.size())), c.plain)
         << bytes;
   }
}

TEST(XmlPackedText, EveryRunOfUnitsComesBackAsItWas)
{
   std::vector<std::vector<unsigned>> const runs = {
      {},
      { 'a', 0, 'b' },
      { 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF },
      { 0xD83D, 0xDE00 },                 // a pair, one four-byte form
      { 0xD800 },                         // lone halves
      { 0xDC00, 0xD800 },                 // the wrong way round
      { 0xD83D, 0xD83D, 0xDE00, 0xDE00 }, // a pair between lone halves
      { 0xDBFF, 0xDFFF, 'x', 0xE000 },
   };
   for(auto const &run : runs)
   {
      StrUni const text = uni(run);
      std::string const form = form_of(text);
      StrUni back;
      PackedText::append_to(back, form.data(), static_cast<std::uint32_t>(form.size()));
      ASSERT_EQ(back.length(), text.length());
      EXPECT_TRUE(std::equal(back.begin(), back.end(), text.begin()));
      PackedText::Units units(form.data(), static_cast<std::uint32_t>(form.size()));
      std::uint32_t unit;
      std::size_t i = 0;
      while(units.next(unit))
         EXPECT_EQ(unit, run.at(i++));
      EXPECT_EQ(i, run.size());
   }
   // a pair is the four bytes of its code point; plain UTF-8 is its own form
   EXPECT_EQ(form_of(uni({ 0xD83D, 0xDE00 })), "\xf0\x9f\x98\x80");
   EXPECT_EQ(form_of(uni({ 'c', 'a', 'f', 0xE9 })), "caf\xc3\xa9");
}

TEST(XmlPackedText, NamesOrderAndCompareAsStrUniDoes)
{
   std::vector<std::vector<unsigned>> const names = {
      {}, { 'a' }, { 'A' }, { 'b' }, { 'a', 'b' }, { 'A', 'B', 'c' }, { '_' }, { 'Z', 'z' },
      { 0xE9 }, { 0xC9 }, { 0xE000 }, { 0xD83D, 0xDE00 }, { 0xD83D }, { 'x', 0xD83D, 0xDE00 }, { 'x', 0xFFFF },
   };
   for(auto const &a : names)
   {
      for(auto const &b : names)
      {
         StrUni const x = uni(a), y = uni(b);
         std::string const fx = form_of(x), fy = form_of(y);
         EXPECT_EQ(PackedText::compare_names(fx.data(), static_cast<std::uint32_t>(fx.size()), fy.data(),
                      static_cast<std::uint32_t>(fy.size())),
            sign(x.compare(y)))
            << fx << " / " << fy;
         EXPECT_EQ(PackedText::same_name(fx.data(), static_cast<std::uint32_t>(fx.size()), y), x == y)
            << fx << " / " << fy;
      }
   }
}

TEST(XmlPackedText, TreesWriteTheSameFromTheFormAsFromTheWideStrings)
{
   // references that make pairs and halves, lenient and code-page bytes,
   // CDATA that can and cannot stay, controls and the characters escaped
   char const *const docs[] = {
      "<a v=\"&#xD83D;&#xDE00;|&#xD83D;x|&#xDE00;|&#55357;&#56832;\">&#xD83D;&#xDE00;&#xDE00;&#xD83D;</a>",
      "<a v=\"\xed\xa0\xbd&#xDE00;\">\xed\xa0\xbd\xed\xb8\x80 &#xD83D;\xed\xb8\x80</a>",
      "<a v='\x80\x9f\xff'>\xc3\x28\xe2\x82\xac \xf8\x88\x80\x80\x80</a>",
      "<a><![CDATA[\x80 \xe9 x]]></a>",
      "<a><![CDATA[\xf0\x9f\x98\x80 pair]]></a>",
      "<a><![CDATA[ends ]]]]></a>",
      "<a><![CDATA[a & b]]></a>",
      "<a t=\"&#1;&#9;&#10;&#13;&#31;&#127;&#128;&#65534;&#65535;&#0;\">&lt;&gt;&amp;&quot;&apos;\t\r\n</a>",
      "<a \xc3\xa9=\"1\" \xf0\x9f\x98\x80=\"2\" B=\"3\" b=\"4\" A=\"5\"><\xc3\xa9l\xc3\xa9ment/></a>",
      "<a x='1' X=\"2\" x=\"3\" y=\"a long value that takes more than sixteen bytes &amp; then some\"/>",
   };
   for(char const *doc : docs)
   {
      std::string const text(doc);
      for(bool indent : { false, true })
      {
         Element packed, wide;
         Qel::IBuffStream in_packed(text.data(), text.size());
         Qel::IBuffStream in_wide(text.data(), text.size());
         // a document that fails leaves as much of the tree as was read
         try
         {
            packed.input(in_packed);
         }
         catch(std::exception const &)
         { }
         try
         {
            wide.input(in_wide);
         }
         catch(std::exception const &)
         { }
         std::vector<Element *> pending{ &wide };
         while(!pending.empty())
         {
            Element *e = pending.back();
            pending.pop_back();
            e->get_attributes();
            e->get_cdata_wstr();
            for(auto const &child : *e)
               pending.push_back(child.get_rep());
         }
         EXPECT_EQ(written(packed, indent), written(wide, indent)) << text;
         EXPECT_TRUE(packed == wide) << text;
      }
   }
}
