#include "messaging/zvrouter/SettingsGetter.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = SettingsGetterClient;

      std::uint32_t outcome_of_code(std::uint32_t code)
      {
         switch(code)
         {
         case 1:
            return Client::outcome_success;
         case 3:
            return Client::outcome_server_code_3;
         case 4:
            return Client::outcome_server_code_4;
         case 5:
            return Client::outcome_server_code_5;
         default:
            return Client::outcome_unknown;
         }
      }

      std::uint32_t outcome_of_failure(std::uint32_t failure)
      {
         switch(failure)
         {
         case ZvRouterBase::router_failure_invalid_logon:
            return Client::outcome_invalid_logon;
         case ZvRouterBase::router_failure_session_failed:
            return Client::outcome_session_failed;
         case ZvRouterBase::router_failure_invalid_router:
            return Client::outcome_invalid_router;
         case ZvRouterBase::router_failure_unsupported:
            return Client::outcome_unsupported;
         case ZvRouterBase::router_failure_security_blocked:
            return Client::outcome_security_blocked;
         default:
            return Client::outcome_unknown;
         }
      }
   }

   namespace SettingsGetterHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::SettingsGetter::event_complete");

      event_complete::event_complete(SettingsGetter *getter, SettingsGetterClient *client_, std::uint32_t outcome_):
         Qel::Event(event_id, getter),
         client(client_),
         outcome(outcome_)
      { }
   }

   SettingsGetter::SettingsGetter():
      node_address(0)
   { }

   SettingsGetter::~SettingsGetter()
   { SettingsGetter::finish(); }

   void SettingsGetter::set_node_address(std::uint16_t address)
   {
      check_standby();
      node_address = address;
   }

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
      request.add_uint4(static_cast<std::uint32_t>(names.size()), true);
      for(auto const &name: names)
         request.add_astr(name);
      send_request(request);
   }

   void SettingsGetter::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(is_waiting() && message.get_message_type() == types::node_settings_get_reply)
         on_reply(message);
      else
         RouterTransaction::on_message(router, message);
   }

   void SettingsGetter::on_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t code = 0;
      std::uint32_t count = 0;
      bool whole = message.try_read_uint4(transaction) && message.try_read_uint4(code) && message.try_read_uint4(count);
      auto *complete = new SettingsGetterHelpers::event_complete(this, get_client(), whole ? outcome_of_code(code) : 0);
      // the count is the peer's word only: each pair is read before it is kept
      for(std::uint32_t i = 0; whole && i < count; ++i)
      {
         NodeSetting setting;
         whole = message.try_read_astr(setting.first) && message.try_read_astr(setting.second);
         if(whole)
            complete->settings.push_back(setting);
      }
      if(!whole)
      {
         // a reply cut short ends this transaction only, as an unknown outcome
         delete complete;
         complete = new SettingsGetterHelpers::event_complete(this, get_client(), Client::outcome_unknown);
      }
      post(complete);
   }

   void SettingsGetter::on_router_failure(std::uint32_t failure)
   { post(new SettingsGetterHelpers::event_complete(this, get_client(), outcome_of_failure(failure))); }

   void SettingsGetter::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      if(event->get_type() != SettingsGetterHelpers::event_complete::event_id)
         return;
      auto *complete = static_cast<SettingsGetterHelpers::event_complete *>(event.get_rep());
      if(Client *const client = deliverable(complete->client))
         client->on_complete(this, complete->outcome, complete->settings);
   }
}
