#ifndef EXPRESSION_VALUESYNCH_H
#define EXPRESSION_VALUESYNCH_H

#include "expression/Alias.h"

namespace Qel::Expression
{
   // ValueSynch(name, variable): as Alias, but name reads variable only at
   // the time stamps (to the whole second) that every synchronised variable
   // of the expression shares; each occurrence becomes a SynchVariable.
   class ValueSynch: public RebindOption
   {
   public:
      void evaluate(Stack &stack, ExpressionHandler &handler) override;
      void format(std::ostream &out) const override;
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new ValueSynch); }
      bool is_value_synch() const override
      { return true; }
   };
}

#endif
