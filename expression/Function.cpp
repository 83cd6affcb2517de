/*
 * Raises the exception for an argument index outside a function's range.
 */
#include "expression/Function.h"

#include <stdexcept>

namespace Qel::Expression
{
   void throw_invalid_argument_index()
   {
      throw std::invalid_argument("invalid argument index");
   }
}
