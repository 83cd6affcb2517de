#ifndef PLOTWELL_RUNTIME_INTEGERTEXT_H
#define PLOTWELL_RUNTIME_INTEGERTEXT_H

#include <cstdint>
#include <string_view>

namespace Plotwell
{
   // A 32-bit integer as settings files have always written it: leading
   // blanks, an optional "+" or "-", then decimal digits, or hexadecimal
   // digits after "$", "0x" or "x" (either case). Decimal text must fit
   // the signed range; hexadecimal text may use all 32 bits ("$FFFFFFFF"
   // is -1), as older files wrote colours that way. Anything else, trailing
   // blanks included, is no integer.
   bool TryStrToIntText(std::string_view text, std::int32_t &value) noexcept;

   // The value, or the default when the text is no integer.
   std::int32_t StrToIntDef(std::string_view text, std::int32_t default_value) noexcept;
}

#endif
