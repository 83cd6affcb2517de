/*
 * Gives time-stamp fields a plain get and set by way of Value's conversions, so a type or size
 * they do not accept reads as 0 and ignores writes.
 */
#ifndef MESSAGING_BROKER_VALUETYPES_VSTAMP_H
#define MESSAGING_BROKER_VALUETYPES_VSTAMP_H

#include "messaging/broker/Value.h"

namespace Ivra::Broker::ValueTypes
{
   // A time stamp of one of the time-stamp types.
   class VStamp: public Value
   {
   public:
      VStamp(Qel::SharedPtr<ValueDesc> const &description_, void const *bytes, std::uint32_t size):
         Value(description_, bytes, size)
      { }

      Qel::LgrDate get_value() const
      { return to_lgrdate(); }
      void set_value(Qel::LgrDate const &stamp)
      { set_lgrdate(stamp); }
   };
}

#endif
