#include "core/json/MakeValue.h"

#include "core/json/Array.h"
#include "core/json/Boolean.h"
#include "core/json/Null.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/json/ReadHelpers.h"
#include "core/json/String.h"

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         ValueBase *make_value(char c)
         {
            if(is_digit(c) || c == '+' || c == '-' || c == '.')
               return new Number(0);
            switch(c)
            {
            case '"':
               return new String;
            case '[':
               return new Array;
            case '{':
               return new Object;
            case 't':
            case 'f':
               return new Boolean;
            case 'n':
               return new Null;
            default:
               return nullptr;
            }
         }

         value_handle make_held_value(char c)
         {
            if(is_digit(c) || c == '+' || c == '-' || c == '.')
               return make_shared_ptr<Number>(0);
            switch(c)
            {
            case '"':
               return make_shared_ptr<String>();
            case '[':
               return make_shared_ptr<Array>();
            case '{':
               return make_shared_ptr<Object>();
            case 't':
            case 'f':
               return make_shared_ptr<Boolean>();
            case 'n':
               return make_shared_ptr<Null>();
            default:
               return value_handle();
            }
         }
      }
   }
}
