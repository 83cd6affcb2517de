/*
 * Sends the change of one server setting once the logon has succeeded, and reports how it ended
 * through event_complete. Building and sending the change and posting the outcome are left to
 * SettingSetterBase; the code here supplies the message type and translates failures into this
 * class's own outcomes.
 */
#include "messaging/tdwl/SettingSetter.h"

#include "messaging/ClientTransaction.h"

namespace Ivra::Tdwl
{
   namespace
   {
      // by client-base failure
      std::uint32_t const outcomes_by_failure[] = {
         SettingSetter::outcome_unknown, SettingSetter::outcome_invalid_logon, SettingSetter::outcome_session_failed,
         SettingSetter::outcome_unsupported, SettingSetter::outcome_server_security_blocked};
   }

   namespace SettingSetterHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::Tdwl::SettingSetter::event_complete");

      event_complete::event_complete(SettingSetter *setter_, SettingSetterClient *client_, std::uint32_t outcome_):
         ClientEvent(event_id, setter_, client_),
         outcome(outcome_)
      { }

      void event_complete::notify()
      { client->on_complete(transaction, outcome); }
   }

   SettingSetter::SettingSetter():
      SettingSetterBase("Invalid seting object")
   { }

   void SettingSetter::on_started()
   { send_change(new_message(Qel::Messaging::MessageTypes::set_server_settings)); }

   // Client-base failures and outcomes are numbered differently, hence the table: failure 1
   // becomes outcome_invalid_logon, which is 3, and failure 3 becomes outcome_unsupported, which
   // is 5.
   void SettingSetter::on_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 0, outcomes_by_failure, outcome_unknown)); }

   void SettingSetter::on_session_failure()
   { post_complete(outcome_session_failed); }
}
