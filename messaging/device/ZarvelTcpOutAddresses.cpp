/*
 * Moves a map of Zarvel addresses and IP addresses between memory, packets and text. Both ways in
 * collect entries in a local map and swap it into value as the last step, which is how a bad entry
 * leaves the old map untouched.
 */
#include "messaging/device/ZarvelTcpOutAddresses.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"
#include "messaging/device/ZarvelAddressesList.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void ZarvelTcpOutAddresses::format(std::ostream &out) const
   {
      for(auto const &[address, ip_address]: value)
      {
         out << '{';
         put_decimal(out, address);
         out << " {" << ip_address << "}}\n";
      }
   }

   bool ZarvelTcpOutAddresses::read(Packet &message)
   {
      value_type entries;
      bool const whole = read_counted(message, [&] {
         std::uint16_t address;
         Qel::StrAsc ip_address;
         // address has no initial value, so it may be used only after its read succeeded.
         if(!message.try_read_uint2(address) || !message.try_read_astr(ip_address))
            return false;
         entries[address] = ip_address;
         return true;
      });
      if(whole)
         value.swap(entries);
      return whole;
   }

   bool ZarvelTcpOutAddresses::parse(char const *text)
   {
      return caught([&] {
         value_type entries;
         for_each_element(text, [&](Qel::CommandLine const &components) {
            // Only the low 16 bits count, as the server takes the address.
            auto const address = std::uint16_t(to_uint4(argument(components, 0, "expected the zarvel address field").c_str()));
            // The check sees the narrowed number: 65537 has become 1 by now and is judged as 1.
            if(address > ZarvelAddressesList::max_address)
               throw Qel::MsgExcept("Invalid Zarvel address");
            entries[address] = argument(components, 1, "Expected the IP address");
         });
         // Reached only when no element threw.
         value.swap(entries);
         return true;
      });
   }

   void ZarvelTcpOutAddresses::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      // std::map iterates in ascending key order, so entries go out sorted by address, whatever
      // order they came in.
      for(auto const &[address, ip_address]: value)
      {
         message.add_uint2(address, true);
         write_text(message, ip_address);
      }
   }
}
