/*
 * Converts a list of input location identifiers and names between the value list, text and
 * messages. Names are held as wide strings, go into a message as such, and become UTF-8 only in
 * text. Both layouts begin with the record count, and format must stay in step with parse as write
 * must with read.
 */
#include "messaging/device/SettingInlocIds.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void SettingInlocIds::format(std::ostream &out) const
   {
      put_decimal(out, value.size());
      out << '\n';
      for(auto const &record: value)
      {
         out << '{';
         put_decimal(out, record.identifier);
         out << " {" << record.field_name.to_utf8() << "}}\n";
      }
   }

   bool SettingInlocIds::read(Packet &message)
   {
      // Nothing is cleared first: a list of two records that reads a message of three ends up with
      // five.
      return read_counted(message, [&] {
         record_type record;
         if(!message.try_read_uint2(record.identifier) || !message.try_read_wstr(record.field_name))
            return false;
         value.push_back(record);
         return true;
      });
   }

   bool SettingInlocIds::parse(char const *text)
   {
      return caught([&] {
         auto const take = [&](Qel::CommandLine const &components) {
            record_type record;
            Qel::StrAsc const identifier(argument(components, 0, "Expected an input location identifier"));
            record.identifier = std::uint16_t(to_uint4(identifier.c_str()));
            // Reverses the to_utf8 in format, so names outside ASCII survive the trip through
            // text.
            record.field_name.set_utf8(argument(components, 1, "Expected a field name"));
            value.push_back(record);
         };
         for_each_counted_element(text, "Expected the count of location records", "Expected a location record", take);
         return true;
      });
   }

   void SettingInlocIds::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &record: value)
      {
         message.add_uint2(record.identifier, true);
         message.add_wstr(record.field_name);
      }
   }
}
