/*
 * Picks the value class from the first character of a JSON text and makes a value of it, as a
 * plain pointer, as a handle, or as a handle whose value is read at once. The mapping from
 * character to class is repeated in each of these functions and in opens_value, so a new kind of
 * value must be added to all of them.
 */
#include "core/json/MakeValue.h"

#include "core/json/Array.h"
#include "core/json/Boolean.h"
#include "core/json/Null.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/json/ReadHelpers.h"
#include "core/json/String.h"

#include <utility>

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         ValueBase *make_value(char c)
         {
            // A sign or a point opens a number as well as a digit does, so -5 and .5 both give a
            // Number.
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

         namespace
         {
            // T has to be the concrete class, because parse_from is called on it before the handle
            // becomes a value_handle. If the reader throws, made goes out of scope and releases
            // the half-read value.
            template <class T, class... Args>
            value_handle read_made(Source &source, char c, char &last, Args... args)
            {
               SharedPtr<T> made = make_shared_ptr<T>(args...);
               last = made.get_rep()->parse_from(source, c);
               return value_handle(std::move(made));
            }
         }

         value_handle read_held_value(Source &source, char c, char &last)
         {
            switch(c)
            {
            case '"':
               return read_made<String>(source, c, last);
            case '[':
               return read_made<Array>(source, c, last);
            case '{':
               return read_made<Object>(source, c, last);
            case 't':
            case 'f':
               return read_made<Boolean>(source, c, last);
            case 'n':
               return read_made<Null>(source, c, last);
            default:
               // Here an unknown character gives no null handle but goes to the Number reader,
               // where an x fails with "invalid start of number". Callers that want their own
               // message test opens_value first, as Object::parse_from does.
               return read_made<Number>(source, c, last, 0.0);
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
