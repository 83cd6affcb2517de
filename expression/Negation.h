/*
 * Declares the unary minus in two forms: compute_value works on typed operands, and kernel on bare
 * doubles. The token also carries its own name, which format writes and clone hands on.
 */
#ifndef EXPRESSION_NEGATION_H
#define EXPRESSION_NEGATION_H

#include "expression/BuiltinOperator.h"

#include "core/StrUni.h"

namespace Qel::Expression
{
   // The unary minus: negates a double, an integer or a date; a text throws
   // "Invalid negation operand".
   class Negation: public BuiltinOperator<Negation>
   {
   public:
      static constexpr OperatorTraits traits{ "(-)", 6, 1, 1, false, true,
         "Unable to perform negation, stack size must be >= 1 to perform binary operations",
         "Expression syntax error - unable to perform negation" };
      static void compute_value(Operand const &a, Operand &result);
      // The second parameter is ignored; it gives kernels of one and two arguments the same
      // signature.
      static double kernel(double a, double)
      { return a * -1.0; }

      // The default name is the same text as the symbol in traits.
      explicit Negation(StrUni const &name_ = StrUni(L"(-)")):
         name(name_)
      { }

      void format(std::ostream &out) const override;
      // Passes the name on, so that the copy is written like the original.
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Negation(name)); }
      StrAsc get_javascript_file() const override
      { return "QelNegation.js"; }
      void get_javascript_constructor(std::ostream &out) const override;

      StrUni const &get_name() const
      { return name; }

   private:
      StrUni name;
   };
}

#endif
