/*
 * Compares the exact markup, line breaks included, that the tag classes write. A test builds a
 * tree with add_tag and writes it through the formatted helper, in the order start, children, end.
 * One template serves narrow and wide streams, so both outputs come from the same steps. Tables,
 * lists and documents place added children inside elements of their own, and the expected texts
 * show where they land.
 */
#include "core/html/Document.h"
#include "core/html/List.h"
#include "core/html/StringStreamTag.h"
#include "core/html/Table.h"
#include "core/html/TableRow.h"
#include "core/html/Tag.h"
#include "core/html/Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>

using namespace Qel::Html;

namespace
{
   template <class Char>
   std::basic_string<Char> formatted(Tag &tag)
   {
      std::basic_ostringstream<Char> out;
      // When the start reports false, neither the children nor the end tag may be written.
      if(tag.format_start(out))
      {
         tag.format_children(out);
         tag.format_end(out);
      }
      return out.str();
   }

   std::string html(Tag &tag) { return formatted<char>(tag); }
   std::wstring html_wide(Tag &tag) { return formatted<wchar_t>(tag); }

   Tag::value_type text(char const *content, bool raw = false)
   {
      // The empty second argument means no surrounding element, so only the text itself is
      // written.
      return Tag::value_type(new Text(content, "", raw));
   }
}

TEST(Html, ParagraphLayout)
{
   Tag p("p");
   p.add_tag(text("hi"));
   EXPECT_EQ(html(p), "\n<p>\n" "hi" "\n</p>\n");
   EXPECT_EQ(html_wide(p), L"\n<p>\nhi\n</p>\n");

   // The flag makes the tag inline, which leaves out the line breaks a block tag writes around its
   // start and end.
   Tag b("b", true);
   b.add_tag(text("bold"));
   EXPECT_EQ(html(b), "<b>bold</b>");
}

TEST(Html, DocumentLayout)
{
   Document doc("Report");
   doc.set_charset("utf-8");
   // The first charset stays: the expected text below still has utf-8.
   doc.set_charset("iso-8859-1");
   std::string const expected =
      "\n"
      "<html>\n"
      "\n"
      "<head>\n"
      "<title>Report</title>\n"
      "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\n"
      "\n"
      "</meta>\n"
      "\n"
      "</head>\n"
      "\n"
      "<body>\n"
      "\n"
      "</body>\n"
      "\n"
      "</html>\n";
   EXPECT_EQ(html(doc), expected);
   // Widening character by character works only because the expected text is pure ASCII.
   EXPECT_EQ(html_wide(doc), std::wstring(expected.begin(), expected.end()));

   doc.set_title("A & <B>");
   // Adding by name returns the new child, so the text goes into the paragraph, and the paragraph
   // goes into the body.
   doc.add_tag("p")->add_tag(text("caf\xc3\xa9"));
   std::string const after = html(doc);
   EXPECT_NE(after.find("<title>A & <B></title>"), std::string::npos);
   EXPECT_NE(after.find("\n<body>\n\n<p>\ncaf\xc3\xa9\n</p>\n\n</body>\n"), std::string::npos);
   // The wide form decodes the text: the two bytes C3 A9 become the single character U+00E9.
   EXPECT_NE(html_wide(doc).find(L"caf\u00e9"), std::wstring::npos);
}

TEST(Html, TextEscaping)
{
   Text escaped_text("a<b & c>d \"q\"");
   // Angle brackets and ampersands are escaped, quotes are not.
   EXPECT_EQ(html(escaped_text), "a&lt;b &amp; c&gt;d \"q\"");
   Text raw("a<b & c>d", "", true);
   EXPECT_EQ(html(raw), "a<b & c>d");
   Text named("x", "span");
   EXPECT_EQ(html(named), "\n<span>\nx\n</span>\n");
   named.set_text("<i>");
   EXPECT_EQ(html(named), "\n<span>\n<i>\n</span>\n");
}

