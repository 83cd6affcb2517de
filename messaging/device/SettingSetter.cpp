/*
 * Carries a device setting change from the ready session to the client's outcome. When the device
 * is ready the change message is sent; when the device or its session fails, an outcome is posted
 * instead. The posted event holds the outcome until notify hands it to the client.
 */
#include "messaging/device/SettingSetter.h"

#include "messaging/ClientTransaction.h"

namespace Ivra::Device
{
   namespace
   {
      // by device-base failure
      std::uint32_t const outcomes_by_failure[] = {
         SettingSetter::outcome_unknown, SettingSetter::outcome_invalid_logon, SettingSetter::outcome_session_failed,
         SettingSetter::outcome_invalid_device_name, SettingSetter::outcome_unsupported,
         SettingSetter::outcome_server_security_blocked};
   }

   namespace SettingSetterHelpers
   {
      // Registered once during static initialisation and shared by all completion events.
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::Device::SettingSetter::event_complete");

      event_complete::event_complete(SettingSetter *setter, SettingSetterClient *client_, std::uint32_t outcome_):
         ClientEvent(event_id, setter, client_),
         outcome(outcome_)
      { }

      void event_complete::notify()
      { client->on_complete(transaction, outcome); }
   }

   SettingSetter::SettingSetter():
      SettingSetterBase("Invalid setting handle")
   { }

   void SettingSetter::on_device_ready()
   { send_change(new_device_message(Qel::Messaging::MessageTypes::set_device_settings)); }

   // The table is needed because failure codes and outcomes are numbered differently: its third
   // entry is outcome_session_failed, whose own value is 4.
   void SettingSetter::on_device_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 0, outcomes_by_failure, outcome_unknown)); }

   void SettingSetter::on_device_session_failure()
   { post_complete(outcome_session_failed); }
}
