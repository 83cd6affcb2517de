/*
 * Checks the building blocks of an expression on their own: Operand, which holds a double,
 * integer, text or date along with a time stamp, and then Constant, Variable and Negation. The
 * Operand tests set a value of one kind and read it back as another, which fixes the conversion
 * rules. Constant is built straight from literal text, Variable is read before and after it is
 * set, and Negation runs on a stack filled by hand, so no expression is parsed here.
 */
#include "Support.h"

#include "expression/Constant.h"
#include "expression/Negation.h"

#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <cmath>
#include <limits>

using namespace expression_tests;
using Qel::LgrDate;
using Qel::StrAsc;

namespace
{
   // Gives the form a token takes in a printed expression. It differs from get_val_string in that
   // text and dates come out in double quotes.
   std::string formatted(Token const &token)
   {
      Qel::OStrAscStream out;
      token.format(out);
      return out.str().c_str();
   }
}

TEST(Operand, NewOperandHoldsMinusOne)
{
   Operand operand;
   // A new operand is a double -1, not 0 or NaN, so a forgotten value looks like an ordinary
   // number.
   EXPECT_EQ("d:-1", describe(operand));
   EXPECT_EQ(0, operand.get_time_stamp().ns_since_1990());
   EXPECT_EQ(65535, operand.get_precedence());
   EXPECT_TRUE(operand.is_operand());
}

TEST(Operand, DoubleToIntegerConversions)
{
   double const inf = std::numeric_limits<double>::infinity();
   struct Case
   {
      double value;
      // NaN and both infinities read as -1. Finite values are cut toward zero, so -2.9 gives -2.
      // Values beyond the 64-bit range give INT64_MIN, for 1e19 as well as -1e19, so the sign of
      // an overflow is lost. The last case is exactly that limit and still in range.
      std::int64_t integer;
   } const cases[] = {
      { std::nan(""), -1 }, { inf, -1 }, { -inf, -1 }, { 2.9, 2 }, { -2.9, -2 },
      { 1e19, INT64_MIN }, { -1e19, INT64_MIN }, { -9223372036854775808.0, INT64_MIN },
   };
   for(auto const &c: cases)
   {
      Operand operand(c.value, LgrDate());
      EXPECT_EQ(c.integer, operand.get_val_int8()) << c.value;
   }
}

TEST(Operand, TextConversions)
{
   struct Case
   {
      // The number at the start counts and the rest is ignored: -3.9x reads as -3.9 and, as an
      // integer, -3. Empty text is 0, not an error.
      char const *text;
      double number;
      std::int64_t integer;
   } const cases[] = {
      { "12.5", 12.5, 12 }, { "", 0.0, 0 }, { "-3.9x", -3.9, -3 },
   };
   for(auto const &c: cases)
   {
      Operand operand;
      operand.set_val_string(c.text, LgrDate());
      EXPECT_EQ(c.number, operand.get_val_double()) << c.text;
      EXPECT_EQ(c.integer, operand.get_val_int8()) << c.text;
   }
   Operand abc;
   abc.set_val_string("abc", LgrDate());
   EXPECT_TRUE(std::isnan(abc.get_val_double()));
   // Text that is no number gives INT64_MIN, although it reads as NaN in double form and an
   // operand holding a double NaN gives -1.
   EXPECT_EQ(INT64_MIN, abc.get_val_int8());
   EXPECT_EQ("Unknown date format", testsupport::what_of([&] { abc.get_val_date(); }));
   Operand date_text;
   date_text.set_val_string("1990-01-01 00:00:01", LgrDate());
   // One second after the start of 1990, counted in nanoseconds.
   EXPECT_EQ(1000000000, date_text.get_val_date());
}

TEST(Operand, StringsAndFormats)
{
   Operand number(2.5, LgrDate());
   EXPECT_EQ("2.5", std::string(number.get_val_string().c_str()));
   EXPECT_EQ("2.5", formatted(number));
   Operand integer;
   integer.set_val_int8(-42, LgrDate());
   EXPECT_EQ("-42", std::string(integer.get_val_string().c_str()));
   Operand text;
   text.set_val_string("a b", LgrDate());
   EXPECT_EQ("\"a b\"", formatted(text));
   Operand date;
   // A date value is passed as nanoseconds since 1990. The 500000000 nanoseconds print as .5,
   // without trailing zeros.
   date.set_val_date(LgrDate(2020, 5, 6, 7, 8, 9, 500000000).ns_since_1990(), LgrDate());
   EXPECT_EQ("2020-05-06 07:08:09.5", std::string(date.get_val_string().c_str()));
   EXPECT_EQ("\"2020-05-06 07:08:09.5\"", formatted(date));
}

TEST(Operand, CloneIsAPlainOperandWithoutStamp)
{
   Constant named(3.0, wide("THREE"), 3);
   // Value and stamp both change before cloning, to show what carries over: the 4 does, the stamp
   // 77 does not.
   named.set_val_double(4.0, LgrDate(77));
   auto const copy = named.clone();
   auto const &copied = *copy;
   // typeid on a reference to a polymorphic object names its dynamic type, so a clone that was
   // still a Constant would fail here.
   EXPECT_EQ(typeid(Operand), typeid(copied));
   EXPECT_EQ("d:4", describe(dynamic_cast<Operand &>(*copy)));
   EXPECT_EQ(0, dynamic_cast<Operand &>(*copy).get_time_stamp().ns_since_1990());
}

