/*
 * Checks the text forms of doubles: bit-level classification, parse_double and format_float, in
 * narrow and wide characters. Most tests walk a table of values with their expected text, so a new
 * case is usually one more row. The two helpers in the unnamed namespace collect what format_float
 * writes to a string stream, one for the general form and one for fixed decimals. The last test
 * ties the FloatFormat overload to the overload with positional arguments by demanding the same
 * text from both.
 */
#include "core/NumberText.h"

#include "core/OStrAscStream.h"
#include "core/OStrUniStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
   double const not_a_number = std::numeric_limits<double>::quiet_NaN();
   double const infinity = std::numeric_limits<double>::infinity();

   // A locale with a decimal comma and thousands grouped by a point.
   struct CommaPunct : std::numpunct<char>
   {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return '.'; }
      // The string holds the byte value 3, not the digit. The last group size repeats, so 1234567
      // becomes 1.234.567.
      std::string do_grouping() const override { return "\3"; }
   };

   // The digit count is passed twice, as significant digits and as decimal places, and fixed
   // decimals stay at their default.
   std::string stream_text(double value, int digits, bool quote = false)
   {
      std::ostringstream out;
      Qel::format_float(out, value, digits, quote, digits);
      return out.str();
   }

   std::string fixed_text(double value, int digits, int places, std::locale const &loc = std::locale::classic())
   {
      std::ostringstream out;
      // The locale must be in place before format_float runs, since the separators expected in the
      // text come from the output stream.
      out.imbue(loc);
      Qel::format_float(out, value, digits, false, places, true);
      return out.str();
   }
}

TEST(NumberText, ClassifiesByBits)
{
   // Negation sets the sign bit, so a test of the bits has to ignore the sign to see this as NaN
   // too.
   double const negative_nan = -not_a_number;
   EXPECT_TRUE(Qel::is_nan(not_a_number));
   EXPECT_TRUE(Qel::is_nan(negative_nan));
   EXPECT_FALSE(Qel::is_nan(infinity));
   EXPECT_FALSE(Qel::is_nan(0.0));
   EXPECT_FALSE(Qel::is_finite(not_a_number));
   EXPECT_FALSE(Qel::is_finite(infinity));
   EXPECT_FALSE(Qel::is_finite(-infinity));
   // The largest double and the smallest denormal are the outer ends of the finite range.
   EXPECT_TRUE(Qel::is_finite(std::numeric_limits<double>::max()));
   EXPECT_TRUE(Qel::is_finite(std::numeric_limits<double>::denorm_min()));
}

TEST(NumberText, ParseDouble)
{
   struct Case { char const *text; double value; };
   // Parsing stops at the first character that no longer fits, so "12abc" gives 12. Empty text
   // gives 0 without a throw, even though the last argument asks for one. In "x-inf" the infinity
   // is found behind another character.
   Case const cases[] = {
      { "12abc", 12 },
      { "", 0 },
      { "  -2.5e3", -2500 },
      { ".5", 0.5 },
      { "-INFINITY", -infinity },
      { "Inf", infinity },
      { "x-inf", -infinity },
   };
   for(auto const &c : cases)
   {
      EXPECT_EQ(Qel::parse_double(c.text, std::locale::classic(), true), c.value) << c.text;
      // The case texts are plain ASCII, so widening them character by character gives the same
      // text for the wide overload.
      std::wstring const wide(c.text, c.text + std::char_traits<char>::length(c.text));
      EXPECT_EQ(Qel::parse_double(wide.c_str(), std::locale::classic(), true), c.value) << c.text;
   }
   // The cast picks the narrow overload, as a bare nullptr would not say which one is meant. A
   // null text counts as 0.
   EXPECT_EQ(Qel::parse_double(static_cast<char const *>(nullptr)), 0);
   // NaN equals nothing, itself included, so EXPECT_EQ cannot be used here. The word NaN is a
   // value and does not throw, while unreadable text yields NaN or throws depending on the last
   // argument.
   EXPECT_TRUE(std::isnan(Qel::parse_double("NaN", std::locale::classic(), true)));
   EXPECT_TRUE(std::isnan(Qel::parse_double("abc", std::locale::classic(), false)));
   EXPECT_TRUE(std::isnan(Qel::parse_double(L"abc", std::locale::classic(), false)));
   try
   {
      Qel::parse_double("abc", std::locale::classic(), true);
      ADD_FAILURE() << "accepted abc";
   }
   catch(std::invalid_argument const &e)
   {
      EXPECT_STREQ(e.what(), "invalid floating point conversion");
   }
   EXPECT_THROW(Qel::parse_double(L"abc", std::locale::classic(), true), std::invalid_argument);

   // The locale takes over the facet and deletes it with its last copy, so there is no delete
   // here.
   std::locale const comma(std::locale::classic(), new CommaPunct);
   // The grouping point is skipped and the comma starts the fraction: 1.234,5 is read as 1234.5.
   EXPECT_EQ(Qel::parse_double("1.234,5", comma), 1234.5);
   EXPECT_EQ(Qel::parse_double("2,25", comma), 2.25);
}

