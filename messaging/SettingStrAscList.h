#ifndef MESSAGING_SETTINGSTRASCLIST_H
#define MESSAGING_SETTINGSTRASCLIST_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra
{
   // A list of narrow texts: on the wire a u4 count and each text; as text
   // each element as "{text}" on a line of its own. read and parse replace
   // the list only when they take all of it, else keep it.
   class SettingStrAscList: public SettingValue<std::vector<Qel::StrAsc>>
   {
   public:
      explicit SettingStrAscList(std::uint32_t identifier):
         SettingValue(identifier)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
