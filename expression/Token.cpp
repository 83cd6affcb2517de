/*
 * Holds Token's throwing default for javascript generation and the helpers that take a token off
 * the stack and view it as an operand.
 */
#include "expression/Token.h"

#include "expression/Operand.h"

#include <stdexcept>

namespace Qel::Expression
{
   void Token::get_javascript_constructor(std::ostream &) const
   {
      throw std::invalid_argument("Unsupported javascript generation");
   }

   SharedPtr<Token> pop_token(Stack &stack)
   {
      // This copy keeps the token alive once pop_back drops the stack's reference.
      SharedPtr<Token> rtn(stack.back());
      stack.pop_back();
      return rtn;
   }

   Operand &operand_cast(SharedPtr<Token> const &token)
   {
      // A null token gives a null cast too, so it also ends in BadCast.
      auto *rtn = dynamic_cast<Operand *>(token.get_rep());
      if(rtn == nullptr)
         throw BadCast();
      return *rtn;
   }
}
