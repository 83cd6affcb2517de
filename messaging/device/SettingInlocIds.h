#ifndef MESSAGING_DEVICE_SETTINGINLOCIDS_H
#define MESSAGING_DEVICE_SETTINGINLOCIDS_H

#include "messaging/SettingValue.h"

#include "core/StrUni.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // One entry of SettingInlocIds.
   struct InlocRecord
   {
      std::uint16_t identifier = 0;
      Qel::StrUni field_name;
   };

   // The input locations a station reports, each by identifier and field
   // name. Wire form: a u4 count, then per record u2 identifier and wide
   // text. Text form: the count on a line, then "{identifier {name}}" on a
   // line each, the name in UTF-8. read and parse append to the records
   // already held, and keep the records taken before a failure.
   class SettingInlocIds: public SettingValue<std::vector<InlocRecord>>
   {
   public:
      using record_type = InlocRecord;

      explicit SettingInlocIds(std::uint32_t identifier):
         SettingValue(identifier)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
