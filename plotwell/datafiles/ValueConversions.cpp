/*
 * Decodes values that need more than a plain load: two-byte decimal floats, floats in the opposite
 * byte order and interval texts. The functions share no state and report special or unusable input
 * through the return value alone, so a 0 from IntervalFromString may be a real zero interval or a
 * text that could not be used.
 */
#include "plotwell/datafiles/ValueConversions.h"

#include "plotwell/runtime/AsciiText.h"

#include <cstring>
#include <limits>

namespace Plotwell
{
   float FP2ToSingle(bool BigEndian, std::uint8_t const bytes[2]) noexcept
   {
      std::uint16_t const word = BigEndian ? static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1])
                                           : static_cast<std::uint16_t>(bytes[1] << 8 | bytes[0]);
      // The reserved words must be caught before the general decoding, which would turn 0x1FFF
      // into 8191.
      if(word == 0x1FFF)
         return std::numeric_limits<float>::infinity();
      if(word == 0x9FFF)
         return -std::numeric_limits<float>::infinity();
      if(word == 0x9FFE)
         return std::numeric_limits<float>::quiet_NaN();
      static float const scale[] = {1.0f, 10.0f, 100.0f, 1000.0f};
      // The exponent is the number of decimal places: 0x44D2 has exponent 2 and mantissa 1234,
      // giving 12.34.
      unsigned const exponent = (word >> 13) & 3;
      float const magnitude = static_cast<float>(word & 0x1FFF) / scale[exponent];
      return (word & 0x8000) != 0 ? -magnitude : magnitude;
   }

   float InvertSingle(float value) noexcept
   {
      unsigned char bytes[4];
      std::memcpy(bytes, &value, 4);
      unsigned char const reversed[4] = {bytes[3], bytes[2], bytes[1], bytes[0]};
      float result;
      std::memcpy(&result, reversed, 4);
      return result;
   }

   std::int64_t IntervalFromString(std::string_view text) noexcept
   {
      // Both lambdas eat from the front of the same view, so the calls below must keep their
      // order: blanks, count, blanks, unit.
      auto const skip_blanks = [&text] {
         while(!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
      };
      auto const take_part = [&text] {
         std::size_t const end = text.find(' ');
         std::string_view const part = text.substr(0, end);
         text.remove_prefix(part.size());
         return part;
      };
      skip_blanks();
      std::int64_t count = 0;
      if(!TryStrToInt64(take_part(), count))
         return 0;
      skip_blanks();
      std::string_view const unit = take_part();
      std::int64_t factor = 1000000000;
      if(SameText(unit, "DAY"))
         factor = 86400 * std::int64_t(1000000000);
      else if(SameText(unit, "HR"))
         factor = 3600 * std::int64_t(1000000000);
      else if(SameText(unit, "MIN"))
         factor = 60 * std::int64_t(1000000000);
      else if(SameText(unit, "MSEC"))
         factor = 1000000;
      else if(SameText(unit, "USEC"))
         factor = 1000;
      else if(SameText(unit, "NSEC"))
         factor = 1;
      std::int64_t result = 0;
      // The product is checked because a valid count can still overflow: 106751 DAY fits in 64
      // bits, 106752 DAY does not.
      if(__builtin_mul_overflow(count, factor, &result))
         return 0;
      return result;
   }
}
