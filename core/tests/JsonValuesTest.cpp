/*
 * Exercises the JSON value classes and the functions that store a value in a fixed-size cell. The
 * container tests build values with new, give them to a value_handle and compare the exact text
 * that compact returns, so spacing and member order are part of what is checked. The cell tests
 * start from a known cell content, so that a rejected value can be told from one that was written.
 * Release order is checked through the global string released, which must be cleared before each
 * use.
 */
#include "core/json/Array.h"
#include "core/json/Boolean.h"
#include "core/json/CellAssign.h"
#include "core/json/Null.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/json/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Qel::Json;

namespace
{
   // Passes false and 0 to format, which puts everything on one line: a space follows the colon
   // but not the comma, as in {"a": 1,"b": 2}.
   std::string compact(ValueBase const &value)
   {
      std::ostringstream out;
      value.format(out, false, 0);
      return out.str();
   }

   value_handle number(double x)
   { return value_handle(new Number(x)); }

   value_handle text(char const *s)
   { return value_handle(new String(Qel::StrAsc(s))); }

   // Counts destructions, to show the order in which members are released.
   std::string released;
   // Derives from Null so that a value_handle can hold it. Its destructor appends the name to
   // released, so the string spells the order of destruction.
   class Marker: public Null
   {
   public:
      explicit Marker(char name_): name(name_) { }
      ~Marker() override { released.push_back(name); }
      char name;
   };
}

TEST(JsonValues, TypeTags)
{
   // The tags are compared with literal numbers, so renumbering a type fails here even if the rest
   // of the code stays consistent.
   EXPECT_EQ(Null().get_type(), 0);
   EXPECT_EQ(Object().get_type(), 1);
   EXPECT_EQ(Array().get_type(), 2);
   EXPECT_EQ(String().get_type(), 3);
   EXPECT_EQ(Number().get_type(), 4);
   EXPECT_EQ(Boolean().get_type(), 5);
}

TEST(JsonValues, ObjectLookupIgnoresCaseAndKeepsDuplicates)
{
   Object object;
   // With false as the third argument the member is appended without replacing a match, so two
   // spellings of one name can both be stored.
   object.set_property("Name", number(1), false);
   object.set_property("name", number(2), false);
   ASSERT_EQ(object.size(), 2u);

   auto found = object.find("NAME");
   ASSERT_NE(found, object.end());
   EXPECT_STREQ(found->first.c_str(), "Name");
   EXPECT_EQ(found - object.begin(), 0);
   EXPECT_EQ(object.find("nam"), object.end());

   // With true, the value of the first match is overwritten in place. The stored spelling "Name"
   // stays, and the later duplicate keeps its 2.
   auto replaced = object.set_property("NAME", number(3), true);
   EXPECT_EQ(replaced, object.begin());
   EXPECT_STREQ(object.begin()->first.c_str(), "Name");
   EXPECT_EQ(compact(object), "{\"Name\": 3,\"name\": 2}");

   // Replace with no match appends.
   object.set_property("other", number(4), true);
   EXPECT_EQ(object.size(), 3u);

   object.remove_property("missing");
   EXPECT_EQ(object.size(), 3u);
   // "NAME" matches two members, but only the first one is removed; the one holding 2 remains.
   object.remove_property("NAME");
   EXPECT_EQ(compact(object), "{\"name\": 2,\"other\": 4}");

   // The const reference selects the const lookup, which throws for an absent name instead of
   // adding a member. The size check after the catch confirms that nothing was added.
   Object const &constant = object;
   EXPECT_EQ(compact(*constant.get_property("OTHER")), "4");
   try
   {
      constant.get_property("absent");
      ADD_FAILURE() << "found absent";
   }
   catch(std::out_of_range const &e)
   {
      EXPECT_STREQ(e.what(), "property does not exist");
   }
   EXPECT_EQ(object.size(), 2u);

   // The non-const lookup appends a null member that the caller may assign.
   value_handle &added = object.get_property("added");
   EXPECT_EQ(added.get_rep(), nullptr);
   EXPECT_EQ(compact(object), "{\"name\": 2,\"other\": 4,\"added\": null}");
   // The result is a reference to the stored handle, so assigning to it changes the object without
   // another lookup.
   added = text("x");
   EXPECT_EQ(compact(object), "{\"name\": 2,\"other\": 4,\"added\": \"x\"}");

   // push_back does no name check. The lookup below still finds the earlier "name" with 2, not the
   // new one with 5.
   object.push_back(Object::member_type("name", number(5)));
   EXPECT_EQ(object.size(), 4u);
   EXPECT_EQ(compact(*object.get_property("name")), "2");
}

