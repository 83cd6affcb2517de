#ifndef MESSAGING_BROKER_RECORD_H
#define MESSAGING_BROKER_RECORD_H

#include "messaging/broker/Value.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Ivra::Broker
{
   // One data record of a server table: its values in column order and its
   // time stamp.
   class Record
   {
   public:
      Record() = default;
      explicit Record(Qel::LgrDate const &stamp_):
         stamp(stamp_)
      { }

      // Appends a value of the class its description's type calls for (a
      // 64-bit integer, a time stamp, a text field, else a plain value),
      // holding a copy of size bytes.
      Qel::SharedPtr<Value> add_value(
         Qel::SharedPtr<ValueDesc> const &description, void const *bytes, std::uint32_t size);

      std::vector<Qel::SharedPtr<Value>> values;
      Qel::LgrDate stamp;
   };

   // The value class for a description's type, as Record::add_value makes it.
   Qel::SharedPtr<Value> make_value(
      Qel::SharedPtr<ValueDesc> const &description, void const *bytes, std::uint32_t size);
}

#endif
