#ifndef EXPRESSION_VALUESYNCH_H
#define EXPRESSION_VALUESYNCH_H

#include "expression/Function.h"

namespace Qel::Expression
{
   // ValueSynch(name, variable): as Alias, but name reads variable only at
   // the time stamps (to the whole second) that every synchronised variable
   // of the expression shares; each occurrence becomes a SynchVariable.
   class ValueSynch: public Function
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new ValueSynch); }
      bool is_option() const override
      { return true; }
      int get_category() const override
      { return 5; }
      int get_argument_count() const override
      { return 2; }
      // "name" and "variable".
      StrUni get_argument_name(int index) const override;
      bool is_value_synch() const override
      { return true; }
   };
}

#endif
