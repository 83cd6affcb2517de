/*
 * Models the semicolon as a token without state of its own: evaluating it leaves the stack and
 * handler untouched, formatting writes one character, and cloning simply allocates a new instance.
 */
#ifndef EXPRESSION_SEMICOLON_H
#define EXPRESSION_SEMICOLON_H

#include "expression/Token.h"

#include <ostream>

namespace Qel::Expression
{
   // Ends an option statement. It never reaches evaluation.
   class SemiColon: public Token
   {
   public:
      void evaluate(Stack &, ExpressionHandler &) override
      { }
      std::uint16_t get_precedence() const override
      { return 11; }
      bool is_semicolon() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << ';'; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new SemiColon); }
   };
}

#endif
