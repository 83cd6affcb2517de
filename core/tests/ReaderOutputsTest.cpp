// The readers' and writers' results on generated inputs, compared byte for
// byte, through digests, with what they gave before their inner loops were
// rewritten for speed. A digest that changes means a changed result: a byte
// written, a value read, an error text or its position.
#include "core/Checksums.h"
#include "core/CsvRec.h"
#include "core/IBuffStream.h"
#include "core/StrUni.h"
#include "core/json/Array.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/xml/Element.h"
#include "testsupport/Digest.h"
#include "testsupport/Files.h"
#include "testsupport/ReaderInputs.h"
#include "testsupport/RunsInput.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   std::string md5_of(std::string const &bytes)
   { return testsupport::md5_hex(bytes); }

   // Lowest byte first and four bytes long on every machine: 0x01020304 is stored as 04 03 02 01.
   // The digests depend on this layout.
   void put_u32(std::string &out, std::uint32_t value)
   {
      for(int i = 0; i < 4; ++i)
         out += static_cast<char>(value >> (8 * i));
   }

   // The length goes first so that neighbouring texts cannot blur: "ab" and "c" give other bytes
   // than "a" and "bc". A unit takes four bytes whatever the width of wchar_t.
   void put_units(std::string &out, Qel::StrUni const &text)
   {
      put_u32(out, text.length());
      for(wchar_t const unit : text)
         put_u32(out, static_cast<std::uint32_t>(unit));
   }

   void put_bytes(std::string &out, Qel::StrAsc const &text)
   {
      put_u32(out, text.length());
      // Copied by length, so a NUL inside the text is kept.
      out.append(text.c_str(), text.length());
   }

   // Every element in document order: name, attributes, text and its flag,
   // number of children.
   std::string tree_dump(Qel::Xml::Element const &root)
   {
      std::string rtn;
      // A stack of its own replaces recursion, so a deeply nested tree does not use up the call
      // stack.
      std::vector<Qel::Xml::Element const *> pending{ &root };
      while(!pending.empty())
      {
         Qel::Xml::Element const &e = *pending.back();
         pending.pop_back();
         put_units(rtn, e.get_name());
         put_u32(rtn, static_cast<std::uint32_t>(e.get_attributes().size()));
         for(auto const &attr : e.get_attributes())
         {
            put_units(rtn, attr.first);
            put_units(rtn, attr.second);
         }
         put_units(rtn, e.get_cdata_wstr());
         rtn += e.get_use_cdata() ? 'C' : 'T';
         // The number of children fixes the shape. Without it, a child followed by a sibling would
         // give the same bytes as a child with its own child.
         put_u32(rtn, static_cast<std::uint32_t>(e.size()));
         // Pushed from last to first, because the stack hands back the latest entry first. This is
         // what yields document order.
         for(auto child = e.end(); child != e.begin();)
            pending.push_back((--child)->get_rep());
      }
      return rtn;
   }

   std::string xml_written(Qel::Xml::Element &root, bool indent, bool crlf, bool declaration)
   {
      std::ostringstream out;
      root.output(out, indent, 0, crlf, declaration);
      return out.str();
   }

   // What reading gives: the tree and both layouts written back, or the
   // error text; then where the stream stopped.
   std::string xml_outcome(std::string const &text)
   {
      Qel::Xml::Element root;
      Qel::IBuffStream in(text.data(), text.size());
      std::string rtn;
      try
      {
         root.input(in);
         // The result is assigned only once reading and both writings have succeeded, so on a
         // fault it holds the error text alone.
         rtn = tree_dump(root) + xml_written(root, true, true, true) + xml_written(root, false, false, false);
      }
      catch(std::exception const &e)
      {
         rtn = e.what();
      }
      rtn += in.good() ? 'g' : 'f';
      // A seek by nothing returns the read position without moving it. The buffer is asked
      // directly because tellg returns -1 once the stream has failed.
      put_u32(rtn, static_cast<std::uint32_t>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in)));
      return rtn;
   }

   // Cuts and single-byte changes of text, each read afresh: the error
   // texts with their lines and columns, or what was read.
   template <class Outcome>
   std::string damaged_outcomes(std::string const &text, std::size_t step, Outcome outcome)
   {
      // The last two characters are a backslash and the digit 0, not a NUL. The hex escape ends at
      // the brace, which is no hex digit.
      static char const replacements[] = "<>&\"'=/!?x ;#\n\xc3{}[],:\\0";
      std::string rtn;
      // Two counters run together: with a step of 11, positions 0, 11 and 22 receive <, > and &.
      // The replacement therefore depends on the step, and changing the step changes the digest.
      for(std::size_t pos = 0, k = 0; pos < text.size(); pos += step, ++k)
      {
         // The first cut, at position 0, is the empty document.
         rtn += outcome(text.substr(0, pos));
         std::string changed = text;
         // The subtraction leaves out the terminator of the literal.
         changed[pos] = replacements[k % (sizeof(replacements) - 1)];
         rtn += outcome(changed);
      }
      return rtn;
   }

   // Puts many special cases into one document: a byte order mark, a DOCTYPE, attribute names that
   // differ only in case, references to a lone surrogate and to a control character, bytes that
   // are not UTF-8, and brackets right before the end of a CDATA section.
   std::string const xml_oddities =
      "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n<Root a='1' A=\"2\" b = \"x&#x1F600;y&#xD800;&#1;&#65535;\">"
      "<n\xe9me x=\"\xff\"/><![CDATA[one]]two]]]></Root >";

   // Includes references in odd spellings, text mixed with elements, broken and overlong UTF-8
   // sequences and a second element after the root has ended.
   char const *const xml_small_docs[] = {
      "<a/>",
      "<a>text &amp; more &#X41;&#0065;&QUOT;</a>",
      "<a><b>1</b>tail<c/>  </a>",
      "<a><![CDATA[x]]><b/></a>",
      "<a x=\"&lt;&gt;&apos;\r\n\t\"></a>",
      "<a>\xc3\x28 \xe2\x82\xac</a>",
      "<a>\xf8\x88\x80\x80\x80 \xc0\xaf</a>",
      "<\xc0\xa0name/>",
      "<a></a><b/>",
   };
}

