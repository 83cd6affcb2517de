/*
 * Writes null and reads it back. The value has no state, so reading only checks the spelling and
 * the terminator.
 */
#include "core/json/Null.h"

#include "core/json/ReadHelpers.h"

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      void Null::format(std::ostream &out, bool, int) const
      { out << "null"; }

      char Null::parse(std::istream &in, char first, int *row, int *column)
      {
         Source source(in, row, column);
         return parse_from(source, first);
      }

      char Null::parse_from(Source &source, char first)
      {
         char const *syntax = "invalid null syntax";
         char c = first;
         // The first character may itself be a space; the loop goes on until it holds something
         // else, which must be the n.
         while(is_space(c))
         {
            if(!source.next(c))
               source.fail(syntax);
         }
         if(c != 'n')
            source.fail(syntax);
         for(char expected : { 'u', 'l', 'l' })
         {
            if(!source.next(c) || c != expected)
               source.fail(syntax);
         }
         if(!source.next(c) || !is_terminator(c))
            source.fail(syntax);
         // This is the terminator, already taken from the source, for the caller to act on.
         return c;
      }
   }
}
