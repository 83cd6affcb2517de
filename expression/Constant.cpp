/*
 * Turns the literals of an expression into typed values and writes constants back out as text.
 * Both literal constructors lead to read_literal, which looks at the first characters to choose
 * between an integer with a base, a quoted text and a decimal number, and passes the digits to
 * read_unsigned_32 or read_number_text. Malformed digits raise no error: the readers stop at the
 * first character they cannot use and keep what they have so far.
 */
#include "expression/Constant.h"

#include "core/Ascii.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace Qel::Expression
{
   namespace
   {
      using Ascii::is_digit;

      // Digits of the base up to the first other character, held at 32 bits.
      std::int64_t read_unsigned_32(char const *text, std::uint32_t length, int base)
      {
         std::uint64_t rtn = 0;
         for(std::uint32_t i = 0; i < length; ++i)
         {
            int const digit = Ascii::digit_value(text[i]);
            if(digit < 0 || digit >= base)
               break;
            rtn = rtn * std::uint64_t(base) + std::uint64_t(digit);
            // Tested after each digit, so rtn is at most 4294967295 before the next multiplication
            // and 64 bits cannot overflow. Nine F digits pass the limit at the ninth and give
            // 4294967295.
            if(rtn > 0xffffffffu)
               return 0xffffffffu;
         }
         return static_cast<std::int64_t>(rtn);
      }
   }

   double read_number_text(char const *text, std::uint32_t length)
   {
      std::uint32_t i = 0;
      while(i < length && Ascii::is_space(text[i]))
         ++i;
      std::string number;
      // from_chars accepts a minus sign but no plus, so a plus is skipped and not copied.
      if(i < length && (text[i] == '+' || text[i] == '-'))
      {
         if(text[i] == '-')
            number.push_back('-');
         ++i;
      }
      std::size_t digits = 0;
      std::size_t leading_digits = 0;
      bool seen_nonzero = false;
      while(i < length && is_digit(text[i]))
      {
         // Counts the digits before the point from the first nonzero one, so "0012" gives 2. The
         // range check at the end needs this as the size of the number.
         if(text[i] != '0')
            seen_nonzero = true;
         if(seen_nonzero)
            ++leading_digits;
         number.push_back(text[i++]);
         ++digits;
      }
      if(i < length && text[i] == '.')
      {
         number.push_back(text[i++]);
         while(i < length && is_digit(text[i]))
         {
            number.push_back(text[i++]);
            ++digits;
         }
      }
      if(digits == 0)
         return 0.0;
      long exponent = 0;
      if(i < length && (text[i] == 'e' || text[i] == 'E'))
      {
         // j runs ahead of what has been copied: the e goes into number once a digit is known to
         // follow, so "5e+" is still converted as "5".
         std::uint32_t j = i + 1;
         bool negative = false;
         if(j < length && (text[j] == '+' || text[j] == '-'))
            negative = text[j++] == '-';
         if(j < length && is_digit(text[j]))
         {
            number.push_back('e');
            if(negative)
               number.push_back('-');
            while(j < length && is_digit(text[j]))
            {
               // Stops growing at 999999 at the latest, so a long exponent cannot overflow; number
               // still receives all its digits.
               if(exponent < 100000)
                  exponent = exponent * 10 + (text[j] - '0');
               number.push_back(text[j++]);
            }
            if(negative)
               exponent = -exponent;
         }
      }
      double rtn = 0.0;
      auto const result = std::from_chars(number.data(), number.data() + number.size(), rtn);
      // from_chars leaves rtn unchanged in this case, so the result is chosen by size: "1e400"
      // sums to 401 and becomes infinity, "1e-400" sums to -399 and becomes zero.
      if(result.ec == std::errc::result_out_of_range)
      {
         // too large or too small for a double: the infinity or zero of its sign
         bool const negative = number[0] == '-';
         double const magnitude =
            exponent + long(leading_digits) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
         rtn = negative ? -magnitude : magnitude;
      }
      return rtn;
   }

   Constant::Constant(double value_, StrUni const &name_, int category_):
      name(name_),
      category(category_)
   {
      value.double_value = value_;
   }

   Constant::Constant(std::int64_t value_, StrUni const &name_, int category_):
      name(name_),
      category(category_)
   {
      value.type = OperandValue::value_int8;
      value.int_value = value_;
   }

   Constant::Constant(StrUni const &literal)
   {
      read_literal(literal.to_utf8());
   }

   Constant::Constant(StrAsc const &literal)
   {
      read_literal(literal);
   }

   void Constant::read_literal(StrAsc const &literal)
   {
      std::uint32_t const length = literal.length();
      char const *text = literal.c_str();
      if(length == 0)
         return;
      if(length > 2 && text[0] == '&')
      {
         int base = 0;
         if(text[1] == 'h' || text[1] == 'H')
            base = 16;
         else if(text[1] == 'b' || text[1] == 'B')
            base = 2;
         if(base != 0)
         {
            value.type = OperandValue::value_int8;
            value.int_value = read_unsigned_32(text + 2, length - 2, base);
         }
         // An unknown letter after the & also ends here, with the value as constructed; it is not
         // tried as a number.
         return;
      }
      // The minimum of 3 keeps the two quotes apart and length - 3 from wrapping. $"ab" has length
      // 5 and gives the 2 bytes from index 2.
      if(length > 2 && text[0] == '$' && text[1] == '"' && text[length - 1] == '"')
      {
         value.type = OperandValue::value_string;
         value.string_value.assign(text + 2, length - 3);
         return;
      }
      value.type = OperandValue::value_double;
      value.double_value = read_number_text(text, length);
   }

   void Constant::format(std::ostream &out) const
   {
      if(name.length() > 0)
         out << name.to_utf8();
      else
         Operand::format(out);
   }
}
