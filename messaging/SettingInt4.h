/*
 * Binds the shared number template to std::int32_t, which selects try_read_int4 and add_int4 for
 * the wire and to_int4 for text.
 */
#ifndef MESSAGING_SETTINGINT4_H
#define MESSAGING_SETTINGINT4_H

#include "messaging/SettingNumber.h"

#include <cstdint>

namespace Ivra
{
   // A signed 32-bit setting.
   class SettingInt4: public SettingNumber<std::int32_t>
   {
   public:
      SettingInt4(std::uint32_t identifier, std::int32_t value):
         SettingNumber(identifier, value)
      { }
   };
}

#endif
