#include "expression/BuiltinOperator.h"

namespace Qel::Expression
{
   void throw_builtin(char const *message, bool invalid_argument)
   {
      if(invalid_argument)
         throw std::invalid_argument(message);
      throw MsgExcept(message);
   }

   void pop_operands(
      Stack &stack, std::uint32_t count, char const *stack_message, bool invalid_argument, SharedPtr<Token> *held,
      Operand const **args)
   {
      if(stack.size() < count)
         throw_builtin(stack_message, invalid_argument);
      for(std::uint32_t i = count; i-- > 0;)
      {
         held[i] = pop_token(stack);
         args[i] = &operand_cast(held[i]);
      }
   }

   StrAsc builtin_script_file(OperatorTraits const &traits)
   {
      if(traits.script_file != nullptr)
         return StrAsc(traits.script_file);
      StrAsc rtn;
      if(traits.script_name != nullptr)
      {
         rtn = "Qel";
         rtn += traits.script_name;
         rtn += ".js";
      }
      return rtn;
   }

   void builtin_script_constructor(OperatorTraits const &traits, std::ostream &out)
   {
      if(traits.script_name == nullptr)
         throw std::invalid_argument("Unsupported javascript generation");
      out << "new Qel" << traits.script_name << "()";
   }
}
