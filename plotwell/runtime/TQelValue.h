#ifndef PLOTWELL_RUNTIME_TQELVALUE_H
#define PLOTWELL_RUNTIME_TQELVALUE_H

#include <cstdint>
#include <string>

namespace Plotwell
{
   enum class TVarType : std::uint8_t
   {
      vt_String,
      vt_WideString,
      vt_Integer,
      vt_SmallInt,
      vt_Int64,
      vt_Cardinal,
      vt_Word,
      vt_Byte,
      vt_Boolean,
      vt_Double,
      vt_Extended
   };

   // A settings value: one kind tag and one value of that kind. The two
   // text kinds point to zero-terminated UTF-16 text the record does not own.
   struct TQelValue
   {
      TVarType Kind = TVarType::vt_Integer;
      union
      {
         char16_t const *AsString;
         char16_t const *AsWideString;
         std::int32_t AsInteger;
         std::int16_t AsSmallInt;
         std::int64_t AsInt64;
         std::uint32_t AsCardinal;
         std::uint16_t AsWord;
         std::uint8_t AsByte;
         bool AsBoolean;
         double AsDouble;
         long double AsExtended;
      };

      TQelValue(): AsInt64(0) {}

      // The text AsString points to as UTF-8 (empty for a null pointer); an
      // unpaired surrogate, which UTF-8 cannot carry, becomes U+FFFD.
      std::string AsUTF8() const;
      // The same text there and back: UTF-16 with those replacements made.
      std::u16string AsStr() const;
   };
}

#endif
