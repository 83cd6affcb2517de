#ifndef MESSAGING_TDWL_SETTINGIPMANAGERKEY_H
#define MESSAGING_TDWL_SETTINGIPMANAGERKEY_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>

namespace Ivra::Tdwl
{
   // The key of the server's IP manager, 32 hexadecimal digits, both as text
   // and on the wire (a narrow text). A read whose text is not 32 bytes long
   // fails but keeps that text; parse takes 32 digits between optional white
   // space and nothing else, keeping the key otherwise. The key is never
   // traced.
   class SettingIpManagerKey: public Setting
   {
   public:
      static constexpr std::uint32_t setting_id = 14;
      static constexpr std::uint32_t key_length = 32;

      // The installation's key (ip_manager_key_setting), read once.
      SettingIpManagerKey();

      Qel::StrAsc const &get_key() const noexcept
      { return key; }
      void set_key(Qel::StrAsc const &key_)
      { key = key_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      Qel::StrAsc key;
   };

   // The value "IpManagerKey" of the maker's key in HKEY_LOCAL_MACHINE, else
   // the environment variable QEL_IP_MANAGER_KEY, else a default of the
   // build. A value that is not 32 hexadecimal digits is ignored with a
   // trace line.
   Qel::StrAsc ip_manager_key_setting();
}

#endif
