/*
 * Writes a boolean as true or false and reads one back one character at a time. parse opens a
 * Source on the stream and leaves the work to parse_from, which assigns value only after the word
 * and its terminator have been checked.
 */
#include "core/json/Boolean.h"

#include "core/json/ReadHelpers.h"

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      void Boolean::format(std::ostream &out, bool, int) const
      { out << (value ? "true" : "false"); }

      char Boolean::parse(std::istream &in, char first, int *row, int *column)
      {
         Source source(in, row, column);
         return parse_from(source, first);
      }

      char Boolean::parse_from(Source &source, char first)
      {
         char const *syntax = "invalid boolean syntax";
         char c = first;
         if(is_space(c))
         {
            if(!source.next(c) || (c != 't' && c != 'f'))
               source.fail(syntax);
         }
         else if(c != 't' && c != 'f')
            source.fail("invalid character before a boolean");
         bool const is_true = c == 't';
         for(char const *rest = is_true ? "rue" : "alse"; *rest; ++rest)
         {
            if(!source.next(c) || c != *rest)
               source.fail(syntax);
         }
         // The terminator is taken from the source and returned, so the caller has to act on it.
         if(!source.next(c) || !is_terminator(c))
            source.fail(syntax);
         value = is_true;
         return c;
      }
   }
}
