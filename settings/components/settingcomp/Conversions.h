#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_CONVERSIONS_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_CONVERSIONS_H

#include "core/NumberText.h"
#include "core/StrAsc.h"
#include "core/StrBin.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <type_traits>

// Value conversions and text helpers that the component types share.
namespace Qel::Prydon::SettingComp::Conversions
{
   // True when x truncated toward zero is a value of the integer type T.
   template <class T>
   bool fits_integer(double x)
   {
      if(!is_finite(x))
         return false;
      double const t = std::trunc(x);
      return t >= static_cast<double>(std::numeric_limits<T>::min()) &&
         t <= static_cast<double>(std::numeric_limits<T>::max());
   }

   // x truncated toward zero into the integer type T, held at T's limits;
   // NaN gives 0.
   template <class T>
   T saturate_integer(double x)
   {
      if(is_nan(x))
         return 0;
      if(x <= static_cast<double>(std::numeric_limits<T>::min()))
         return std::numeric_limits<T>::min();
      // 2^63 and 2^64 are exact doubles; max() of the wide types is not.
      double const above = std::ldexp(1.0, std::numeric_limits<T>::digits);
      if(x >= above)
         return std::numeric_limits<T>::max();
      return static_cast<T>(x);
   }

   // The nearest single; values beyond its range become infinities, as the
   // conversion rounds them (the cast itself is undefined there).
   inline float to_float(double x)
   {
      // Half a unit above the largest single rounds to infinity.
      double const overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
      if(x >= overflow)
         return std::numeric_limits<float>::infinity();
      if(x <= -overflow)
         return -std::numeric_limits<float>::infinity();
      if(x > std::numeric_limits<float>::max())
         return std::numeric_limits<float>::max();
      if(x < -std::numeric_limits<float>::max())
         return -std::numeric_limits<float>::max();
      return static_cast<float>(x);
   }

   // Value of the arithmetic type From as the type To: integers wrap, bools
   // give 0 or 1, floating values truncate and are held at To's limits.
   template <class To, class From>
   To convert(From value)
   {
      if constexpr(std::is_same_v<To, bool>)
         return value != From(0) || (std::is_floating_point_v<From> && value != value);
      else if constexpr(std::is_floating_point_v<From> && std::is_integral_v<To>)
         return saturate_integer<To>(static_cast<double>(value));
      else if constexpr(std::is_same_v<To, float> && std::is_same_v<From, double>)
         return to_float(value);
      else
         return static_cast<To>(value);
   }

   // The length of the longest start of text no longer than limit bytes
   // that does not end inside a UTF-8 character.
   inline std::uint32_t utf8_cut_length(StrAsc const &text, std::uint32_t limit)
   {
      if(text.length() <= limit)
         return text.length();
      std::uint32_t len = limit;
      // Back over continuation bytes to the lead byte of the cut character;
      // text that is not UTF-8 is cut where the limit says.
      for(std::uint32_t back = 0; back < 4 && len > 0; ++back)
      {
         unsigned char const c = static_cast<unsigned char>(text[len]);
         if((c & 0xC0) != 0x80)
            return len;
         --len;
      }
      unsigned char const c = static_cast<unsigned char>(text[len]);
      return (c & 0xC0) != 0x80 ? len : limit;
   }

   // Appends the rest of the stream, in blocks of 1024 bytes. Reading stops
   // once more than limit bytes were taken; returns false then.
   template <class Bytes>
   bool read_rest(std::istream &in, Bytes &dest, std::uint32_t limit)
   {
      char block[1024];
      while(in)
      {
         in.read(block, sizeof block);
         std::streamsize const got = in.gcount();
         if(got <= 0)
            break;
         dest.append(block, static_cast<std::uint32_t>(got));
         if(dest.length() > limit)
            return false;
      }
      return true;
   }

   // Removes ASCII white space from the end.
   void trim_right(StrAsc &text);

   // Removes ASCII white space from both ends.
   void trim(StrAsc &text);

   // One word: leading white space skipped, the word up to the next white
   // space, which is consumed. False when there is no word.
   bool read_word(std::istream &in, StrAsc &word);
}

#endif
