/*
 * Keeps a time stamp setting and turns it to and from text and wire form, leaving the wire layout
 * and the catching to SettingText.
 */
#include "messaging/TimeSetting.h"

#include "messaging/SettingText.h"

#include "core/StrAsc.h"

namespace Ivra
{
   void TimeSetting::format(std::ostream &out) const
   { value.format(out, "%Y-%m-%d %H:%M:%S%x"); }

   bool TimeSetting::read(Packet &message)
   { return SettingText::read_time(message, value); }

   bool TimeSetting::parse(char const *text)
   {
      return SettingText::caught([&] {
         // Null reads as empty text.
         value = Qel::LgrDate::from_str(text ? text : "");
         return true;
      });
   }

   void TimeSetting::write(Packet &message) const
   { SettingText::write_time(message, value); }
}
