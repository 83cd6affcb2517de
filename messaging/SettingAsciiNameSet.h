#ifndef MESSAGING_SETTINGASCIINAMESET_H
#define MESSAGING_SETTINGASCIINAMESET_H

#include "messaging/SettingNames.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra
{
   // A set of narrow names, empty when made.
   class SettingAsciiNameSet: public SettingNames<Qel::StrAsc>
   {
   public:
      explicit SettingAsciiNameSet(std::uint32_t identifier):
         SettingNames(identifier)
      { }
   };
}

#endif
