/*
 * Holds the IP manager key as text and moves it between the configuration, streams, messages and
 * typed input. A new object begins with the installation's key; read and parse replace it, while
 * format and write give it out. The digit check guards the configured value and parse, whereas
 * read checks the length alone.
 */
#include "messaging/tdwl/SettingIpManagerKey.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include "core/ConfiguredKey.h"

#include <ostream>

namespace Ivra::Tdwl
{
   using SettingText::is_hex_digit;
   using SettingText::is_space;

   namespace
   {
      char const default_ip_manager_key[] = "3E19B06C7D42A5F8E1C093B6D57A2E40";

      bool is_valid_key(Qel::StrAsc const &key)
      {
         if(key.length() != SettingIpManagerKey::key_length)
            return false;
         for(char const c: key)
            if(!is_hex_digit(c))
               return false;
         return true;
      }
   }

   Qel::StrAsc ip_manager_key_setting()
   {
      return Qel::configured_key(
         "IpManagerKey", "QEL_IP_MANAGER_KEY", default_ip_manager_key, is_valid_key,
         "32 hexadecimal digits");
   }

   SettingIpManagerKey::SettingIpManagerKey():
      Setting(setting_id)
   {
      // A function-local static is initialised once, at the first construction, so a configuration
      // changed later has no effect until the program restarts.
      static Qel::StrAsc const installed(ip_manager_key_setting());
      key = installed;
   }

   void SettingIpManagerKey::format(std::ostream &out) const
   { out << key; }

   bool SettingIpManagerKey::read(Packet &message)
   { return message.try_read_astr(key) && key.length() == key_length; }

   bool SettingIpManagerKey::parse(char const *text)
   {
      char const *p = text ? text : "";
      while(is_space(*p))
         ++p;
      char const *const digits = p;
      // Stops after 32 digits at most, so a 33rd is left at p and fails the test below, being
      // neither the terminator nor white space.
      while(p - digits < std::ptrdiff_t(key_length) && is_hex_digit(*p))
         ++p;
      if(p - digits != std::ptrdiff_t(key_length) || !(*p == 0 || is_space(*p)))
         return false;
      key.assign(digits, key_length);
      return true;
   }

   void SettingIpManagerKey::write(Packet &message) const
   { SettingText::write_text(message, key); }
}
