#ifndef MESSAGING_SETTINGNAMESET_H
#define MESSAGING_SETTINGNAMESET_H

#include "messaging/SettingNames.h"

#include "core/StrUni.h"

#include <cstdint>

namespace Ivra
{
   // A set of wide names, empty when made.
   class SettingNameSet: public SettingNames<Qel::StrUni>
   {
   public:
      explicit SettingNameSet(std::uint32_t identifier):
         SettingNames(identifier)
      { }
   };
}

#endif
