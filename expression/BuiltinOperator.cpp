/*
 * Holds the parts of the built-in tokens that do not depend on a template parameter: raising
 * errors, popping operands and writing the script names.
 */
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
      // Checked before the first pop, so a stack that is too short stays as it was.
      if(stack.size() < count)
         throw_builtin(stack_message, invalid_argument);
      // Tokens popped before a failed cast stay in held and are not pushed back. The pointers in
      // args lead into those tokens, so held must outlive args.
      for(std::uint32_t i = count; i-- > 0;)
      {
         held[i] = pop_token(stack);
         args[i] = &operand_cast(held[i]);
      }
   }

   StrAsc script_file_of(char const *name)
   {
      StrAsc rtn("Qel");
      rtn += name;
      rtn += ".js";
      return rtn;
   }

   void write_script_constructor(std::ostream &out, char const *name)
   {
      out << "new Qel" << name << "()";
   }

   StrAsc builtin_script_file(OperatorTraits const &traits)
   {
      // An explicit file wins over the name; with neither the result is empty, whereas
      // builtin_script_constructor throws without a name.
      if(traits.script_file != nullptr)
         return StrAsc(traits.script_file);
      if(traits.script_name != nullptr)
         return script_file_of(traits.script_name);
      return StrAsc();
   }

   void builtin_script_constructor(OperatorTraits const &traits, std::ostream &out)
   {
      if(traits.script_name == nullptr)
         throw std::invalid_argument("Unsupported javascript generation");
      write_script_constructor(out, traits.script_name);
   }
}
