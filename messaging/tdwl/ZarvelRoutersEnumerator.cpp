/*
 * Turns the server's router messages into callbacks on one client. A start checks and stores the
 * client and lets the base log on; on_started then sends the enumeration request, and on_message
 * decodes what comes back. Nothing is told to the client at that point: each result is posted as
 * an event to the enumerator itself, and receive delivers it later. The state decides who handles
 * a message, since before enumerating it belongs to the base's logon. finish returns the
 * enumerator to standby, ready for another start.
 */
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/Trace.h"
#include "core/VersionNumber.h"

#include <stdexcept>
#include <string>

namespace Ivra::Tdwl
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = ZarvelRoutersEnumeratorClient;

      // by client-base failure, from 1
      std::uint32_t const by_client_failure[] = {
         Client::failure_invalid_logon, Client::failure_session_failed, Client::failure_unsupported,
         Client::failure_server_security_blocked};

      // The last interface that names routers by address.
      VersionNumber const last_address_version("1.3.4.7");

      using event_base = ClientEvent<ZarvelRoutersEnumerator, Client>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(ZarvelRoutersEnumerator *enumerator, Client *client):
            event_base(event_id, enumerator, client)
         { }
         void notify() override
         { client->on_started(transaction); }
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(ZarvelRoutersEnumerator *enumerator, Client *client, std::uint32_t failure_):
            event_base(event_id, enumerator, client),
            failure(failure_)
         { }
         void notify() override
         { client->on_failure(transaction, failure); }

         std::uint32_t const failure;
      };

      class event_change: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_change(ZarvelRoutersEnumerator *enumerator, Client *client, std::uint32_t change_, Qel::StrUni const &name_):
            event_base(event_id, enumerator, client),
            change(change_),
            name(name_)
         { }
         void notify() override
         {
            // Only the value 1 counts as an addition; whatever other number the server sent is
            // reported as a deletion.
            if(change == added)
               client->on_router_added(transaction, name);
            else
               client->on_router_deleted(transaction, name);
         }

         static constexpr std::uint32_t added = 1;
         std::uint32_t const change;
         // Held by value, because the text it was made from is a local of the message handling and
         // is gone when the event is delivered.
         Qel::StrUni const name;
      };

      // The identifiers are handed out at run time during static initialisation, so receive has to
      // compare them with if and cannot use them as case labels.
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::Tdwl::ZarvelRoutersEnumerator::event_started");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::Tdwl::ZarvelRoutersEnumerator::event_failure");
      std::uint32_t const event_change::event_id =
         Qel::Event::registerType("Ivra::Tdwl::ZarvelRoutersEnumerator::event_change");

      Qel::StrUni address_text(std::uint16_t address)
      { return Qel::StrUni(std::to_wstring(address).c_str()); }
   }

   ZarvelRoutersEnumerator::ZarvelRoutersEnumerator():
      client(nullptr),
      enum_state(enum_state_standby)
   { }

   // The call is qualified because a derived class is already destroyed here, so its override
   // could not run.
   ZarvelRoutersEnumerator::~ZarvelRoutersEnumerator()
   { ZarvelRoutersEnumerator::finish(); }

   // Both checks come before the first assignment, so a start that throws here leaves the state
   // and the client as they were.
   void ZarvelRoutersEnumerator::check_start(Client *client_)
   {
      if(enum_state != enum_state_standby)
         throw exc_invalid_state();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("Invalid client pointer");
      // Set before the base start, which can call on_started before it returns when another
      // client's logon is shared. Set afterwards, it would overwrite the enumerating state.
      enum_state = enum_state_starting;
      client = client_;
   }

   void ZarvelRoutersEnumerator::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      check_start(client_);
      ClientBase::start(router);
   }

   void ZarvelRoutersEnumerator::start(Client *client_, ClientBase *other_client)
   {
      check_start(client_);
      // The false asks for no new logon: the session is opened under the other client's logon,
      // whatever name this one has set.
      ClientBase::start(other_client, false);
   }

   void ZarvelRoutersEnumerator::finish()
   {
      // Client and state are reset before the base finishes, so code reached from the base already
      // sees a standby enumerator without a client.
      client = nullptr;
      enum_state = enum_state_standby;
      ClientBase::finish();
   }

   void ZarvelRoutersEnumerator::on_started()
   {
      enum_state = enum_state_enumerating;
      auto request =
         new_message(get_interface_version() > last_address_version ? types::routers_enum : types::routers_enum_by_address);
      request.add_uint4(next_transaction(), true);
      send_request(request);
   }

   void ZarvelRoutersEnumerator::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(enum_state != enum_state_enumerating)
      {
         ClientBase::on_message(router, message);
         return;
      }
      answer_heard();
      // Read only to step past it in the message; it is not compared with the transaction of the
      // request.
      std::uint32_t transaction = 0;
      std::uint32_t change = 0;
      switch(message.get_message_type())
      {
      case types::routers_list_by_address:
         on_router_list(message);
         break;
      case types::router_change_by_address:
      {
         std::uint16_t address = 0;
         // The reads run in the order of the fields and stop at the first one missing, so a change
         // is posted only when it was read whole.
         if(message.try_read_uint4(transaction) && message.try_read_uint4(change) && message.try_read_uint2(address))
            post_change(change, address_text(address));
         else
            Qel::trace("ZarvelRoutersEnumerator: a router change too short was dropped");
         break;
      }
      case types::router_change:
      {
         Qel::StrUni name;
         if(message.try_read_uint4(transaction) && message.try_read_uint4(change) && message.try_read_wstr(name))
            post_change(change, name);
         else
            Qel::trace("ZarvelRoutersEnumerator: a router change too short was dropped");
         break;
      }
      // Servers that name routers by text announce the complete list with this message; for the
      // others on_router_list posts the start itself.
      case types::routers_enum_started:
         post_started();
         break;
      case types::routers_enum_ended_by_address:
      case types::routers_enum_ended:
         // An enumeration ended by the server reaches the client as a lost session, not as a
         // normal end.
         post_failure(Client::failure_session_failed);
         break;
      default:
         ClientBase::on_message(router, message);
         break;
      }
   }

   void ZarvelRoutersEnumerator::on_router_list(Qel::Messaging::Message &message)
   {
      // The count is checked against the bytes left before an address is posted. With 5 bytes left
      // and a count of 3, 5 / 2 = 2 is below 3 and the list fails. Dividing the remainder, instead
      // of doubling the count, keeps a huge count from overflowing.
      std::uint32_t transaction = 0;
      std::uint32_t outcome = 0;
      std::uint32_t count = 0;
      // A list cut short is a failed list, not a shorter one.
      if(!message.try_read_uint4(transaction) || !message.try_read_uint4(outcome) || outcome != 1 ||
         !message.try_read_uint4(count) || message.remaining() / 2 < count)
      {
         post_failure(Client::failure_unknown);
         return;
      }
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint16_t address = 0;
         // The result can be ignored, as the length check above has made sure of two bytes for
         // each address.
         message.try_read_uint2(address);
         post_change(event_change::added, address_text(address));
      }
      // Posted after the additions, so that the initial routers are queued ahead of the start. An
      // empty list posts the start alone.
      post_started();
   }

   // The base's codes and the client's differ: base failure 2 takes the second entry of the table,
   // failure_session_failed, which has the value 1.
   void ZarvelRoutersEnumerator::on_failure(std::uint32_t failure)
   { post_failure(outcome_by_code(failure, 1, by_client_failure, Client::failure_unknown)); }

   void ZarvelRoutersEnumerator::on_session_failure()
   { post_failure(Client::failure_session_failed); }

   void ZarvelRoutersEnumerator::post_change(std::uint32_t change, Qel::StrUni const &name)
   { post_event(new event_change(this, client, change, name)); }

   void ZarvelRoutersEnumerator::post_started()
   { post_event(new event_started(this, client)); }

   // Posting does not end the enumeration. The state stays as it is until receive handles the
   // event, and messages arriving meanwhile are still decoded.
   void ZarvelRoutersEnumerator::post_failure(std::uint32_t failure)
   { post_event(new event_failure(this, client, failure)); }

   void ZarvelRoutersEnumerator::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      // The type must be checked before the cast below, which is valid only for the event classes
      // derived from event_base.
      auto const type = event->get_type();
      if(type != event_started::event_id && type != event_failure::event_id && type != event_change::event_id)
         return;
      // an event of an earlier start is dropped, never ending the current one
      deliver_event(*this, client, *static_cast<event_base *>(event.get_rep()), type == event_failure::event_id);
   }
}
