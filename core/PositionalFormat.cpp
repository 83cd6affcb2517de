/*
 * Finds numbered placeholders with one scanner, placeholder_at, that serves both filling them in
 * and listing them. On a match the callers jump behind the closing percent sign, otherwise they
 * advance by one character.
 */
#include "core/PositionalFormat.h"

#include <vector>

namespace Qel
{
   namespace
   {
      // When a placeholder starts at pos, its number and the position after it.
      bool placeholder_at(char const *text, std::uint32_t len, std::uint32_t pos, std::uint32_t &number, std::uint32_t &next)
      {
         if(text[pos] != '%')
            return false;
         std::uint32_t i = pos + 1;
         std::uint32_t value = 0;
         // Stops after nine digits, so the value is at most 999999999 and cannot overflow; a tenth
         // digit then fails the test for the closing sign.
         while(i < len && text[i] >= '0' && text[i] <= '9' && i - pos <= 9)
            value = value * 10 + static_cast<std::uint32_t>(text[i++] - '0');
         // Zero is refused because numbers count from 1 and the caller indexes with number - 1.
         if(i == pos + 1 || i >= len || text[i] != '%' || value == 0)
            return false;
         number = value;
         next = i + 1;
         return true;
      }
   }

   StrAsc format_positional(StrAsc const &text, std::initializer_list<char const *> args)
   {
      std::vector<char const *> const values(args);
      StrAsc rtn;
      char const *const chars = text.c_str();
      std::uint32_t const len = text.length();
      std::uint32_t pos = 0;
      while(pos < len)
      {
         std::uint32_t number, next;
         // The number is set only on a match, so it must be tested second. After a mismatch just
         // one character is copied: in "%%1%" the first sign stays and "%1%" is still filled.
         if(placeholder_at(chars, len, pos, number, next) && number <= values.size())
         {
            rtn.append(values[number - 1]);
            pos = next;
         }
         else
            rtn.append_char(chars[pos++]);
      }
      return rtn;
   }

   std::set<std::uint32_t> placeholders_of(StrAsc const &text)
   {
      std::set<std::uint32_t> rtn;
      char const *const chars = text.c_str();
      std::uint32_t const len = text.length();
      std::uint32_t pos = 0;
      while(pos < len)
      {
         std::uint32_t number, next;
         if(placeholder_at(chars, len, pos, number, next))
         {
            rtn.insert(number);
            pos = next;
         }
         else
            ++pos;
      }
      return rtn;
   }
}