TEST(Html, Attributes)
{
   Tag td("td", true);
   td.set_attribute("Width", "1");
   // Attribute names match without regard to case. The second call replaces the value but keeps
   // the first spelling, "Width".
   td.set_attribute("WIDTH", "2");
   td.set_attribute("align", "say \"hi\"");
   EXPECT_EQ(html(td), "<td align=\"say \"hi\"\" Width=\"2\"></td>");
}

TEST(Html, ContentTagsRefuseAttributesAndChildren)
{
   Text t("x");
   StringStreamTag s("pre");
   // The casts give both list entries the one type that the braces need.
   for(Tag *tag : { static_cast<Tag *>(&t), static_cast<Tag *>(&s) })
   {
      EXPECT_THROW(tag->set_attribute("a", "b"), Tag::invalid_tag_operation);
      EXPECT_THROW(tag->add_tag(text("y")), Tag::invalid_tag_operation);
      EXPECT_THROW(tag->add_tag("p"), Tag::invalid_tag_operation);
   }
   try
   {
      t.set_attribute("a", "b");
   }
   catch(std::exception &e)
   {
      EXPECT_STREQ(e.what(), "An invalid operation was attempted on a tag");
   }
}

TEST(Html, StringStreamTagWritesWhatWasStreamed)
{
   StringStreamTag s("pre");
   s << "n=" << 12 << " <raw>";
   EXPECT_EQ(html(s), "\n<pre>\nn=12 <raw>\n</pre>\n");
   StringStreamTag bare;
   bare << "just";
   EXPECT_EQ(html(bare), "just");
   EXPECT_EQ(html_wide(bare), L"just");
}

TEST(Html, TablesPutChildrenInCells)
{
   Table table;
   // The table has no row yet, so one is made for the first child. Later children get cells in the
   // last row until add_row begins another.
   table.add_tag(text("a"));
   table.add_tag(text("b"));
   table.add_row();
   table.add_tag(text("c"));
   EXPECT_EQ(html(table),
      "\n<table>\n"
      "\n<tr>\n<td>a</td><td>b</td>\n</tr>\n"
      "\n<tr>\n<td>c</td>\n</tr>\n"
      "\n</table>\n");

   Table broken;
   // The qualified call goes past Table's own add_tag and stores a child that is no row. The next
   // ordinary add_tag expects a row there and fails with a bad cast.
   broken.Tag::add_tag(text("not a row"));
   try
   {
      broken.add_tag(text("x"));
      ADD_FAILURE() << "no exception";
   }
   catch(std::bad_cast &e)
   {
      EXPECT_STREQ(e.what(), "bad cast");
   }
}

TEST(Html, ListsWrapChildrenInItems)
{
   List list(false);
   list.add_tag(text("one"));
   // Returns the inner tag, not the list item around it, so the text lands inside the bold
   // element.
   list.add_tag("b", true)->add_tag(text("two"));
   EXPECT_EQ(html(list),
      "\n<ul>\n"
      "\n<li>\none\n</li>\n"
      "\n<li>\n<b>two</b>\n</li>\n"
      "\n</ul>\n");
   List ordered(true);
   EXPECT_EQ(html(ordered), "\n<ol>\n\n</ol>\n");
}

TEST(Html, UnnamedTagHidesItsSubtree)
{
   Tag outer("div");
   Tag::value_type hidden = outer.add_tag("");
   hidden->add_tag(text("invisible"));
   EXPECT_EQ(html(*hidden), "");
   // The outer tag still writes the blank line of a tag without content.
   EXPECT_EQ(html(outer), "\n<div>\n\n</div>\n");
}

TEST(Html, NullChildThrows)
{
   Tag outer("div");
   // A null child is accepted when added; it shows only when the children are written.
   outer.add_tag(Tag::value_type());
   std::ostringstream out;
   EXPECT_THROW(outer.format_children(out), Qel::SharedPtrException<Tag>);
}
