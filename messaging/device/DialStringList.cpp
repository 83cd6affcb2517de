/*
 * Turns a list of delays and dial strings into text or a message and back. format and parse share
 * one text layout, write and read one message layout, so a change to one of a pair has to be made
 * to its partner too. All four work on the inherited value list, and both layouts put the record
 * count first.
 */
#include "messaging/device/DialStringList.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void DialStringList::format(std::ostream &out) const
   {
      put_decimal(out, value.size());
      out << '\n';
      for(auto const &record: value)
      {
         out << '{';
         put_decimal(out, record.delay);
         out << " {" << record.contents << "}}\n";
      }
   }

   bool DialStringList::read(Packet &message)
   {
      return read_counted(message, [&] {
         record_type record;
         // The record is local and joins the list only when both fields were read, so no
         // half-filled entry is kept.
         if(!message.try_read_uint4(record.delay) || !message.try_read_astr(record.contents))
            return false;
         value.push_back(record);
         return true;
      });
   }

   bool DialStringList::parse(char const *text)
   {
      return caught([&] {
         auto const take = [&](Qel::CommandLine const &components) {
            record_type record;
            record.delay = to_uint4(argument(components, 0, "Expected the delay component").c_str());
            record.contents = argument(components, 1, "Expected the contents component");
            value.push_back(record);
         };
         // The count that format prints first is required here: a list of two starts with a line
         // holding 2, then two elements.
         for_each_counted_element(text, "Expected the number of records to follow", "Insufficient records specified", take);
         return true;
      });
   }

   void DialStringList::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &record: value)
      {
         message.add_uint4(record.delay, true);
         write_text(message, record.contents);
      }
   }
}
