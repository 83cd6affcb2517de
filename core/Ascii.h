#ifndef CORE_ASCII_H
#define CORE_ASCII_H

#include <cstddef>
#include <string_view>

// Character tests and case changes of ASCII only, whatever locale the program
// has set. <cctype> follows the locale: under a Turkish one toupper('i') is
// not 'I', and some locales take bytes above 0x7F for space or letters. Text
// that the library reads (names, numbers, markup) must not change its meaning
// with the user's locale. Each function takes char, wchar_t or an int of
// either; values outside ASCII are no space, digit or letter.
namespace Qel::Ascii
{
   template <class Char>
   constexpr bool is_space(Char c)
   { return c == Char(' ') || (c >= Char('\t') && c <= Char('\r')); }

   template <class Char>
   constexpr bool is_digit(Char c)
   { return c >= Char('0') && c <= Char('9'); }

   template <class Char>
   constexpr bool is_upper(Char c)
   { return c >= Char('A') && c <= Char('Z'); }

   template <class Char>
   constexpr bool is_lower(Char c)
   { return c >= Char('a') && c <= Char('z'); }

   template <class Char>
   constexpr bool is_alpha(Char c)
   { return is_upper(c) || is_lower(c); }

   // The printable characters that are neither letters, digits nor space.
   template <class Char>
   constexpr bool is_punct(Char c)
   { return c >= Char('!') && c <= Char('~') && !is_alpha(c) && !is_digit(c); }

   // The value of a digit or letter in bases up to 36, -1 for anything else.
   template <class Char>
   constexpr int digit_value(Char c)
   {
      if(is_digit(c))
         return static_cast<int>(c - Char('0'));
      if(is_lower(c))
         return static_cast<int>(c - Char('a')) + 10;
      if(is_upper(c))
         return static_cast<int>(c - Char('A')) + 10;
      return -1;
   }

   // 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
   template <class Char>
   constexpr int hex_value(Char c)
   {
      int const value = digit_value(c);
      return value < 16 ? value : -1;
   }

   template <class Char>
   constexpr bool is_hex_digit(Char c)
   { return hex_value(c) >= 0; }

   template <class Char>
   constexpr Char to_upper(Char c)
   { return is_lower(c) ? Char(c - (Char('a') - Char('A'))) : c; }

   template <class Char>
   constexpr Char to_lower(Char c)
   { return is_upper(c) ? Char(c + (Char('a') - Char('A'))) : c; }

   // Equal but for the case of the letters a to z.
   constexpr bool equal_no_case(std::string_view a, std::string_view b)
   {
      if(a.size() != b.size())
         return false;
      for(std::size_t i = 0; i < a.size(); ++i)
         if(to_upper(a[i]) != to_upper(b[i]))
            return false;
      return true;
   }

   // The digits of hexadecimal text as the library writes it.
   inline constexpr char lower_hex_digits[] = "0123456789abcdef";
}

#endif
