/*
 * Keeps the text wide and converts only at the text side, from UTF-8 in parse and to UTF-8 in
 * format.
 */
#include "messaging/SettingStrUni.h"

#include "messaging/Packet.h"

#include <ostream>

namespace Ivra
{
   void SettingStrUni::format(std::ostream &out) const
   { out << value.to_utf8(); }

   bool SettingStrUni::read(Packet &message)
   { return message.try_read_wstr(value); }

   bool SettingStrUni::parse(char const *text)
   {
      value.set_utf8(text);
      return true;
   }

   void SettingStrUni::write(Packet &message) const
   { message.add_wstr(value); }
}
