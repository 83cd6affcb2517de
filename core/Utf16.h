#ifndef CORE_UTF16_H
#define CORE_UTF16_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace Qel
{
   // The library keeps wide text as UTF-16 code units, one unit per wchar_t.
   // The toolkit and the system take whole code points per wchar_t. These two
   // functions are the only bridge between the forms.

   // Joins surrogate pairs into code points; a lone surrogate becomes U+FFFD.
   std::wstring utf16_to_code_points(wchar_t const *units, std::size_t count);

   // Splits code points above U+FFFF into surrogate pairs; a value that is no
   // code point (a surrogate, or above U+10FFFF) becomes U+FFFD.
   std::wstring code_points_to_utf16(wchar_t const *points, std::size_t count);

   // The arithmetic of surrogate pairs, on unit values of 16 bits.
   constexpr bool is_high_surrogate(std::uint32_t unit)
   { return unit >= 0xD800 && unit <= 0xDBFF; }
   constexpr bool is_low_surrogate(std::uint32_t unit)
   { return unit >= 0xDC00 && unit <= 0xDFFF; }
   constexpr bool is_surrogate(std::uint32_t unit)
   { return unit >= 0xD800 && unit <= 0xDFFF; }
   // The code point of a high and a low surrogate.
   constexpr std::uint32_t join_surrogates(std::uint32_t high, std::uint32_t low)
   { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }
   // The two halves of a code point from U+10000 to U+10FFFF.
   constexpr wchar_t high_surrogate_of(std::uint32_t point)
   { return static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10)); }
   constexpr wchar_t low_surrogate_of(std::uint32_t point)
   { return static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF)); }

   // The UTF-8 form of one value (a unit or a whole code point) in out,
   // which has room for four bytes; "?" for a value above 0x10FFFF. Its length.
   inline std::uint32_t encode_utf8_into(char *out, std::uint32_t value)
   {
      if(value <= 0x7F)
      {
         out[0] = static_cast<char>(value);
         return 1;
      }
      if(value <= 0x7FF)
      {
         out[0] = static_cast<char>(0xC0 | (value >> 6));
         out[1] = static_cast<char>(0x80 | (value & 0x3F));
         return 2;
      }
      if(value <= 0xFFFF)
      {
         out[0] = static_cast<char>(0xE0 | (value >> 12));
         out[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
         out[2] = static_cast<char>(0x80 | (value & 0x3F));
         return 3;
      }
      if(value <= 0x10FFFF)
      {
         out[0] = static_cast<char>(0xF0 | (value >> 18));
         out[1] = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
         out[2] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
         out[3] = static_cast<char>(0x80 | (value & 0x3F));
         return 4;
      }
      out[0] = '?';
      return 1;
   }

   inline std::wstring utf16_to_code_points(std::wstring const &units)
   { return utf16_to_code_points(units.data(), units.size()); }
   inline std::wstring code_points_to_utf16(std::wstring const &points)
   { return code_points_to_utf16(points.data(), points.size()); }
}

#endif
