/*
 * Splits a column name such as Temp(2,3) into its name and subscript numbers with a state machine
 * that reads one character at a time. The text before the first parenthesis becomes the name
 * unchanged, spaces included, and the scan stops at the closing parenthesis.
 */
#include "expression/datasources/ColumnName.h"

#include "expression/Tokeniser.h"

#include "core/Ascii.h"

#include <stdexcept>

namespace Ivra::DataSources
{
   ColumnName::ColumnName(Qel::StrUni const &text)
   {
      parse(text);
   }

   void ColumnName::parse(Qel::StrUni const &text)
   {
      enum State
      {
         in_name = 0,
         before_subscript = 1,
         in_subscript = 2,
         after_subscript = 3,
         done = 4
      };
      // Cleared first so that one object can parse again. The name is filled in last, so after a
      // throw it is empty while the subscripts already read remain.
      name.clear();
      subscripts.clear();
      State state = in_name;
      // Stays at the text's length when there is no parenthesis, so the whole text becomes the
      // name.
      std::uint32_t paren = text.length();
      std::uint64_t subscript = 0;
      for(std::uint32_t i = 0; i < text.length() && state != done; ++i)
      {
         wchar_t const c = text[i];
         bool const digit = Qel::Ascii::is_digit(c);
         bool const space = Qel::Expression::is_white_space(c);
         switch(state)
         {
         case in_name:
            if(c == L'(')
            {
               paren = i;
               state = before_subscript;
            }
            break;
         case before_subscript:
            // A closing parenthesis is refused in this state, so Temp() and Temp(2,) both throw.
            if(digit)
            {
               subscript = 0;
               state = in_subscript;
               // Steps back so that the loop's increment hands the same digit to in_subscript,
               // which adds it to the number.
               --i;
            }
            else if(!space)
               throw std::invalid_argument("invalid value name syntax");
            break;
         case in_subscript:
            if(digit)
            {
               // held at the largest u4, as the standard conversion does
               subscript = subscript * 10 + std::uint64_t(c - L'0');
               // Clamping after each digit also keeps the 64-bit product from overflowing:
               // 4294967296 becomes 4294967295, and a further digit is clamped again.
               if(subscript > UINT32_MAX)
                  subscript = UINT32_MAX;
            }
            else if(c == L',' || c == L')' || space)
            {
               // A subscript is stored only by the character that ends it, so the unclosed text
               // Temp(2,3 yields just 2.
               subscripts.push_back(static_cast<std::uint32_t>(subscript));
               state = c == L',' ? before_subscript : (c == L')' ? done : after_subscript);
            }
            else
               throw std::invalid_argument("invalid column name syntax");
            break;
         case after_subscript:
            if(c == L',')
               state = before_subscript;
            else if(!space)
               throw std::invalid_argument("invalid column name syntax");
            break;
         default:
            break;
         }
      }
      text.sub(name, 0, paren);
   }
}
