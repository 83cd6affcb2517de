/*
 * Writes a prepared list of settings to a node by way of a router and reports an outcome together
 * with a value from the reply. The list is filled while standing by, and RouterTransaction then
 * handles the start and the states. When the router is ready, the whole list goes out in one
 * request. The reply in on_message and a failure in on_router_failure both lead to post_complete,
 * whose event comes back through receive for delivery to the client. The list outlives the
 * transaction, so another start sends it again until clear_settings is called.
 */
#include "messaging/zvrouter/SettingsSetter.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = SettingsSetterClient;

      // by the server's codes 1 to 8; other codes pass as they are
      constexpr std::uint32_t by_code[] = {
         Client::outcome_success, Client::outcome_server_code_2, Client::outcome_server_code_3,
         Client::outcome_server_code_4, Client::outcome_server_code_4 + 1, Client::outcome_server_code_4 + 2,
         Client::outcome_server_code_4 + 3, Client::outcome_server_code_8};
      // by the router base's failures 0 to 5
      constexpr std::uint32_t by_failure[] = {
         Client::outcome_unknown, Client::outcome_invalid_logon, Client::outcome_session_failed,
         Client::outcome_invalid_router, Client::outcome_unsupported, Client::outcome_security_blocked};
   }

   namespace SettingsSetterHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::SettingsSetter::event_complete");

      event_complete::event_complete(
         SettingsSetter *setter, SettingsSetterClient *client_, std::uint32_t outcome_, std::uint32_t value_):
         ClientEvent(event_id, setter, client_),
         outcome(outcome_),
         value(value_)
      { }

      void event_complete::notify()
      { client->on_complete(transaction, outcome, value); }
   }

   SettingsSetter::SettingsSetter():
      node_address(0)
   { }

   // Ends a transaction still under way before the list is destroyed, since the defaulted base
   // destructor does not call finish.
   SettingsSetter::~SettingsSetter()
   { SettingsSetter::finish(); }

   void SettingsSetter::set_node_address(std::uint16_t address)
   {
      check_standby();
      node_address = address;
   }

   // Appends without looking for an earlier entry of the same name, so both are sent, in the order
   // added.
   void SettingsSetter::add_setting(Qel::StrAsc const &name, Qel::StrAsc const &value)
   {
      check_standby();
      NodeSetting setting(name, value);
      // One trailing newline is taken off, and only one: "5\n" is stored as "5", but "5\n\n" as
      // "5\n". The length is tested first because an empty value has no last character. The cut is
      // made on the stored pair, so the caller's string stays as it was.
      if(setting.second.length() > 0 && setting.second.last() == '\n')
         setting.second.cut(setting.second.length() - 1);
      settings.push_back(setting);
   }

   void SettingsSetter::clear_settings()
   {
      check_standby();
      settings.clear();
   }

   void SettingsSetter::on_router_ready()
   {
      auto request = new_router_message(types::node_settings_set);
      request.add_uint4(next_transaction(), true);
      request.add_uint2(node_address, true);
      // The number of pairs comes first, then each name directly followed by its value. The list
      // cannot change in between, as its setters refuse to run outside standby.
      request.add_uint4(static_cast<std::uint32_t>(settings.size()), true);
      for(auto const &[name, value]: settings)
      {
         request.add_astr(name);
         request.add_astr(value);
      }
      send_request(request);
   }

   void SettingsSetter::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // The waiting state guards against a reply that comes before the request is out or after
      // finish; such a message is left to the base.
      if(is_waiting() && message.get_message_type() == types::node_settings_set_reply)
      {
         // All three numbers must be present, even when the code alone would settle the outcome.
         std::uint32_t transaction = 0;
         std::uint32_t code = 0;
         std::uint32_t value = 0;
         // a reply cut short ends this transaction only, as an unknown outcome
         if(message.try_read_uint4(transaction) && message.try_read_uint4(code) && message.try_read_uint4(value))
            post_complete(outcome_by_code(code, 1, by_code, code), value);
         else
            post_complete(Client::outcome_unknown);
      }
      else
         RouterTransaction::on_message(router, message);
   }

   // Failures count from 0, so failure 1 gives outcome_invalid_logon. Unlike reply codes, an
   // unlisted failure becomes outcome_unknown instead of passing through.
   void SettingsSetter::on_router_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 0, by_failure, Client::outcome_unknown)); }

   // The client is stored in the event at this moment, so the outcome stays bound to the start
   // that produced it.
   void SettingsSetter::post_complete(std::uint32_t outcome, std::uint32_t value)
   { post(new SettingsSetterHelpers::event_complete(this, get_client(), outcome, value)); }

   void SettingsSetter::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      // Other event types are ignored; only a matching id makes the static cast below valid.
      if(event->get_type() != SettingsSetterHelpers::event_complete::event_id)
         return;
      deliver_outcome(*this, get_client(), *static_cast<SettingsSetterHelpers::event_complete *>(event.get_rep()));
   }
}
