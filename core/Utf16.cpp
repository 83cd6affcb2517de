#include "core/Utf16.h"

#include <cstdint>

namespace Qel
{
   namespace
   {
      constexpr wchar_t replacement = 0xFFFD;

      bool is_high(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
      bool is_low(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
   }

   std::wstring utf16_to_code_points(wchar_t const *units, std::size_t count)
   {
      std::wstring rtn;
      rtn.reserve(count);
      for(std::size_t i = 0; i < count; ++i)
      {
         std::uint32_t const u = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
         if(is_high(u) && i + 1 < count && is_low(static_cast<std::uint32_t>(units[i + 1]) & 0xFFFF))
         {
            std::uint32_t const low = static_cast<std::uint32_t>(units[++i]) & 0xFFFF;
            rtn.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
         }
         else if(is_high(u) || is_low(u))
            rtn.push_back(replacement);
         else
            rtn.push_back(static_cast<wchar_t>(u));
      }
      return rtn;
   }

   std::wstring code_points_to_utf16(wchar_t const *points, std::size_t count)
   {
      std::wstring rtn;
      rtn.reserve(count);
      for(std::size_t i = 0; i < count; ++i)
      {
         std::uint32_t const cp = static_cast<std::uint32_t>(points[i]);
         if(cp < 0x10000)
            rtn.push_back(is_high(cp) || is_low(cp) ? replacement : static_cast<wchar_t>(cp));
         else if(cp <= 0x10FFFF)
         {
            rtn.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
            rtn.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
         }
         else
            rtn.push_back(replacement);
      }
      return rtn;
   }
}
