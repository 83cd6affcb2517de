/*
 * Instantiates the common number setting for std::uint16_t; the constructor just hands identifier
 * and starting value to that base.
 */
#ifndef MESSAGING_SETTINGUINT2_H
#define MESSAGING_SETTINGUINT2_H

#include "messaging/SettingNumber.h"

#include <cstdint>

namespace Ivra
{
   // An unsigned 16-bit setting.
   class SettingUInt2: public SettingNumber<std::uint16_t>
   {
   public:
      SettingUInt2(std::uint32_t identifier, std::uint16_t value):
         SettingNumber(identifier, value)
      { }
   };
}

#endif
