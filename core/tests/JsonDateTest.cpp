/*
 * Checks the JSON value that holds a time stamp: its written form, its reading, and how table
 * cells take it. One table of stamps drives both writing and reading, so a new entry is tested in
 * both directions. Failed reads and refused conversions must leave the target as it was.
 */
#include "core/json/Date.h"

#include "core/json/Array.h"
#include "core/json/CellAssign.h"
#include "core/json/Object.h"
#include "core/json/ReadHelpers.h"
#include "core/json/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Qel::Json;
using Qel::LgrDate;

namespace
{
   std::string write(ValueBase const &value, bool indent = false)
   {
      std::ostringstream out;
      value.format(out, indent, 0);
      return out.str();
   }

   struct Stamp
   {
      LgrDate stamp;
      char const *text;
   };

   // The fraction is written without its closing zeros and left out when it is zero: 500000000
   // nanoseconds give ".5" and a single one gives ".000000001". Counting starts at 1990-01-01, so
   // -1 is the last nanosecond of 1989.
   Stamp const stamps[] = {
      { LgrDate(), "\"1990-01-01T00:00:00\"" },
      { LgrDate(2026, 12, 15, 4, 17, 19), "\"2026-12-15T04:17:19\"" },
      { LgrDate(2000, 2, 29, 23, 59, 59, 500000000), "\"2000-02-29T23:59:59.5\"" },
      { LgrDate(2011, 7, 4, 12, 0, 0, 1), "\"2011-07-04T12:00:00.000000001\"" },
      { LgrDate(-1), "\"1989-12-31T23:59:59.999999999\"" },
   };
}

TEST(JsonDate, WritesAQuotedTimeStamp)
{
   for(auto const &c : stamps)
      EXPECT_EQ(write(Date(c.stamp)), c.text);
}

TEST(JsonDate, WritesInsideContainers)
{
   Object object;
   value_handle list(new Array);
   // The handle gives access to the base class only, so the cast is needed to reach push_back.
   static_cast<Array &>(*list).push_back(value_handle(new Date(LgrDate(1991, 1, 1))));
   object.set_property("at", value_handle(new Date(LgrDate(2026, 12, 15, 4, 17, 19, 250000000))), false);
   object.set_property("list", list, false);
   EXPECT_EQ(write(object), "{\"at\": \"2026-12-15T04:17:19.25\",\"list\": [\"1991-01-01T00:00:00\"]}");
   EXPECT_EQ(
      write(object, true),
      "{\n  \"at\": \"2026-12-15T04:17:19.25\",\n  \"list\": [\n    \"1991-01-01T00:00:00\"\n  ]\n}");
}

TEST(JsonDate, TagCloneAndTheDocumentReader)
{
   Date const source(LgrDate(2026, 12, 15));
   EXPECT_EQ(source.get_type(), value_date);
   // Pins the number itself, so that reordering the type values is noticed.
   EXPECT_EQ(source.get_type(), 6);
   std::unique_ptr<ValueBase> copy(source.clone());
   ASSERT_EQ(copy->get_type(), value_date);
   // Changing the clone must not reach the source, which proves they share no stamp.
   static_cast<Date &>(*copy).set_value(LgrDate(1990, 1, 2));
   EXPECT_EQ(source.get_value(), LgrDate(2026, 12, 15));
   EXPECT_EQ(static_cast<Date &>(*copy).get_value(), LgrDate(1990, 1, 2));

   // A document never holds a date: its written stamp reads back as a string.
   std::istringstream in("{\"at\": \"2026-12-15T00:00:00\"}");
   Object object;
   object.parse(in, 0, nullptr, nullptr);
   ASSERT_EQ(object.get_property("at")->get_type(), value_string);
   EXPECT_EQ(std::string(static_cast<String const &>(*object.get_property("at")).get_value().c_str()),
      "2026-12-15T00:00:00");
}

TEST(JsonDate, ReadsWhatItWrites)
{
   for(auto const &c : stamps)
   {
      std::istringstream in(c.text);
      // Starts with a stamp that is not in the table, so a read that changes nothing cannot pass.
      Date date(LgrDate(2030, 1, 1));
      // A blank as the first character lets the reader go on to the opening quote; the closing
      // quote is returned.
      EXPECT_EQ(date.parse(in, ' ', nullptr, nullptr), '"') << c.text;
      EXPECT_EQ(date.get_value(), c.stamp) << c.text;
   }
}

TEST(JsonDate, ReadErrorsKeepTheValue)
{
   struct Case
   {
      char const *text;
      char first;
      char const *message;
   };
   // The column counts the characters taken so far. The text "no date" with its quotes has 9, so
   // the format is judged only after the closing quote. A first character of 0 is refused before
   // anything is read, hence column 0.
   Case const cases[] = {
      { "\"no date\"", ' ', "JSON Parsing Exception at (1, 9): Unknown date format" },
      { "\"2026-12-15", ' ', "JSON Parsing Exception at (1, 11): improperly terminated string value" },
      { "x\"2026-12-15\"", ' ', "JSON Parsing Exception at (1, 1): invalid character preceding a string value." },
      { "\"2026-12-15\"", 0, "JSON Parsing Exception at (1, 0): invalid string syntax" },
   };
   for(auto const &c : cases)
   {
      std::istringstream in(c.text);
      Date date(LgrDate(2030, 1, 1));
      int row = 1, column = 0;
      try
      {
         date.parse(in, c.first, &row, &column);
         ADD_FAILURE() << c.text << " was read";
      }
      catch(parse_exception const &e)
      {
         EXPECT_STREQ(e.what(), c.message) << c.text;
      }
      // Holds even where the whole string was read and only its content was no date.
      EXPECT_EQ(date.get_value(), LgrDate(2030, 1, 1)) << c.text;
   }
}

TEST(JsonDate, CellsTakeItAsAnyOtherType)
{
   Date const date(LgrDate(2026, 12, 15));
   std::int32_t number = 7;
   try
   {
      // Numbers are strict: the conversion throws and the cell keeps its 7.
      assign_integer_cell(date, number);
      ADD_FAILURE() << "a date became a number";
   }
   catch(std::invalid_argument const &e)
   {
      EXPECT_STREQ(e.what(), "cannot convert json value to numeric");
   }
   EXPECT_EQ(number, 7);

   std::uint8_t flag = 0x12, bits = 0x34;
   // Flags and bits are passed over silently instead, with no exception and no change.
   assign_bool_cell(date, flag);
   assign_bits_cell(date, bits);
   EXPECT_EQ(flag, 0x12);
   EXPECT_EQ(bits, 0x34);

   Qel::StrAsc text("kept");
   assign_text_cell(date, text, false);
   EXPECT_STREQ(text.c_str(), "kept");
   // The last argument decides: false leaves the text alone without a word, true throws. The text
   // is kept either way.
   EXPECT_THROW(assign_text_cell(date, text, true), std::invalid_argument);
   EXPECT_STREQ(text.c_str(), "kept");
}
