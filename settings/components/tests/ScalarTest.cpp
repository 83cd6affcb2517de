/*
 * Checks the numeric and boolean setting components through the CompBase interface, with
 * descriptions built from small XML texts. A value can arrive by a typed setter, by text, by a
 * message or by a copy, and these routes differ in what they check: setters and text obey a given
 * range, whereas messages and copies store what they get. Without a range, integer setter
 * arguments wrap to the width of the type and floating ones are held at its limits. The changed
 * flag is cleared before a step whose effect on it is tested.
 */
#include "Support.h"

#include "settings/components/settingcomp/CompScalar.h"

#include "core/MsgExcept.h"
#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace support;
using testsupport::what_of;

namespace
{
   double const inf = std::numeric_limits<double>::infinity();
   double const quiet_nan = std::numeric_limits<double>::quiet_NaN();

   // Returns the exception's text only for std::out_of_range. Another standard exception gets the
   // prefix "other: ", so a comparison with a setting's name fails and the test output shows what
   // was thrown instead. The specific handler has to stand first, since std::exception would catch
   // both.
   template <class Fn>
   std::string out_of_range_text(Fn &&fn)
   {
      try
      {
         fn();
      }
      catch(std::out_of_range const &e)
      {
         return e.what();
      }
      catch(std::exception const &e)
      {
         return std::string("other: ") + e.what();
      }
      return "(nothing thrown)";
   }

   // Does the same for std::invalid_argument, which these tests expect for text that cannot be
   // taken as a value, as opposed to a value outside the range.
   template <class Fn>
   std::string invalid_text(Fn &&fn)
   {
      try
      {
         fn();
      }
      catch(std::invalid_argument const &e)
      {
         return e.what();
      }
      catch(std::exception const &e)
      {
         return std::string("other: ") + e.what();
      }
      return "(nothing thrown)";
   }
}

TEST(Scalar, DefaultsStartAtTheMinimum)
{
   // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
   EXPECT_EQ(-2147483647 - 1, comp_of("<int4/>")->get_int4());
   EXPECT_EQ(0u, comp_of("<uint1/>")->get_uint4());
   EXPECT_EQ(0, comp_of("<bool/>")->get_int4());
   // The minimum of a floating type is its most negative finite value, not numeric_limits::min(),
   // which is the smallest positive normal one.
   EXPECT_EQ(-std::numeric_limits<float>::max(), comp_of("<float/>")->get_float());
   EXPECT_EQ(7, comp_of("<float/>")->get_digits());
   EXPECT_EQ(15, comp_of("<double/>")->get_digits());
   EXPECT_EQ(0, comp_of("<int2/>")->get_digits());
   // A min attribute moves the starting value too, so a new component already lies within its
   // range.
   EXPECT_EQ(5, comp_of("<uint2 min=\"5\"/>")->get_int4());
}

TEST(Scalar, RangeOfUint2)
{
   auto comp = comp_of("<uint2 name=\"Rate\" max=\"1000\"/>");
   EXPECT_TRUE(comp->has_range());
   // Cleared so that the check after the two refused calls shows that a refusal leaves the flag
   // alone.
   comp->set_changed(false);
   EXPECT_EQ("Rate", out_of_range_text([&] { comp->set_int4(1001); }));
   EXPECT_EQ("Rate", out_of_range_text([&] { comp->set_int4(-1); }));
   EXPECT_FALSE(comp->has_changed());
   comp->set_int4(1000);
   EXPECT_EQ(1000, comp->get_int4());
   EXPECT_TRUE(comp->has_changed());
   std::ostringstream bounds;
   comp->format_min(bounds);
   bounds << ' ';
   comp->format_max(bounds);
   EXPECT_EQ("0 1000", bounds.str());
}

