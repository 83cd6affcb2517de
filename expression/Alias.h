#ifndef EXPRESSION_ALIAS_H
#define EXPRESSION_ALIAS_H

#include "expression/Function.h"

namespace Qel::Expression
{
   class Variable;

   // What Alias and ValueSynch share: two arguments, "name" and "variable".
   class RebindOption: public Function
   {
   public:
      bool is_option() const override
      { return true; }
      int get_category() const override
      { return 5; }
      int get_argument_count() const override
      { return 2; }
      StrUni get_argument_name(int index) const override;
   };

   // Alias(name, variable): name stands for variable from then on.
   class Alias: public RebindOption
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Alias); }
      bool is_alias() const override
      { return true; }
   };

   // The two arguments of Alias and ValueSynch, the variable on top.
   void pop_rebind_arguments(Stack &stack, SharedPtr<Token> &name, SharedPtr<Token> &variable);
   // Throws Qel::SharedPtrException<Variable> for a token that is no variable.
   Variable &as_variable(SharedPtr<Token> const &token);
}

#endif
