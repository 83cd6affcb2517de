#ifndef EXPRESSION_MATHFUNCTIONS_H
#define EXPRESSION_MATHFUNCTIONS_H

#include "expression/ArithmeticOperators.h"
#include "expression/BuiltinOperator.h"
#include "expression/Negation.h"

#include <cmath>
#include <cstdint>

namespace Qel::Expression
{
   // The functions of one double whose result is a plain operand holding
   // Self::kernel of the argument's double, with the argument's stamp.
   template <class Self>
   class DoubleFunction: public BuiltinFunction<Self>
   {
   public:
      static void compute_value(Operand const &a, Operand &result)
      { result.set_val_double(Self::kernel(a.get_val_double(), 0), a.time_stamp_ref()); }
   };

   class Cosine: public DoubleFunction<Cosine>
   {
   public:
      static constexpr OperatorTraits traits{ "COS", 7, 8, 1, true, false,
         "Unable to perform COS, stack size must be >= 1 to perform unary operations", nullptr, "Cosine" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::cos(x); }
   };

   class HyperbolicCosine: public DoubleFunction<HyperbolicCosine>
   {
   public:
      static constexpr OperatorTraits traits{ "COSH", 7, 8, 1, true, false,
         "Unable to perform COSH, stack size must be >= 1 to perform unary operations", nullptr, "HyperbolicCosine" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::cosh(x); }
   };

   // e to the power of the argument.
   class EtoPower: public DoubleFunction<EtoPower>
   {
   public:
      static constexpr OperatorTraits traits{ "EXP", 7, 8, 1, true, false,
         "Unable to perform EXP, stack size must be >= 1 to perform unary operations", nullptr, "EtoPower" };
      static constexpr wchar_t const *argument_names[] = { L"exponent" };
      static double kernel(double x, double)
      { return std::exp(x); }
   };

   // The natural logarithm, registered twice (LN and LOG): it writes the name
   // it was made with.
   class NaturalLog: public DoubleFunction<NaturalLog>
   {
   public:
      static constexpr OperatorTraits traits{ "LOG", 7, 8, 1, true, false,
         "Unable to perform LOG, stack size must be >= 1 to perform unary operations", nullptr, "NaturalLog" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::log(x); }

      explicit NaturalLog(StrUni const &name_ = StrUni()):
         name(name_)
      { }

