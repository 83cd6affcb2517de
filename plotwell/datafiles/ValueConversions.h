#ifndef PLOTWELL_DATAFILES_VALUECONVERSIONS_H
#define PLOTWELL_DATAFILES_VALUECONVERSIONS_H

#include <cstdint>
#include <string_view>

namespace Plotwell
{
   // One FP2 value (the loggers' two-byte float) from its bytes as they lie
   // in the file: the first is the high byte when BigEndian. Sign in bit 15,
   // decimal exponent in bits 13-14, mantissa in 0-12; 0x1FFF is +INF,
   // 0x9FFF -INF, 0x9FFE NaN; 0x8000 is -0.0.
   float FP2ToSingle(bool BigEndian, std::uint8_t const bytes[2]) noexcept;

   // The same four bytes in reverse order.
   float InvertSingle(float value) noexcept;

   // Nanoseconds of an interval text such as "30 MIN": a whole number, blanks,
   // a unit (DAY, HR, MIN, SEC, MSEC, USEC, NSEC, any case; any other word
   // or none means seconds). A first part that is not a whole number, or a
   // result beyond 64 bits, gives 0.
   std::int64_t IntervalFromString(std::string_view text) noexcept;

   constexpr std::uint32_t CardinalMin(std::uint32_t a, std::uint32_t b) noexcept { return a < b ? a : b; }
   constexpr std::uint32_t CardinalMax(std::uint32_t a, std::uint32_t b) noexcept { return a > b ? a : b; }
}

#endif
