/*
 * Converts a pool of terminal server addresses and flags between the value list, text and
 * messages. read and parse both collect into a local list and swap it in at the end, which is what
 * keeps the old pool intact on failure. The port is checked in parse alone; it stays part of the
 * address text and is not stored separately.
 */
#include "messaging/device/PooledTerminalServersSetting.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void PooledTerminalServersSetting::format(std::ostream &out) const
   {
      // The line break comes before each record, so an empty pool prints nothing at all.
      for(auto const &record: value)
         out << "\r\n{ " << record.address << ' ' << (record.flag ? "true" : "false") << " }";
   }

   bool PooledTerminalServersSetting::read(Packet &message)
   {
      value_type records;
      bool const whole = read_counted(message, [&] {
         record_type record;
         if(!message.try_read_astr(record.address) || !message.try_read_bool(record.flag))
            return false;
         records.push_back(record);
         return true;
      });
      // Records taken before a failure sit in the local list and vanish with it.
      if(whole)
         value.swap(records);
      return whole;
   }

   bool PooledTerminalServersSetting::parse(char const *text)
   {
      return caught([&] {
         value_type records;
         for_each_element(text, [&](Qel::CommandLine const &components) {
            record_type record;
            record.address = argument(components, 0, "expected the address");
            std::uint32_t const colon = record.address.rfind(":");
            // A result equal to the length means that no colon was found. In host:6785 the colon
            // is at 4, and the port text starts at 5.
            if(colon == record.address.length())
               throw Qel::MsgExcept("expected a port");
            std::int32_t const port = to_int4(record.address.c_str() + colon + 1);
            if(port < 1 || port > 65535)
               throw Qel::MsgExcept("invalid port");
            Qel::StrAsc flag;
            // The flag may be left out, and the record then keeps false; a word that is present
            // has to be valid.
            if(components.get_argument(flag, 1) && !to_bool(flag.c_str(), record.flag))
               throw Qel::MsgExcept("invalid flag");
            records.push_back(record);
         });
         value.swap(records);
         return true;
      });
   }

   void PooledTerminalServersSetting::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &record: value)
      {
         write_text(message, record.address);
         write_bool(message, record.flag);
      }
   }
}
