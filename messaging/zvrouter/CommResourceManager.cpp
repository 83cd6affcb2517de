/*
 * Asks a router for the resource towards one node and turns the outcome into events for the
 * client. When the router is ready, a request goes out with the node address and the option, both
 * of which can be set in standby alone. A started or failed answer, or a failure of the router
 * base, is posted as an event, and receive later passes it on to the client. Messages that are not
 * such an answer, or that come while nothing is awaited, go to RouterTransaction.
 */
#include "messaging/zvrouter/CommResourceManager.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = CommResourceManagerClient;

      // by the server's reasons 3 and 4
      constexpr std::uint32_t by_reason[] = {Client::failure_server_reason_3, Client::failure_server_reason_4};
      // by the router base's failures 0 to 5
      constexpr std::uint32_t by_failure[] = {
         Client::failure_unknown, Client::failure_invalid_logon, Client::failure_session_failed,
         Client::failure_invalid_router, Client::failure_unsupported, Client::failure_security_blocked};
   }

   namespace CommResourceManagerHelpers
   {
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::CommResourceManager::event_started");

      event_started::event_started(CommResourceManager *manager_, CommResourceManagerClient *client_):
         event_base(event_id, manager_, client_)
      { }

      void event_started::notify()
      { client->on_comm_resource_started(transaction); }

      std::uint32_t const event_failed::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::CommResourceManager::event_failed");

      event_failed::event_failed(
         CommResourceManager *manager_, CommResourceManagerClient *client_, std::uint32_t failure_):
         event_base(event_id, manager_, client_),
         failure(failure_)
      { }

      void event_failed::notify()
      { client->on_comm_resource_failed(transaction, failure); }
   }

   CommResourceManager::CommResourceManager():
      resource_option(1),
      node_address(0)
   { }

   CommResourceManager::~CommResourceManager()
   { CommResourceManager::finish(); }

   void CommResourceManager::set_resource_option(std::uint32_t option)
   {
      // Checked before the assignment, so a call outside standby throws and leaves the old option
      // in place.
      check_standby();
      resource_option = option;
   }

   void CommResourceManager::set_node_address(std::uint16_t address)
   {
      check_standby();
      node_address = address;
   }

   void CommResourceManager::on_router_ready()
   {
      // a client gone meanwhile wants no resource
      if(!Qel::InstanceValidator::is_valid_instance<Client>(get_client()))
      {
         // Ends the run without posting a failure, as there is no client left to hear it.
         finish();
         return;
      }
      auto request = new_router_message(types::comm_resource_request);
      // The fields go out in a fixed order: transaction number, node address, option.
      request.add_uint4(next_transaction(), true);
      request.add_uint2(node_address, true);
      request.add_uint4(resource_option, true);
      send_request(request);
   }

   void CommResourceManager::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      auto const type = message.get_message_type();
      if(is_waiting() && type == types::comm_resource_started)
         post(new CommResourceManagerHelpers::event_started(this, get_client()));
      else if(is_waiting() && type == types::comm_resource_failed)
      {
         // The transaction number comes first in the notice, so it has to be read to reach the
         // reason.
         std::uint32_t transaction = 0;
         std::uint32_t reason = 0;
         // a notice cut short is a failure of unknown reason
         if(!message.try_read_uint4(transaction) || !message.try_read_uint4(reason))
            reason = 0;
         // The table starts at reason 3: reason 3 takes entry 0 and reason 4 entry 1. The 0 set
         // for a short notice lies below the table and so ends as failure_unknown.
         post_failed(outcome_by_code(reason, 3, by_reason, Client::failure_unknown));
      }
      else
         RouterTransaction::on_message(router, message);
   }

   // Here the table starts at code 0, so failure 2 takes entry 2, failure_session_failed. The
   // numbering differs from the client's own, where 2 means an invalid logon.
   void CommResourceManager::on_router_failure(std::uint32_t failure)
   { post_failed(outcome_by_code(failure, 0, by_failure, Client::failure_unknown)); }

   void CommResourceManager::post_failed(std::uint32_t failure)
   { post(new CommResourceManagerHelpers::event_failed(this, get_client(), failure)); }

   void CommResourceManager::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      auto const type = event->get_type();
      // The type has to match one of this class's two events before the cast below, which does no
      // check of its own. The flag marks the failure, for which the manager is finished before the
      // client is called.
      bool const failed = type == CommResourceManagerHelpers::event_failed::event_id;
      if(!failed && type != CommResourceManagerHelpers::event_started::event_id)
         return;
      auto *notice = static_cast<CommResourceManagerHelpers::event_base *>(event.get_rep());
      deliver_notice(*this, get_client(), *notice, failed);
   }
}
