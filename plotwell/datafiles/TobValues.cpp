/*
 * Turns the raw bytes of one record field into display text or a double, choosing the decoding by
 * the field's type code. TobFieldText and TobFieldNumber each switch on that code, and both lean
 * on the small loaders in the unnamed namespace, which put values together low byte first whatever
 * the host's own order. Callers must supply at least the type's full width, since the size
 * argument is consulted for ASCII alone. Date-times pass through a nanosecond count before they
 * become a day number.
 */
#include "plotwell/datafiles/TobValues.h"

#include "plotwell/datafiles/ValueConversions.h"
#include "plotwell/runtime/Formatter.h"

#include <cmath>
#include <cstring>

namespace Plotwell
{
   namespace
   {
      float single(std::uint8_t const *bytes) noexcept
      {
         // The bits are gathered in an integer and copied over with memcpy, because bytes may lie
         // at any alignment and a pointer cast would break the aliasing rules.
         std::uint32_t const bits = LoadLE32(bytes);
         float value = 0;
         std::memcpy(&value, &bits, 4);
         return value;
      }

      double ieee8(std::uint8_t const *bytes) noexcept
      {
         std::uint64_t const bits = std::uint64_t(LoadLE32(bytes)) | std::uint64_t(LoadLE32(bytes + 4)) << 32;
         double value = 0;
         std::memcpy(&value, &bits, 8);
         return value;
      }

      std::int64_t sec_nano(std::uint8_t const *bytes) noexcept
      {
         // The first word is whole seconds, the second nanoseconds. Seconds are widened before
         // multiplying, as 5 s is already 5000000000, beyond 32 bits; even the largest unsigned
         // second count fits in the signed 64-bit result.
         return static_cast<std::int64_t>(LoadLE32(bytes)) * 1000000000 + LoadLE32(bytes + 4);
      }

      std::string boolean(bool value, std::int64_t number, bool bool_strings)
      {
         if(bool_strings)
            return value ? "True" : "False";
         return std::to_string(number);
      }
   }

   TDateTime TobNanosecondsToDateTime(std::int64_t nanoseconds) noexcept
   {
      // The count becomes a double before the division so that the time of day survives as the
      // fraction: 129600000000000 ns (36 hours) gives 1.5 + 32874 = 32875.5, noon of the second
      // day.
      return static_cast<double>(nanoseconds) / 86400000000000.0 + 32874;
   }

   TColumnFormatType TobColumnFormat(TFieldDataType type) noexcept
   {
      switch(type)
      {
      case dtIEEE4:
      case dtIEEE4L:
      case dtIEEE4B:
      case dtFP2:
         return cfFloat;
      case dtSecNano:
      case dtNSec:
         return cfDateTime;
      case dtAscii:
         return cfString;
      case dtBool8:
         return cfBool8;
      case dtBool4:
      case dtBool2:
      case dtBool:
         return cfBoolean;
      default:
         return cfInt;
      }
   }

   std::string TobFieldText(TFieldDataType type, std::uint8_t const *bytes, std::uint32_t size,
      std::string_view format, bool bool_strings)
   {
      switch(type)
      {
      case dtIEEE4:
      case dtIEEE4L:
         return FormatFloat(format, single(bytes));
      case dtIEEE4B:
         // The bytes are loaded low byte first and then reversed, so 3F 80 00 00 in the file reads
         // as 1.0.
         return FormatFloat(format, InvertSingle(single(bytes)));
      case dtFP2:
         return FormatFloat(format, FP2ToSingle(true, bytes));
      case dtIEEE8:
         return FormatFloat(format, ieee8(bytes));
      case dtShort:
      case dtInt2:
         // The cast restores the sign: FF FF prints as -1 here and as 65535 in the unsigned case
         // below.
         return std::to_string(static_cast<std::int16_t>(LoadLE16(bytes)));
      case dtUShort:
      case dtUInt2:
         return std::to_string(LoadLE16(bytes));
      case dtInt4:
      case dtLong:
         return std::to_string(static_cast<std::int32_t>(LoadLE32(bytes)));
      case dtUint4:
      case dtULong:
         return std::to_string(LoadLE32(bytes));
      case dtSecNano:
      case dtNSec:
         return FormatDateTime(format, TobNanosecondsToDateTime(sec_nano(bytes)));
      case dtAscii:
      {
         // The text ends at the first zero byte or after size bytes, so a field that fills its
         // whole width needs no terminator.
         std::size_t length = 0;
         while(length < size && bytes[length] != 0)
            ++length;
         // Starts as length + 2 quote characters and overwrites the inner ones, leaving one at
         // each end; an empty field gives just the two quotes.
         std::string text(length + 2, '"');
         text.replace(1, length, reinterpret_cast<char const *>(bytes), length);
         return text;
      }
      case dtBool8:
      {
         // Bit 0 is the leftmost character, the reverse of usual binary notation: 0x05 gives
         // "10100000".
         std::string bits(8, '0');
         for(int b = 0; b < 8; ++b)
            if(bytes[0] & (1 << b))
               bits[static_cast<std::size_t>(b)] = '1';
         return bits;
      }
      case dtBool4:
      {
         auto const value = static_cast<std::int32_t>(LoadLE32(bytes));
         return boolean(value != 0, value, bool_strings);
      }
      case dtBool2:
      {
         auto const value = static_cast<std::int16_t>(LoadLE16(bytes));
         return boolean(value != 0, value, bool_strings);
      }
      case dtBool:
         // Any nonzero byte is true and prints as -1 when words are not wanted.
         return boolean(bytes[0] != 0, bytes[0] ? -1 : 0, bool_strings);
      case dtBNSec:
         break;
      }
      return std::string();
   }

   double TobFieldNumber(TFieldDataType type, std::uint8_t const *bytes) noexcept
   {
      switch(type)
      {
      case dtIEEE4:
         return single(bytes);
      case dtIEEE4B:
         return InvertSingle(single(bytes));
      case dtFP2:
         return FP2ToSingle(true, bytes);
      case dtIEEE8:
         return ieee8(bytes);
      case dtShort:
      case dtInt2:
      case dtBool2:
         return static_cast<std::int16_t>(LoadLE16(bytes));
      case dtUShort:
      case dtUInt2:
         return LoadLE16(bytes);
      case dtInt4:
      case dtLong:
      case dtBool4:
         return static_cast<std::int32_t>(LoadLE32(bytes));
      case dtUint4:
      case dtULong:
         return LoadLE32(bytes);
      case dtSecNano:
      case dtNSec:
         // A double holds whole numbers exactly only up to 2^53, about 104 days in nanoseconds; a
         // count near 10^18 is rounded to a multiple of 128 ns.
         return static_cast<double>(sec_nano(bytes));
      case dtBool8:
         // Read as signed, so a byte with bit 7 set comes out negative: 0xFF is -1.
         return static_cast<std::int8_t>(bytes[0]);
      case dtBool:
         return bytes[0];
      default:
         return std::nan("");
      }
   }
}
