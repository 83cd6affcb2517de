/*
 * Makes one variable name stand for another: evaluation takes both tokens off the stack, checks
 * that each is a variable and gives the handler a callback that yields the target token.
 */
#include "expression/Alias.h"

#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Qel::Expression
{
   Variable &as_variable(SharedPtr<Token> const &token)
   {
      // The null test must come first, as is_variable is called through the pointer.
      auto *rtn = token.get_rep() != nullptr && token->is_variable() ? dynamic_cast<Variable *>(token.get_rep()) : nullptr;
      if(rtn == nullptr)
         throw SharedPtrException<Variable>();
      return *rtn;
   }

   void pop_rebind_arguments(Stack &stack, SharedPtr<Token> &name, SharedPtr<Token> &variable)
   {
      variable = pop_token(stack);
      name = pop_token(stack);
   }

   StrUni RebindOption::get_argument_name(int index) const
   {
      if(index == 0)
         return StrUni(L"name");
      if(index == 1)
         return StrUni(L"variable");
      throw_invalid_argument_index();
   }

   void Alias::evaluate(Stack &stack, ExpressionHandler &handler)
   {
      if(stack.size() < 2)
         throw MsgExcept("Alias(alias_name, var_name) requires two variable names");
      SharedPtr<Token> name, variable;
      pop_rebind_arguments(stack, name, variable);
      // Called for its check alone: a target that is no variable throws before the handler is
      // reached.
      as_variable(variable);
      // The callback refers to a local, so it is valid only while this call runs.
      handler.rebind_variable(as_variable(name), variable, [&variable](std::size_t) { return variable; });
   }

   void Alias::format(std::ostream &out) const
   {
      out << "Alias";
   }
}
