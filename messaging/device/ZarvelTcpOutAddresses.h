#ifndef MESSAGING_DEVICE_ZARVELTCPOUTADDRESSES_H
#define MESSAGING_DEVICE_ZARVELTCPOUTADDRESSES_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <map>

namespace Ivra::Device
{
   // The IP addresses the server uses to reach Zarvel nodes over TCP, by
   // Zarvel address. Wire form: a u4 count, then per entry u2 address and
   // text. Text form: "{address {IP address}}" on a line each. An address
   // given twice keeps the IP address given last. read and parse replace the
   // map only when they take all of it, else keep it.
   class ZarvelTcpOutAddresses: public SettingValue<std::map<std::uint16_t, Qel::StrAsc>>
   {
   public:
      static constexpr std::uint32_t setting_id = 115;
      ZarvelTcpOutAddresses():
         SettingValue(setting_id)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
