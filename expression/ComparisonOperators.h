#ifndef EXPRESSION_COMPARISONOPERATORS_H
#define EXPRESSION_COMPARISONOPERATORS_H

#include "expression/BuiltinOperator.h"
#include "expression/Rounding.h"

namespace Qel::Expression
{
   // Equality by the kind of B: numbers agree to 7 decimal places (two NaNs
   // are equal), integers exactly, texts ignoring case. An integer result.
   class IsEqual: public BuiltinOperator<IsEqual>
   {
   public:
      static constexpr OperatorTraits traits{ "=", 2, 1, 2, false, true,
         "Unable to perform = operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform =", "IsEqual" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // The negation of =, except against an integer or date: exact double
   // inequality with a double result.
   class NotEqual: public BuiltinOperator<NotEqual>
   {
   public:
      static constexpr OperatorTraits traits{ "<>", 2, 1, 2, false, true,
         "Unable to perform <> operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform <>", "NotEqual" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
   };

   // Ordering by the kind of B (doubles rounded to 7 places, a double result).
   class Greater: public BuiltinOperator<Greater>
   {
   public:
      static constexpr OperatorTraits traits{ ">", 2, 1, 2, false, true,
         "Unable to perform > operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform >", "Greater" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return order_rounded_7(a, b) > 0 ? -1.0 : 0.0; }
   };

   // Ordering by the kind of B (doubles rounded to 7 places, a double result).
   class Less: public BuiltinOperator<Less>
   {
   public:
      static constexpr OperatorTraits traits{ "<", 2, 1, 2, false, true,
         "Unable to perform < operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform <", "Less" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return order_rounded_7(a, b) < 0 ? -1.0 : 0.0; }
   };

   // Ordering by the kind of B (doubles rounded to 7 places, a double result).
   class GreaterEqual: public BuiltinOperator<GreaterEqual>
   {
   public:
      static constexpr OperatorTraits traits{ ">=", 2, 1, 2, false, true,
         "Unable to perform >= operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform >=", "GreaterEqual" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return order_rounded_7(a, b) >= 0 ? -1.0 : 0.0; }
   };

   // Ordering by the kind of B (doubles rounded to 7 places, a double result).
   class LessEqual: public BuiltinOperator<LessEqual>
   {
   public:
      static constexpr OperatorTraits traits{ "<=", 2, 1, 2, false, true,
         "Unable to perform <= operation, stack size must be >= 2 to perform binary operations",
         "Expression syntax error - unable to perform <=", "LessEqual" };
      static void compute_value(Operand const &a, Operand const &b, Operand &result);
      static double kernel(double a, double b)
      { return order_rounded_7(a, b) <= 0 ? -1.0 : 0.0; }
   };
}

#endif
