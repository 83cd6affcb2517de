#ifndef MESSAGING_SETTINGCHANGE_H
#define MESSAGING_SETTINGCHANGE_H

#include "messaging/Message.h"
#include "messaging/Setting.h"

#include <cstdint>
#include <optional>

// The request and reply of a setting change, the same for the server's own
// settings and for a device's; the two setters number their outcomes apart.
namespace Ivra::SettingChange
{
   // Appends {transaction, count 1, identifier, value length, value}.
   void add_request(Qel::Messaging::Message &request, std::uint32_t transaction, Setting const &setting);

   // Reads the reply {transaction, two skipped values, server code} from the
   // start of its body and stores the setting's outcome; the server code, or
   // nothing when the reply ends too early (the setting's outcome is then
   // unknown, never the "changed" an unread code would look like).
   std::optional<std::uint32_t> take_reply(Qel::Messaging::Message &reply, Setting &setting);
}

#endif
