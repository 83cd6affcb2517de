#ifndef MESSAGING_DEVICE_DEVICESETTINGFACTORY_H
#define MESSAGING_DEVICE_DEVICESETTINGFACTORY_H

#include "messaging/SettingFactory.h"

#include <cstdint>
#include <memory>

namespace Ivra::Device
{
   // The settings the server keeps for every device of its network map,
   // identifiers 1 to 130, each made with its default. Some identifiers have
   // a name and no value class; for them, as for every identifier beyond the
   // table, the factory gives null, so that an enumerator skips the value.
   class DeviceSettingFactory: public SettingFactory
   {
   public:
      static constexpr std::uint32_t max_identifier = 130;

      std::unique_ptr<Setting> make_setting(std::uint32_t identifier) override;

      // The setting's name as the server knows it; "" for the identifiers
      // without one and outside 1 to 130.
      static char const *setting_name(std::uint32_t identifier);
   };
}

#endif
