#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_FACTORY_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_FACTORY_H

#include "settings/components/settingcomp/DescBase.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // Turns the element name of a component of a device-description file
   // into a new, empty description of its type.
   class Factory
   {
   public:
      virtual ~Factory() = default;

      // The keyword compared whole, ignoring case; null for a keyword that
      // names no type.
      virtual SharedPtr<DescBase> create_desc(StrUni const &keyword);

      // The type code of the keyword as create_desc matches it; 0 for none.
      static std::uint32_t keyword_type(StrUni const &keyword);
   };
}

#endif
