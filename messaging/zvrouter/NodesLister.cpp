/*
 * Asks a router session for its node list and turns the reply, or the failure of the session, into
 * one posted event for the client. Both forms of start take the client first and then leave the
 * session to the router base, which calls back on_router_ready or on_router_failure. The request
 * moves the lister to the requested state, the one state in which on_message reads a list. The
 * event passes through receive on its way to the client.
 */
#include "messaging/zvrouter/NodesLister.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"


namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = NodesListerClient;

      // by router-base failure, from 1
      std::uint32_t const by_failure[] = {
         Client::outcome_invalid_logon, Client::outcome_session_failed, Client::outcome_invalid_router_name,
         Client::outcome_unsupported, Client::outcome_server_security_blocked};
   }

   namespace NodesListerHelpers
   {
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NodesLister::event_complete");

      event_complete::event_complete(NodesLister *lister, Client *client_, std::uint32_t outcome_):
         ClientEvent(event_id, lister, client_),
         outcome(outcome_)
      { }

      // The event carries its own client, outcome and nodes, so it does not depend on the lister's
      // fields, which finish resets.
      void event_complete::notify()
      { client->on_complete(transaction, outcome, nodes); }
   }

   NodesLister::NodesLister():
      client(nullptr),
      lister_state(lister_state_standby)
   { }

   NodesLister::~NodesLister()
   { NodesLister::finish(); }

   void NodesLister::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      take_client(lister_state, client, client_, "Invalid client pointer");
      ZvRouterBase::start(router);
   }

   void NodesLister::start(Client *client_, ClientBase *other_client)
   {
      take_client(lister_state, client, client_, "Invalid client pointer");
      ZvRouterBase::start(other_client, false);
   }

   void NodesLister::finish()
   {
      // the failure that made the base finish is still to be delivered
      if(!is_finishing_after_refusal())
         client = nullptr;
      // The state goes back to standby even when the client is kept, so a list that comes late is
      // no longer read here but passed to the base.
      lister_state = lister_state_standby;
      ZvRouterBase::finish();
   }

   void NodesLister::on_router_ready()
   {
      auto request = new_router_message(types::nodes_list_request);
      request.add_uint4(next_transaction(), true);
      send_message(request);
      // Set after the send, so that a send that throws does not leave the lister accepting lists.
      lister_state = lister_state_requested;
   }

   void NodesLister::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(lister_state != lister_state_requested || message.get_message_type() != types::nodes_list)
      {
         ZvRouterBase::on_message(router, message);
         return;
      }
      auto *complete = new NodesListerHelpers::event_complete(this, client, Client::outcome_success);
      std::uint32_t transaction = 0;
      std::uint32_t count = 0;
      // the list ends at the first entry that cannot be read whole
      if(message.try_read_uint4(transaction) && message.try_read_uint4(count))
         for(std::uint32_t i = 0; i < count; ++i)
         {
            node_type node;
            if(!message.try_read_uint2(node.address) || !message.try_read_uint2(node.via_address) ||
               !message.try_read_uint4(node.response_time) || !message.try_read_wstr(node.name))
               break;
            // Stores whole entries only: with a count of 3 and the second entry cut short, the
            // client gets one node and the outcome is still success.
            complete->nodes.push_back(std::move(node));
         }
      post_event(complete);
   }

   // The base's codes and the client's outcomes are numbered differently, hence the table: failure
   // 4 takes entry 4 - 1 = 3, outcome_unsupported, whose value is 5.
   void NodesLister::on_router_failure(std::uint32_t failure)
   { post_event(new NodesListerHelpers::event_complete(this, client, outcome_by_code(failure, 1, by_failure, Client::outcome_unknown))); }

   void NodesLister::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      if(event->get_type() != NodesListerHelpers::event_complete::event_id)
         return;
      // The cast relies on the type check above.
      deliver_outcome(*this, client, *static_cast<NodesListerHelpers::event_complete *>(event.get_rep()));
   }
}
