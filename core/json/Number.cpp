#include "core/json/Number.h"

#include "core/NumberText.h"
#include "core/json/ReadHelpers.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      namespace
      {
         // The value of the number's text as the classic locale's stream
         // extraction reads it: an overflow gives an infinity, text that
         // gives no number (a lone point, say) leaves value as it was.
         // from_chars reads the same texts to the same (correctly rounded)
         // values many times faster; whatever it does not take whole and
         // without a range error goes to the stream, so every edge stays as
         // it was.
         void convert(char const *text, std::size_t length, double &value)
         {
            char const *first = text;
            char const *const last = text + length;
            if(first != last && *first == '+')
               ++first;
            double converted = 0;
            auto const [stop, error] = std::from_chars(first, last, converted, std::chars_format::general);
            if(error == std::errc() && stop == last)
            {
               value = converted;
               return;
            }
            std::istringstream converter(std::string(text, length));
            converter.imbue(std::locale::classic());
            converted = 0;
            converter >> converted;
            if(!converter.fail())
               value = converted;
            else if(converted == std::numeric_limits<double>::max())
               value = std::numeric_limits<double>::infinity();
            else if(converted == -std::numeric_limits<double>::max())
               value = -std::numeric_limits<double>::infinity();
         }
      }

      namespace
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

         // One character of a number: moves the state on, sets done at the
         // character that ends the number, and gives the fault of a
         // character that cannot come where it is (null for none).
         char const *step(state_type &state, char c, bool &done)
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
                  return "invalid start of number";
               else
                  return "invalid character preceding a number";
               break;

            case state_sign:
               if(is_digit(c))
                  state = state_integer;
               else if(c == '.')
                  state = state_fraction;
               else
                  return "invalid character following the numeric sign";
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
                  return "invalid character within the integer portion of a number";
               else
                  return "invalid character within the fractional part of a number";
               break;

            case state_exponent:
               if(c == '+' || c == '-')
                  state = state_exponent_sign;
               else if(is_digit(c))
                  state = state_exponent_digits;
               else
                  return "invalid character within the exponent of a number";
               break;

            case state_exponent_sign:
            case state_exponent_digits:
               if(is_digit(c))
                  state = state_exponent_digits;
               else if(state == state_exponent_digits && is_terminator(c))
                  done = true;
               else
                  return "invalid character within a number exponent";
               break;
            }
            return nullptr;
         }

         // Powers of ten that a double holds exactly.
         constexpr double exact_powers[] = {
            1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
         };

         // A number of the usual form (sign, digits, point, digits, exponent)
         // that starts with first and goes on in ready, up to the character
         // that ends it. Sets taken to the characters of ready it used (that
         // one included) and value as convert() would; false, touching
         // nothing, for anything else, which the character steps then read.
         bool read_common_number(char first, std::string_view ready, std::size_t &taken, char &last, double &value)
         {
            char const *p = ready.data();
            char const *const end = p + ready.size();
            char c = first;
            bool const negative = c == '-';
            // The mantissa takes every digit from the first that is not
            // zero on; with more than fifteen of them it is not used. The
            // marks are where p stood with c at a run's first character.
            auto const next = [&]() {
               if(p == end)
                  return false;
               c = *p++;
               return true;
            };
            if((c == '-' || c == '+') && !next())
               return false;
            std::uint64_t mantissa = 0;
            char const *const integer = p;
            while(c == '0')
            {
               if(!next())
                  return false;
            }
            char const *const integer_significant = p;
            while(is_digit(c))
            {
               mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
               if(!next())
                  return false;
            }
            std::ptrdiff_t significant = p - integer_significant;
            bool any_digit = p != integer;
            std::ptrdiff_t scale = 0;
            if(c == '.')
            {
               if(!next())
                  return false;
               char const *const fraction = p;
               if(significant == 0)
               {
                  while(c == '0')
                  {
                     if(!next())
                        return false;
                  }
               }
               char const *const fraction_significant = p;
               while(is_digit(c))
               {
                  mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                  if(!next())
                     return false;
               }
               significant += p - fraction_significant;
               scale = -(p - fraction);
               any_digit = any_digit || p != fraction;
            }
            if(!any_digit)
               return false;
            int exponent = 0;
            if(c == 'e' || c == 'E')
            {
               if(!next())
                  return false;
               bool const exponent_negative = c == '-';
               if((c == '-' || c == '+') && !next())
                  return false;
               if(!is_digit(c))
                  return false;
               while(is_digit(c))
               {
                  if(exponent < 100000)
                     exponent = exponent * 10 + (c - '0');
                  if(!next())
                     return false;
               }
               if(exponent_negative)
                  exponent = -exponent;
            }
            if(!is_terminator(c))
               return false;
            std::size_t const i = static_cast<std::size_t>(p - ready.data());
            std::ptrdiff_t const power = exponent + scale;
            if(significant == 0)
               value = negative ? -0.0 : 0.0;
            else if(significant <= 15 && power >= -22 && power <= 22)
            {
               // both operands exact, so one rounding: the correctly rounded
               // value, as from_chars and the stream give it
               double const m = static_cast<double>(mantissa);
               double const v = power >= 0 ? m * exact_powers[power] : m / exact_powers[-power];
               value = negative ? -v : v;
            }
            else if(significant <= 15 && power > 22 && power <= 22 + 15 &&
                    static_cast<double>(mantissa) * exact_powers[power - 22] <= 9007199254740991.0)
            {
               // the mantissa with the excess power is still an exact integer
               // (below 2 to the 53rd), so again one rounding
               double const v = static_cast<double>(mantissa) * exact_powers[power - 22] * exact_powers[22];
               value = negative ? -v : v;
            }
            else
            {
               char text[64];
               if(i + 1 > sizeof(text))
                  return false;
               text[0] = first;
               std::memcpy(text + 1, ready.data(), i - 1);
               convert(text, i, value);
            }
            taken = i;
            last = c;
            return true;
         }
      }

      void Number::format(std::ostream &out, bool, int) const
      { format_float(out, value, FloatFormat{.significant_digits = 15, .quote_specials = true, .decimal_places = 15}); }

      char Number::parse(std::istream &in, char first, int *row, int *column)
      {
         Source source(in, row, column);
         return parse_from(source, first);
      }

      char Number::parse_from(Source &source, char first)
      {

         // Most numbers and the character after them are in the buffer
         // already: read them there, and fall back to one character at a
         // time (which reports any fault) when they are not, or are odd.
         if(first != 0 && !is_space(first))
         {
            std::string_view const ready = source.ready();
            std::size_t taken;
            char last;
            if(read_common_number(first, ready, taken, last, value))
            {
               source.advance(taken);
               return last;
            }
         }

         state_type state = state_first;
         bool done = false;
         std::string text;
         char c = first;
         while(!done)
         {
            if(char const *fault = step(state, c, done))
               source.fail(fault);
            if(!done)
            {
               if(c != 0 && !is_space(c))
                  text.push_back(c);
               if(!source.next(c))
                  source.fail("syntax error parsing a number");
            }
         }
         convert(text.data(), text.size(), value);
         return c;
      }
   }
}
