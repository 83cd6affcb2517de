#ifndef MESSAGING_DEVICE_SETTINGSETTER_H
#define MESSAGING_DEVICE_SETTINGSETTER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/MessageTypes.h"
#include "messaging/SettingSetterBase.h"
#include "messaging/device/DeviceBase.h"

#include <cstdint>

namespace Ivra::Device
{
   class SettingSetter;

   // Hears the one outcome of a device setting change, on the GUI thread.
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

   // Writes one setting value to one device of the server's network map on
   // the device session and reports one outcome per start: set the device
   // name and the setting, then start. GUI thread only.
   class SettingSetter:
      public SettingSetterBase<SettingSetter, DeviceBase, SettingSetterClient, SettingSetterHelpers::event_complete>
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_invalid_logon = 2,
         outcome_invalid_device_name = 3,
         outcome_session_failed = 4,
         outcome_server_security_blocked = 5,
         outcome_unsupported = 6,
         outcome_unsupported_setting = 7,
         outcome_invalid_value = 8,
         outcome_read_only = 9,
         outcome_network_locked = 10
      };

      static constexpr std::uint32_t reply_type = Qel::Messaging::MessageTypes::set_device_settings_reply;
      static constexpr std::uint32_t outcomes_by_code[] = {
         outcome_success, outcome_unsupported_setting, outcome_invalid_value, outcome_read_only, outcome_network_locked};

      // Without a setting, start throws "Invalid setting handle".
      SettingSetter();

      void on_device_ready() override;
      void on_device_failure(std::uint32_t failure) override;
      void on_device_session_failure() override;
   };
}

#endif