TEST(ReaderOutputs, XmlTreesAndBothLayoutsAsBefore)
{
   // All outcomes go into one string under one digest. A mismatch says that something changed but
   // not which document, and adding or reordering documents changes the digest as well.
   std::string all;
   for(std::uint64_t seed = 1; seed <= 3; ++seed)
      all += xml_outcome(testsupport::make_xml(120000, seed));
   all += xml_outcome(xml_oddities);
   for(char const *doc : xml_small_docs)
      all += xml_outcome(doc);
   EXPECT_EQ(md5_of(all), "3d9f780dae94b2c48d1728d1218475ba");
}

TEST(ReaderOutputs, LargeXmlLibrariesWrittenAsBeforeInEveryLayout)
{
   // large enough that a tree spans many of the blocks it is read into
   std::string all;
   for(std::uint64_t seed : { 4, 9 })
   {
      std::string const text = testsupport::make_xml(1500000, seed);
      Qel::Xml::Element root;
      Qel::IBuffStream in(text.data(), text.size());
      root.input(in);
      std::string untouched;
      // The two bits of layout choose the arguments. 0 is flat at level 0; 1 adds indentation; 2
      // is flat at level 1 with CRLF; 3 has indentation, level 1, CRLF and the declaration.
      for(int layout = 0; layout < 4; ++layout)
      {
         std::ostringstream out;
         root.output(out, (layout & 1) != 0, layout >> 1, (layout & 2) != 0, layout == 3);
         untouched += out.str();
      }
      // Called only for its effect: walking the tree reads the attributes of every element, and
      // the writing after that must give the same bytes as the one before.
      tree_dump(root);
      std::string touched;
      for(int layout = 0; layout < 4; ++layout)
      {
         std::ostringstream out;
         root.output(out, (layout & 1) != 0, layout >> 1, (layout & 2) != 0, layout == 3);
         touched += out.str();
      }
      // Compared inside EXPECT_TRUE, so that a failure does not print several megabytes of text.
      EXPECT_TRUE(touched == untouched) << "seed " << seed;
      all += untouched;
   }
   // The size is checked as well, so a failure shows whether the length changed or only the
   // content.
   EXPECT_EQ(all.size(), 12075512u);
   EXPECT_EQ(md5_of(all), "008e6d4a30911b7f0dbd83969eed2d3a");
}