TEST(JsonValues, CloneIsDeep)
{
   Object source;
   value_handle inner(new Array);
   static_cast<Array &>(*inner).push_back(number(1));
   source.set_property("list", inner);
   source.set_property("flag", value_handle(new Boolean(true)));

   // clone returns a raw pointer that the caller owns, hence the unique_ptr. The cast below relies
   // on the clone having the same dynamic type as its source.
   std::unique_ptr<ValueBase> copy(source.clone());
   Object &copied = static_cast<Object &>(*copy);
   // Changing a nested array and a nested boolean proves that children are copied too: a shared
   // list would make the source print [1,2] as well.
   static_cast<Array &>(*copied.get_property("list")).push_back(number(2));
   static_cast<Boolean &>(*copied.get_property("flag")).set_value(false);

   EXPECT_EQ(compact(source), "{\"list\": [1],\"flag\": true}");
   EXPECT_EQ(compact(copied), "{\"list\": [1,2],\"flag\": false}");
}

TEST(JsonValues, CloneRefusesNullEntriesWhichStillWriteAsNull)
{
   Array array;
   array.push_back(number(1));
   array.push_back(value_handle());
   EXPECT_EQ(compact(array), "[1,null]");
   try
   {
      // The delete only matters if clone returns after all; it then frees the copy before the
      // failure is recorded.
      delete array.clone();
      ADD_FAILURE() << "cloned a null element";
   }
   catch(Qel::SharedPtrException<ValueBase> const &e)
   {
      EXPECT_STREQ(e.what(), "attempt to reference null pointer of type class Qel::Json::ValueBase");
   }

   Object object;
   object.set_property("a", value_handle());
   EXPECT_THROW(delete object.clone(), Qel::SharedPtrException<ValueBase>);
}

TEST(JsonValues, ContainersReleaseFromLastToFirst)
{
   // The inner scope ends the array's life before the check, so the string is complete when it is
   // read.
   released.clear();
   {
      Array array;
      for(char c : { 'a', 'b', 'c' })
         array.push_back(value_handle(new Marker(c)));
   }
   EXPECT_EQ(released, "cba");

   released.clear();
   Object object;
   object.set_property("x", value_handle(new Marker('x')));
   object.set_property("y", value_handle(new Marker('y')));
   // This second handle keeps x alive when clear drops the object's own handle. It goes out of
   // scope at the end of the test and appends "x" to released then, after the checks.
   value_handle kept = object.get_property("x");
   object.clear();
   EXPECT_EQ(released, "y");   // x lives on in kept
   EXPECT_TRUE(object.empty());
}

TEST(JsonCells, Integers)
{
   std::uint8_t u1 = 0;
   // Only the low byte is kept: 300 is 0x12C, and 0x2C is 44.
   assign_integer_cell(Number(300), u1);
   EXPECT_EQ(u1, 44);

   std::int16_t i2 = 0;
   // The fraction is cut off towards zero; rounding down would give -2.
   assign_integer_cell(Number(-1.7), i2);
   EXPECT_EQ(i2, -1);
   assign_integer_cell(String("1234.9"), i2);
   EXPECT_EQ(i2, 1234);

   std::uint16_t u2 = 0;
   // 70000 - 65536 = 4464, the low 16 bits. In the same way -1 becomes all ones.
   assign_integer_cell(Number(70000), u2);
   EXPECT_EQ(u2, 4464);
   assign_integer_cell(Number(-1), u2);
   EXPECT_EQ(u2, 0xFFFF);

   std::uint32_t u4 = 7;
   assign_integer_cell(Number(std::numeric_limits<double>::quiet_NaN()), u4);
   EXPECT_EQ(u4, 0u);
   assign_integer_cell(String("abc"), u4);   // not a number: NaN, so 0
   EXPECT_EQ(u4, 0u);

   std::int64_t i8 = 0;
   // Values beyond the 64-bit range, infinities included, stop at the nearest limit.
   assign_integer_cell(Number(1e300), i8);
   EXPECT_EQ(i8, std::numeric_limits<std::int64_t>::max());
   assign_integer_cell(Number(-std::numeric_limits<double>::infinity()), i8);
   EXPECT_EQ(i8, std::numeric_limits<std::int64_t>::min());

   // 2^63 saturates at the 64-bit limit before the cell keeps its low bits.
   std::int32_t i4 = 5;
   assign_integer_cell(Number(0x1p63), i4);
   EXPECT_EQ(i4, -1);

   ValueBase const *refused[] = { new Boolean(true), new Null, new Array, new Object };
   // The array holds owning raw pointers, so each value is deleted at the end of its pass.
   for(ValueBase const *value : refused)
   {
      // The cell is reset for each type, so that the later check shows a refused value leaves it
      // untouched.
      i4 = 5;
      try
      {
         assign_integer_cell(*value, i4);
         ADD_FAILURE() << "assigned type " << value->get_type();
      }
      catch(std::invalid_argument const &e)
      {
         EXPECT_STREQ(e.what(), "cannot convert json value to numeric");
      }
      EXPECT_EQ(i4, 5);
      double d = 2;
      EXPECT_THROW(assign_ieee8_cell(*value, d), std::invalid_argument);
      EXPECT_EQ(d, 2);
      delete value;
   }
}

