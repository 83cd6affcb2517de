#ifndef MESSAGING_TDWL_TDWLSETTINGFACTORY_H
#define MESSAGING_TDWL_TDWLSETTINGFACTORY_H

#include "messaging/SettingFactory.h"

#include <cstdint>
#include <memory>

namespace Ivra::Tdwl
{
   // The settings of the Tidewell server itself, identifiers 1 to 65, each
   // made with the server's default.
   class TdwlSettingFactory: public SettingFactory
   {
   public:
      static constexpr std::uint32_t max_identifier = 65;

      std::unique_ptr<Setting> make_setting(std::uint32_t identifier) override;

      // The setting's name, as the server's settings file knows it; "" for
      // an identifier outside 1 to 65.
      static char const *setting_name(std::uint32_t identifier);
   };
}

#endif
