/*
 * Compares, trims and converts text byte by byte, folding case with the ASCII helpers rather than
 * a locale. The parsers return false for text they do not accept and then leave the caller's value
 * as it was, so a default set beforehand survives. TryStrToInt narrows what TryStrToInt64 reads,
 * and TryStrToFloat checks the syntax itself before std::from_chars computes the number.
 */
#include "plotwell/runtime/AsciiText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Plotwell
{
   std::string UpperCase(std::string_view text)
   {
      std::string result(text);
      for(char &c: result)
         c = AsciiUpper(c);
      return result;
   }

   std::string LowerCase(std::string_view text)
   {
      std::string result(text);
      for(char &c: result)
         c = AsciiLower(c);
      return result;
   }

   bool SameText(std::string_view a, std::string_view b) noexcept
   {
      if(a.size() != b.size())
         return false;
      for(std::size_t i = 0; i < a.size(); ++i)
         if(AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
      return true;
   }

   // The size test comes first so that the substring has the prefix's full length. An empty prefix
   // matches every text.
   bool StartsText(std::string_view prefix, std::string_view text) noexcept
   {
      return text.size() >= prefix.size() && SameText(prefix, text.substr(0, prefix.size()));
   }

   // Returns a view into the caller's characters, which must outlive it; text of blanks alone
   // gives an empty view.
   std::string_view Trim(std::string_view text) noexcept
   {
      // Control characters count as blanks too. Without the unsigned cast, bytes from 0x80 up
      // would be negative where char is signed, and UTF-8 letters would be trimmed away.
      auto const is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
      while(!text.empty() && is_blank(text.front()))
         text.remove_prefix(1);
      while(!text.empty() && is_blank(text.back()))
         text.remove_suffix(1);
      return text;
   }

   // Takes an optional sign and decimal digits only; blanks are refused, unlike in TryStrToFloat.
   bool TryStrToInt64(std::string_view text, std::int64_t &value) noexcept
   {
      bool negative = false;
      if(!text.empty() && (text.front() == '+' || text.front() == '-'))
      {
         negative = text.front() == '-';
         text.remove_prefix(1);
      }
      if(text.empty())
         return false;
      std::uint64_t magnitude = 0;
      // The negative side reaches one further: 9223372036854775808 is accepted only after a minus
      // sign.
      std::uint64_t const limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
      for(char c: text)
      {
         if(!IsAsciiDigit(c))
            return false;
         unsigned const digit = static_cast<unsigned>(c - '0');
         // Tests before multiplying, so magnitude * 10 + digit never exceeds the limit. For a
         // positive number at 922337203685477580, a next digit 7 passes, while 8 lowers the bound
         // to 922337203685477579 and is refused.
         if(magnitude > (limit - digit) / 10)
            return false;
         magnitude = magnitude * 10 + digit;
      }
      // Negating while still unsigned lets the lowest value through, whose magnitude has no
      // positive std::int64_t.
      value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
      return true;
   }

   bool TryStrToInt(std::string_view text, std::int32_t &value) noexcept
   {
      std::int64_t wide = 0;
      if(!TryStrToInt64(text, wide) || wide < std::numeric_limits<std::int32_t>::min()
         || wide > std::numeric_limits<std::int32_t>::max())
         return false;
      value = static_cast<std::int32_t>(wide);
      return true;
   }

   bool TryStrToFloat(std::string_view text, double &value, char decimal_separator) noexcept
   {
      text = Trim(text);
      bool negative = false;
      std::string_view body = text;
      if(!body.empty() && (body.front() == '+' || body.front() == '-'))
      {
         negative = body.front() == '-';
         body.remove_prefix(1);
      }
      // A sign before NAN is accepted and has no effect.
      if(SameText(body, "NAN"))
      {
         value = std::numeric_limits<double>::quiet_NaN();
         return true;
      }
      if(SameText(body, "INF"))
      {
         value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
         return true;
      }
      // Checked by hand: from_chars would also take "inf", hex forms and the like.
      // The decimal exponent of the first significant digit is kept for texts
      // beyond the range of a double.
      // Where the text is the number as from_chars reads it (a point, no
      // plus sign), it is read as it stands; else it is written anew.
      bool const as_it_stands = decimal_separator == '.' && !text.empty() && text.front() != '+';
      std::string plain;
      auto put = [&](char c) {
         if(!as_it_stands)
            plain += c;
      };
      if(negative)
         put('-');
      std::size_t i = 0;
      std::size_t digits = 0;
      std::int64_t magnitude = 0;     // 10^magnitude <= |value| < 10^(magnitude + 1), roughly
      bool significant = false;
      // Leading zeros do not count: "0012" ends with magnitude 1.
      while(i < body.size() && IsAsciiDigit(body[i]))
      {
         if(significant)
            ++magnitude;
         else if(body[i] != '0')
            significant = true;
         put(body[i++]), ++digits;
      }
      if(i < body.size() && body[i] == decimal_separator)
      {
         put('.');
         ++i;
         while(i < body.size() && IsAsciiDigit(body[i]))
         {
            if(!significant)
            {
               // Each fraction digit up to and including the first nonzero one lowers the
               // magnitude: "0.005" gives -3.
               --magnitude;
               significant = body[i] != '0';
            }
            put(body[i++]), ++digits;
         }
      }
      // One digit on either side of the separator is enough, so "5." and ".5" pass and "." alone
      // fails.
      if(digits == 0)
         return false;
      if(i < body.size() && (body[i] == 'e' || body[i] == 'E'))
      {
         put('e');
         ++i;
         bool exponent_negative = false;
         if(i < body.size() && (body[i] == '+' || body[i] == '-'))
         {
            exponent_negative = body[i] == '-';
            put(body[i++]);
         }
         std::size_t exponent_digits = 0;
         std::int64_t exponent = 0;
         while(i < body.size() && IsAsciiDigit(body[i]))
         {
            // Stops accumulating at seven digits, so a very long exponent cannot overflow; the
            // digits are still consumed and passed on.
            if(exponent < 1000000)
               exponent = exponent * 10 + (body[i] - '0');
            put(body[i++]), ++exponent_digits;
         }
         if(exponent_digits == 0)
            return false;
         magnitude += exponent_negative ? -exponent : exponent;
      }
      // Leftover characters refuse the whole text, such as "1.5" when the separator is a comma.
      if(i != body.size())
         return false;
      std::string_view const number = as_it_stands ? text : std::string_view(plain);
      double result = 0;
      auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
      if(end != number.data() + number.size())
         return false;
      // from_chars leaves result unset here, so the magnitude decides: "1e400" has 400 and becomes
      // infinity, "1e-400" has -400 and becomes zero.
      if(error == std::errc::result_out_of_range)
      {
         // Too large becomes infinite, too small zero, as the number text says.
         result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
         if(negative)
            result = -result;
      }
      else if(error != std::errc())
         return false;
      value = result;
      return true;
   }

   std::string IntToStr(std::int64_t value)
   {
      // The longest value takes 20 characters with its sign. to_chars writes no terminator, hence
      // the string built from the range.
      char buffer[24];
      auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
      (void)error;
      return std::string(buffer, end);
   }

   // The digits argument is a minimum width: 255 with 4 gives "00FF", and longer results are not
   // cut.
   std::string IntToHex(std::uint64_t value, int digits)
   {
      static char const hex[] = "0123456789ABCDEF";
      std::string result;
      // Runs at least once, so zero gives "0".
      do
      {
         result.insert(result.begin(), hex[value & 15]);
         value >>= 4;
      } while(value != 0);
      if(static_cast<int>(result.size()) < digits)
         result.insert(0, static_cast<std::size_t>(digits) - result.size(), '0');
      return result;
   }
}