TEST(NumberText, SpecialValues)
{
   struct Case { double value; bool quote; bool limits; char const *text; };
   // The limits win over the quotes: NaN with both flags set gives -7999 without quotation marks.
   // NaN and negative infinity share -7999, so the two cannot be told apart in that form.
   Case const cases[] = {
      { not_a_number, false, false, "NAN" },
      { not_a_number, true, false, "\"NAN\"" },
      { not_a_number, true, true, "-7999" },
      { infinity, false, false, "INF" },
      { infinity, true, false, "\"INF\"" },
      { infinity, true, true, "7999" },
      { -infinity, false, false, "-INF" },
      { -infinity, true, false, "\"-INF\"" },
      { -infinity, false, true, "-7999" },
   };
   for(auto const &c : cases)
   {
      // Neither fixed decimals nor the C library form may change a special value, so each case
      // must give one text in all four combinations.
      for(bool fixed : { false, true })
      {
         for(bool c_library : { false, true })
         {
            std::ostringstream out;
            Qel::format_float(out, c.value, 7, c.quote, 2, fixed, c.limits, c_library);
            EXPECT_EQ(out.str(), c.text);
         }
      }
      std::wostringstream wide;
      Qel::format_float(wide, c.value, 7, c.quote, 2, false, c.limits);
      EXPECT_EQ(wide.str(), std::wstring(c.text, c.text + std::char_traits<char>::length(c.text)));
   }
}

TEST(NumberText, StreamFormHasThreeExponentDigits)
{
   struct Case { double value; int digits; char const *text; };
   // With seven digits 1234567 still fits in plain notation, but 123456789 needs nine and becomes
   // 1.234568e+008, rounded at the seventh digit. Exponents are padded to three digits, so e-7
   // turns into e-007.
   Case const cases[] = {
      { 0.1, 15, "0.1" },
      { 1e21, 15, "1e+021" },
      { -1.5e-7, 15, "-1.5e-007" },
      { 1e100, 15, "1e+100" },
      { 1e-300, 15, "1e-300" },
      { 123456789.0, 7, "1.234568e+008" },
      { 1234567.0, 7, "1234567" },
      { 0.0, 15, "0" },
   };
   for(auto const &c : cases)
   {
      EXPECT_EQ(stream_text(c.value, c.digits), c.text);
      std::wostringstream wide;
      Qel::format_float(wide, c.value, c.digits, false, c.digits);
      EXPECT_EQ(wide.str(), std::wstring(c.text, c.text + std::char_traits<char>::length(c.text)));
   }

   // The stream keeps the precision and general notation; width and
   // upper-case still apply.
   std::ostringstream out;
   out << std::fixed << std::uppercase << std::setw(10);
   Qel::format_float(out, 1e21, 15, false, 15);
   // The text 1E+021 has six characters, so the width of ten puts four blanks in front. The fixed
   // flag set beforehand has no effect.
   EXPECT_EQ(out.str(), "    1E+021");
   EXPECT_EQ(out.precision(), 15);
   EXPECT_EQ(out.flags() & std::ios_base::floatfield, std::ios_base::fmtflags());
}

TEST(NumberText, CLibraryAndStringForms)
{
   struct Case { double value; int digits; char const *text; };
   // This form has a capital E, where the stream form has a small one. Exponents below -4 leave
   // plain notation, so -2.5e-5 is written as -2.5E-005 while 0.1 stays as it is.
   Case const cases[] = {
      { 1e21, 15, "1E+021" },
      { 1e10, 7, "1E+010" },
      { 0.1, 7, "0.1" },
      { -2.5e-5, 7, "-2.5E-005" },
      { 123.456, 7, "123.456" },
      { 1e123, 3, "1E+123" },
   };
   for(auto const &c : cases)
   {
      Qel::StrAsc text;
      // The text overload returns the characters it has just stored in the StrAsc, and the stream
      // overload must write the same when its C library flag is set.
      EXPECT_STREQ(Qel::format_float(text, c.value, c.digits, false, c.digits), c.text);
      std::ostringstream out;
      Qel::format_float(out, c.value, c.digits, false, c.digits, false, false, true);
      EXPECT_EQ(out.str(), c.text);
   }
}

