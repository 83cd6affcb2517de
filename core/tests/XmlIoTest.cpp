/*
 * Checks how an element tree is written as XML, how XML bytes are read into one, and how
 * characters are escaped and references decoded in between. Small helpers turn wide text, StrUni
 * and streams into plain strings, so that a case is an input beside its exact expected output. The
 * expectations are byte for byte: line ends, blanks, letter case and error columns all count. The
 * tests share no state, and each builds its own elements. The later ones go past single cases to
 * whole round trips, very deep nesting and stream buffers with different amounts of room.
 */
#include "core/xml/Element.h"

#include "core/xml/ParsingError.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using Qel::Xml::Element;
using Qel::Xml::ParsingError;

namespace
{
   // The length is passed along, so a zero unit inside the text does not cut the result short.
   std::wstring wide(Qel::StrUni const &text)
   {
      return std::wstring(text.contents(), text.length());
   }

   // The defaults give the most compact layout: no indentation, plain line ends, no declaration.
   // Level 0 sits between indent and crlf in the call to output, so the arguments do not line up
   // one to one.
   std::string written(Element &element, bool indent = false, bool crlf = false, bool declaration = false)
   {
      std::ostringstream out;
      element.output(out, indent, 0, crlf, declaration);
      return out.str();
   }

   // A ParsingError from input passes through to the caller, which the failure table relies on.
   Element::value_type read(std::string const &text)
   {
      Element::value_type rtn(new Element);
      std::istringstream in(text);
      rtn->input(in);
      return rtn;
   }

   // Appending by count keeps zero units, which the escaping cases need.
   Qel::StrUni uni(std::wstring const &text)
   {
      Qel::StrUni rtn;
      rtn.append(text.data(), static_cast<std::uint32_t>(text.size()));
      return rtn;
   }

   std::string escaped(std::wstring const &text)
   {
      std::ostringstream out;
      Qel::Xml::write_escaped(out, uni(text));
      return out.str();
   }

