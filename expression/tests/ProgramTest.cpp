#include "Support.h"

#include "expression/Rounding.h"

#include "testsupport/Exceptions.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <limits>
#include <random>
#include <vector>

using namespace expression_tests;
using Qel::LgrDate;

namespace
{
   double const inf = std::numeric_limits<double>::infinity();
   double const not_a_number = std::numeric_limits<double>::quiet_NaN();

   // Kind, exact bits and stamp, so that even the sign of a zero counts. A
   // NaN's sign and payload are the compiler's choice (x86 keeps the first
   // NaN operand, and a product's operands may be swapped); every NaN reads
   // NAN.
   std::string exactly(Operand const &operand)
   {
      std::string rtn = describe(operand);
      if(operand.get_value_type() == OperandValue::value_double && !std::isnan(operand.get_value().double_value))
      {
         std::uint64_t bits;
         double const value = operand.get_value().double_value;
         std::memcpy(&bits, &value, sizeof bits);
         rtn += " bits " + std::to_string(bits);
      }
      return rtn + " at " + std::to_string(operand.get_time_stamp().ns_since_1990());
   }

   // a to f from the row's values in turn; with text, c holds the text of its value
   void set_all(ExpressionHandler &handler, std::vector<double> const &values, std::int64_t first_stamp, bool text)
   {
      char const *const names[] = { "a", "b", "c", "d", "e", "f" };
      for(std::size_t i = 0; i < std::size(names); ++i)
      {
         auto found = handler.get_variables().find(wide(names[i]));
         if(found == handler.get_variables().end())
            continue;
         LgrDate const stamp(first_stamp + std::int64_t(i * 7 % 6) * 10);
         double const value = values[i % values.size()];
         if(text && i == 2)
            found->second->set_val_string(std::to_string(value).c_str(), stamp);
         else
            found->second->set_val_double(value, stamp);
      }
   }
}

namespace
{
   // What f gives, or "!" and the error text.
   template <class F>
   std::string outcome_of(F const &f)
   {
      try
      {
         return f();
      }
      catch(std::exception const &e)
      {
         return std::string("!") + e.what();
      }
   }
}

// The double run (every leaf a set double variable or a constant, every step
// with a double kernel) against the stack, value bits and stamps alike, over
// each op it runs inline, each kind of kernel call and lists of up to six
// variables; with c a text the run must step aside and still agree.
TEST(Program, DoubleRunMatchesTheStack)
{
   char const *const expressions[] = {
      "a + b", "a - b * c", "a / b", "-a", "- -a + 0", "ABS(a - b)", "a > b", "a < b", "a >= b", "a <= b",
      "IIF(a > b, c, d)", "IIF(a, b, c) + 1", "IIF(a <= b, a - b, b - a) + ABS(c - d)", "SIN(a) * COS(b) + SQR(c)",
      "EXP(-a / 10) * (b + 1) ^ 2", "a ^ b", "PWR(a, 2)", "CSGN(a) * b", "a * a * a - 2 * a * b + b / 3 - 1.5",
      "(a + b) * (c - d) / 2", "a / 0", "0 / a", "a + NAN", "INF - a", "a > b AND c < d",
      "a + b - c * d / e + f", "IIF(a > b, e, f) + c * d", "c", "-c",
      // a result stamped with one operand's stamp, not the latest
      "ROUND(a, b)", "ROUND(b, a)", "ROUND(a, 1) * b", "ROUND(a - b, c) + d", "ATN2(a, b)",
      "FRAC(a) + b", "SGN(a - b)", "LOG(a) * TAN(b)", "ACOS(a) + COSH(b) - SINH(c)",
   };
   std::vector<std::vector<double>> const rows = {
      { 1, 2, 3, 4 }, { -2.5, 0.5, 4, -1 }, { 0, 0, 0, 0 }, { -0.0, 0, -0.0, 1 }, { not_a_number, 1, 2, 3 },
      { inf, -inf, 5, not_a_number }, { 1, 1.00000004, 1.0000001, 1.0000002 }, { 5e11, -5e11, 1e300, 2e300 },
      { 1e-320, -1e-320, 1e308, -1e308 }, { 123456.78901234, 123456.78901238, 123456.7890124, 0.00000005 },
      { 9.2e11, 9.2e11 + 1e-4, -1e12, -1e12 - 1e-3 }, { 1.5, -1.5, 0.5, -0.5 },
   };
   for(char const *text: expressions)
   {
      ExpressionHandler compiled;
      ExpressionHandler stacked;
      stacked.set_program_enabled(false);
      compiled.parse(wide(text));
      stacked.parse(wide(text));
      std::int64_t stamp = -50;
      for(auto const &row: rows)
      {
         for(bool text: { false, true })
         {
            set_all(compiled, row, stamp, text);
            set_all(stacked, row, stamp, text);
            stamp += 25;
            std::string const expected = outcome_of([&] { return exactly(*stacked.evaluate()); });
            EXPECT_EQ(expected, outcome_of([&] { return exactly(*compiled.evaluate_value()); }))
               << text << " on " << row[0] << ", " << row[1];
            EXPECT_EQ(expected, outcome_of([&] { return exactly(*compiled.evaluate()); }))
               << text << " on " << row[0] << ", " << row[1];
         }
      }
   }
}

