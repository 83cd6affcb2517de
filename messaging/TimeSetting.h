#ifndef MESSAGING_TIMESETTING_H
#define MESSAGING_TIMESETTING_H

#include "messaging/SettingValue.h"

#include "core/LgrDate.h"

#include <cstdint>

namespace Ivra
{
   // A time stamp setting, 0 (1990-01-01 00:00:00) when made: on the wire
   // its signed nanosecond count; as text "2013-01-02 12:30:45.5" (no
   // fraction when it has none). parse takes every layout the date parser
   // knows and refuses the rest, keeping the value.
   class TimeSetting: public SettingValue<Qel::LgrDate>
   {
   public:
      explicit TimeSetting(std::uint32_t identifier):
         SettingValue(identifier)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
