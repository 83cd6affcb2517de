/*
 * Models a closing parenthesis as a token without state of its own: evaluating it leaves the stack
 * and handler untouched, formatting writes one character, and cloning simply allocates a new
 * instance.
 */
#ifndef EXPRESSION_RIGHTPAREN_H
#define EXPRESSION_RIGHTPAREN_H

#include "expression/Token.h"

#include <ostream>

namespace Qel::Expression
{
   // A closing parenthesis. It never reaches evaluation.
   class RightParen: public Token
   {
   public:
      void evaluate(Stack &, ExpressionHandler &) override
      { }
      std::uint16_t get_precedence() const override
      { return 10; }
      bool is_right_paren() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << ')'; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new RightParen); }
   };
}

#endif
