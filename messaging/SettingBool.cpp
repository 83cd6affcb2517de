/*
 * Forwards the text form in both directions and the wire writing of a yes-or-no value to
 * SettingText, while reading goes straight to the message.
 */
#include "messaging/SettingBool.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

namespace Ivra
{
   void SettingBool::format(std::ostream &out) const
   { SettingText::put_bool(out, value); }

   bool SettingBool::read(Packet &message)
   { return message.try_read_bool(value); }

   bool SettingBool::parse(char const *text)
   { return SettingText::to_bool(text, value); }

   void SettingBool::write(Packet &message) const
   { SettingText::write_bool(message, value); }
}