TEST(ReaderOutputs, XmlErrorsAndTheirPositionsAsBefore)
{
   EXPECT_EQ(md5_of(damaged_outcomes(testsupport::make_xml(6000, 5), 11, xml_outcome)), "8d921be797a4432cf7599dc08aeb0d1a");
   // A step of 1 cuts and changes this short document at every byte, while the longer one above is
   // sampled at every eleventh.
   EXPECT_EQ(md5_of(damaged_outcomes(xml_oddities, 1, xml_outcome)), "daa0845a5271de15db46f6b69919bec4");
}

TEST(ReaderOutputs, XmlWrittenAlikeBeforeAndAfterTheAttributesAreTouched)
{
   std::vector<std::string> docs{ testsupport::make_xml(60000, 7), xml_oddities };
   for(char const *doc : xml_small_docs)
      docs.emplace_back(doc);
   for(std::string const &doc : docs)
   {
      Qel::Xml::Element root;
      Qel::IBuffStream in(doc.data(), doc.size());
      try
      {
         root.input(in);
      }
      catch(std::exception const &)
      {
         // A document that cannot be read leaves no complete tree to write, so it is passed over.
         continue;
      }
      // Must be taken before tree_dump touches the attributes, as the comparison rests on that
      // order.
      std::string const untouched = xml_written(root, true, true, true);
      tree_dump(root);
      EXPECT_EQ(untouched, xml_written(root, true, true, true));
   }
}

TEST(ReaderOutputs, XmlFaultInAStartTagKeepsTheAttributesReadBeforeIt)
{
   struct Case
   {
      char const *text;
      wchar_t const *name;
      wchar_t const *value;
   };
   // In the second case the names differ only in case, so they are one attribute: the first
   // spelling x stays and the later value 2 replaces 1. Attributes that were incomplete when the
   // fault came are not added.
   Case const cases[] = {
      { "<a x=\"1\" y", L"x", L"1" },
      { "<a x='1' X=\"2\" y>", L"x", L"2" },
      { "<a x=\"1\" y=\"&bogus;\"/>", L"x", L"1" },
      { "<a x=\"1\" y \"2\"/>", L"x", L"1" },
   };
   for(Case const &c : cases)
   {
      Qel::Xml::Element root;
      std::string const text(c.text);
      Qel::IBuffStream in(text.data(), text.size());
      EXPECT_ANY_THROW(root.input(in)) << c.text;
      // An assertion that ends the test, because the lines below dereference begin(), which an
      // empty map does not allow.
      ASSERT_EQ(root.get_attributes().size(), 1u) << c.text;
      EXPECT_TRUE(root.get_attributes().begin()->first == Qel::StrUni(c.name)) << c.text;
      EXPECT_TRUE(root.get_attributes().begin()->second == Qel::StrUni(c.value)) << c.text;
   }
}

TEST(ReaderOutputs, XmlFaultInTextKeepsTheTextBeforeIt)
{
   struct Case
   {
      char const *text;
      wchar_t const *kept;
   };
   // The whole stretch of text that contains the fault is dropped, not just the part after it. In
   // the second case "one" and the CDATA section "two" were already complete and stay, while
   // "three" is lost with the bad reference.
   Case const cases[] = {
      { "<a>one &bogus; two</a>", L"" },
      { "<a>one<![CDATA[two]]>three&bogus;</a>", L"onetwo" },
      { "<a><b/>x&#x41;&q;<c/></a>", L"" },
   };
   for(Case const &c : cases)
   {
      Qel::Xml::Element root;
      std::string const text(c.text);
      Qel::IBuffStream in(text.data(), text.size());
      EXPECT_ANY_THROW(root.input(in)) << c.text;
      EXPECT_TRUE(root.get_cdata_wstr() == Qel::StrUni(c.kept)) << c.text;
   }
}

namespace
{
   // The tree as far as it was read (after a fault too), the error text and
   // where the stream stopped.
   std::string xml_outcome_in_runs(std::string const &text, std::size_t run)
   {
      Qel::Xml::Element root;
      // The buffer is told how long its runs are, so one document can be read with its breaks in
      // different places.
      testsupport::RunsInput buf(text, run);
      std::istream in(&buf);
      std::string rtn;
      try
      {
         root.input(in);
      }
      catch(std::exception const &e)
      {
         rtn = e.what();
      }
      // Added after a fault too, unlike in xml_outcome, so that half-read trees have to agree as
      // well.
      rtn += tree_dump(root);
      rtn += in.good() ? 'g' : 'f';
      put_u32(rtn, static_cast<std::uint32_t>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in)));
      return rtn;
   }
}