TEST(Scalar, SettersConvertWithoutARange)
{
   auto u2 = comp_of("<uint2 name=\"u\"/>");
   EXPECT_FALSE(u2->has_range());
   // Only the low 16 bits are kept: 70000 - 65536 = 4464.
   u2->set_int4(70000);
   EXPECT_EQ(4464, u2->get_int4());
   auto u4 = comp_of("<uint4/>");
   u4->set_int2(-1);
   EXPECT_EQ(4294967295u, u4->get_uint4());
   auto u1 = comp_of("<uint1/>");
   // Only the low 8 bits are kept: 300 - 256 = 44.
   u1->set_uint4(300);
   EXPECT_EQ(44, u1->get_uint1());
   auto i1 = comp_of("<int1/>");
   // The bit pattern of 200 read as a signed byte is 200 - 256 = -56. Fetched as unsigned four
   // bytes, that is sign-extended to 4294967296 - 56 = 4294967240.
   i1->set_uint1(200);
   EXPECT_EQ(-56, i1->get_int4());
   EXPECT_EQ(4294967240u, i1->get_uint4());
   auto i4 = comp_of("<int4/>");
   // The fraction is dropped towards zero, so -2.9 gives -2 and not -3.
   i4->set_double(-2.9);
   EXPECT_EQ(-2, i4->get_int4());
   auto b = comp_of("<bool/>");
   // NaN compares unequal to zero and therefore counts as true here, although it becomes 0 in an
   // integer component.
   b->set_double(quiet_nan);
   EXPECT_EQ(1, b->get_int4());
   b->set_int4(0);
   EXPECT_EQ(0.0, b->get_double());
}

TEST(Scalar, NonFiniteAndOutOfRangeFloatingArguments)
{
   // Without a range they are held at the type's limits, NaN giving 0.
   auto i4 = comp_of("<int4 name=\"i\"/>");
   i4->set_double(1e20);
   EXPECT_EQ(2147483647, i4->get_int4());
   i4->set_double(-inf);
   EXPECT_EQ(-2147483647 - 1, i4->get_int4());
   i4->set_float(std::numeric_limits<float>::quiet_NaN());
   EXPECT_EQ(0, i4->get_int4());
   // Under a range they are refused.
   auto ranged = comp_of("<int4 name=\"r\" min=\"-10\" max=\"10\"/>");
   for(double bad: { quiet_nan, inf, -inf, 1e20 })
      EXPECT_EQ("r", out_of_range_text([&] { ranged->set_double(bad); })) << bad;
   EXPECT_EQ("r", out_of_range_text([&] { ranged->set_float(std::numeric_limits<float>::quiet_NaN()); }));
   auto fr = comp_of("<double name=\"d\" min=\"0\"/>");
   // Only a minimum is given, yet infinity is refused as well.
   EXPECT_EQ("d", out_of_range_text([&] { fr->set_double(inf); }));
   // Getters of a floating value never throw.
   auto d = comp_of("<double/>");
   // The stored double is held at the limits of the type asked for: 1e300 gives 65535 as uint2,
   // and -1e300 gives 0 as uint1 and -32768 as int2. The float getter yields infinity instead of a
   // limit.
   d->set_double(1e300);
   EXPECT_EQ(65535, d->get_uint2());
   EXPECT_EQ(std::numeric_limits<float>::infinity(), d->get_float());
   d->set_double(quiet_nan);
   EXPECT_EQ(0u, d->get_uint4());
   d->set_double(-1e300);
   EXPECT_EQ(0, d->get_uint1());
   EXPECT_EQ(-32768, d->get_int2());
}

TEST(Scalar, IntegerTextInput)
{
   auto u2 = comp_of("<uint2 name=\"u\"/>");
   // Text is stricter than the setter, which would wrap 70000 to 4464. A minus sign is still taken
   // for an unsigned type, and -1 becomes 65535.
   EXPECT_EQ("u", invalid_text([&] { u2->input_str("70000"); }));
   u2->input_str("-1");
   EXPECT_EQ(65535, u2->get_int4());
   auto i4 = comp_of("<int4 name=\"i\"/>");
   // Leading blanks are skipped and reading stops after the number, so the rest of the line does
   // not matter.
   i4->input_str("  42 word");
   EXPECT_EQ(42, i4->get_int4());
   for(char const *bad: { "", "abc", "   " })
      EXPECT_EQ("i", invalid_text([&] { i4->input_str(bad); })) << bad;
   // The refused texts have left the earlier 42 in place.
   EXPECT_EQ(42, i4->get_int4());
   auto u4 = comp_of("<uint4/>");
   u4->input_str("-1");
   EXPECT_EQ(4294967295u, u4->get_uint4());
}

