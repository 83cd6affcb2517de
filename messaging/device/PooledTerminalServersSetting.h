#ifndef MESSAGING_DEVICE_POOLEDTERMINALSERVERSSETTING_H
#define MESSAGING_DEVICE_POOLEDTERMINALSERVERSSETTING_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::Device
{
   // A pool of terminal servers, each a "host:port" address and a flag the
   // server gives its own meaning. Wire form: a u4 count, then per record
   // text and bool. Text form: per record a line break and "{ host:6785
   // false }". parse takes a port from 1 to 65535 after the address's last
   // colon and an optional flag ("1", "true", "0", "false"). read and parse
   // replace the pool only when they take all of it, else keep it.
   class PooledTerminalServersSetting: public Setting
   {
   public:
      static constexpr std::uint32_t setting_id = 124;

      struct record_type
      {
         Qel::StrAsc address;
         bool flag = false;
      };
      using value_type = std::vector<record_type>;

      PooledTerminalServersSetting():
         Setting(setting_id)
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
