#ifndef MESSAGING_SETTINGVALUE_H
#define MESSAGING_SETTINGVALUE_H

#include "messaging/Setting.h"

#include <cstdint>
#include <utility>

namespace Ivra
{
   // A setting whose value is one object of type Value, read and set as a
   // whole by the clients and views.
   template <class Value>
   class SettingValue: public Setting
   {
   public:
      using value_type = Value;

      Value const &get_value() const noexcept
      { return value; }
      void set_value(Value const &value_)
      { value = value_; }

   protected:
      explicit SettingValue(std::uint32_t identifier, Value value_ = Value()):
         Setting(identifier),
         value(std::move(value_))
      { }

      Value value;
   };
}

#endif
