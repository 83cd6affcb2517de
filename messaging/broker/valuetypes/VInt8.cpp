/*
 * Converts between a value's 8 stored bytes and a 64-bit integer, with the data type choosing the
 * byte order. Reading goes through int8_of, which also serves values that are not a VInt8.
 */
#include "messaging/broker/valuetypes/VInt8.h"

#include "core/DataTypes.h"
#include "core/NumberFormats.h"

namespace Ivra::Broker::ValueTypes
{
   std::int64_t int8_of(Value const &value)
   {
      if(value.get_size() < 8)
         return 0;
      std::uint8_t const *bytes = value.get_storage();
      return value.get_type() == Qel::QelInt8Lsf ? Qel::read_int8_lsf(bytes) : Qel::read_int8_msf(bytes);
   }

   std::int64_t VInt8::get_value() const
   { return int8_of(*this); }

   void VInt8::set_value(std::int64_t value)
   {
      // Storage is never widened here: a shorter field keeps its bytes.
      if(get_size() < 8)
         return;
      bool const lsf = get_type() == Qel::QelInt8Lsf;
      auto bits = static_cast<std::uint64_t>(value);
      // Takes the lowest byte first. For the value 1, the byte 0x01 lands at index 0 when lsf is
      // set and at index 7 otherwise.
      for(int i = 0; i < 8; ++i)
      {
         get_storage()[lsf ? i : 7 - i] = static_cast<std::uint8_t>(bits & 0xff);
         bits >>= 8;
      }
   }
}