TEST(Constant, Literals)
{
   struct Case
   {
      // Malformed literals do not throw here: &G1 and empty text leave the default -1, though the
      // parser rejects &G1 with an error. An exponent without digits is dropped, so 1e and 1e+ are
      // 1. Hexadecimal and binary literals of 33 set bits both come out as 4294967295, the largest
      // unsigned 32-bit value.
      char const *text;
      char const *expected;
   } const cases[] = {
      { "&HFF", "i:255" }, { "&hff", "i:255" }, { "&B101", "i:5" }, { "&H1FFFFFFFF", "i:4294967295" },
      { "&B111111111111111111111111111111111", "i:4294967295" }, { "&G1", "d:-1" }, { "", "d:-1" },
      { "$\"a b\"", "s:a b" }, { "1.5e3", "d:1500" }, { ".5", "d:0.5" }, { ".", "d:0" }, { "1e", "d:1" },
      { "1e+", "d:1" }, { "1.", "d:1" }, { "1e999", "d:INF" }, { "1e-999", "d:0" },
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(c.expected, describe(Constant(wide(c.text)))) << c.text;
      EXPECT_EQ(c.expected, describe(Constant(StrAsc(c.text)))) << c.text;
   }
   EXPECT_EQ("\"a b\"", formatted(Constant(wide("$\"a b\""))));
   // A named constant prints its name in place of its value.
   EXPECT_EQ("nsecPerSec", formatted(Constant(std::int64_t(1000000000), wide("nsecPerSec"), 4)));
   EXPECT_EQ(4, Constant(std::int64_t(1), wide("x"), 4).get_category());
}

TEST(Variable, SetCheckAndFormat)
{
   Variable x("x");
   EXPECT_EQ("The variable \"x\" in expression has not been set.", testsupport::what_of([&] { x.get_val_double(); }));
   EXPECT_THROW(x.get_val_int8(), Qel::MsgExcept);
   EXPECT_THROW(x.get_checked_string(), Qel::MsgExcept);
   // Formatting an unset variable does not throw, unlike the reads above; it prints the default
   // -1.
   EXPECT_EQ("(x=-1)", formatted(x));
   x.set_val_double(2.5, LgrDate(9));
   EXPECT_EQ(2.5, x.get_val_double());
   EXPECT_EQ("(x=2.5)", formatted(x));
   x.reset();
   EXPECT_FALSE(x.is_set());
   // The first argument is the value and the second the stamp, so the date read back is 5.
   x.set_val_lgrdate(LgrDate(5), LgrDate(6));
   EXPECT_EQ(5, x.get_checked_date());
   EXPECT_EQ(OperandValue::value_date, x.get_value_type());
   Qel::OStrAscStream script;
   x.set_script_index(2);
   x.get_javascript_constructor(script);
   EXPECT_EQ("variables[2]", std::string(script.str().c_str()));
}

TEST(Negation, KeepsTheKind)
{
   Negation negation;
   struct Case
   {
      // Picks the setter by its first letter: d for double, i for integer, anything else for a
      // date.
      char const *set;
      char const *expected;
   } const cases[] = { { "d", "d:-2.5" }, { "i", "i:-7" }, { "t", "t:-9" } };
   for(auto const &c: cases)
   {
      Stack stack;
      SharedPtr<Operand> operand(new Operand);
      if(c.set[0] == 'd')
         operand->set_val_double(2.5, LgrDate(3));
      else if(c.set[0] == 'i')
         operand->set_val_int8(7, LgrDate(3));
      else
         operand->set_val_date(9, LgrDate(3));
      stack.push_back(operand);
      ExpressionHandler handler;
      negation.evaluate(stack, handler);
      // The operand was taken off and its result put in its place, with the operand's stamp kept.
      ASSERT_EQ(1u, stack.size());
      auto const &result = dynamic_cast<Operand &>(*stack.back());
      EXPECT_EQ(c.expected, describe(result));
      EXPECT_EQ(3, result.get_time_stamp().ns_since_1990());
   }
   ExpressionHandler handler;
   Stack empty;
   EXPECT_EQ("Unable to perform negation, stack size must be >= 1 to perform binary operations",
             testsupport::what_of([&] { negation.evaluate(empty, handler); }));
   Stack text;
   SharedPtr<Operand> abc(new Operand);
   abc->set_val_string("abc", LgrDate());
   text.push_back(abc);
   EXPECT_EQ("Invalid negation operand", testsupport::what_of([&] { negation.evaluate(text, handler); }));
   // The operand is already off the stack when the error is thrown, so a caller can't retry with
   // the same stack.
   EXPECT_TRUE(text.empty());
   Stack structural;
   // A token that is no operand gives a syntax error, different from the one for an operand of the
   // wrong kind.
   structural.push_back(SharedPtr<Token>(new Negation));
   EXPECT_EQ("Expression syntax error - unable to perform negation",
             testsupport::what_of([&] { negation.evaluate(structural, handler); }));
}