   std::wstring decoded(std::string const &bytes)
   {
      Qel::StrUni out;
      Qel::Xml::decode_entities(out, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      return wide(out);
   }

   // Builds text that a wide literal cannot spell portably, such as half of a surrogate pair. Each
   // number becomes one wchar_t, so a pair stays two units even where wchar_t has 32 bits.
   std::wstring units(std::initializer_list<unsigned> list)
   {
      std::wstring rtn;
      for(unsigned u : list)
         rtn.push_back(static_cast<wchar_t>(u));
      return rtn;
   }
}

TEST(XmlIo, ExampleDocumentIsWrittenExactlyAndReadsBack)
{
   Element root(L"config");
   root.set_attr_wstr(L"v", L"1");
   root.add_element(L"item", L"a<b");
   root.add_element(L"none");
   std::string const text = written(root, true, true, true);
   EXPECT_EQ(text,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<config v=\"1\">\r\n"
      "  <item>a&lt;b</item>\r\n"
      "  <none />\r\n"
      "</config>");

   Element::value_type back = read(text);
   // Equality holds although back carries a line end as its own text and root has none, so that
   // text does not count here.
   EXPECT_TRUE(*back == root);
   EXPECT_EQ(wide(back->get_name()), L"config");
   // An assertion that ends the test, because the next check dereferences begin().
   ASSERT_EQ(back->size(), 2u);
   EXPECT_EQ(wide((*back->begin())->get_cdata_wstr()), L"a<b");
   // the text before the end tag is the line end and indentation that the
   // writer put there, so a second write puts no line end before it
   EXPECT_EQ(wide(back->get_cdata_wstr()), L"\r\n");
   EXPECT_EQ(written(*back, true, true, false),
      "<config v=\"1\">\r\n  <item>a&lt;b</item>\r\n  <none /></config>");
}

TEST(XmlIo, OutputLayouts)
{
   Element root(L"a");
   // add_element returns the new child, so the chained call nests c inside b instead of beside it.
   root.add_element(L"b")->add_element(L"c", L"t");
   // The declaration is followed by a line end even with indentation off; the crlf flag alone
   // picks which one.
   EXPECT_EQ(written(root, false, false, true),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b><c>t</c></b></a>");
   EXPECT_EQ(written(root, true, false, false), "<a>\n  <b>\n    <c>t</c>\n  </b>\n</a>");

   Element empty(L"e");
   // An attribute with an empty name is left out of the output, while one with an empty value is
   // written as x="".
   empty.set_attr_wstr(L"", L"skipped");
   empty.set_attr_wstr(L"x", L"");
   EXPECT_EQ(written(empty), "<e x=\"\" />");

   std::ostringstream out;
   // A level is two blanks, so a start level of 2 puts four before the root's own tag and six
   // before its child.
   root.output(out, true, 2, false, false);
   EXPECT_EQ(out.str(), "    <a>\n      <b>\n        <c>t</c>\n      </b>\n    </a>");

   // the text of an element with children is not written
   Element mixed(L"m", L"lost");
   mixed.add_element(L"k");
   EXPECT_EQ(written(mixed), "<m><k /></m>");
}

TEST(XmlIo, Escaping)
{
   struct Case { std::wstring text; char const *expected; };
   // Characters outside printable ASCII become decimal references, and units that XML 1.0 does not
   // permit become the literal text U+ with four lower-case hex digits, which reads back as just
   // those letters. A surrogate pair is joined first: 0xD83D, 0xDE00 gives 0x10000 + 0x3D * 0x400
   // + 0x200 = 0x1F600, which is 128512. A half without its partner, or a pair in the wrong order,
   // takes the U+ form.
   Case const cases[] = {
      { L"<>&\"'", "&lt;&gt;&amp;&quot;&apos;" },
      { L"plain ~ text", "plain ~ text" },
      { L"\u00e9", "&#233;" },
      { L"\t\n\r", "&#9;&#10;&#13;" },
      { units({ 0x7F, 0xD7FF, 0xE000, 0xFFFD }), "&#127;&#55295;&#57344;&#65533;" },
      { units({ 0x01 }), "U+0001" },
      { units({ 0x00, 0x1F, 0x0B, 0xFFFE, 0xFFFF }), "U+0000U+001fU+000bU+fffeU+ffff" },
      { units({ 0xD83D, 0xDE00 }), "&#128512;" },
      { units({ 0xD83D, 0x41 }), "U+d83dA" },
      { units({ 0xDE00, 0xD83D }), "U+de00U+d83d" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(escaped(c.text), c.expected);

   // A raw tab in an attribute value would be turned into a blank by a conforming XML reader, so
   // it has to go out as a reference.
   Element e(L"e");
   e.set_attr_wstr(L"t", L"a\tb");
   EXPECT_EQ(written(e), "<e t=\"a&#9;b\" />");
}

TEST(XmlIo, CharacterOutsideTheBasicPlaneSurvivesWriteAndRead)
{
   Element e(L"e");
   e.set_cdata_wstr(uni(units({ 'x', 0xD83D, 0xDE00 })));
   // The last pair there is: 0x10000 + 0x3FF * 0x400 + 0x3FF = 0x10FFFF, or 1114111.
   e.set_attr_wstr(L"a", uni(units({ 0xDBFF, 0xDFFF })));
   std::string const text = written(e);
   EXPECT_EQ(text, "<e a=\"&#1114111;\">x&#128512;</e>");
   Element::value_type back = read(text);
   EXPECT_EQ(wide(back->get_cdata_wstr()), units({ 'x', 0xD83D, 0xDE00 }));
   EXPECT_EQ(wide(back->attribute(L"a")), units({ 0xDBFF, 0xDFFF }));
}

TEST(XmlIo, ParsingErrorText)
{
   ParsingError const e("Invalid character", 0, 1);
   EXPECT_STREQ(e.what(), "XML Parsing Error\",\"Invalid character\",\"0\",\"1\"");
   EXPECT_EQ(e.get_line(), 0u);
   EXPECT_EQ(e.get_column(), 1u);
   ParsingError const copy(e);
   EXPECT_STREQ(copy.what(), e.what());
   EXPECT_EQ(copy.get_column(), 1u);
   // An empty message still keeps its place between the separators, so the line and column stay
   // the third and fourth fields.
   EXPECT_STREQ(ParsingError("", 3, 4).what(), "XML Parsing Error\",\"\",\"3\",\"4\"");
}

TEST(XmlIo, ParseFailuresWithTheirPositions)
{
   struct Case { std::string input; char const *message; unsigned line; unsigned column; };
   // Lines count from 0, and the column is the number of bytes taken on the current line,
   // including the one that revealed the fault. A bad reference is therefore reported where its
   // text ends, not where it stands: in "<a>x&</a>" the & is byte 5, but the run is decoded at the
   // next <, byte 6. In an attribute value the closing quote plays that part.
   Case const cases[] = {
      { "x<a/>", "Invalid character", 0, 1 },
      { "", "Element never started", 0, 0 },
      { "<a>", "Element never started", 0, 3 },
      { "<a>\n<b>", "Element started but not stopped", 1, 3 },
      { "\xEF\x41", "Invalid character in byte order mark", 0, 2 },
      { "\xEF\xBB\x41", "Invalid character in byte order mark", 0, 3 },
      { " \xEF\xBB\xBF<a/>", "Invalid character", 0, 2 },
      { "<a x=1/>", "Attribute value improperly quoted", 0, 6 },
      { "<a b c='1'>", "No equal sign for an attribute", 0, 6 },
      { "<a></b>", "End tag mismatch", 0, 7 },
      { "</>", "End tag mismatch", 0, 3 },
      { "<![CDATA[x]]></ >", "End tag mismatch", 0, 16 },
      { "<a></ab >", "End tag mismatch", 0, 8 },
      { "<a/ x>", "Invalid content in end tag", 0, 5 },
      { "<a></a x>", "Invalid content in end tag", 0, 8 },
      { "<a>x&</a>", "invalid XML entity", 0, 6 },
      { "<a>&nbsp;</a>", "invalid XML entity", 0, 10 },
      { "<a v='&bogus;'/>", "invalid XML entity", 0, 14 },
      { "<a>\n <b>&;</b></a>", "invalid XML entity", 1, 7 },
      { "<a><!-- c -->text</a>", "Invalid character", 0, 14 },
      { "<a><![CDATA[&x]]></a>", "invalid XML entity", 0, 18 },
      // a name cannot begin with what ends one: it would not read back
      { "<>a/>", "Invalid character", 0, 2 },
      { "< >a/>", "Invalid character", 0, 3 },
      { "<a><>b/></a>", "Invalid character", 0, 5 },
      { "<a>\n <>/></a>", "Invalid character", 1, 3 },
   };
   for(auto const &c : cases)
   {
      try
      {
         // decoded() meets a bad reference as std::invalid_argument, but through input it must
         // arrive as a ParsingError with a position. The catch below takes nothing else, so
         // another exception type fails the test.
         read(c.input);
         ADD_FAILURE() << "no error for " << c.input;
      }
      catch(ParsingError &e)
      {
         std::string const expected = std::string("XML Parsing Error\",\"") + c.message + "\",\"" +
            std::to_string(c.line) + "\",\"" + std::to_string(c.column) + "\"";
         EXPECT_EQ(e.what(), expected) << c.input;
         EXPECT_EQ(e.get_line(), c.line) << c.input;
         EXPECT_EQ(e.get_column(), c.column) << c.input;
      }
   }
}

TEST(XmlIo, AcceptedInputs)
{
   struct Case { std::string input; char const *written; std::wstring root_text; };
   // Names match without regard to case, in end tags and between attributes: x="1" x='2' X="3"
   // leaves one attribute with the first spelling and the last value. Text that is not valid UTF-8
   // is taken byte by byte, so \xc3\xa9\xe9 becomes three characters, not two. &#067; is decimal
   // 67 despite its leading zero.
   Case const cases[] = {
      { "\xEF\xBB\xBF<a/>", "<a />", L"" },
      { "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<!-- note -->\n<a/>", "<a />", L"" },
      { "<a x = '1'/>", "<a x=\"1\" />", L"" },
      { "<a x=\"1\" x='2' X=\"3\"/>", "<a x=\"3\" />", L"" },
      { "<a><b>x</b>tail</a>", "<a><b>x</b></a>", L"tail" },
      { "<a><b/>tail</a>", "<a><b /></a>", L"tail" },
      { "<a>x<!-- c --></a>", "<a>x</a>", L"x" },
      { "<a><!-- c --> <b/></a>", "<a><b /></a>", L"" },
      { "<a>text</A>", "<a>text</a>", L"text" },
      { "<a></a  >", "<a />", L"" },
      { "<a>  </a>", "<a>  </a>", L"  " },
      { "< a/>", "<a />", L"" },
      { "<a>&amp;&lt;&#65;&#x42;&#067;</a>", "<a>&amp;&lt;ABC</a>", L"&<ABC" },
      { "<a><![CDATA[x]]>y</a>", "<a><![CDATA[xy]]></a>", L"xy" },
      { "<a>\xc3\xa9\xe9</a>", "<a>&#195;&#169;&#233;</a>", L"\u00c3\u00a9\u00e9" },
      { "<r\xc3\xa9 \xc3\xa9='\xc3\xa9'/>", "<r\xc3\xa9 \xc3\xa9=\"&#233;\" />", L"" },
      // an overlong blank in a name is not UTF-8: written back it would split the name
      { "<a\xc0\xa0 b\xc0\xbd='1'></a\xc0\xa0>", "<a\xc3\x80\xc2\xa0 b\xc3\x80\xc2\xbd=\"1\" />", L"" },
   };
   for(auto const &c : cases)
   {
      Element::value_type e = read(c.input);
      EXPECT_EQ(written(*e), c.written) << c.input;
      // Checked apart from the output, because text beside child elements, such as "tail", is kept
      // in the tree but never shows in what is written.
      EXPECT_EQ(wide(e->get_cdata_wstr()), c.root_text) << c.input;
   }
}

TEST(XmlIo, CdataSections)
{
   Element::value_type e = read("<a><![CDATA[1<2]]></a>");
   EXPECT_EQ(wide(e->get_cdata_wstr()), L"1<2");
   EXPECT_TRUE(e->get_use_cdata());
   EXPECT_EQ(written(*e), "<a><![CDATA[1<2]]></a>");

   Element::value_type brackets = read("<a><![CDATA[]x]]]]y]]></a>");
   // Brackets end the section only as ]] directly followed by >, so the runs before x and y stay
   // text.
   EXPECT_EQ(wide(brackets->get_cdata_wstr()), L"]x]]]]y");

   // texts that a CDATA section could not carry back are escaped instead
   for(wchar_t const *text : { L"a]]>b", L"a&b", L"ends]" })
   {
      // Each text breaks a section in its own way: the first would close it early, the & would be
      // decoded as a reference on reading, and the last bracket would run into the closing ]]>.
      Element c(L"c", text);
      c.set_use_cdata(true);
      Element::value_type back = read(written(c));
      EXPECT_EQ(wide(back->get_cdata_wstr()), text);
   }
   Element safe(L"c", L"x]]y]z");
   safe.set_use_cdata(true);
   EXPECT_EQ(written(safe), "<c><![CDATA[x]]y]z]]></c>");
}

TEST(XmlIo, CharacterReferences)
{
   struct Case { std::string bytes; std::wstring expected; };
   // Numbers are read leniently: leading blanks and a sign are accepted, reading stops at the
   // first character that is no digit, and no digits give 0. Values from 0x10000 to 0x10FFFF
   // become a pair, so 0x10041 leaves 0x41 and gives 0xD800, 0xDC41. Beyond that the low sixteen
   // bits remain: 0x110041 gives 0x0041. 99999999999 is clamped before this, hence 0xFFFF and not
   // the 0xE7FF of its own low bits.
   Case const cases[] = {
      { "&amp;&lt;&#65;&#x42;&#067;", L"&<ABC" },
      { "&GT;&Apos;&QUOT;", L">'\"" },
      { "&#;", units({ 0 }) },
      { "&", L"&" },
      { "&amp;&", L"&&" },
      { "&#65", L"A" },
      { "&#x;&#X41;", units({ 0, 0x41 }) },
      { "&#-1;", units({ 0xFFFF }) },
      { "&# 66;&#+67;", L"BC" },
      { "&#99999999999;", units({ 0xFFFF }) },
      { "&#x10041;", units({ 0xD800, 0xDC41 }) },
      { "&#x110041;", units({ 0x0041 }) },
      { "&#65x;", L"A" },
      { "&#x0x41;", L"A" },
      { "a\xe9&amp;\xc3\xa9", L"a\u00e9&\u00e9" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(decoded(c.bytes), c.expected) << c.bytes;

   // A final & is kept as text when it opens the input or directly follows a reference, as in the
   // table above, but throws once plain text stands before it.
   for(std::string const bad : { "x&", "&nbsp;", "&;", "&amp;x&", "&#65;&x" })
      EXPECT_THROW(decoded(bad), std::invalid_argument) << bad;

   // The narrow form appends UTF-8 after what the string already holds, so the prefix must
   // survive.
   Qel::StrAsc narrow("pre ");
   std::string const bytes("&#128512;&#233;");
   Qel::Xml::decode_entities(narrow, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
   EXPECT_STREQ(narrow.c_str(), "pre \xF0\x9F\x98\x80\xc3\xa9");
}

TEST(XmlIo, InputReplacesTheElementAndStopsAfterTheRoot)
{
   Element::value_type e(new Element(L"old", L"text"));
   e->set_attr_wstr(L"x", L"1");
   // Holding the child keeps it alive through the reading, so that its parent pointer can be
   // checked afterwards.
   Element::value_type old_child = e->add_element(L"child");
   std::istringstream in("<new/>rest");
   e->input(in);
   EXPECT_EQ(wide(e->get_name()), L"new");
   EXPECT_EQ(wide(e->get_cdata_wstr()), L"");
   EXPECT_TRUE(e->get_attributes().empty());
   EXPECT_EQ(e->size(), 0u);
   EXPECT_EQ(old_child->get_parent(), nullptr);
   // The reader must stop at the > that closes the root and leave what follows in the stream.
   std::string rest;
   in >> rest;
   EXPECT_EQ(rest, "rest");
}

TEST(XmlIo, NestedDocumentRoundTrip)
{
   Element root(L"settings");
   root.set_attr_wstr(L"version", L"2");
   Element::value_type server = root.add_element(L"server");
   server->set_attr_wstr(L"name", L"host \"one\"");
   server->add_element(L"port", L"6789");
   server->add_element(L"note", L"line1\nline2 & \u00e9");
   root.add_element(L"empty");
   std::string const once = written(root);
   Element::value_type back = read(once);
   EXPECT_TRUE(*back == root);
   EXPECT_EQ(written(*back), once);
   EXPECT_EQ(once,
      "<settings version=\"2\"><server name=\"host &quot;one&quot;\"><port>6789</port>"
      "<note>line1&#10;line2 &amp; &#233;</note></server><empty /></settings>");
}

TEST(XmlIo, DeeplyNestedDocumentIsReadWrittenComparedAndReleased)
{
   // Deep enough that one recursive call per level would be likely to exhaust the stack. Releasing
   // both trees at the end of the test is part of what is checked.
   int const depth = 200000;
   std::string text;
   for(int i = 0; i < depth; ++i)
      text += "<a>";
   // Without this text the innermost element would be written as <a /> and the output would differ
   // from the input.
   text += "x";
   for(int i = 0; i < depth; ++i)
      text += "</a>";
   Element::value_type tree = read(text);
   Element::value_type same = read(text);
   EXPECT_TRUE(*tree == *same);
   EXPECT_EQ(written(*tree), text);
}

namespace
{
   // A buffer with room for everything, as a buffer made to size has.
   class RoomyBuffer: public std::streambuf
   {
   public:
      // The put area points into storage, so storage must keep its size from here on. overflow is
      // not overridden, so a character beyond the room fails the stream.
      explicit RoomyBuffer(std::size_t size):
         storage(size)
      { setp(storage.data(), storage.data() + storage.size()); }
      std::string text() const
      { return std::string(pbase(), pptr()); }

   private:
      std::vector<char> storage;
   };

   // A buffer without room: every character goes by itself.
   class BareBuffer: public std::streambuf
   {
   public:
      std::string taken;

   protected:
      // No put area is ever set, so each character put arrives here. not_eof makes the result a
      // success even when ch is eof and there is nothing to store.
      int_type overflow(int_type ch) override
      {
         if(!traits_type::eq_int_type(ch, traits_type::eof()))
            taken += traits_type::to_char_type(ch);
         return traits_type::not_eof(ch);
      }
   };

   class WritesItself: public Element
   {
   public:
      WritesItself(): Element(L"own") { }
      // Printing the level lets the test see what the parent passed down. No indentation is
      // written here, although the parent may ask for it.
      void output(std::ostream &out, bool, int level, bool, bool) override
      { out << "{own " << level << "}"; }
   };
}

TEST(XmlIo, OutputIsAlikeWhateverRoomTheStreamBufferHas)
{
   std::string text = "<root a=\"&lt;1&gt;\">";
   // Thousands of items make the output large before the child with its own output is reached.
   for(int i = 0; i < 3000; ++i)
      text += "<item n=\"" + std::to_string(i) + "\">caf\xc3\xa9 &amp; more</item>";
   text += "</root>";
   Element::value_type tree = read(text);
   // a child of a class of its own writes to the stream between the others
   tree->add_child(Element::value_type(new WritesItself));
   tree->add_element(L"last");
   for(bool indent : { false, true })
   {
      std::ostringstream expected;
      tree->output(expected, indent, 1, indent, indent);
      // the piece of its own in its place, where the buffer had grown large
      EXPECT_NE(expected.str().find(indent ? "</item>\r\n{own 2}\r\n    <last />\r\n  </root>" : "</item>{own 2}<last /></root>"),
         std::string::npos);

      RoomyBuffer roomy(4 * expected.str().size());
      std::ostream to_roomy(&roomy);
      tree->output(to_roomy, indent, 1, indent, indent);
      // Still good means that nothing ran past the end of the buffer.
      EXPECT_TRUE(to_roomy.good());
      EXPECT_TRUE(roomy.text() == expected.str());

      BareBuffer bare;
      std::ostream to_bare(&bare);
      tree->output(to_bare, indent, 1, indent, indent);
      EXPECT_TRUE(bare.taken == expected.str());

      // a stream already failed takes nothing and stays as it was
      RoomyBuffer refused(4 * expected.str().size());
      std::ostream to_refused(&refused);
      to_refused.setstate(std::ios::failbit);
      tree->output(to_refused, indent, 1, indent, indent);
      EXPECT_EQ(refused.text(), "");
      // Exactly failbit: writing to the failed stream must not add badbit.
      EXPECT_EQ(to_refused.rdstate(), std::ios::failbit);
   }
}