TEST(Scalar, ByteTextInputAcceptsOnlyByteValues)
{
   auto u1 = comp_of("<uint1 name=\"b\"/>");
   auto i1 = comp_of("<int1 name=\"c\"/>");
   // Bytes take text from -128 to 255 whether signed or not, and these values lie just or far
   // outside. Within those limits the value wraps to the type: "-1" is 255 for uint1 and "200" is
   // -56 for int1.
   for(char const *bad: { "300", "-129", "256", "70000" })
   {
      EXPECT_EQ("b", invalid_text([&] { u1->input_str(bad); })) << bad;
      EXPECT_EQ("c", invalid_text([&] { i1->input_str(bad); })) << bad;
   }
   u1->input_str("-1");
   EXPECT_EQ(255, u1->get_uint1());
   i1->input_str("200");
   EXPECT_EQ(-56, i1->get_int4());
   // The byte must print as a number, not as the character with that code.
   EXPECT_EQ("-56", text(i1->format_str()));
   // "300" as a bound still takes the low 8 bits.
   auto ranged = comp_of("<uint1 name=\"r\" max=\"300\"/>");
   std::ostringstream max;
   ranged->format_max(max);
   EXPECT_EQ("44", max.str());
}

TEST(Scalar, FloatingTextInput)
{
   auto f = comp_of("<float name=\"f\"/>");
   // A word that is no number becomes NaN without an exception, while text with no word at all is
   // refused as invalid. Under a range the same "abc" fails as out of range, because NaN lies in
   // no range.
   f->input_str("abc");
   EXPECT_TRUE(std::isnan(f->get_double()));
   f->input_str("-Inf");
   EXPECT_EQ(-inf, f->get_double());
   f->input_str("2.5e1junk");
   EXPECT_EQ(25.0, f->get_double());
   EXPECT_EQ("f", invalid_text([&] { f->input_str("  "); }));
   auto ranged = comp_of("<float name=\"g\" min=\"0\" max=\"10\"/>");
   EXPECT_EQ("g", out_of_range_text([&] { ranged->input_str("abc"); }));
   EXPECT_EQ("g", out_of_range_text([&] { ranged->input_str("11"); }));
   // The word ends at white space, which is taken; the stream's end after
   // a word is no failure.
   auto d = comp_of("<double/>");
   std::istringstream in("1.25 7");
   d->input(in, false);
   EXPECT_EQ(1.25, d->get_double());
   EXPECT_EQ('7', in.peek());
}

TEST(Scalar, FloatingText)
{
   // The default precision is 7 significant digits for float and 15 for double, which hides the
   // binary rounding of 0.1; a digits attribute replaces it, so 3.14159 with 3 digits prints as
   // 3.14.
   struct Case
   {
      char const *xml;
      double value;
      char const *expected;
   } const cases[] = {
      { "<float/>", 1.0 / 3, "0.3333333" },  { "<double/>", 1.0 / 3, "0.333333333333333" },
      { "<float/>", 0.1, "0.1" },            { "<double/>", 0.1, "0.1" },
      { "<float/>", 1.5, "1.5" },            { "<double digits=\"3\"/>", 3.14159, "3.14" },
      { "<double/>", quiet_nan, "NAN" },     { "<double/>", inf, "INF" },
      { "<float/>", -inf, "-INF" },
   };
   for(auto const &c: cases)
   {
      auto comp = comp_of(c.xml);
      comp->set_double(c.value);
      EXPECT_EQ(c.expected, text(comp->format_str())) << c.xml << " " << c.value;
      std::wstring const wide = format_wide(*comp, true);
      // Narrowing character by character is enough because the expected texts are plain ASCII.
      EXPECT_EQ(c.expected, std::string(wide.begin(), wide.end())) << c.xml;
   }
}

