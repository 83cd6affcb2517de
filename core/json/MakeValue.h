#ifndef CORE_JSON_MAKEVALUE_H
#define CORE_JSON_MAKEVALUE_H

#include "core/json/ValueBase.h"

// Knows every value class, so that none of them needs to know the others.
namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         // A new value of the type that c opens, or null when c opens none.
         ValueBase *make_value(char c);

         // The same, made with its count and lock in one block; a null
         // handle when c opens none.
         value_handle make_held_value(char c);
      }
   }
}

#endif
