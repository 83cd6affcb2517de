/*
 * Builds the body of a change request and decodes its reply. A setter sends what add_request
 * appended, then hands the answer to take_reply, which stores the outcome in the setting and
 * returns the raw code for the setter's own table.
 */
#include "messaging/SettingChange.h"

#include "messaging/ClientTransaction.h"

namespace Ivra::SettingChange
{
   namespace
   {
      // by the server's code 0 to 4 (changed, unsupported setting, invalid
      // value, read only, network locked)
      std::uint32_t const setting_outcomes[] = {
         Setting::outcome_set, Setting::outcome_unsupported_setting, Setting::outcome_invalid_value,
         Setting::outcome_read_only, Setting::outcome_network_locked};
   }

   void add_request(Qel::Messaging::Message &request, std::uint32_t transaction, Setting const &setting)
   {
      request.add_uint4(transaction, true);
      request.add_uint4(1, true);
      request.add_uint4(setting.get_identifier(), true);
      // the value's length is known once it is written
      std::uint32_t const length_at = request.length();
      request.add_uint4(0, true);
      setting.write(request);
      // The 4 is the length field itself: a one-byte value leaves the message 5 bytes longer than
      // length_at, so 1 is stored.
      request.replace_uint4(request.length() - length_at - 4, length_at, true);
   }

   std::optional<std::uint32_t> take_reply(Qel::Messaging::Message &reply, Setting &setting)
   {
      std::uint32_t values[4] = {};
      reply.rewind();
      for(auto &value: values)
      {
         if(!reply.try_read_uint4(value))
         {
            // Without this the setting would keep the outcome of an earlier attempt.
            setting.set_outcome(Setting::outcome_unknown);
            return std::nullopt;
         }
      }
      std::uint32_t const code = values[3];
      setting.set_outcome(outcome_by_code(code, 0, setting_outcomes, Setting::outcome_unknown));
      return code;
   }
}
