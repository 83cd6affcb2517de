/*
 * Passes identifier 6 to the base factory and answers null for all others.
 */
#include "zarvelgraph/app/SecurityCodeSettingFactory.h"

std::unique_ptr<Ivra::Setting> SecurityCodeSettingFactory::make_setting(std::uint32_t identifier)
{
   if(identifier != security_code_id)
      return nullptr;
   return DeviceSettingFactory::make_setting(identifier);
}
