#ifndef MESSAGING_TDWL_SETTINGSETTER_H
#define MESSAGING_TDWL_SETTINGSETTER_H

#include "messaging/ClientBase.h"
#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/MessageTypes.h"
#include "messaging/SettingSetterBase.h"

#include <cstdint>

namespace Ivra::Tdwl
{
   class SettingSetter;

   // Hears the one outcome of a server setting change, on the GUI thread.
   class SettingSetterClient: public Qel::InstanceValidator
   {
   public:
      ~SettingSetterClient() override = default;

      // The setter has been finished before this is called; the setting's
      // own outcome tells the server's answer for the setting.
      virtual void on_complete(SettingSetter *setter, std::uint32_t outcome) = 0;
   };

   namespace SettingSetterHelpers
   {
      class event_complete: public ClientEvent<SettingSetter, SettingSetterClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(SettingSetter *setter, SettingSetterClient *client, std::uint32_t outcome);
         void notify() override;

         std::uint32_t const outcome;
      };
   }

   // Writes one setting of the Tidewell server itself on the logon session
   // and reports one outcome per start. Its outcomes are numbered apart from
   // the device setter's. GUI thread only.
   class SettingSetter:
      public SettingSetterBase<SettingSetter, ClientBase, SettingSetterClient, SettingSetterHelpers::event_complete>
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_session_failed = 2,
         outcome_invalid_logon = 3,
         outcome_server_security_blocked = 4,
         outcome_unsupported = 5,
         outcome_unsupported_setting = 6,
         outcome_invalid_value = 7,
         outcome_read_only = 8,
         outcome_network_locked = 9
      };

      static constexpr std::uint32_t reply_type = Qel::Messaging::MessageTypes::set_server_settings_reply;
      static constexpr std::uint32_t outcomes_by_code[] = {
         outcome_success, outcome_unsupported_setting, outcome_invalid_value, outcome_read_only, outcome_network_locked};

      // Without a setting, start throws "Invalid seting object".
      SettingSetter();

      // The logon succeeded: send the change.
      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;
   };
}

#endif
