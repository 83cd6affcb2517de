/*
 * Passes a narrow string between the stored value, a stream and a packet; read fills the value in
 * place, with no temporary copy.
 */
#include "messaging/SettingStrAsc.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra
{
   void SettingStrAsc::format(std::ostream &out) const
   { out << value; }

   bool SettingStrAsc::read(Packet &message)
   { return message.try_read_astr(value); }

   bool SettingStrAsc::parse(char const *text)
   {
      value = text;
      return true;
   }

   void SettingStrAsc::write(Packet &message) const
   { SettingText::write_text(message, value); }
}
