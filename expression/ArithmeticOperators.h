#ifndef EXPRESSION_ARITHMETICOPERATORS_H
#define EXPRESSION_ARITHMETICOPERATORS_H

#include "expression/BuiltinOperator.h"

#include "core/StrUni.h"

#include <limits>

namespace Qel::Expression
{
   // A ^ B in doubles (pow), always a double.
   class Exponentiation: public BuiltinOperator<Exponentiation>
   {
   public:
      static constexpr OperatorTraits traits{ "^", 5, 1, 2, true, false,
         "Unable to perform Exponentiation, stack size must be >= 2 to perform binary operations",
         nullptr, "Exponentiation" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b);
   };

   // Arithmetic by the kind of A (of B when A is a text); two texts throw.
   class Multiplication: public BuiltinOperator<Multiplication>
   {
   public:
      static constexpr OperatorTraits traits{ "*", 4, 1, 2, false, true,
         "Unable to perform multiplication, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform multiplication", "Multiplication" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return a * b; }
   };

   // Division by the kind of A (of B when A is a text); a zero divisor gives
   // +infinity, or NaN when the dividend is zero too.
   class Division: public BuiltinOperator<Division>
   {
   public:
      static constexpr OperatorTraits traits{ "/", 4, 1, 2, false, true,
         "Unable to perform division, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform division", "Division" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      {
         if(b == 0)
            return a == 0 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
         return a / b;
      }
   };

   // The remainder, with the sign of A: fmod unless both are integers (or
   // a date by an integer); a zero divisor gives NaN.
   class Modulo: public BuiltinOperator<Modulo>
   {
   public:
      static constexpr OperatorTraits traits{ "MOD", 4, 2, 2, false, false,
         "Unable to perform modulo, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform modulo", "Modulo" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);

      // "dividend" and "divisor".
      virtual int get_argument_count() const
      { return 2; }
      virtual StrUni get_argument_name(int index) const;
   };

   // A + B by the kind of A; a text on the left appends B as text.
   class Addition: public BuiltinOperator<Addition>
   {
   public:
      static constexpr OperatorTraits traits{ "+", 3, 1, 2, false, true,
         "Unable to perform addition, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform addition", "Addition" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return a + b; }
   };

   // A - B by the kind of A (of B when A is a text); two texts throw.
   class Subtraction: public BuiltinOperator<Subtraction>
   {
   public:
      static constexpr OperatorTraits traits{ "-", 3, 1, 2, false, true,
         "Unable to perform subtraction, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform subtraction", "Subtraction" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return a - b; }
   };
}

#endif