TEST(ReaderOutputs, XmlReadAlikeWhateverRunsTheStreamBufferHolds)
{
   std::vector<std::string> docs{ testsupport::make_xml(20000, 2), xml_oddities,
      "<a b=\"1\"  =\"2\" c='3'\n d=\"4\"/>",
      "<a\n><b\tx = \"1\" y\n=\n'2'/></a >",
      "<a><b/ ></a\n><c/>",
      "<a>x<!-- c --><b/></a>",
      "<a><b>\n</a>",
      "<a><b x=\"&bad;\"/></a>",
      "<a>one<![CDATA[two]]>three<b>four</b>&#x41;</a>",
      "<a><></a>",
      "<a></>",
      "<a x=\"1\"z=\"2\"></a>",
      // a CDATA section before the root leaves it to be named in content
      "<![CDATA[]]>x<a><b/></a>",
      "<![CDATA[]]>x</>",
   };
   for(char const *doc : xml_small_docs)
      docs.emplace_back(doc);
   std::string const library = testsupport::make_xml(3000, 5);
   // Every seventh position gives two documents, one with a changed byte and one cut off there.
   for(std::size_t pos = 0, k = 0; pos < library.size(); pos += 7, ++k)
   {
      std::string changed = library;
      // The literal has eleven characters, so k % 11 never reaches its terminator.
      changed[pos] = "<>&\"'=/ \n!x"[k % 11];
      docs.push_back(changed);
      docs.push_back(library.substr(0, pos));
   }
   for(std::string const &doc : docs)
   {
      // A run one byte longer than the document holds all of it at once, and it is still not zero
      // for the empty document.
      std::string const whole = xml_outcome_in_runs(doc, doc.size() + 1);
      // With a run of 1 the buffer breaks between all neighbouring characters; the other lengths
      // move the breaks to other places within names, references and end marks. The test stops at
      // the first difference, and the message shows at most 200 bytes of the document.
      for(std::size_t run : { 1, 2, 3, 5, 8, 13, 64 })
         ASSERT_EQ(xml_outcome_in_runs(doc, run), whole) << "run " << run << " of " << doc.substr(0, 200);
   }
}

TEST(ReaderOutputs, XmlCommentsAndCdataReadAlikeInOnePieceAndInShortRuns)
{
   // what is read in one piece by the quick paths must be what the steps
   // give a character at a time: trees, errors and their positions
   std::string const docs[] = {
      "<a><!-- one - two --><b/></a>",
      "<a><!----><b/><!-- x -- y --><c/></a>",
      "<a><!--->--><b/></a>",
      "<a>\n  <!-- lines\n and lines -->\n  <b/>\n</a>",
      "<a><!-- c -->text</a>",
      "<a><!-- c --> <!-- d --></a>",
      "<a><!-- c --><?pi?><b/></a>",
      "<a><![CDATA[x]]></a>",
      "<a><![CDATA[x]]]></a>",
      "<a><![CDATA[x]]]]>]]></a>",
      "<a><![CDATA[x]>y]] ]]></a>",
      "<a><![CDATA[]]></a>",
      "<a>t<![CDATA[c]]>u</a>",
      "<a><![CDATA[c]]>\n  tail\n</a>",
      "<a><![CDATA[a & b]]></a>",
      "<a><![CDATA[a &amp; b]]>&lt;</a>",
      "<a><![CDATA[one]]><![CDATA[two]]></a>",
      "<a><![CDATA[c]]><!-- d --><b/></a>",
      "<a><![CDATA[c]]><b>x</b></a>",
      std::string("<a><![CDATA[zero\0byte]]></a>", 28),
      "<a><![CDATA[\x80\xe9 \xc3\xa9]]></a>",
      "<a><![cdata[x]]></a>",
      "<a><![CDATA[x]]></b>",
   };
   // The document with a NUL inside was built with its length of 28 bytes, since a plain literal
   // would end at the NUL.
   for(std::string const &doc : docs)
   {
      std::string const whole = xml_outcome_in_runs(doc, doc.size() + 1);
      for(std::size_t run : { 1, 2, 3, 7 })
         EXPECT_EQ(xml_outcome_in_runs(doc, run), whole) << "run " << run << " of " << doc;
   }
}

