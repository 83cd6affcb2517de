#ifndef EXPRESSION_EXCINVALIDSTATE_H
#define EXPRESSION_EXCINVALIDSTATE_H

#include <exception>

namespace Qel::Expression
{
   // The handler was asked to evaluate without a parsed expression, or the
   // expression did not leave exactly one value.
   class ExcInvalidState: public std::exception
   {
   public:
      char const *what() const noexcept override
      { return "Qel::Expression::ExpressionHandler: Invalid state"; }
   };
}

#endif
