/*
 * Converts file copy rules of source pattern, destination directory and force flag between the
 * value list, text and messages. Each rule has all three parts in both forms, in the same order,
 * with no optional ones. read and parse clear the list and then add rule by rule, so a failure
 * leaves the rules taken so far and not the former list.
 */
#include "messaging/device/SettingFileSynchControl.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void SettingFileSynchControl::format(std::ostream &out) const
   {
      for(auto const &record: value)
      {
         // The space after the second closing brace separates the directory from the flag, which
         // parse takes as component 2.
         out << "{{" << record.source_pattern << "} {" << record.destination_dir << "} ";
         put_bool(out, record.force);
         out << "}\n";
      }
   }

   bool SettingFileSynchControl::read(Packet &message)
   {
      // Clearing comes before the count is read, so even a message that fails at once leaves the
      // list empty.
      value.clear();
      return read_counted(message, [&] {
         record_type record;
         if(!message.try_read_astr(record.source_pattern) || !message.try_read_astr(record.destination_dir) ||
            !message.try_read_bool(record.force))
            return false;
         value.push_back(record);
         return true;
      });
   }

   bool SettingFileSynchControl::parse(char const *text)
   {
      value.clear();
      return caught([&] {
         for_each_element(text, [&](Qel::CommandLine const &components) {
            record_type record;
            record.source_pattern = argument(components, 0, "expected the file source pattern");
            record.destination_dir = argument(components, 1, "expected the destination dir");
            // The flag is required here, with one message for a missing value and another for a
            // bad one. If the second of three elements lacks it, only the first rule remains.
            record.force = bool_argument(components, 2, "expected the force parameter", "Invalid force value");
            value.push_back(record);
         });
         return true;
      });
   }

   void SettingFileSynchControl::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &record: value)
      {
         write_text(message, record.source_pattern);
         write_text(message, record.destination_dir);
         write_bool(message, record.force);
      }
   }
}
