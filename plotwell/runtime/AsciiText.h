#ifndef PLOTWELL_RUNTIME_ASCIITEXT_H
#define PLOTWELL_RUNTIME_ASCIITEXT_H

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // Letter case and digits of ASCII alone, whatever the program's locale
   // says: a Turkish locale must not turn "i" into a dotted capital.
   constexpr bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
   constexpr bool IsAsciiUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
   constexpr bool IsAsciiLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
   constexpr bool IsAsciiLetter(char c) noexcept { return IsAsciiUpper(c) || IsAsciiLower(c); }
   constexpr char AsciiUpper(char c) noexcept { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
   constexpr char AsciiLower(char c) noexcept { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

   // The continuation bytes that follow a UTF-8 lead byte (0xC2 to 0xFD
   // taken as leads, the old 5- and 6-byte forms included); 0 for others.
   constexpr int Utf8ContinuationBytes(unsigned char lead) noexcept
   {
      return lead < 0xC2 || lead > 0xFD ? 0 : lead >= 0xFC ? 5 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
   }

   std::string UpperCase(std::string_view text);
   std::string LowerCase(std::string_view text);

   // Equal but for the case of ASCII letters.
   bool SameText(std::string_view a, std::string_view b) noexcept;

   // Whether text starts with prefix, ignoring the case of ASCII letters.
   bool StartsText(std::string_view prefix, std::string_view text) noexcept;

   // Without leading and trailing blanks and control characters.
   std::string_view Trim(std::string_view text) noexcept;

   // An optional sign and decimal digits, nothing else; false on overflow.
   bool TryStrToInt64(std::string_view text, std::int64_t &value) noexcept;
   bool TryStrToInt(std::string_view text, std::int32_t &value) noexcept;

   // A decimal number with an optional sign, fraction and exponent, written
   // with the given decimal separator, blanks around it allowed; also "NAN"
   // and "INF" with an optional sign.
   bool TryStrToFloat(std::string_view text, double &value, char decimal_separator = '.') noexcept;

   // Decimal text of a number.
   std::string IntToStr(std::int64_t value);

   // Upper-case hexadecimal, at least digits long.
   std::string IntToHex(std::uint64_t value, int digits);
}

#endif