      void format(std::ostream &out) const override;
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new NaturalLog(name)); }

      StrUni const &get_name() const
      { return name; }

   private:
      StrUni name;
   };

   class LogBase10: public DoubleFunction<LogBase10>
   {
   public:
      static constexpr OperatorTraits traits{ "LOG10", 7, 8, 1, true, false,
         "Unable to perform LOG10, stack size must be >= 1 to perform unary operations", nullptr, "LogBase10" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::log10(x); }
   };

   class Sine: public DoubleFunction<Sine>
   {
   public:
      static constexpr OperatorTraits traits{ "SIN", 7, 8, 1, true, false,
         "Unable to perform SIN, stack size must be >= 1 to perform unary operations", nullptr, "Sine" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::sin(x); }
   };

   class HyperbolicSine: public DoubleFunction<HyperbolicSine>
   {
   public:
      static constexpr OperatorTraits traits{ "SINH", 7, 8, 1, true, false,
         "Unable to perform SINH, stack size must be >= 1 to perform unary operations", nullptr, "HyperbolicSine" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::sinh(x); }
   };

   class SquareRoot: public DoubleFunction<SquareRoot>
   {
   public:
      static constexpr OperatorTraits traits{ "SQR", 7, 8, 1, true, false,
         "Unable to perform SQR, stack size must be >= 1 to perform unary operations", nullptr, "SquareRoot" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::sqrt(x); }
   };

   class Tangent: public DoubleFunction<Tangent>
   {
   public:
      static constexpr OperatorTraits traits{ "TAN", 7, 8, 1, true, false,
         "Unable to perform TAN, stack size must be >= 1 to perform unary operations", nullptr, "Tangent" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::tan(x); }
   };

   class HyperbolicTangent: public DoubleFunction<HyperbolicTangent>
   {
   public:
      static constexpr OperatorTraits traits{ "TANH", 7, 8, 1, true, false,
         "Unable to perform TANH, stack size must be >= 1 to perform unary operations", nullptr,
         "HyperbolicTangent" };
      static constexpr wchar_t const *argument_names[] = { L"angle" };
      static double kernel(double x, double)
      { return std::tanh(x); }
   };

   // The arc tangent; a text is read as a number.
   class ArcTangent: public DoubleFunction<ArcTangent>
   {
   public:
      static constexpr OperatorTraits traits{ "ATN", 7, 8, 1, false, false,
         "Unable to perform ATN, stack size must be >= 1 to perform binary operations",
         "Expression syntax error - unable to perform ATAN", "ArcTangent" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::atan(x); }
   };

   // The arc cosine; a text throws "Incompatible acos operand".
   class ArcCosine: public BuiltinFunction<ArcCosine>
   {
   public:
      static constexpr OperatorTraits traits{ "ACOS", 7, 8, 1, false, false,
         "Unable to perform ACOS, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform ACOS", "ArcCosine" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::acos(x); }
      static void compute_value(Operand const &a, Operand &result);
   };

   // The arc sine; a text throws "Incompatible asin operand type".
   class ArcSine: public BuiltinFunction<ArcSine>
   {
   public:
      static constexpr OperatorTraits traits{ "ASIN", 7, 8, 1, false, false,
         "Unable to perform ASIN, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform ASIN", "ArcSine" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::asin(x); }
      static void compute_value(Operand const &a, Operand &result);
   };

   // ATN2(y, x): the arc tangent of y / x in the quadrant of both signs.
   class ArcTangent2: public BuiltinFunction<ArcTangent2>
   {
   public:
      static constexpr OperatorTraits traits{ "ATN2", 7, 8, 2, false, false,
         "Unable to perform ATN2, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform ATAN2", "ArcTangent2" };
      static constexpr wchar_t const *argument_names[] = { L"y", L"x" };
      static double kernel(double y, double x)
      { return std::atan2(y, x); }
      static void compute_value(Operand const &y, Operand const &x, Operand &result);
   };

   // PWR(base, exponent): the operator ^ as a function.
   class PwrFunction: public BuiltinFunction<PwrFunction>
   {
   public:
      static constexpr OperatorTraits traits{ "PWR", 7, 8, 2, true, false, Exponentiation::traits.stack_message,
         nullptr, "Exponentiation" };
      static constexpr wchar_t const *argument_names[] = { L"base", L"exponent" };
      static double kernel(double a, double b)
      { return Exponentiation::kernel(a, b); }
      static void compute_value(Operand const &a, Operand const &b, Operand &result)
      { Exponentiation::compute_value(a, b, result); }

      // A null name beyond the two arguments.
      StrUni get_argument_name(int index) const override;
      int get_argument_kind(int) const override
      { return 2; }
   };

   // CSGN: the negation as a function.
   class CsgnFunction: public BuiltinFunction<CsgnFunction>
   {
   public:
      static constexpr OperatorTraits traits{ "CSGN", 7, 8, 1, false, true, Negation::traits.stack_message,
         Negation::traits.operand_message };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double a, double b)
      { return Negation::kernel(a, b); }
      static void compute_value(Operand const &a, Operand &result)
      { Negation::compute_value(a, result); }
      int get_argument_kind(int) const override
      { return 2; }
   };

   // FIX: the integer conversion (truncation, -1 for NaN and the infinities).
   class Fix: public BuiltinFunction<Fix>
   {
   public:
      static constexpr OperatorTraits traits{ "FIX", 7, 8, 1, true, false,
         "Unable to perform FIX, stack size must be >= 1 to perform unary operations", nullptr, "Fix" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static void compute_value(Operand const &a, Operand &result);
   };

   // INT: rounds toward minus infinity to an integer (NaN, the infinities
   // and values beyond 64 bits give the smallest 64-bit integer).
   class Int: public BuiltinFunction<Int>
   {
   public:
      static constexpr OperatorTraits traits{ "INT", 7, 8, 1, true, false,
         "Unable to perform INT, stack size must be >= 1 to perform unary operations", nullptr, "Int" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static void compute_value(Operand const &a, Operand &result);
   };

   // The smallest integral value not below the argument, as an integer.
   class Ceiling: public BuiltinFunction<Ceiling>
   {
   public:
      static constexpr OperatorTraits traits{ "CEILING", 7, 8, 1, true, true, "Ceiling() requires one argument",
         nullptr, "Ceiling", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static void compute_value(Operand const &a, Operand &result);
   };

   // The largest integral value not above the argument, as an integer.
   class Floor: public BuiltinFunction<Floor>
   {
   public:
      static constexpr OperatorTraits traits{ "FLOOR", 7, 8, 1, true, true, "Floor() requires one argument",
         nullptr, "Floor", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static void compute_value(Operand const &a, Operand &result);
   };

   // ABS: of a double a double; of an integer or a date an integer (the
   // smallest 64-bit integer stays); a text throws.
   class AbsoluteValue: public BuiltinFunction<AbsoluteValue>
   {
   public:
      static constexpr OperatorTraits traits{ "ABS", 7, 8, 1, false, true,
         "Unable to perform ABS, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform ABS", "AbsoluteValue" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return std::fabs(x); }
      static void compute_value(Operand const &a, Operand &result);
   };

   // FRAC: the fractional part of a double with its sign; 0 for an integer
   // or a date; a text throws.
   class FractionalPart: public BuiltinFunction<FractionalPart>
   {
   public:
      static constexpr OperatorTraits traits{ "FRAC", 7, 8, 1, false, true,
         "Unable to perform FRAC, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform FRAC", "FractionalPart" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      {
         double whole;
         return std::modf(x, &whole);
      }
      static void compute_value(Operand const &a, Operand &result);
   };

   // IsFinite: -1.0 when the double is finite, else 0.0; a text throws.
   class IsFinite: public BuiltinFunction<IsFinite>
   {
   public:
      static constexpr OperatorTraits traits{ "IsFinite", 7, 8, 1, false, true,
         "Unable to perform IsFinite, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform IsFinite", "IsFinite" };
      static constexpr wchar_t const *argument_names[] = { L"value" };
      static double kernel(double x, double)
      { return std::isfinite(x) ? -1.0 : 0.0; }
      static void compute_value(Operand const &a, Operand &result);
   };

   // SGN: 1, -1 or 0 (NaN included), as a double for a double and as an
   // integer for an integer or a date; a text throws.
   class Sign: public BuiltinFunction<Sign>
   {
   public:
      static constexpr OperatorTraits traits{ "SGN", 7, 8, 1, false, true,
         "Unable to perform SIGN, stack size must be >= 1 to perform unary operations",
         "Expression syntax error - unable to perform SIGN", "Sign" };
      static constexpr wchar_t const *argument_names[] = { L"number" };
      static double kernel(double x, double)
      { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
      static void compute_value(Operand const &a, Operand &result);
   };

   // Round(number, decimalPlaces): half away from zero for -7 to 7 places
   // (the low 32 bits of the count), the value itself for other counts.
   class Round: public BuiltinFunction<Round>
   {
   public:
      static constexpr OperatorTraits traits{ "ROUND", 7, 8, 2, true, true,
         "Round(val, deci) requires two arguments", nullptr, "Round", nullptr, true };
      static constexpr wchar_t const *argument_names[] = { L"number", L"decimalPlaces" };
      static double kernel(double x, double places);
      static void compute_value(Operand const &number, Operand const &places, Operand &result);
      // the result carries the number's stamp, not the later of the two
      static constexpr bool stamped_by_first = true;
   };

   // IIF(predicate, trueValue, falseValue): a copy of the chosen value (the
   // predicate's integer is not 0 for trueValue), stamped with the latest of
   // the three stamps. Both values have been evaluated.
   class IIF: public BuiltinFunction<IIF>
   {
   public:
      static constexpr OperatorTraits traits{ "IIF", 7, 9, 3, true, false,
         "Unable to perform IIF, stack size must be >= 3 to perform tertiary operations", nullptr, "IIF" };
      static constexpr wchar_t const *argument_names[] = { L"predicate", L"trueValue", L"falseValue" };
      static double kernel(double predicate, double if_true, double if_false)
      { return double_as_int8(predicate) != 0 ? if_true : if_false; }
      static void compute_value(
         Operand const &predicate, Operand const &if_true, Operand const &if_false, Operand &result);
   };

   // RND: the next draw of the thread's generator over 32766, so from 0 to
   // 32767/32766, with a zero stamp. Making or cloning the token seeds the
   // generator with the seconds since 1970.
   class Random: public BuiltinFunction<Random>
   {
   public:
      static constexpr OperatorTraits traits{ "RND", 7, 8, 0, true, true, nullptr, nullptr, "Random" };
      static void compute_value(Operand &result);

      Random();

      // The thread's generator: state * 214013 + 2531011 modulo 2^32, drawing
      // bits 16 to 30 (0 to 32767).
      static void seed(std::uint32_t value);
      static std::uint32_t draw();
   };
}

#endif
