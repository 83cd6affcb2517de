#ifndef ZARVELGRAPH_APP_SECURITYCODESETTINGFACTORY_H
#define ZARVELGRAPH_APP_SECURITYCODESETTINGFACTORY_H

#include "messaging/device/DeviceSettingFactory.h"

// Makes the server's security code setting of a station and nothing else,
// so that an enumerator given it reports that setting alone.
class SecurityCodeSettingFactory: public Ivra::Device::DeviceSettingFactory
{
public:
   static constexpr std::uint32_t security_code_id = 6;

   std::unique_ptr<Ivra::Setting> make_setting(std::uint32_t identifier) override;
};

#endif
