#ifndef MESSAGING_SETTINGSTRUNI_H
#define MESSAGING_SETTINGSTRUNI_H

#include "messaging/Setting.h"

#include "core/StrUni.h"

#include <cstdint>

namespace Ivra
{
   // A wide text setting: on the wire a u4 count of UTF-16 units and the
   // units; as text its UTF-8 form. parse takes any text.
   class SettingStrUni: public Setting
   {
   public:
      SettingStrUni(std::uint32_t identifier, Qel::StrUni const &value_):
         Setting(identifier),
         value(value_)
      { }

      Qel::StrUni const &get_value() const noexcept
      { return value; }
      void set_value(Qel::StrUni const &value_)
      { value = value_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      Qel::StrUni value;
   };
}

#endif
