/*
 * Supplies the JSON readers with counted characters, errors that carry a position, an empty value
 * to fill and a limit on nesting.
 */
#include "core/JsonReadHelpers.h"

#include "core/JsonArray.h"
#include "core/JsonBoolean.h"
#include "core/JsonNull.h"
#include "core/JsonNumber.h"
#include "core/JsonObject.h"
#include "core/JsonString.h"

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         namespace
         {
            // Per thread, so that documents parsed at the same time do not count towards each
            // other's limit.
            thread_local int depth = 0;
         }

         bool Source::next(char &c)
         {
            int const ch = in.get();
            // At the end of input get() sets the fail bit, so c and the counters stay as they
            // were.
            if(!in)
               return false;
            c = static_cast<char>(ch);
            if(column != nullptr)
               ++*column;
            if(c == '\n')
            {
               if(column != nullptr)
                  *column = 0;
               if(row != nullptr)
                  ++*row;
            }
            return true;
         }

         void Source::fail(char const *message) const
         { throw parse_exception(StrAsc(message), row, column); }

         void Source::fail(StrAsc const &message) const
         { throw parse_exception(message, row, column); }

         // Picks the type from the first character alone; the caller owns the result, and null
         // means that no value starts with c.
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

         NestingGuard::NestingGuard(Source const &source)
         {
            // Checked before the count goes up: when fail throws, the destructor does not run, so
            // nothing would take the increment back.
            if(depth >= max_depth)
               source.fail("values nested too deeply");
            ++depth;
         }

         NestingGuard::~NestingGuard()
         { --depth; }
      }
   }
}
