#ifndef MESSAGING_DEVICE_DIALSTRINGLIST_H
#define MESSAGING_DEVICE_DIALSTRINGLIST_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // One entry of DialStringList.
   struct DialStringRecord
   {
      std::uint32_t delay = 0;
      Qel::StrAsc contents;
   };

   // The strings a modem link dials, each after a delay. Wire form: a u4
   // count, then per record u4 delay and text. Text form: the count on a
   // line, then "{delay {contents}}" on a line each. read and parse append
   // to the records already held, and keep the records taken before a
   // failure.
   class DialStringList: public SettingValue<std::vector<DialStringRecord>>
   {
   public:
      using record_type = DialStringRecord;

      explicit DialStringList(std::uint32_t identifier):
         SettingValue(identifier)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
