/*
 * Checks how JSON values are written and read, down to exact texts, error messages and positions.
 * A parse call gets the character its caller has already taken, or 0 or a blank in place of one,
 * plus optional row and column counters, and returns the last character it took. The helpers turn
 * a value into text, or a failed read into its message, so that most tests are tables. The last
 * part reads the same text through differently split stream buffers and demands equal outcomes.
 */
#include "core/json/Array.h"
#include "core/json/Boolean.h"
#include "core/json/Null.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/json/String.h"

#include "testsupport/Exceptions.h"
#include "testsupport/ReaderInputs.h"
#include "testsupport/RunsInput.h"
#include "testsupport/UnbufferedInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

using namespace Qel::Json;

namespace
{
   std::string write(ValueBase const &value, bool indent = false)
   {
      std::ostringstream out;
      value.format(out, indent, 0);
      return out.str();
   }

   std::string escaped(std::string const &text)
   {
      std::ostringstream out;
      Qel::StrAsc ascii;
      // The length is passed along because the text may contain a zero byte, where a plain C
      // string would end.
      ascii.append(text.data(), static_cast<std::uint32_t>(text.length()));
      format_string(out, ascii);
      return out.str();
   }

   // The message the reader throws for text, or "" when it reads it.
   template <class Value>
   std::string error_of(std::string const &text, char first = 0, bool counters = false)
   {
      std::istringstream in(text);
      Value value;
      // The counters begin before the first character: row 1, column 0. They are handed over only
      // on request, and without them the message carries no position.
      int row = 1, column = 0;
      std::string const rtn = testsupport::what_of(
         [&] { value.parse(in, first, counters ? &row : nullptr, counters ? &column : nullptr); });
      // Turns the support function's marker for a quiet run into an empty string, so tables can
      // use "" for success.
      return rtn == "(nothing thrown)" ? "" : rtn;
   }

   std::string message(char const *text)
   { return std::string("JSON Parsing Exception: ") + text; }

   Object read_object(std::string const &text)
   {
      // Errors are not caught here, so a text that cannot be read fails the calling test by its
      // exception.
      std::istringstream in(text);
      Object rtn;
      rtn.parse(in, 0, nullptr, nullptr);
      return rtn;
   }
}

TEST(JsonWrite, CompactAndIndented)
{
   Object object;
   object.set_property("a", value_handle(new Number(1)));
   value_handle list(new Array);
   static_cast<Array &>(*list).push_back(value_handle(new Boolean(true)));
   static_cast<Array &>(*list).push_back(value_handle(new Null));
   object.set_property("b", list);
   EXPECT_EQ(write(object), "{\"a\": 1,\"b\": [true,null]}");

   Object nested;
   value_handle pair(new Array);
   static_cast<Array &>(*pair).push_back(value_handle(new Number(1)));
   static_cast<Array &>(*pair).push_back(value_handle(new Number(2)));
   nested.set_property("a", pair);
   EXPECT_EQ(write(nested, true), "{\n  \"a\": [\n    1,\n    2\n  ]\n}");

   // An empty container still gets its line break when indented, but none in the compact form.
   EXPECT_EQ(write(Object(), true), "{\n}");
   EXPECT_EQ(write(Array(), true), "[\n]");
   EXPECT_EQ(write(Array()), "[]");
   EXPECT_EQ(write(Boolean(false)), "false");

   // Names are written as stored.
   Object raw;
   raw.set_property("q\"\\", value_handle(new Null));
   EXPECT_EQ(write(raw), "{\"q\"\\\": null}");
}

