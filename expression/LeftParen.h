/*
 * A token without state that marks an opening parenthesis: is_left_paren identifies it, and a
 * clone is simply a new instance.
 */
#ifndef EXPRESSION_LEFTPAREN_H
#define EXPRESSION_LEFTPAREN_H

#include "expression/Token.h"

#include <ostream>

namespace Qel::Expression
{
   // An opening parenthesis. It never reaches evaluation.
   class LeftParen: public Token
   {
   public:
      // Does nothing, so the stack stays as it was.
      void evaluate(Stack &, ExpressionHandler &) override
      { }
      std::uint16_t get_precedence() const override
      { return 10; }
      bool is_left_paren() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << '('; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new LeftParen); }
   };
}

#endif