// The inline run never writes over a result a caller still holds, and
// follows a new parse, the program switch and kinds other than doubles.
TEST(Program, QuickEvaluationFollowsTheHandler)
{
   ExpressionHandler handler;
   handler.parse(wide("a * 2 + b"));
   auto &a = *handler.get_variables().at(wide("a"));
   auto &b = *handler.get_variables().at(wide("b"));
   a.set_val_double(1, LgrDate(5));
   b.set_val_double(1, LgrDate(6));
   EXPECT_EQ("d:3", describe(*handler.evaluate_value()));
   SharedPtr<Operand> const held = handler.evaluate();
   a.set_val_double(2, LgrDate(7));
   EXPECT_EQ("d:5", describe(*handler.evaluate_value()));
   EXPECT_EQ("d:3", describe(*held));
   EXPECT_EQ(7, handler.evaluate_value()->get_time_stamp().ns_since_1990());

   b.set_val_string("x", LgrDate(8));
   EXPECT_EQ("d:NAN", describe(*handler.evaluate_value()));
   b.set_val_double(3, LgrDate(8));
   EXPECT_EQ("d:7", describe(*handler.evaluate_value()));

   handler.set_program_enabled(false);
   a.set_val_double(3, LgrDate(9));
   Operand const *const from_stack = handler.evaluate_value();
   EXPECT_EQ("d:9", describe(*from_stack));
   handler.set_program_enabled(true);
   EXPECT_EQ("d:9", describe(*handler.evaluate_value()));

   handler.parse(wide("a - 4"));
   EXPECT_EQ("The variable \"a\" in expression has not been set.",
      testsupport::what_of([&] { handler.evaluate_value(); }));
   handler.get_variables().at(wide("a"))->set_val_double(10, LgrDate(1));
   EXPECT_EQ("d:6", describe(*handler.evaluate_value()));

   EXPECT_THROW(handler.parse(wide("12abc")), ExcParseError);
   EXPECT_EQ("Qel::Expression::ExpressionHandler: Invalid state",
      testsupport::what_of([&] { handler.evaluate_value(); }));
}

// The quick order of two doubles is the sign compare_rounded gives, near the
// rounding's edges and far from them, at every magnitude.
TEST(Program, QuickOrderIsTheRoundedOrder)
{
   std::vector<double> values = { 0, -0.0, 1, -1, 0.5e-7, 1.5e-7, 4e-7, inf, -inf, not_a_number, 1e300, -1e300, not_a_number,
                                  9.2e11, 9.3e11, 1e12, 5e11, -5e11, 1.7976931348623157e308, 4.9e-324 };
   std::mt19937_64 random(29);
   std::uniform_real_distribution<double> unit(-1.0, 1.0);
   double const steps[] = { 0, 0.49e-7, 0.5e-7, 0.51e-7, 1e-7, 1.5e-7, 2e-7, 3.9e-7, 4e-7, 4.01e-7, 1e-6 };
   for(int exponent = -12; exponent <= 19; ++exponent)
   {
      double const base = std::pow(10.0, exponent) * (1 + unit(random));
      for(double step: steps)
      {
         values.push_back(base + step);
         values.push_back(-base - step);
         values.push_back(std::nextafter(base + step, inf));
      }
   }
   int checked = 0;
   for(double a: values)
   {
      for(double b: values)
      {
         std::int64_t const order = Qel::compare_rounded(a, b, 7);
         int const expected = (order > 0) - (order < 0);
         ASSERT_EQ(expected, Qel::order_rounded_7(a, b)) << a << " vs " << b;
         ++checked;
      }
   }
   EXPECT_GT(checked, 100000);
}
