#ifndef MESSAGING_SETTINGNUMBER_H
#define MESSAGING_SETTINGNUMBER_H

#include "messaging/Packet.h"
#include "messaging/SettingValue.h"
#include "messaging/SettingText.h"

#include <cstdint>
#include <ostream>
#include <type_traits>

namespace Ivra
{
   // What the integer kinds share: one number of type T on the wire in its
   // own width, shown in decimal. Text is read as strtoul reads it and cut to
   // the width (strtol for the signed 32-bit kind); the 64-bit kind takes
   // what an input stream would and keeps its value when the text holds no
   // number. Parsing never fails.
   template <class T>
   class SettingNumber: public SettingValue<T>
   {
   public:
      SettingNumber(std::uint32_t identifier, T value):
         SettingValue<T>(identifier, value)
      { }

      void format(std::ostream &out) const override
      { SettingText::put_decimal(out, value); }

      bool read(Packet &message) override
      {
         if constexpr(std::is_same_v<T, std::uint8_t>)
            return message.try_read_byte(value);
         else if constexpr(std::is_same_v<T, std::uint16_t>)
            return message.try_read_uint2(value);
         else if constexpr(std::is_same_v<T, std::uint32_t>)
            return message.try_read_uint4(value);
         else if constexpr(std::is_same_v<T, std::int32_t>)
            return message.try_read_int4(value);
         else
            return message.try_read_int8(value);
      }

      bool parse(char const *text) override
      {
         if constexpr(std::is_same_v<T, std::int64_t>)
            SettingText::to_int8(text, value);
         else if constexpr(std::is_same_v<T, std::int32_t>)
            value = SettingText::to_int4(text);
         else
            value = static_cast<T>(SettingText::to_uint4(text));
         return true;
      }

      void write(Packet &message) const override
      {
         if constexpr(std::is_same_v<T, std::uint8_t>)
            message.add_byte(value);
         else if constexpr(std::is_same_v<T, std::uint16_t>)
            message.add_uint2(value, true);
         else if constexpr(std::is_same_v<T, std::uint32_t>)
            message.add_uint4(value, true);
         else if constexpr(std::is_same_v<T, std::int32_t>)
            message.add_int4(value, true);
         else
            message.add_int8(value, true);
      }

   private:
      using SettingValue<T>::value;
   };
}

#endif
