/*
 * Asks a node, by way of a router, for the settings whose names were added beforehand, and hands
 * the client the name and value pairs from the reply. RouterTransaction runs the start, the states
 * and the finish; the code here supplies the request and reads the answer. Once the router is
 * ready the request is sent, and on_reply collects the pairs straight into the completion event.
 * That event, or one made for a router failure, is posted and later taken up in receive, which
 * delivers it. Node address and names can change only while standing by.
 */
#include "messaging/zvrouter/SettingsGetter.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = SettingsGetterClient;

      // by the server's codes 1 to 5
      constexpr std::uint32_t by_code[] = {
         Client::outcome_success, Client::outcome_unknown, Client::outcome_server_code_3,
         Client::outcome_server_code_4, Client::outcome_server_code_5};
      // by the router base's failures 0 to 5
      constexpr std::uint32_t by_failure[] = {
         Client::outcome_unknown, Client::outcome_invalid_logon, Client::outcome_session_failed,
         Client::outcome_invalid_router, Client::outcome_unsupported, Client::outcome_security_blocked};
   }

   namespace SettingsGetterHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::SettingsGetter::event_complete");

      event_complete::event_complete(SettingsGetter *getter, SettingsGetterClient *client_, std::uint32_t outcome_):
         ClientEvent(event_id, getter, client_),
         outcome(outcome_)
      { }

      // The client gets a modifiable reference to the event's own list, so it can move the pairs
      // out instead of copying them.
      void event_complete::notify()
      { client->on_complete(transaction, outcome, settings); }
   }

   SettingsGetter::SettingsGetter():
      node_address(0)
   { }

   // RouterTransaction leaves its destructor defaulted, so a transaction still under way is ended
   // here, while this object's own members still exist.
   SettingsGetter::~SettingsGetter()
   { SettingsGetter::finish(); }

   void SettingsGetter::set_node_address(std::uint16_t address)
   {
      check_standby();
      node_address = address;
   }

   // Names are kept in the order added and are not compared, so adding one twice requests it
   // twice.
   void SettingsGetter::add_name(Qel::StrAsc const &name)
   {
      check_standby();
      names.push_back(name);
   }

   void SettingsGetter::clear_names()
   {
      check_standby();
      names.clear();
   }

   void SettingsGetter::on_router_ready()
   {
      auto request = new_router_message(types::node_settings_get);
      request.add_uint4(next_transaction(), true);
      request.add_uint2(node_address, true);
      // The count goes ahead of the names and must match the number written by the loop. With no
      // names added, the request still goes out with a count of 0.
      request.add_uint4(static_cast<std::uint32_t>(names.size()), true);
      for(auto const &name: names)
         request.add_astr(name);
      send_request(request);
   }

   void SettingsGetter::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // A reply counts only while a request is out; at other times it goes to the base like any
      // other message.
      if(is_waiting() && message.get_message_type() == types::node_settings_get_reply)
         on_reply(message);
      else
         RouterTransaction::on_message(router, message);
   }

   // Builds the event first and fills it while reading. The pairs are read whatever the code says,
   // so a reply with an error code can still carry settings.
   void SettingsGetter::on_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t code = 0;
      std::uint32_t count = 0;
      bool whole = message.try_read_uint4(transaction) && message.try_read_uint4(code) && message.try_read_uint4(count);
      // Codes count from 1: code 3 takes the third entry, outcome_server_code_3, while code 2 is
      // listed as outcome_unknown.
      auto *complete = new SettingsGetterHelpers::event_complete(this, get_client(), whole ? outcome_by_code(code, 1, by_code, Client::outcome_unknown) : 0);
      // the count is the peer's word only: each pair is read before it is kept
      for(std::uint32_t i = 0; whole && i < count; ++i)
      {
         NodeSetting setting;
         whole = message.try_read_astr(setting.first) && message.try_read_astr(setting.second);
         if(whole)
            complete->settings.push_back(setting);
      }
      // With a count of 3 but only two complete pairs, the third read fails and the two pairs
      // already kept are dropped as well. The client never sees a partial list.
      if(!whole)
      {
         // a reply cut short ends this transaction only, as an unknown outcome
         delete complete;
         // The outcome is const within an event, so it takes a new event, with an empty list, to
         // change it.
         complete = new SettingsGetterHelpers::event_complete(this, get_client(), Client::outcome_unknown);
      }
      post(complete);
   }

   // This table starts at 0, unlike the one for reply codes: failure 3 gives
   // outcome_invalid_router.
   void SettingsGetter::on_router_failure(std::uint32_t failure)
   { post(new SettingsGetterHelpers::event_complete(this, get_client(), outcome_by_code(failure, 0, by_failure, Client::outcome_unknown))); }

   void SettingsGetter::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      if(event->get_type() != SettingsGetterHelpers::event_complete::event_id)
         return;
      deliver_outcome(*this, get_client(), *static_cast<SettingsGetterHelpers::event_complete *>(event.get_rep()));
   }
}
