/*
 * Chooses among values that are already on the stack: evaluate pops the default and the pairs,
 * then pushes one of the popped tokens back. The arguments have thus been evaluated before a
 * predicate is tested, including those not chosen.
 */
#include "expression/Switch.h"

#include "expression/Operand.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Qel::Expression
{
   void Switch::evaluate(Stack &stack, ExpressionHandler &)
   {
      std::uint32_t const n = argument_count;
      // The three checks precede the first pop, so an error here leaves the stack as it was.
      if(stack.size() < n)
         throw std::invalid_argument("Switch() requires at least " + std::to_string(n) + " arguments");
      if(n % 2 == 0)
         throw std::invalid_argument("Switch(): missing default value");
      if(n < 3)
         throw std::invalid_argument("Switch() requires at least one predicate, value, and default value");
      SharedPtr<Token> const default_value = pop_token(stack);
      // the pairs in the order of the text
      std::size_t const pairs = (n - 1) / 2;
      std::vector<SharedPtr<Token>> values(pairs);
      std::vector<SharedPtr<Token>> predicates(pairs);
      // The last argument lies on top, so the arrays fill from the back. With n = 5 the pops after
      // the default are value 2, predicate 2, value 1, predicate 1.
      for(std::size_t i = pairs; i-- > 0;)
      {
         values[i] = pop_token(stack);
         operand_cast(values[i]);
         predicates[i] = pop_token(stack);
         operand_cast(predicates[i]);
      }
      for(std::size_t i = 0; i < pairs; ++i)
      {
         if(operand_cast(predicates[i]).get_val_int8() != 0)
         {
            stack.push_back(values[i]);
            return;
         }
      }
      operand_cast(default_value);
      stack.push_back(default_value);
   }

   StrUni Switch::get_argument_name(int index) const
   {
      if(index < 0)
         throw_invalid_argument_index();
      auto const i = static_cast<std::uint32_t>(index);
      if(argument_count == 0)
         return StrUni(i == 0 ? L"predicate" : (i == 1 ? L"value" : L"defaultValue"));
      if(i == argument_count - 1)
         return StrUni(L"default_value");
      // With five arguments, index 2 is "predicate_2" and index 3 "value_2".
      StrUni rtn(i % 2 == 1 ? L"value_" : L"predicate_");
      rtn.append_utf8(std::to_string(i / 2 + 1).c_str());
      return rtn;
   }
}