TEST(NumberText, FixedDecimals)
{
   EXPECT_EQ(fixed_text(1234.5678, 7, 2), "1234.57");
   // With two decimals this value would need eleven digits, more than the n + 1 = 8 allowed, so
   // the exponent form with eight significant digits takes over.
   EXPECT_EQ(fixed_text(123456789.0, 7, 2), "1.2345679e+008");
   // A value that rounds to zero loses its minus sign, so -0.001 with two places is 0.00.
   EXPECT_EQ(fixed_text(-0.001, 7, 2), "0.00");
   EXPECT_EQ(fixed_text(-0.0, 7, 0), "0");
   // Both -12.5 and -1.25 are exact in binary, so they are true ties, and the tie goes to the even
   // digit: -12 and -1.2.
   EXPECT_EQ(fixed_text(-12.5, 7, 0), "-12");
   EXPECT_EQ(fixed_text(-1.25, 7, 1), "-1.2");
   EXPECT_EQ(fixed_text(12345678.0, 7, 0), "12345678");     // eight digits still fit n + 1
   EXPECT_EQ(fixed_text(123456789.0, 7, 0), "1.2345679e+008");

   // Separators of the output locale do not count as digits.
   std::locale const comma(std::locale::classic(), new CommaPunct);
   // Eight digits, just within n + 1, although the text with its three separators is eleven
   // characters long.
   EXPECT_EQ(fixed_text(1234567.5, 7, 1, comma), "1.234.567,5");
   EXPECT_EQ(fixed_text(-0.004, 7, 2, comma), "0,00");

   // A scratch stream is emptied and reused, whatever it held before.
   Qel::OStrAscStream scratch;
   scratch << "left over";
   // A stream with failbit set drops what is written to it, so the call must clear the state as
   // well as the text.
   scratch.setstate(std::ios_base::failbit);
   std::ostringstream out;
   Qel::format_float(out, 2.5, 7, false, 3, true, false, false, &scratch);
   EXPECT_EQ(out.str(), "2.500");
   Qel::format_float(out, 1.0, 7, false, 0, true, false, false, &scratch);
   // The scratch stream is emptied for each call but the output is not: the 1 follows the 2.500
   // already there.
   EXPECT_EQ(out.str(), "2.5001");

   Qel::OStrUniStream wide_scratch(L"left over");
   std::wostringstream wide;
   Qel::format_float(wide, -0.001, 7, false, 2, true, false, false, &wide_scratch);
   EXPECT_EQ(wide.str(), L"0.00");
}

TEST(NumberText, OptionsNameWhatThePositionsSay)
{
   using Qel::FloatFormat;
   struct Case { double value; FloatFormat format; char const *text; };
   // Members left out of the braces take their defaults. The empty format gives 1234.568, which
   // shows seven significant digits.
   Case const cases[] = {
      { 1234.5678, {}, "1234.568" },
      { 1234.5678, { .significant_digits = 3 }, "1.23e+003" },
      { 2.5, { .decimal_places = 3, .fixed_decimals = true }, "2.500" },
      { 1e21, { .significant_digits = 15, .c_library = true }, "1E+021" },
      { infinity, { .quote_specials = true }, "\"INF\"" },
      { -infinity, { .fp2_limits = true }, "-7999" },
   };
   for(auto const &c : cases)
   {
      auto const &f = c.format;
      std::ostringstream named, positional;
      Qel::format_float(named, c.value, f);
      // The arguments follow the parameter order of the positional overload. Several neighbours
      // are bools, so two that are swapped would still compile, and the comparison below is what
      // notices it.
      Qel::format_float(
         positional, c.value, f.significant_digits, f.quote_specials, f.decimal_places, f.fixed_decimals,
         f.fp2_limits, f.c_library);
      EXPECT_EQ(named.str(), c.text);
      EXPECT_EQ(positional.str(), c.text);
   }
   // the text form always takes the C library's form
   Qel::StrAsc text;
   EXPECT_STREQ(Qel::format_float(text, 0.1, FloatFormat{ .significant_digits = 3 }), "0.1");
   // The capital E appears although c_library was left at its default.
   EXPECT_STREQ(Qel::format_float(text, 1e21, FloatFormat{}), "1E+021");
}
