/*
 * Instantiates the common number setting for std::uint32_t; the constructor just hands identifier
 * and starting value to that base.
 */
#ifndef MESSAGING_SETTINGUINT4_H
#define MESSAGING_SETTINGUINT4_H

#include "messaging/SettingNumber.h"

#include <cstdint>

namespace Ivra
{
   // An unsigned 32-bit setting.
   class SettingUInt4: public SettingNumber<std::uint32_t>
   {
   public:
      SettingUInt4(std::uint32_t identifier, std::uint32_t value):
         SettingNumber(identifier, value)
      { }
   };
}

#endif
