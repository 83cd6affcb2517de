/*
 * Chooses the Value class for a field from the type code in its description and appends the new
 * value to the record.
 */
#include "messaging/broker/Record.h"

#include "messaging/broker/valuetypes/VAscii.h"
#include "messaging/broker/valuetypes/VInt8.h"
#include "messaging/broker/valuetypes/VStamp.h"

#include "core/DataTypes.h"

namespace Ivra::Broker
{
   Qel::SharedPtr<Value> make_value(
      Qel::SharedPtr<ValueDesc> const &description, void const *bytes, std::uint32_t size)
   {
      using namespace ValueTypes;
      switch(description->data_type)
      {
      // Both byte orders share a class, which gets the description and with it the exact type.
      case Qel::QelInt8:
      case Qel::QelInt8Lsf:
         return Qel::SharedPtr<Value>(new VInt8(description, bytes, size));
      case Qel::QelLgrDate:
      case Qel::QelLgrDateLsf:
      case Qel::QelNSec:
      case Qel::QelNSecLsf:
      case Qel::QelSec:
      case Qel::QelUSec:
         return Qel::SharedPtr<Value>(new VStamp(description, bytes, size));
      case Qel::QelAscii:
      case Qel::QelAsciiZ:
         return Qel::SharedPtr<Value>(new VAscii(description, bytes, size));
      // Other types are kept as plain values and not refused.
      default:
         return Qel::SharedPtr<Value>(new Value(description, bytes, size));
      }
   }

   Qel::SharedPtr<Value> Record::add_value(
      Qel::SharedPtr<ValueDesc> const &description, void const *bytes, std::uint32_t size)
   {
      Qel::SharedPtr<Value> value = make_value(description, bytes, size);
      // The record and the caller share this one object, so changes through the returned pointer
      // show in the record.
      values.push_back(value);
      return value;
   }
}
