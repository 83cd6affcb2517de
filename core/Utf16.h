#ifndef CORE_UTF16_H
#define CORE_UTF16_H

#include <cstddef>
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

   inline std::wstring utf16_to_code_points(std::wstring const &units)
   { return utf16_to_code_points(units.data(), units.size()); }
   inline std::wstring code_points_to_utf16(std::wstring const &points)
   { return code_points_to_utf16(points.data(), points.size()); }
}

#endif
