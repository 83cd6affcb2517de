/*
 * Asks a router for its network's links and reports them, and later changes to them, to a client.
 * Starting stores the client and starts the router base; once that is ready, the request goes out
 * and the state becomes enumerating. From then on, link messages are turned into events, which
 * receive passes to the client through each event's notify. Refusals and router failures take the
 * same path as failure events. Outside the enumerating state, messages go straight to the base.
 */
#include "messaging/zvrouter/LinksEnumerator.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include <memory>

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = LinksEnumeratorClient;

      // by router-base failure, from 1
      std::uint32_t const by_router_failure[] = {
         Client::failure_invalid_logon, Client::failure_session_failed, Client::failure_invalid_router_name,
         Client::failure_unsupported, Client::failure_server_security_blocked};
   }

   namespace LinksEnumeratorHelpers
   {
      // The ids are handed out at run time during static initialisation, so receive compares them
      // with if rather than using them as case labels.
      std::uint32_t const event_start::event_id = Qel::Event::registerType("Ivra::ZvRouter::LinksEnumerator::event_start");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::LinksEnumerator::event_failure");
      std::uint32_t const event_link_not::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::LinksEnumerator::event_link_not");

      event_start::event_start(LinksEnumerator *enumerator, Client *client):
         event_base(event_id, enumerator, client)
      { }

      void event_start::notify()
      { client->on_start(transaction); }

      event_failure::event_failure(LinksEnumerator *enumerator, Client *client, std::uint32_t failure_):
         event_base(event_id, enumerator, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }

      event_link_not::event_link_not(LinksEnumerator *enumerator, Client *client, std::uint16_t change_):
         event_base(event_id, enumerator, client),
         change(change_)
      { }

      void event_link_not::notify()
      {
         // The change code comes straight from the router's message for link changes, so a value
         // outside the three known ones can arrive here; it calls nothing on the client.
         switch(change)
         {
         case change_added:
            client->on_link_added(
               transaction, node1_address, node1_device_id, node1_is_router, node2_address, node2_device_id,
               node2_is_router, response_time);
            break;
         case change_deleted:
            // A deleted link is reported by its addresses and device ids alone, without the router
            // flags and the response time, though the event holds those too.
            client->on_link_deleted(transaction, node1_address, node1_device_id, node2_address, node2_device_id);
            break;
         case change_changed:
            client->on_link_changed(
               transaction, node1_address, node1_device_id, node1_is_router, node2_address, node2_device_id,
               node2_is_router, response_time);
            break;
         default:
            break;
         }
      }
   }

   LinksEnumerator::LinksEnumerator():
      client(nullptr),
      enum_state(enum_state_standby)
   { }

   LinksEnumerator::~LinksEnumerator()
   { LinksEnumerator::finish(); }

   void LinksEnumerator::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // The client is stored before the base starts, because the events built in the base's
      // callbacks carry this pointer.
      take_client(enum_state, client, client_, "Invalid client pointer");
      ZvRouterBase::start(router);
   }

   void LinksEnumerator::start(Client *client_, ClientBase *other_client)
   {
      take_client(enum_state, client, client_, "Invalid client pointer");
      ZvRouterBase::start(other_client, false);
   }

   void LinksEnumerator::finish()
   {
      // the failure that made the base finish is still to be delivered
      if(!is_finishing_after_refusal())
         client = nullptr;
      // From here on, on_message no longer handles link messages itself but leaves them to the
      // base.
      enum_state = enum_state_standby;
      ZvRouterBase::finish();
   }

   void LinksEnumerator::on_router_ready()
   {
      auto request = new_router_message(types::links_enum);
      request.add_uint4(next_transaction(), true);
      send_message(request);
      // Set last, so an exception while the request is built or sent does not leave the object
      // enumerating.
      enum_state = enum_state_enumerating;
   }

   bool LinksEnumerator::post_link(Qel::Messaging::Message &message, std::uint16_t change)
   {
      // The event is owned here until the whole record has been read, so a short record frees it
      // and posts nothing. A record takes 18 bytes: address (2), device id (4) and router flag (1)
      // for each of the two nodes, then the response time (4).
      auto link = std::make_unique<LinksEnumeratorHelpers::event_link_not>(this, client, change);
      std::uint8_t router1 = 0;
      std::uint8_t router2 = 0;
      if(!message.try_read_uint2(link->node1_address) || !message.try_read_uint4(link->node1_device_id) ||
         !message.try_read_byte(router1) || !message.try_read_uint2(link->node2_address) ||
         !message.try_read_uint4(link->node2_device_id) || !message.try_read_byte(router2) ||
         !message.try_read_uint4(link->response_time))
         return false;
      // Any non-zero byte counts as a router.
      link->node1_is_router = router1 != 0;
      link->node2_is_router = router2 != 0;
      // a failed post leaves as an exception, which the router catches
      link.release()->post(true);
      return true;
   }

   void LinksEnumerator::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(enum_state != enum_state_enumerating)
      {
         ZvRouterBase::on_message(router, message);
         return;
      }
      switch(message.get_message_type())
      {
      case types::links_list:
      {
         // A count of 3 followed by two whole records posts two added links, then stops at the
         // third. The count is thus an upper limit, and a wrong one cannot run the loop past the
         // message's data.
         std::uint32_t transaction = 0;
         std::uint32_t count = 0;
         // the list ends at the first link that cannot be read whole
         if(message.try_read_uint4(transaction) && message.try_read_uint4(count))
            for(std::uint32_t i = 0; i < count && post_link(message, LinksEnumeratorHelpers::event_link_not::change_added); ++i)
            { }
         // Posted after the links of the list, and also when the list is empty or cut short.
         post_event(new LinksEnumeratorHelpers::event_start(this, client));
         break;
      }
      case types::link_change:
      {
         // The transaction number is read to get to the change code behind it; the link record
         // follows in the same layout as in the list.
         std::uint32_t transaction = 0;
         std::uint16_t change = 0;
         if(message.try_read_uint4(transaction) && message.try_read_uint2(change))
            post_link(message, change);
         break;
      }
      case types::links_enum_refused:
         // The refusal's content is not read, so the client gets failure_unknown whatever the
         // router gave as its reason.
         post_event(new LinksEnumeratorHelpers::event_failure(this, client, Client::failure_unknown));
         break;
      default:
         ZvRouterBase::on_message(router, message);
         break;
      }
   }

   // The table starts at failure 1: failure 1 takes entry 0, failure_invalid_logon, and failure 5
   // takes entry 4, failure_server_security_blocked. A code outside 1 to 5 becomes
   // failure_unknown.
   void LinksEnumerator::on_router_failure(std::uint32_t failure)
   { post_event(new LinksEnumeratorHelpers::event_failure(this, client, outcome_by_code(failure, 1, by_router_failure, Client::failure_unknown))); }

   void LinksEnumerator::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace LinksEnumeratorHelpers;
      auto const type = event->get_type();
      // Events of other types are left alone, since the cast below holds just for these three. The
      // last argument of deliver_event tells it whether this is the failure.
      if(type != event_start::event_id && type != event_failure::event_id && type != event_link_not::event_id)
         return;
      deliver_event(*this, client, *static_cast<event_base *>(event.get_rep()), type == event_failure::event_id);
   }
}
