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

         // Whether c opens a value that make_held_value() makes.
         inline bool opens_value(char c)
         {
            switch(c)
            {
            case '"': case '[': case '{': case 't': case 'f': case 'n':
            case '+': case '-': case '.':
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
               return true;
            default:
               return false;
            }
         }

         // The value that c opens (c must open one), made as
         // make_held_value() makes it and read on from source; last is set
         // to the last character its reader took.
         value_handle read_held_value(Source &source, char c, char &last);
      }
   }
}

#endif
