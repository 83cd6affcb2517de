#ifndef MESSAGING_DEVICE_POOLEDTERMINALSERVERSSETTING_H
#define MESSAGING_DEVICE_POOLEDTERMINALSERVERSSETTING_H

#include "messaging/SettingValue.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // One entry of PooledTerminalServersSetting.
   struct PooledTerminalServer
   {
      Qel::StrAsc address;
      bool flag = false;
   };

   // A pool of terminal servers, each a "host:port" address and a flag the
   // server gives its own meaning. Wire form: a u4 count, then per record
   // text and bool. Text form: per record a line break and "{ host:6785
   // false }". parse takes a port from 1 to 65535 after the address's last
   // colon and an optional flag ("1", "true", "0", "false"). read and parse
   // replace the pool only when they take all of it, else keep it.
   class PooledTerminalServersSetting: public SettingValue<std::vector<PooledTerminalServer>>
   {
   public:
      static constexpr std::uint32_t setting_id = 124;

      using record_type = PooledTerminalServer;

      PooledTerminalServersSetting():
         SettingValue(setting_id)
      { }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;
   };
}

#endif
