#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_INVALIDCOMPONENTCONVERSION_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_INVALIDCOMPONENTCONVERSION_H

#include <exception>

namespace Qel::Prydon::SettingComp
{
   // A typed accessor that the component's type does not give.
   class InvalidComponentConversion: public std::exception
   {
   public:
      char const *what() const noexcept override
      { return "Unsupported setting component conversion"; }
   };
}

#endif
