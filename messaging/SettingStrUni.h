#ifndef MESSAGING_SETTINGSTRUNI_H
#define MESSAGING_SETTINGSTRUNI_H

#include "messaging/SettingValue.h"

#include "core/StrUni.h"

#include <cstdint>

namespace Ivra
{
   // A wide text setting: on the wire a u4 count of UTF-16 units and the
   // units; as text its UTF-8 form. parse takes any text.
   class SettingStrUni: public SettingValue<Qel::StrUni>
   {
   public:
      SettingStrUni(std::uint32_t identifier, Qel::StrUni const &value):
         SettingValue(identifier, value)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
