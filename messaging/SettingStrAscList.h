#ifndef MESSAGING_SETTINGSTRASCLIST_H
#define MESSAGING_SETTINGSTRASCLIST_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra
{
   // A list of narrow texts: on the wire a u4 count and each text; as text
   // each element as "{text}" on a line of its own. read and parse replace
   // the list only when they take all of it, else keep it.
   class SettingStrAscList: public Setting
   {
   public:
      using value_type = std::vector<Qel::StrAsc>;

      explicit SettingStrAscList(std::uint32_t identifier):
         Setting(identifier)
      { }

      value_type const &get_value() const noexcept
      { return value; }
      void set_value(value_type const &value_)
      { value = value_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      value_type value;
   };
}

#endif
