#ifndef MESSAGING_SETTINGSTRASC_H
#define MESSAGING_SETTINGSTRASC_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra
{
   // A narrow text setting: on the wire a u4 count of the bytes up to the
   // first NUL and those bytes; the text itself as text. parse takes any
   // text.
   class SettingStrAsc: public SettingValue<Qel::StrAsc>
   {
   public:
      SettingStrAsc(std::uint32_t identifier, Qel::StrAsc const &value):
         SettingValue(identifier, value)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