namespace
{
   std::string json_written(Qel::Json::ValueBase const &value, bool indent)
   {
      std::ostringstream out;
      value.format(out, indent, 0);
      return out.str();
   }

   // Every number's exact bits, in document order.
   void put_numbers(std::string &out, Qel::Json::ValueBase const &value)
   {
      using namespace Qel::Json;
      // Only objects and arrays are descended into and only numbers add their bits. Other kinds of
      // value are covered by the written text that json_outcome appends.
      switch(value.get_type())
      {
      case value_object:
         for(auto const &member : static_cast<Object const &>(value))
         {
            put_bytes(out, member.first);
            // A member may have no value object behind it, so this is tested before the
            // dereference.
            if(member.second.get_rep() != nullptr)
               put_numbers(out, *member.second);
         }
         break;
      case value_array:
         for(auto const &element : static_cast<Array const &>(value))
         {
            if(element.get_rep() != nullptr)
               put_numbers(out, *element);
         }
         break;
      case value_number:
      {
         double const number = static_cast<Number const &>(value).get_value();
         std::uint64_t bits;
         // Copying the bits makes the comparison exact: 0 and -0 compare equal as doubles but
         // differ here, and so do values one unit apart in the last place.
         std::memcpy(&bits, &number, sizeof(bits));
         // The low half goes first, then the high half, to match the byte order of put_u32.
         put_u32(out, static_cast<std::uint32_t>(bits));
         put_u32(out, static_cast<std::uint32_t>(bits >> 32));
         break;
      }
      default:
         break;
      }
   }

   template <class Value>
   std::string json_outcome(std::string const &text)
   {
      Value value;
      Qel::IBuffStream in(text.data(), text.size());
      // Both counters live outside the try block, so the position that parse reached is still
      // there after a fault.
      int row = 1, column = 0;
      std::string rtn;
      try
      {
         // The character that parse returns is part of the outcome, so a change in where the
         // reader stops shows up in the digest.
         char const last = value.parse(in, 0, &row, &column);
         rtn += last;
         put_numbers(rtn, value);
         rtn += json_written(value, false) + json_written(value, true);
      }
      catch(std::exception const &e)
      {
         rtn = e.what();
      }
      rtn += (in.good() ? 'g' : 'f');
      // End of input is noted separately, because a stream can fail without having reached it.
      rtn += (in.eof() ? 'e' : '-');
      put_u32(rtn, static_cast<std::uint32_t>(row));
      put_u32(rtn, static_cast<std::uint32_t>(column));
      return rtn;
   }

   // Goes to the limits of a double: 1e400 is too large and 1e-400 too small, 4.9e-324 is the
   // smallest denormal, and 1.7976931348623159e308 lies just beyond the largest finite value.
   // 9007199254740993 is 2^53 + 1, halfway between two doubles, so it depends on correct rounding.
   // Forms with missing digits, such as "5." and ".", are in the list too.
   std::string const json_numbers =
      "[0, -0, +5, .5, 5., -.5e3, 00012, 1e400, -1e400, 1e-400, 4.9e-324, 2.2250738585072011e-308,"
      " 1.7976931348623157e308, 1.7976931348623159e308, 123456789012345678901234567890, 0.1, 0.30000000000000004,"
      " 9007199254740993, 1E+2, 1e-0007, ., -., +.e5, 3.14159265358979323846264338327950288 ,\t7\n]";

   // Besides nesting and escapes these try words cut short, missing digits, a missing colon,
   // trailing commas, an unterminated string and raw bytes that are not UTF-8. The array is read
   // as an Object, so its first character is already out of place.
   char const *const json_small_docs[] = {
      "{}",
      " \t{\"a\" : {\"b\":[[],{}]}, \"A\":null }",
      "{\"s\":\"\\u00e9\\ud83d\\ude00\\u0000\\b\\f\\n\\r\\t\\\"\\\\\\/\\'\"}",
      "{\"x\":1}",
      "{\"x\":tru}",
      "{\"x\":1.2.3}",
      "{\"x\":[1 2]}",
      "{\"x\":\"\\q\"}",
      "{\"x\":\"\\u12G4\"}",
      "{\"x\":01}",
      "{\"x\":-}",
      "{\"x\":1e}",
      "{\"x\":1e+}",
      "{\"x\":\"unterminated",
      "{\"x\":nul}",
      "{\"x\"1}",
      "{\"x\":1,}",
      "[1,2,]",
      "{\"k\":\"\xff\xfe raw\"}",
   };
}

