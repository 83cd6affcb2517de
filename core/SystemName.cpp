/*
 * Encodes a name as UTF-8 in two steps: surrogate pairs are joined first, then each code point
 * becomes one to four bytes. Encoding the units directly would turn a pair into two three-byte
 * sequences.
 */
#include "core/SystemName.h"

#include "core/Utf16.h"

namespace Qel
{
   std::string system_name(StrUni const &name)
   {
      std::wstring const points(utf16_to_code_points(name.c_str(), name.length()));
      std::string rtn;
      rtn.reserve(points.size());
      for(wchar_t const w : points)
      {
         // Needs no upper check: the conversion yields nothing above U+10FFFF and has replaced
         // lone surrogates.
         std::uint32_t const cp = static_cast<std::uint32_t>(w);
         if(cp < 0x80)
            rtn.push_back(char(cp));
         else if(cp < 0x800)
         {
            // U+00E9 gives C3 A9.
            rtn.push_back(char(0xC0 | (cp >> 6)));
            rtn.push_back(char(0x80 | (cp & 0x3F)));
         }
         else if(cp < 0x10000)
         {
            rtn.push_back(char(0xE0 | (cp >> 12)));
            rtn.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            rtn.push_back(char(0x80 | (cp & 0x3F)));
         }
         else
         {
            // U+1F600 gives F0 9F 98 80.
            rtn.push_back(char(0xF0 | (cp >> 18)));
            rtn.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            rtn.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            rtn.push_back(char(0x80 | (cp & 0x3F)));
         }
      }
      return rtn;
   }
}
