/*
 * Converts wide text between UTF-16 units and whole code points. Both directions replace what they
 * cannot pair or encode with U+FFFD instead of failing, so the result holds no lone surrogate.
 */
#include "core/Utf16.h"

#include <cstdint>

namespace Qel
{
   namespace
   {
      constexpr wchar_t replacement = 0xFFFD;
   }

   std::wstring utf16_to_code_points(wchar_t const *units, std::size_t count)
   {
      std::wstring rtn;
      rtn.reserve(count);
      for(std::size_t i = 0; i < count; ++i)
      {
         // Just the low 16 bits count as the unit.
         std::uint32_t const u = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
         if(is_high_surrogate(u) && i + 1 < count && is_low_surrogate(static_cast<std::uint32_t>(units[i + 1]) & 0xFFFF))
         {
            // Stepping i here keeps the loop from meeting the low half again. D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            std::uint32_t const low = static_cast<std::uint32_t>(units[++i]) & 0xFFFF;
            rtn.push_back(static_cast<wchar_t>(join_surrogates(u, low)));
         }
         else if(is_surrogate(u))
            rtn.push_back(replacement);
         else
            rtn.push_back(static_cast<wchar_t>(u));
      }
      return rtn;
   }

   std::wstring code_points_to_utf16(wchar_t const *points, std::size_t count)
   {
      std::wstring rtn;
      // A lower bound: each point above U+FFFF needs one unit more.
      rtn.reserve(count);
      for(std::size_t i = 0; i < count; ++i)
      {
         // Unsigned, so a negative wchar_t falls into the last branch.
         std::uint32_t const cp = static_cast<std::uint32_t>(points[i]);
         if(cp < 0x10000)
            rtn.push_back(is_surrogate(cp) ? replacement : static_cast<wchar_t>(cp));
         else if(cp <= 0x10FFFF)
         {
            rtn.push_back(high_surrogate_of(cp));
            rtn.push_back(low_surrogate_of(cp));
         }
         else
            rtn.push_back(replacement);
      }
      return rtn;
   }
}
