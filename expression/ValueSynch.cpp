/*
 * Takes a name and a variable off the evaluation stack and rebinds the name through a factory,
 * each call of which makes a new SynchVariable on the same target.
 */
#include "expression/ValueSynch.h"

#include "expression/ExpressionHandler.h"
#include "expression/SynchVariable.h"
#include "expression/Variable.h"

#include <ostream>
#include <stdexcept>

namespace Qel::Expression
{
   void ValueSynch::evaluate(Stack &stack, ExpressionHandler &handler)
   {
      // Tested before anything is popped, so a short stack is left as it was.
      if(stack.size() < 2)
         throw std::invalid_argument("ValueSynch(alias_name, variable) requires two arguments");
      SharedPtr<Token> name, variable;
      pop_rebind_arguments(stack, name, variable);
      as_variable(variable);
      SharedPtr<Variable> const target(variable);
      // The factory captures target by reference, so it must not be called after evaluate returns.
      handler.rebind_variable(
         as_variable(name), variable, [&target](std::size_t) { return SharedPtr<Token>(new SynchVariable(target)); });
   }

   void ValueSynch::format(std::ostream &out) const
   {
      out << "ValueSynch";
   }
}