TEST(JsonWrite, Numbers)
{
   // Numbers are written with up to 15 significant digits and an exponent of at least three
   // digits, so 123456789012345678 loses its last digits. JSON has no number for NaN or the
   // infinities, and they become strings.
   struct Case { double value; char const *text; };
   Case const cases[] = {
      { 0.1, "0.1" },
      { 1e21, "1e+021" },
      { -2.5, "-2.5" },
      { 123456789012345678.0, "1.23456789012346e+017" },
      { std::numeric_limits<double>::quiet_NaN(), "\"NAN\"" },
      { std::numeric_limits<double>::infinity(), "\"INF\"" },
      { -std::numeric_limits<double>::infinity(), "\"-INF\"" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(write(Number(c.value)), c.text);
}

TEST(JsonWrite, StringsBecomeAsciiEscapes)
{
   // Characters beyond U+FFFF need two escapes. The last of these three is U+1F600: less 0x10000
   // that leaves 0xF600, whose upper ten bits give d83d and whose lower ten give de00.
   EXPECT_STREQ(make_ascii_string(Qel::StrAsc("\xC3\xA9")).c_str(), "\\u00e9");
   EXPECT_STREQ(make_ascii_string(Qel::StrAsc("\xE2\x82\xAC")).c_str(), "\\u20ac");
   EXPECT_STREQ(make_ascii_string(Qel::StrAsc("\xF0\x9F\x98\x80")).c_str(), "\\ud83d\\ude00");
   // With false the text is left in its UTF-8 form.
   EXPECT_STREQ(make_ascii_string(Qel::StrAsc("\xC3\xA9"), false).c_str(), "\xC3\xA9");
   // Not UTF-8: the whole text is code page 1252.
   EXPECT_STREQ(make_ascii_string(Qel::StrAsc("a\xE9\x80")).c_str(), "a\\u00e9\\u20ac");
   wchar_t const units[] = { L'x', 0x00E9, 0 };
   EXPECT_STREQ(make_ascii_string(Qel::StrUni(units)).c_str(), "x\\u00e9");

   EXPECT_EQ(write(String(Qel::StrAsc("caf\xC3\xA9 \"1\"\t"))), "\"caf\\u00e9 \\\"1\\\"\\t\"");
}

TEST(JsonWrite, FormatStringEscapes)
{
   struct Case { std::string text; std::string written; };
   Case const cases[] = {
      { "\t", "\\t" },
      { "\b\f\n\r", "\\b\\f\\n\\r" },
      { "\"", "\\\"" },
      { "C:\\temp", "C:\\\\temp" },
      { "end\\", "end\\\\" },
      { "C:\\users", "C:\\users" },      // an escape already in the text passes
      { "\\\\x", "\\\\x" },              // two backslashes and x: one escaped backslash
      { "\\\"", "\\\"" },                // backslash and quote: the escaped quote only
      { "\\\t", "\\t" },
      { std::string("a\0b", 3), "a\\u0000b" },
      { "\x01\x7F\xC3", "\\u0001\\u007f\\u00c3" },
      { "user", "user" },
      { "", "" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(escaped(c.text), c.written) << c.text;
}

TEST(JsonRead, Documents)
{
   // The reader takes more than strict JSON allows: a missing digit before or after the point, a
   // plus sign and leading zeros. Written again they are plain numbers, 007 as 7 and -2.5e1 as
   // -25.
   Object object = read_object(" {\"a\": [1, -2.5e1, .5, 5., +3, 007], \"b\" : {\"c\":true}, \"d\":null,"
                               "\"e\":\"x\\\"y\", \"f\":false}");
   EXPECT_EQ(write(object), "{\"a\": [1,-25,0.5,5,3,7],\"b\": {\"c\": true},\"d\": null,"
                            "\"e\": \"x\\\"y\",\"f\": false}");

   // A comma before the closing brace is accepted and adds no member.
   EXPECT_EQ(read_object("{\"a\":1,}").size(), 1u);
   EXPECT_EQ(read_object("{}").size(), 0u);
   // Members with equal names are all kept in their order, and names differing in case stay apart.
   Object duplicates = read_object("{\"k\":1,\"K\":2,\"k\":3}");
   EXPECT_EQ(write(duplicates), "{\"k\": 1,\"K\": 2,\"k\": 3}");

   std::istringstream in("[1,]");
   Array array;
   EXPECT_EQ(array.parse(in, 0, nullptr, nullptr), ']');
   EXPECT_EQ(array.size(), 1u);
   std::istringstream empty("  []");
   // The same array is read a second time, and its size falls from 1 to 0: a read discards what
   // the value held.
   EXPECT_EQ(array.parse(empty, 0, nullptr, nullptr), ']');
   EXPECT_EQ(array.size(), 0u);

   // Nothing is read after the outermost value.
   std::istringstream trailing("{\"a\":1} rest");
   Object first;
   EXPECT_EQ(first.parse(trailing, 0, nullptr, nullptr), '}');
   std::string rest;
   // The rest of the line begins right behind the brace, so not even the blank was taken.
   std::getline(trailing, rest);
   EXPECT_EQ(rest, " rest");

   // A number beyond the double range reads as an infinity, not as 0.
   EXPECT_EQ(write(read_object("{\"big\":1e999,\"small\":-1e999}")), "{\"big\": \"INF\",\"small\": \"-INF\"}");
   // A lone point is no number: the value keeps what it held.
   EXPECT_EQ(write(read_object("{\"p\":.}")), "{\"p\": 0}");
}

TEST(JsonRead, NumbersRoundAsTheLibraryDoes)
{
   // both sides of each quick conversion's limits, checked bit for bit
   char const *const texts[] = {
      "123456789e30", "441.358660e34", "-9007199254740991e22", "9007199254740993e22", "900719925474099e23",
      "1e37", "1e38", "999999999999999e22", "99999999999999.9e24", "0.000123456789e40", "1234567890123456e23",
      "17e-22", "17e-23", "123.456e-20", "4.9e-324", "1.7976931348623157e308",
   };
   // 9007199254740991 is 2^53 - 1 and exact as a double; 9007199254740993 is 2^53 + 1 and is not,
   // so scaling it after rounding could round twice.
   for(char const *text : texts)
   {
      // The blank is needed because a number ends only at the character after it.
      std::istringstream in(std::string(text) + " ");
      Number number;
      number.parse(in, 0, nullptr, nullptr);
      double const expected = std::strtod(text, nullptr);
      double const got = number.get_value();
      // Comparing the bytes catches an error in the last bit and tells 0 from -0, which == would
      // not.
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof(got)), 0) << text << ": " << got << " " << expected;
   }
}

TEST(JsonRead, Strings)
{
   struct Case { char const *text; std::string stored; };
   Case const cases[] = {
      { "\"\\u00e9\"", "\xC3\xA9" },
      { "\"\\uD83D\\uDE00\"", "\xED\xA0\xBD\xED\xB8\x80" },
      { "\"\\'\\/\\\\\\b\\f\\n\\r\\t\"", "'/\\\b\f\n\r\t" },
      { "\"\\u0041\\u00A9\"", "A\xC2\xA9" },
      { "\"raw\x01\xFF\"", "raw\x01\xFF" },
      { "  \"x\"", "x" },
   };
   for(auto const &c : cases)
   {
      std::istringstream in(c.text);
      String value;
      // Plays the part of a caller that has already taken one character and hands it over. In the
      // last case that is a blank, and the reader skips on to the quote.
      char const first = c.text[0];
      in.get();
      EXPECT_EQ(value.parse(in, first, nullptr, nullptr), '"');
      EXPECT_EQ(std::string(value.get_value().c_str(), value.get_value().length()), c.stored) << c.text;
   }
   EXPECT_EQ(error_of<String>("\\x\"", '"'), message("invalid escape sequence in a string"));
   EXPECT_EQ(error_of<String>("\\u12G4\"", '"'), message("invalid unicode sequence in a string"));
   EXPECT_EQ(error_of<String>("abc", '"'), message("improperly terminated string value"));
   EXPECT_EQ(error_of<String>("\\u12", '"'), message("improperly terminated string value"));
   EXPECT_EQ(error_of<String>("   ", ' '), message("improperly terminated string value"));
   EXPECT_EQ(error_of<String>(" x", ' '), message("invalid character preceding a string value."));
   // Zero is no valid start for a string, though numbers and containers accept it as nothing taken
   // yet.
   EXPECT_EQ(error_of<String>("\"x\"", 0), message("invalid string syntax"));

   // A failed read keeps the characters read so far.
   std::istringstream in("\"ab\\q");
   // The old text is gone after the failure, so the read replaces the content as it proceeds and
   // does not restore it.
   String partial(Qel::StrAsc("old"));
   in.get();
   EXPECT_THROW(partial.parse(in, '"', nullptr, nullptr), parse_exception);
   EXPECT_STREQ(partial.get_value().c_str(), "ab");
}

TEST(JsonRead, ScalarsNeedATerminator)
{
   struct Case { char const *text; char first; std::string error; };
   // "12" fails and "1 " passes because the end of a number is known only from the character
   // behind it. The messages tell which part of the number was being read: integer, fraction,
   // exponent or sign.
   Case const numbers[] = {
      { "12", 0, "syntax error parsing a number" },
      { "x", 0, "invalid character preceding a number" },
      { "1x ", 0, "invalid character within the integer portion of a number" },
      { "1.x ", 0, "invalid character within the fractional part of a number" },
      { "1ex ", 0, "invalid character within the exponent of a number" },
      { "1e+x ", 0, "invalid character within a number exponent" },
      { "1e5x ", 0, "invalid character within a number exponent" },
      { "-x ", 0, "invalid character following the numeric sign" },
      { "1 ", 0, "" },
      { "   -1.5e-3,", 0, "" },
   };
   for(auto const &c : numbers)
   {
      std::string const error = c.error.empty() ? "" : message(c.error.c_str());
      EXPECT_EQ(error_of<Number>(c.text, c.first), error) << c.text;
   }
   EXPECT_EQ(error_of<Number>("", 'x'), message("invalid start of number"));

   EXPECT_EQ(error_of<Boolean>("rue", 't'), message("invalid boolean syntax"));
   // The t was already taken, so only the remainder is in the stream. As with numbers, a character
   // has to follow the word.
   EXPECT_EQ(error_of<Boolean>("rue ", 't'), "");
   EXPECT_EQ(error_of<Boolean>("alsey", 'f'), message("invalid boolean syntax"));
   EXPECT_EQ(error_of<Boolean>("true ", ' '), "");
   // One blank is passed as the first character and another follows, which a boolean refuses. A
   // null, further down, skips several.
   EXPECT_EQ(error_of<Boolean>(" true ", ' '), message("invalid boolean syntax"));
   EXPECT_EQ(error_of<Boolean>("true ", 0), message("invalid character before a boolean"));

   EXPECT_EQ(error_of<Null>("ull", 'n'), message("invalid null syntax"));
   EXPECT_EQ(error_of<Null>("ull]", 'n'), "");
   EXPECT_EQ(error_of<Null>("   null ", ' '), "");
   EXPECT_EQ(error_of<Null>("null ", 0), message("invalid null syntax"));
   EXPECT_EQ(error_of<Null>("nul ", ' '), message("invalid null syntax"));

   std::istringstream in("rue}");
   Boolean value;
   // The terminator has been taken from the stream, so it is returned for the caller to go on
   // with.
   EXPECT_EQ(value.parse(in, 't', nullptr, nullptr), '}');
   EXPECT_TRUE(value.get_value());
}

TEST(JsonRead, ContainerErrors)
{
   struct Case { char const *text; char const *error; };
   // An array cut off right after a digit fails in the number, which lacks its terminator. With
   // one blank more the number is complete and the array itself reports the missing bracket.
   Case const arrays[] = {
      { "[,1]", "invalid character between array values" },
      { "[1 2]", "invalid character following array values" },
      { "[1", "syntax error parsing a number" },
      { "[1 ", "invalid array syntax" },
      { "x[]", "invalid character preceding an array" },
      { "[\"a\" x]", "invalid character following array values" },
      { "[[]", "invalid array syntax" },
   };
   for(auto const &c : arrays)
      EXPECT_EQ(error_of<Array>(c.text), message(c.error)) << c.text;
   EXPECT_EQ(error_of<Array>("[]", 'x'), message("invalid character preceding an array"));

   // A bad escape in a name is reported as an unterminated name. An error inside a nested value
   // comes up with its own message, as in the last entry, where the array complains and not the
   // object.
   Case const objects[] = {
      { "{\"a\":1 \"b\":2}", "invalid post-value termination" },
      { "{\"a\" 1}", "error before value: a" },
      { "{\"a\":x}", "invalid value type for: a" },
      { "{a:1}", "value name not found" },
      { "{\"a", "a value name was not terminated" },
      { "{\"\\x\":1}", "a value name was not terminated" },
      { "{\"a\":1", "syntax error parsing a number" },
      { "{\"a\":1 ", "premature end of object input" },
      { "x{}", "opening brace not found" },
      { "{\"a\":[1,}]}", "invalid character between array values" },
   };
   for(auto const &c : objects)
      EXPECT_EQ(error_of<Object>(c.text), message(c.error)) << c.text;
}

TEST(JsonRead, CountsRowsAndColumns)
{
   // The error lies on the third character of the second line.
   EXPECT_EQ(error_of<Array>("[1,\n 2x]", 0, true),
             "JSON Parsing Exception at (2, 3): invalid character within the integer portion of a number");
   // Two blanks, three characters for the quoted name and one more blank put the 1 at column 7 of
   // the third row.
   EXPECT_EQ(error_of<Object>("{\n\n  \"a\" 1}", 0, true), "JSON Parsing Exception at (3, 7): error before value: a");

   std::istringstream in("{\"a\":\n[1]}");
   Object object;
   // Only the column is counted here. The line break still resets it, leaving the four characters
   // of "[1]}".
   int column = 0;
   object.parse(in, 0, nullptr, &column);
   EXPECT_EQ(column, 4);
   // A column without a row is not enough for a position in the message.
   EXPECT_STREQ(parse_exception("plain", nullptr, &column).what(), "JSON Parsing Exception: plain");
}

TEST(JsonRead, RefusesHostileNesting)
{
   // Such depth must end in an error before the nested calls use up the stack. The 200 levels
   // below must still be read, so the limit may not go under that.
   std::string const deep(100000, '[');
   EXPECT_EQ(error_of<Array>(deep), message("values nested too deeply"));
   std::string ok(200, '[');
   ok += std::string(200, ']');
   EXPECT_EQ(error_of<Array>(ok), "");
}

TEST(JsonRead, FailedReadKeepsMembersReadSoFar)
{
   // a fault anywhere in the next member, name or value, leaves it out
   char const *const texts[] = {
      "{\"a\":1,\"b\":tru}", "{\"a\":1,\"b", "{\"a\":1,\"b\\q\":2}", "{\"a\":1,\"b\" 2}", "{\"a\":1,\"b\":",
      "{\"a\":1,\"b\":x}", "{\"a\":1,\"b\":[2,{\"c\":3,\"d\":}]}",
   };
   for(char const *text : texts)
   {
      std::istringstream in(text);
      Object object;
      // This member must vanish: the object is cleared before reading, even when the read then
      // fails.
      object.set_property("old", value_handle(new Null));
      EXPECT_THROW(object.parse(in, 0, nullptr, nullptr), parse_exception) << text;
      // In the last text the inner array had already read 2 and part of an object, yet "b" is left
      // out as a whole.
      EXPECT_EQ(write(object), "{\"a\": 1}") << text;
   }
}

namespace
{
   void dump(std::string &out, ValueBase const &value)
   {
      switch(value.get_type())
      {
      case value_object:
         out += '{';
         for(auto const &member : static_cast<Object const &>(value))
         {
            out.append(member.first.c_str(), member.first.length()).append(1, ':');
            dump(out, *member.second);
         }
         out += '}';
         break;
      case value_array:
         out += '[';
         for(auto const &element : static_cast<Array const &>(value))
            dump(out, *element);
         out += ']';
         break;
      case value_number:
      {
         // The raw bytes are compared, because the written form has only 15 digits and would hide
         // a difference in the last bits.
         double const number = static_cast<Number const &>(value).get_value();
         char bits[sizeof(number)];
         std::memcpy(bits, &number, sizeof(number));
         out.append(bits, sizeof(bits));
         break;
      }
      default:
         out += write(value);
         break;
      }
      // Closes each value, nested ones included, so neighbouring values cannot run together in the
      // text.
      out += ';';
   }

   // All a read shows: the tree or the error with its position, the
   // stream's state and how much of it was taken.
   template <class Value, class Buffer>
   std::string outcome(Buffer &buf)
   {
      std::istream in(&buf);
      Value value;
      int row = 1, column = 0;
      std::string rtn;
      try
      {
         // The returned character is part of the outcome, so a different last character counts as
         // a difference.
         rtn += value.parse(in, 0, &row, &column);
      }
      catch(std::exception const &e)
      {
         rtn += e.what();
      }
      // Runs after a failure too, so whatever was read before the error is compared as well.
      dump(rtn, value);
      rtn += in.good() ? 'g' : '-';
      rtn += in.eof() ? 'e' : '-';
      rtn += in.bad() ? 'b' : '-';
      rtn += " " + std::to_string(row) + " " + std::to_string(column) + " " + std::to_string(buf.position());
      return rtn;
   }

   template <class Value>
   void expect_alike_whatever_the_buffer_holds(std::string const &text)
   {
      // The run is longer than the text and supplies the outcome that the smaller runs and the
      // unbuffered input have to match.
      testsupport::RunsInput whole(text, text.size() + 1);
      std::string const expected = outcome<Value>(whole);
      // Runs of one character put a refill between any two characters, and the others move the
      // splits to different places inside names, numbers and escapes.
      for(std::size_t const chunk : { 1, 2, 3, 5, 16 })
      {
         testsupport::RunsInput split(text, chunk);
         EXPECT_EQ(outcome<Value>(split), expected) << chunk << ": " << text;
      }
      testsupport::UnbufferedInput unbuffered(text);
      EXPECT_EQ(outcome<Value>(unbuffered), expected) << text;
   }
}

TEST(JsonRead, AlikeWhateverTheStreamBufferHolds)
{
   std::string const doc = testsupport::make_json(3000, 7);
   // One text full of unusual but readable forms, then faults in a number, an escape, a word, a
   // separator, an ending and a name.
   char const *const others[] = {
      ("{\"a\" : [1, -2.5e1, .5, 5., +3, 007, 1e400, 123456789012345678901234567890, .], \"b\":{\"c\":true},"
       "\"d\":null, \"e\":\"x\\\"y\\u00e9\\n\", \"f\":false,\n\"g\":[[],{}] }"),
      "{\"x\":1e}", "{\"x\":\"\\u12G4\"}", "{\"x\":tru}", "{\"x\" 1}", "{\"x\":1 ", "{\"x\\q\":1}",
   };
   expect_alike_whatever_the_buffer_holds<Object>(doc);
   for(char const *text : others)
      expect_alike_whatever_the_buffer_holds<Object>(text);
   expect_alike_whatever_the_buffer_holds<Array>("[1, 2.5 ,\t-3e-2\n]");
   // cut short and damaged, so that every kind of fault falls on a split
   static char const damage[] = "x\"{}[],:\\ \n0e.";
   // Every eleventh position is tried twice, once as the end of the text and once with a changed
   // character. At position 0 the shortened text is empty.
   for(std::size_t pos = 0, k = 0; pos < doc.size(); pos += 11, ++k)
   {
      expect_alike_whatever_the_buffer_holds<Object>(doc.substr(0, pos));
      // A new copy for each position, so that the damage does not add up.
      std::string changed = doc;
      // The size counts the closing zero of the literal, and the subtraction leaves it out. The 14
      // characters are used in turn, so k = 14 starts again with "x".
      changed[pos] = damage[k % (sizeof(damage) - 1)];
      expect_alike_whatever_the_buffer_holds<Object>(changed);
   }
}
