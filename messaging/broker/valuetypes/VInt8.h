#ifndef MESSAGING_BROKER_VALUETYPES_VINT8_H
#define MESSAGING_BROKER_VALUETYPES_VINT8_H

#include "messaging/broker/Value.h"

#include <cstdint>

namespace Ivra::Broker::ValueTypes
{
   // A 64-bit integer: most significant byte first for QelInt8, least
   // significant first for QelInt8Lsf.
   class VInt8: public Value
   {
   public:
      VInt8(Qel::SharedPtr<ValueDesc> const &description_, void const *bytes, std::uint32_t size):
         Value(description_, bytes, size)
      { }

      // 0 when the storage holds fewer than 8 bytes.
      std::int64_t get_value() const;
      void set_value(std::int64_t value);
   };

   // The 8 stored bytes of any value of type QelInt8 or QelInt8Lsf as an
   // integer; 0 when fewer are stored.
   std::int64_t int8_of(Value const &value);
}

#endif
