/*
 * Fixes the shared number template at eight unsigned bits, so a parsed number is cut to its low
 * byte: "300" gives 44.
 */
#ifndef MESSAGING_SETTINGBYTE_H
#define MESSAGING_SETTINGBYTE_H

#include "messaging/SettingNumber.h"

#include <cstdint>

namespace Ivra
{
   // An unsigned 8-bit setting.
   class SettingByte: public SettingNumber<std::uint8_t>
   {
   public:
      SettingByte(std::uint32_t identifier, std::uint8_t value):
         SettingNumber(identifier, value)
      { }
   };
}

#endif
