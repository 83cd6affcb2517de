#ifndef MESSAGING_SETTINGFACTORY_H
#define MESSAGING_SETTINGFACTORY_H

#include "messaging/Setting.h"

#include <cstdint>
#include <memory>

namespace Ivra
{
   // Maps a setting identifier to a new value object with its default.
   // Derived factories narrow a family's factory by giving null for the
   // identifiers they do not want.
   class SettingFactory
   {
   public:
      virtual ~SettingFactory() = default;

      // Null for an identifier the factory does not make.
      virtual std::unique_ptr<Setting> make_setting(std::uint32_t identifier) = 0;
   };
}

#endif
