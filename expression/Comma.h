#ifndef EXPRESSION_COMMA_H
#define EXPRESSION_COMMA_H

#include "expression/Token.h"

#include <ostream>

namespace Qel::Expression
{
   // The argument separator: dropped at the top level, an error inside an
   // operator run that no parenthesis opened. It never reaches evaluation.
   class Comma: public Token
   {
   public:
      void evaluate(Stack &, ExpressionHandler &) override
      { }
      std::uint16_t get_precedence() const override
      { return 9; }
      bool is_comma() const override
      { return true; }
      bool is_operator() const override
      { return true; }
      void format(std::ostream &out) const override
      { out << ','; }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Comma); }
   };
}

#endif