TEST(ReaderOutputs, JsonCompactAndIndentedAsBefore)
{
   std::string all;
   for(std::uint64_t seed = 1; seed <= 3; ++seed)
      all += json_outcome<Qel::Json::Object>(testsupport::make_json(120000, seed));
   // The list of numbers has a bracket at its root, so it is read as an Array rather than an
   // Object.
   all += json_outcome<Qel::Json::Array>(json_numbers);
   for(char const *doc : json_small_docs)
      all += json_outcome<Qel::Json::Object>(doc);
   EXPECT_EQ(md5_of(all), "c032144410df3923c7eb15508ecdff01");
}

TEST(ReaderOutputs, JsonErrorsAndTheirPositionsAsBefore)
{
   EXPECT_EQ(md5_of(damaged_outcomes(testsupport::make_json(5000, 5), 5, json_outcome<Qel::Json::Object>)), "9209f17e64ddf80dedfbd155b0eae650");
   // A step of 1 changes or cuts the list at each byte, which reaches each sign, point and
   // exponent.
   EXPECT_EQ(md5_of(damaged_outcomes(json_numbers, 1, json_outcome<Qel::Json::Array>)), "fa5498e0d497e6bf08cb9d03706b636e");
}

namespace
{
   // Generated records and the odd ones: escapes, quotes inside fields,
   // carriage returns, a quoted line feed, a last record without its end.
   std::string csv_input()
   {
      return testsupport::make_csv(150000, 3) +
         "a\\,b,\"q\"\"q\",x\"y,z\"w\r\n\\\n,\\\\,\"open\nnext\",\xe9\xff\n\n\n,,,\nlast,\"no end";
   }

   // Counts come before the fields and before the quoted positions, so an empty record and a
   // record with one empty field give different bytes.
   void put_record(std::string &out, Qel::CsvRec const &rec)
   {
      put_u32(out, static_cast<std::uint32_t>(rec.size()));
      for(auto const &field : rec)
         put_bytes(out, field);
      put_u32(out, static_cast<std::uint32_t>(rec.get_quoted_positions().size()));
      for(std::uint32_t const pos : rec.get_quoted_positions())
         put_u32(out, pos);
   }
}

TEST(ReaderOutputs, CsvRecordsFromStreamAndFileAsBefore)
{
   std::string const text = csv_input();
   std::string from_stream;
   {
      Qel::IBuffStream in(text.data(), text.size());
      Qel::CsvRec rec;
      // A record is stored before the stream is tested. The last one has no line end and finishes
      // at the end of the input, so testing first would lose it.
      do
      {
         rec.read(in);
         put_record(from_stream, rec);
      }
      while(in.good());
   }
   testsupport::ScratchDir dir;
   testsupport::write_file(dir.path() / "records.csv", text);
   std::string from_file;
   {
      // Opened in binary mode, so that carriage returns reach the reader as they were written on
      // every platform.
      std::FILE *in = std::fopen((dir.path() / "records.csv").c_str(), "rb");
      ASSERT_NE(in, nullptr);
      Qel::CsvRec rec;
      do
      {
         rec.read(in);
         put_record(from_file, rec);
      }
      while(!std::feof(in));
      // Closed before the scratch directory, declared earlier, is destroyed.
      std::fclose(in);
   }
   // Because both sources must agree, one digest is enough for the two.
   EXPECT_EQ(from_stream, from_file);
   EXPECT_EQ(md5_of(from_stream), "9ab4457ccf720d2f244f453db9d9fb6e");
}

