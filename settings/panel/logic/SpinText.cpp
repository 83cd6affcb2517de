/*
 * Parses a signed decimal number in one pass, clamping to the 32-bit range instead of failing.
 */
#include "settings/panel/logic/SpinText.h"

#include "core/Ascii.h"

#include <limits>

std::int32_t read_spin_text(std::string_view text)
{
   std::size_t pos = 0;
   while(pos < text.size() && Qel::Ascii::is_space(text[pos]))
      ++pos;
   bool negative = false;
   if(pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
   {
      negative = text[pos] == '-';
      ++pos;
   }
   // Counted past the limit only as far as needed to know it was passed.
   std::int64_t const limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                       : std::numeric_limits<std::int32_t>::max();
   std::int64_t magnitude = 0;
   while(pos < text.size() && Qel::Ascii::is_digit(text[pos]))
   {
      // Past the limit the digits are still consumed but no longer added, so the 64-bit value
      // cannot overflow.
      if(magnitude <= limit)
         magnitude = magnitude * 10 + (text[pos] - '0');
      ++pos;
   }
   // After "-" the limit is 2147483648, so "-2147483648" is exact; "2147483648" becomes
   // 2147483647.
   if(magnitude > limit)
      magnitude = limit;
   return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
