/*
 * Reads optionally signed decimal or hexadecimal text into 32 bits, one character at a time.
 * StrToIntDef wraps TryStrToIntText and swaps a failure for the caller's default. The caller's
 * value is written only on success.
 */
#include "plotwell/runtime/IntegerText.h"

#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   namespace
   {
      int hex_digit(char c) noexcept
      {
         if(IsAsciiDigit(c))
            return c - '0';
         char const upper = AsciiUpper(c);
         if(upper >= 'A' && upper <= 'F')
            return upper - 'A' + 10;
         return -1;
      }
   }

   bool TryStrToIntText(std::string_view text, std::int32_t &value) noexcept
   {
      while(!text.empty() && text.front() == ' ')
         text.remove_prefix(1);
      bool negative = false;
      if(!text.empty() && (text.front() == '+' || text.front() == '-'))
      {
         negative = text.front() == '-';
         text.remove_prefix(1);
      }
      bool hex = false;
      if(!text.empty() && text.front() == '$')
         hex = true, text.remove_prefix(1);
      else if(text.size() >= 2 && text[0] == '0' && AsciiUpper(text[1]) == 'X')
         hex = true, text.remove_prefix(2);
      else if(!text.empty() && AsciiUpper(text.front()) == 'X')
         hex = true, text.remove_prefix(1);
      if(text.empty())
         return false;
      std::uint64_t magnitude = 0;
      // A minus sign allows one more in decimal, so "-2147483648" fits while "2147483648" fails.
      // Checking after each digit keeps magnitude within 32 bits before the next multiplication,
      // so the 64-bit product cannot overflow.
      std::uint64_t const limit = hex ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
      for(char c: text)
      {
         int const digit = hex ? hex_digit(c) : IsAsciiDigit(c) ? c - '0' : -1;
         if(digit < 0)
            return false;
         magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
         if(magnitude > limit)
            return false;
      }
      std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
      // Negating as unsigned wraps instead of overflowing: 0x80000000 stays itself and becomes the
      // lowest int32, and "-$1" gives 0xFFFFFFFF, which is -1.
      if(negative)
         bits = 0u - bits;
      value = static_cast<std::int32_t>(bits);
      return true;
   }

   std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value) noexcept
   {
      std::int32_t value = 0;
      return TryStrToIntText(text, value) ? value : default_value;
   }
}