namespace
{
   // Lines of generated text, some with a byte that makes them no UTF-8,
   // each decoded by itself and encoded back.
   std::string utf8_outcomes(std::string const &text)
   {
      static char const *const spoilers[] = {
         "\x80", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80",
         "\xfc\x84\x80\x80\x80\x80", "\xfe", "\xff", "\xf0\x9f\x98", "\x00",
      };
      std::string rtn;
      Qel::StrUni all;
      std::size_t start = 0, k = 0;
      while(start < text.size())
      {
         std::size_t end = text.find('\n', start);
         // The line feed stays with its line, so a line is never empty and the remainder by its
         // size below never divides by zero.
         end = end == std::string::npos ? text.size() : end + 1;
         std::string line = text.substr(start, end - start);
         if(k % 3 == 1)
         {
            char const *spoiler = spoilers[(k / 3) % (sizeof(spoilers) / sizeof(spoilers[0]))];
            line.insert((k * 7) % line.size(), spoiler, std::max<std::size_t>(1, std::strlen(spoiler)));
         }
         Qel::StrUni wide;
         wide.append_utf8(line.data(), static_cast<std::uint32_t>(line.size()));
         put_units(rtn, wide);
         // Starts with an x, so the result also shows what a refused append leaves in a string
         // that already held text.
         Qel::StrUni strict(L"x");
         rtn += strict.try_append_utf8(line.data(), static_cast<std::uint32_t>(line.size())) ? 'y' : 'n';
         put_units(rtn, strict);
         put_bytes(rtn, wide.to_utf8());
         // The same lines also go into one growing string, which covers appending after earlier
         // text of many kinds.
         all.append_utf8(line.data(), static_cast<std::uint32_t>(line.size()));
         start = end;
         ++k;
      }
      put_units(rtn, all);
      return rtn;
   }
}

TEST(ReaderOutputs, DecodedUnitsAsBefore)
{
   EXPECT_EQ(md5_of(utf8_outcomes(testsupport::make_utf8(200000, 4))), "6654ff0792756cd4228f4ee0c4174941");
   Qel::StrUni whole;
   std::string const text = testsupport::make_utf8(300000, 9);
   // Here the whole text is decoded in one call, where utf8_outcomes decodes line by line.
   whole.set_utf8(Qel::StrAsc(text.c_str()));
   std::string units;
   put_units(units, whole);
   EXPECT_EQ(md5_of(units), "7cda1973ce0cb83f5069eacc34ec5e89");
}

TEST(ReaderOutputs, ChecksumsAsBefore)
{
   std::string const bytes = testsupport::make_bytes(70000, 11);
   std::string all;
   // These three values are carried from piece to piece, so a wrong result in one piece shows in
   // all later ones.
   std::uint32_t crc = 0, reverse = 0;
   std::uint16_t sig = Qel::signature_seed;
   for(std::size_t start = 0, k = 0; start < bytes.size(); ++k)
   {
      // Lengths run through 0, 37, 74 and so on, wrapping at 1500: piece 40 has 1480 bytes and
      // piece 41 has 17. The very first piece is empty, and the minimum keeps the last one inside
      // the buffer.
      std::size_t const length = std::min<std::size_t>(bytes.size() - start, (k * 37) % 1500);
      void const *piece = bytes.data() + start;
      auto const count = static_cast<std::uint32_t>(length);
      // Computed without a start value, so it covers the piece alone, unlike the running value on
      // the next line.
      put_u32(all, crc32(piece, count));
      crc = crc32(piece, count, crc);
      reverse = crc32_reverse(piece, count, reverse);
      sig = Qel::calc_signature(piece, count, sig);
      put_u32(all, crc);
      put_u32(all, reverse);
      put_u32(all, sig);
      // Skips 0 to 4 bytes between pieces, so that they begin at varying alignments. The skipped
      // bytes enter no checksum.
      start += length + (k % 5);
   }
   EXPECT_EQ(md5_of(all), "728c7212a0b9be08b8a853c073969ac0");
}

namespace
{
   // A class of its own writes itself, between what the tree around it writes.
   class SelfWritten: public Qel::Xml::Element
   {
   public:
      SelfWritten(): Element(L"self") { }
      // Ignores the layout flags and writes only its level, so the text shows where the parent
      // called it and with which level.
      void output(std::ostream &out, bool, int level, bool, bool) override
      { out << "[self at " << level << "]"; }
   };

