#ifndef EXPRESSION_SWITCH_H
#define EXPRESSION_SWITCH_H

#include "expression/VariadicFunction.h"

namespace Qel::Expression
{
   // SelectSwitch(predicate_1, value_1, …, predicate_k, value_k,
   // default_value): the value of the first predicate whose integer is not 0,
   // else the default; the operand itself, with its own kind and stamp.
   class Switch: public VariadicFunction<Switch>
   {
   public:
      static constexpr char const *name = "SelectSwitch";
      static constexpr char const *script_name = "SwitchFunction";
      static constexpr int category = 9;
      static constexpr int minimum_count = 3;

      // std::invalid_argument "Switch() requires at least N arguments" for a
      // short stack, "Switch(): missing default value" for an even count and
      // "Switch() requires at least one predicate, value, and default value"
      // for a count below 3.
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
      // Uncounted: "predicate", "value", then "defaultValue"; counted: the
      // last "default_value", the others "predicate_i" and "value_i" for
      // their pair i from 1.
      StrUni get_argument_name(int index) const override;
   };
}

#endif
