#ifndef MESSAGING_SETTINGHANDLER_H
#define MESSAGING_SETTINGHANDLER_H

#include "messaging/Setting.h"
#include "messaging/SettingFactory.h"

#include "core/SharedPtr.h"

#include <cstdint>

class Packet;

namespace Ivra
{
   // Takes the settings of a server's settings list one by one.
   class SettingHandler
   {
   public:
      virtual ~SettingHandler() = default;

      virtual void on_setting(Qel::SharedPtr<Setting> &setting, std::uint32_t context) = 0;

      // Reads a settings list at the message's read position (u4 count, then
      // per setting u4 identifier, u4 value length and the value) and hands
      // each setting the factory makes and that reads its value exactly to
      // on_setting. Each value is read within its own length, so an unknown
      // or bad entry is passed over by its length and never shifts the ones
      // after it; the list ends at the first entry that cannot be read whole.
      void read_settings(Packet &message, SettingFactory &factory, std::uint32_t context);
   };
}

#endif