   // A tree made in code, with the attributes in the map: every kind of
   // character the writer escapes, pairs and lone halves, CDATA kept and
   // CDATA that cannot stay.
   std::unique_ptr<Qel::Xml::Element> built_tree()
   {
      using Qel::StrUni;
      auto root = std::make_unique<Qel::Xml::Element>(L"Root");
      root->set_attr_wstr(L"a", L"<>&\"'\t\n\r");
      // The two halves form one character, 0x10000 + 0x3D * 0x400 + 0x200 = 128512, which the
      // writer must give as a single reference.
      wchar_t const pair[] = { L'x', wchar_t(0xD83D), wchar_t(0xDE00), L'y', 0 };
      root->set_attr_wstr(L"b", pair);
      // Halves without a partner name no character, and the expected text shows them as U+d800 and
      // U+dc00.
      wchar_t const lone[] = { wchar_t(0xD800), L'z', wchar_t(0xDC00), 0 };
      root->set_attr_wstr(L"c", lone);
      // The first two units are not allowed in XML and come out as U+0001 and U+fffe; the others
      // become decimal references.
      wchar_t const odd[] = { wchar_t(0x01), wchar_t(0xFFFE), wchar_t(0x7F), wchar_t(0xE9), wchar_t(0x20AC), 0 };
      root->set_attr_wstr(L"d", odd);
      // An attribute with an empty name; the expected texts below show no trace of it.
      root->attribute(L"");
      root->add_element(L"n\u00e9me", L"text & <more> \u00e9\u20ac");
      // Two brackets without a > do not end a CDATA section, so this text can stay in one. The
      // next element contains the full end mark and must be written as escaped text.
      root->add_element(L"kept", L"plain ]] text")->set_use_cdata(true);
      root->add_element(L"unsafe", L"bad ]]> & text")->set_use_cdata(true);
      root->add_element(L"empty")->set_attr_wstr(L"x", L"1");
      // add_element returns the new child, so the chain nests: leaf lies in deep, and deep in
      // nest.
      root->add_element(L"nest")->add_element(L"deep", L"\u20ac")->add_element(L"leaf");
      root->add_child(Qel::Xml::Element::value_type(new SelfWritten));
      root->add_element(L"last");
      return root;
   }
}

TEST(ReaderOutputs, XmlBuiltTreeWrittenAsBefore)
{
   // what the writer gave before it wrote into one buffer
   char const *const with_crlf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<Root a=\"&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;\" b=\"x&#128512;y\" c=\"U+d800zU+dc00\" "
      "d=\"U+0001U+fffe&#127;&#233;&#8364;\">\r\n"
      "  <n\xc3\xa9me>text &amp; &lt;more&gt; &#233;&#8364;</n\xc3\xa9me>\r\n"
      "  <kept><![CDATA[plain ]] text]]></kept>\r\n"
      "  <unsafe>bad ]]&gt; &amp; text</unsafe>\r\n"
      "  <empty x=\"1\" />\r\n"
      "  <nest>\r\n"
      "    <deep>\r\n"
      "      <leaf /></deep>\r\n"
      "  </nest>\r\n"
      "[self at 1]\r\n"
      "  <last />\r\n"
      "</Root>";
   char const *const flat =
      "<Root a=\"&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;\" b=\"x&#128512;y\" c=\"U+d800zU+dc00\" "
      "d=\"U+0001U+fffe&#127;&#233;&#8364;\"><n\xc3\xa9me>text &amp; &lt;more&gt; &#233;&#8364;</n\xc3\xa9me>"
      "<kept><![CDATA[plain ]] text]]></kept><unsafe>bad ]]&gt; &amp; text</unsafe><empty x=\"1\" /><nest><deep>"
      "<leaf /></deep></nest>[self at 1]<last /></Root>";
   // Starting at level 2 puts four blanks before the root and passes 3 to its children, hence
   // "self at 3". The lines end in a line feed alone.
   char const *const at_level_two =
      "    <Root a=\"&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;\" b=\"x&#128512;y\" c=\"U+d800zU+dc00\" "
      "d=\"U+0001U+fffe&#127;&#233;&#8364;\">\n"
      "      <n\xc3\xa9me>text &amp; &lt;more&gt; &#233;&#8364;</n\xc3\xa9me>\n"
      "      <kept><![CDATA[plain ]] text]]></kept>\n"
      "      <unsafe>bad ]]&gt; &amp; text</unsafe>\n"
      "      <empty x=\"1\" />\n"
      "      <nest>\n"
      "        <deep>\n"
      "          <leaf /></deep>\n"
      "      </nest>\n"
      "[self at 3]\n"
      "      <last />\n"
      "    </Root>";
   // The same tree is written three times, so the test also fails if one writing alters what the
   // next one gives.
   auto const root = built_tree();
   EXPECT_EQ(xml_written(*root, true, true, true), with_crlf);
   EXPECT_EQ(xml_written(*root, false, false, false), flat);
   std::ostringstream out;
   root->output(out, true, 2, false, false);
   EXPECT_EQ(out.str(), at_level_two);
}
