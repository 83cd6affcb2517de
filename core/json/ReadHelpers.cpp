#include "core/json/ReadHelpers.h"

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         namespace
         {
            thread_local int depth = 0;
         }

         bool Source::next(char &c)
         {
            int const ch = in.get();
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

         NestingGuard::NestingGuard(Source const &source)
         {
            if(depth >= max_depth)
               source.fail("values nested too deeply");
            ++depth;
         }

         NestingGuard::~NestingGuard()
         { --depth; }
      }
   }
}
