#ifndef MESSAGING_DEVICE_TABLESTOEXCLUDE_H
#define MESSAGING_DEVICE_TABLESTOEXCLUDE_H

#include "messaging/SettingNameSet.h"

#include <cstdint>

namespace Ivra::Device
{
   // The names of the tables the server does not collect from a station.
   class TablesToExclude: public SettingNameSet
   {
   public:
      static constexpr std::uint32_t setting_id = 19;

      TablesToExclude():
         SettingNameSet(setting_id)
      { }
   };
}

#endif
