#include "core/json/Number.h"

#include "core/NumberText.h"
#include "core/json/ReadHelpers.h"

#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      void Number::format(std::ostream &out, bool, int) const
      { format_float(out, value, 15, true, 15, false, false, false); }

      char Number::parse(std::istream &in, char first, int *row, int *column)
      {
         enum state_type
         {
            state_first,
            state_before,
            state_sign,
            state_integer,
            state_fraction,
            state_exponent,
            state_exponent_sign,
            state_exponent_digits
         };
         Source source(in, row, column);
         std::string text;
         state_type state = state_first;
         char c = first;
         bool done = false;
         while(!done)
         {
            switch(state)
            {
            case state_first:
            case state_before:
               if(c == '-' || c == '+')
                  state = state_sign;
               else if(is_digit(c))
                  state = state_integer;
               else if(c == '.')
                  state = state_fraction;
               else if(is_space(c) || (state == state_first && c == 0))
                  state = state_before;
               else if(state == state_first)
                  source.fail("invalid start of number");
               else
                  source.fail("invalid character preceding a number");
               break;

            case state_sign:
               if(is_digit(c))
                  state = state_integer;
               else if(c == '.')
                  state = state_fraction;
               else
                  source.fail("invalid character following the numeric sign");
               break;

            case state_integer:
            case state_fraction:
               if(is_digit(c))
                  ;
               else if(c == '.' && state == state_integer)
                  state = state_fraction;
               else if(c == 'e' || c == 'E')
                  state = state_exponent;
               else if(is_terminator(c))
                  done = true;
               else if(state == state_integer)
                  source.fail("invalid character within the integer portion of a number");
               else
                  source.fail("invalid character within the fractional part of a number");
               break;

            case state_exponent:
               if(c == '+' || c == '-')
                  state = state_exponent_sign;
               else if(is_digit(c))
                  state = state_exponent_digits;
               else
                  source.fail("invalid character within the exponent of a number");
               break;

            case state_exponent_sign:
            case state_exponent_digits:
               if(is_digit(c))
                  state = state_exponent_digits;
               else if(state == state_exponent_digits && is_terminator(c))
                  done = true;
               else
                  source.fail("invalid character within a number exponent");
               break;
            }
            if(!done)
            {
               if(c != 0 && !is_space(c))
                  text.push_back(c);
               if(!source.next(c))
                  source.fail("syntax error parsing a number");
            }
         }

         std::istringstream converter(text);
         converter.imbue(std::locale::classic());
         double converted = 0;
         converter >> converted;
         if(!converter.fail())
            value = converted;
         else if(converted == std::numeric_limits<double>::max())
            value = std::numeric_limits<double>::infinity();
         else if(converted == -std::numeric_limits<double>::max())
            value = -std::numeric_limits<double>::infinity();
         // Otherwise (a lone point, say) the value stays as it was.
         return c;
      }
   }
}
