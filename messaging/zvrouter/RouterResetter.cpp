/*
 * Sends a router one request to reset or verify nodes and turns what comes back into an outcome
 * for the client. A start records the client and hands over to the router base, which calls back
 * through on_router_ready or on_router_failure. When the router is ready the request goes out, and
 * its reply comes in through on_message. Reply and failure both go through post_complete, so the
 * client hears the outcome from a posted event handled in receive. The setters and a new start
 * need the standby state, which finish restores.
 */
#include "messaging/zvrouter/RouterResetter.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include <stdexcept>

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = RouterResetterClient;

      constexpr std::uint8_t reset_flag = 255;
      constexpr std::uint8_t verify_flag = 0;

      // by the router's result, from 1
      std::uint32_t const by_result[] = {
         Client::outcome_success, Client::outcome_invalid_zarvel_address, Client::outcome_communication_failed};

      // by router-base failure, from 1
      std::uint32_t const by_failure[] = {
         Client::outcome_invalid_logon, Client::outcome_server_session_failed, Client::outcome_invalid_router_id,
         Client::outcome_unsupported, Client::outcome_server_permission_denied};
   }

   namespace RouterResetterHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::RouterResetter::event_complete");

      event_complete::event_complete(RouterResetter *resetter, RouterResetterClient *client_, std::uint32_t outcome_):
         ClientEvent(event_id, resetter, client_),
         outcome(outcome_)
      { }

      void event_complete::notify()
      { client->on_complete(transaction, outcome); }
   }

   // With these defaults, a start without any setter call asks for a real reset of every node, not
   // for a check. Callers after one node or a mere verification must say so first.
   RouterResetter::RouterResetter():
      node_address(broadcast_address),
      reset_node(true),
      client(nullptr),
      reset_state(reset_state_standby)
   { }

   RouterResetter::~RouterResetter()
   { RouterResetter::finish(); }

   void RouterResetter::set_node_address(std::uint16_t address)
   {
      if(reset_state != reset_state_standby)
         throw exc_invalid_state();
      node_address = address;
   }

   void RouterResetter::set_reset_node(bool reset)
   {
      if(reset_state != reset_state_standby)
         throw exc_invalid_state();
      reset_node = reset;
   }

   // The state is tested before the client, and both tests come before any member changes, so a
   // refused call leaves a running transaction as it was.
   void RouterResetter::check_start(Client *client_)
   {
      if(reset_state != reset_state_standby)
         throw exc_invalid_state();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("Invalid client pointer");
      client = client_;
      reset_state = reset_state_starting;
   }

   void RouterResetter::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // This has to come first: the router base may only be started once the client and the
      // starting state are in place.
      check_start(client_);
      ZvRouterBase::start(router);
   }

   void RouterResetter::start(Client *client_, ClientBase *other_client)
   {
      check_start(client_);
      ZvRouterBase::start(other_client, false);
   }

   // Only the client and the state are cleared. The node address and the reset choice stay, so the
   // next start repeats the same request unless the setters are called again.
   void RouterResetter::finish()
   {
      // the failure that made the base finish is still to be delivered
      if(!is_finishing_after_refusal())
         client = nullptr;
      reset_state = reset_state_standby;
      ZvRouterBase::finish();
   }

   void RouterResetter::on_router_ready()
   {
      auto request = new_router_message(types::router_reset);
      request.add_uint4(next_transaction(), true);
      request.add_uint2(node_address, true);
      request.add_byte(reset_node ? reset_flag : verify_flag);
      send_message(request);
      reset_state = reset_state_requested;
   }

   void RouterResetter::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(reset_state == reset_state_requested && message.get_message_type() == types::router_reset_reply)
      {
         // The transaction number is read only because the result lies behind it in the message.
         std::uint32_t transaction = 0;
         std::uint32_t result = 0;
         // a reply too short to tell the result is an unknown outcome
         if(!message.try_read_uint4(transaction) || !message.try_read_uint4(result))
            result = 0;
         // The table counts from 1, so result 2 picks its second entry,
         // outcome_invalid_zarvel_address. A result of 0 has no entry and gives outcome_unknown,
         // which is why a short reply is set to 0 above.
         post_complete(outcome_by_code(result, 1, by_result, Client::outcome_unknown));
      }
      else
         ZvRouterBase::on_message(router, message);
   }

   void RouterResetter::on_router_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 1, by_failure, Client::outcome_unknown)); }

   void RouterResetter::post_complete(std::uint32_t outcome)
   {
      // The event takes the client as it is now, which ties the outcome to the start that caused
      // it even if the member changes before delivery.
      post_event(new RouterResetterHelpers::event_complete(this, client, outcome));
   }

   void RouterResetter::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      // The cast below is unchecked, so this comparison is what makes sure the event has the
      // expected class.
      if(event->get_type() != RouterResetterHelpers::event_complete::event_id)
         return;
      deliver_outcome(*this, client, *static_cast<RouterResetterHelpers::event_complete *>(event.get_rep()));
   }
}