TEST(Scalar, IntegerAndBoolText)
{
   auto i1 = comp_of("<int1/>");
   i1->set_int4(-5);
   EXPECT_EQ("-5", text(i1->format_str()));
   auto b = comp_of("<bool/>");
   EXPECT_EQ("0", text(b->format_str()));
   b->input_str("1");
   EXPECT_EQ("1", text(b->format_str()));
   // Only 0 and 1 are valid as text, so even the word that boolalpha output produces is not
   // accepted back here.
   EXPECT_THROW(b->input_str("2"), std::invalid_argument);
   EXPECT_THROW(b->input_str("true"), std::invalid_argument);
   std::ostringstream alpha;
   alpha << std::boolalpha;
   b->format(alpha, true);
   EXPECT_EQ("true", alpha.str());
}

TEST(Scalar, WireForms)
{
   auto u4 = comp_of("<uint4/>");
   u4->set_changed(false);
   // Four bytes with the high byte first: 0x012C is 300. A value from a message is not an edit, so
   // the changed flag stays clear.
   read_from(*u4, { 0x00, 0x00, 0x01, 0x2C });
   EXPECT_EQ(300u, u4->get_uint4());
   EXPECT_FALSE(u4->has_changed());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0x00, 0x00, 0x01, 0x2C }), written(*u4));

   auto b = comp_of("<bool/>");
   // A nonzero byte counts as true and is written back as 1, so a bool does not always return the
   // byte it was read from.
   read_from(*b, { 0x02 });
   EXPECT_EQ(1, b->get_int4());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0x01 }), written(*b));

   auto i2 = comp_of("<int2/>");
   read_from(*i2, { 0xFF, 0xFE });
   EXPECT_EQ(-2, i2->get_int4());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0xFF, 0xFE }), written(*i2));

   auto i1 = comp_of("<int1/>");
   read_from(*i1, { 0x80 });
   EXPECT_EQ(-128, i1->get_int4());

   auto f = comp_of("<float/>");
   read_from(*f, { 0x3F, 0xC0, 0x00, 0x00 });
   EXPECT_EQ(1.5f, f->get_float());

   // A short message leaves the value and raises the packet's exception.
   auto d = comp_of("<double/>");
   d->set_double(2.0);
   // Seven bytes are one too few for a double, and the old 2.0 must survive the failed read.
   EXPECT_THROW(read_from(*d, { 0x3F, 0xF0, 0, 0, 0, 0, 0 }), Stream::ReadException);
   EXPECT_EQ(2.0, d->get_double());
   read_from(*d, { 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 });
   EXPECT_EQ(1.0, d->get_double());
   EXPECT_EQ((std::vector<std::uint8_t>{ 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 }), written(*d));
   // A null message pointer is reported by the pointer's own exception.
   EXPECT_THROW(d->read(Qel::SharedPtr<Message>()), Qel::SharedPtrException<Message>);
}

TEST(Scalar, CopyTakesTheValueOnly)
{
   auto desc = desc_of("<int2 max=\"5\"/>");
   auto a = comp_of(desc);
   auto b = comp_of(desc);
   // The message brings 9 past the maximum of 5, since reading does not apply the range. The copy
   // passes it on unchecked and leaves the target's changed flag clear.
   read_from(*a, { 0x00, 0x09 });
   b->set_changed(false);
   b->copy(*a);
   EXPECT_EQ(9, b->get_int4());
   EXPECT_FALSE(b->has_changed());
}

TEST(Scalar, BadBoundAttributes)
{
   // A bad bound of the two- and four-byte types leaves the default, yet
   // the range is given.
   auto u2 = desc_of("<uint2 min=\"x\" max=\"70000\"/>");
   EXPECT_TRUE(u2->has_range());
   std::ostringstream bounds;
   u2->format_min(bounds);
   bounds << ' ';
   u2->format_max(bounds);
   EXPECT_EQ("0 65535", bounds.str());
   // The one-byte type and the digits attribute are strict: bad text fails while the description
   // is being read, before a component exists.
   EXPECT_EQ("Failed to get attribute \"max\" from element \"uint1\"", what_of([] { desc_of("<uint1 max=\"x\"/>"); }));
   EXPECT_THROW(desc_of("<float digits=\"x\"/>"), Qel::MsgExcept);
}
