#ifndef MESSAGING_SETTINGBOOL_H
#define MESSAGING_SETTINGBOOL_H

#include "messaging/SettingValue.h"

#include <cstdint>

namespace Ivra
{
   // A yes-or-no setting: one byte on the wire, 255 for true and 0 for
   // false, any byte but 0 reading as true; "1" or "0" as text, whatever the
   // stream's flags. parse takes "true", "1", "false" or "0" in any case and
   // refuses anything else, keeping the value.
   class SettingBool: public SettingValue<bool>
   {
   public:
      SettingBool(std::uint32_t identifier, bool value):
         SettingValue(identifier, value)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
