/*
 * Converts file copy rules with three optional settings between the value list, text and messages.
 * The text leaves out options that hold their defaults, while a message carries all five fields of
 * a record in a fixed order. parse therefore starts from a default record and overrides what the
 * text names, whereas read fills every field. Both replace the old list instead of adding to it.
 */
#include "messaging/device/FileSynchControlEx.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include "core/MsgExcept.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   namespace
   {
      // An option left out keeps its default; one given must be one of the
      // four bool words.
      void take_bool_option(Qel::CommandLine const &components, char const *name, bool &value, char const *invalid)
      {
         Qel::StrAsc text;
         // The order of the test matters: when the option is absent, the right side is not
         // evaluated and value keeps what the caller put there. Only an option that is present and
         // not a bool word throws.
         if(components.get_option_value(name, text) && !to_bool(text.c_str(), value))
            throw Qel::MsgExcept(invalid);
      }
   }

   void FileSynchControlEx::format(std::ostream &out) const
   {
      for(auto const &record: value)
      {
         out << "{{" << record.source_pattern << "} {" << record.destination_dir << '}';
         if(record.force)
            out << " --force=true";
         // no_limit stands for the absence of a limit, so it is left out here and comes back as
         // the record's default in parse. A limit of 10 prints as --max-files=10.
         if(record.max_files != no_limit)
         {
            out << " --max-files=";
            put_decimal(out, record.max_files);
         }
         if(record.record_if_skipped)
            out << " --record-if-skipped=true";
         out << "}\n";
      }
   }

   bool FileSynchControlEx::read(Packet &message)
   {
      value.clear();
      return read_counted(message, [&] {
         record_type record;
         // The order must match write exactly, since the fields are taken by position. The first
         // one that fails ends the chain, and the record is dropped.
         if(!message.try_read_astr(record.source_pattern) || !message.try_read_astr(record.destination_dir) ||
            !message.try_read_bool(record.force) || !message.try_read_uint4(record.max_files) ||
            !message.try_read_bool(record.record_if_skipped))
            return false;
         value.push_back(record);
         return true;
      });
   }

   bool FileSynchControlEx::parse(char const *text)
   {
      value.clear();
      return caught([&] {
         for_each_element(text, [&](Qel::CommandLine const &components) {
            record_type record;
            record.source_pattern = argument(components, 0, "expected the source pattern");
            record.destination_dir = argument(components, 1, "expected the destination dir");
            take_bool_option(components, "force", record.force, "invalid force value");
            Qel::StrAsc max_files;
            if(components.get_option_value("max-files", max_files))
            {
               record.max_files = to_uint4(max_files.c_str());
               // Zero is refused; a rule without a limit leaves the option out. For {{*.dat}
               // {c:\data} --max-files=10} the record gets a limit of 10, and both bools stay
               // false.
               if(record.max_files == 0)
                  throw Qel::MsgExcept("invalid max-files");
            }
            take_bool_option(components, "record-if-skipped", record.record_if_skipped, "invalid record-if-skipped");
            // Reached once all options passed, so an element with a bad option adds nothing,
            // though elements before it remain.
            value.push_back(record);
         }, {"force", "max-files", "record-if-skipped"});
         return true;
      });
   }

   void FileSynchControlEx::write(Packet &message) const
   {
      message.add_uint4(std::uint32_t(value.size()), true);
      for(auto const &record: value)
      {
         write_text(message, record.source_pattern);
         write_text(message, record.destination_dir);
         write_bool(message, record.force);
         message.add_uint4(record.max_files, true);
         write_bool(message, record.record_if_skipped);
      }
   }
}
