/*
 * Binds the shared number template to std::int64_t, whose parse lets to_int8 fill the value
 * directly and ignores its result.
 */
#ifndef MESSAGING_SETTINGINT8_H
#define MESSAGING_SETTINGINT8_H

#include "messaging/SettingNumber.h"

#include <cstdint>

namespace Ivra
{
   // A signed 64-bit setting.
   class SettingInt8: public SettingNumber<std::int64_t>
   {
   public:
      SettingInt8(std::uint32_t identifier, std::int64_t value):
         SettingNumber(identifier, value)
      { }
   };
}

#endif