TEST(JsonCells, FloatsBooleansBitsAndText)
{
   double d = 0;
   assign_ieee8_cell(String("2.5"), d);
   EXPECT_EQ(d, 2.5);
   assign_ieee8_cell(String("abc"), d);
   EXPECT_TRUE(std::isnan(d));

   float f = 0;
   assign_ieee4_cell(Number(0.1), f);
   EXPECT_EQ(f, 0.1f);
   assign_ieee4_cell(Number(1e300), f);
   EXPECT_EQ(f, std::numeric_limits<float>::infinity());
   assign_ieee4_cell(Number(-1e39), f);
   EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
   // This decimal lies slightly above the largest float but rounds to it, so a plain comparison
   // with the maximum would wrongly give infinity.
   assign_ieee4_cell(Number(3.4028235e38), f);
   EXPECT_EQ(f, std::numeric_limits<float>::max());

   std::uint8_t b1 = 1;
   // A Number is not widened to the all-ones pattern that a true Boolean produces, as 1 and 0xFF
   // show.
   assign_bool_cell(Number(1), b1);
   EXPECT_EQ(b1, 1);
   assign_bool_cell(Boolean(true), b1);
   EXPECT_EQ(b1, 0xFF);
   std::uint16_t b2 = 0;
   assign_bool_cell(Boolean(true), b2);
   EXPECT_EQ(b2, 0xFFFF);
   std::uint32_t b4 = 0;
   assign_bool_cell(Boolean(true), b4);
   EXPECT_EQ(b4, 0xFFFFFFFFu);
   assign_bool_cell(Boolean(false), b4);
   EXPECT_EQ(b4, 0u);
   assign_bool_cell(String("true"), b4);
   EXPECT_EQ(b4, 0u);

   struct Case { char const *text; std::uint8_t bits; };
   // Characters are shifted in from the left, and one that is not a digit of the pair counts as 0,
   // so "1x1" is binary 101. An 8-bit cell takes the first eight characters: "100000001" gives
   // 10000000, or 0x80, not 0x01.
   Case const cases[] = { { "101", 0x05 }, { "", 0 }, { "11111111", 0xFF }, { "1x1", 0x05 },
                          { "100000001", 0x80 } };
   for(auto const &c : cases)
   {
      // The nonzero start shows that an empty string really writes 0, whereas the Number further
      // down leaves 0x42 in place.
      std::uint8_t bits = 0x42;
      assign_bits_cell(String(c.text), bits);
      EXPECT_EQ(bits, c.bits) << c.text;
   }
   std::uint8_t bits = 0x42;
   assign_bits_cell(Number(1), bits);
   EXPECT_EQ(bits, 0x42);

   Qel::StrAsc cell("old");
   // The last argument decides what a value that is not a string does: false ignores it, true
   // throws. Either way the old text survives.
   assign_text_cell(Number(1), cell, false);
   EXPECT_STREQ(cell.c_str(), "old");
   assign_text_cell(String("new"), cell, true);
   EXPECT_STREQ(cell.c_str(), "new");
   try
   {
      assign_text_cell(Boolean(true), cell, true);
      ADD_FAILURE() << "strict cell took a boolean";
   }
   catch(std::invalid_argument const &e)
   {
      EXPECT_STREQ(e.what(), "invalid value data type");
   }
   EXPECT_STREQ(cell.c_str(), "new");

   Qel::StrUni wide;
   // The two bytes are UTF-8 for one character, U+00E9, so the wide cell must hold one unit rather
   // than two.
   assign_text_cell(String("\xC3\xA9"), wide, true);
   ASSERT_EQ(wide.length(), 1u);
   EXPECT_EQ(wide.c_str()[0], 0xE9);
}
