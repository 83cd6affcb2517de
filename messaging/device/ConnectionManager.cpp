/*
 * Asks the server, over the device session, to keep one device connected and turns its answers
 * into events for a single client. on_device_ready sends the request and sets state_waiting; from
 * then on on_message takes connect replies and state notices. These, like device failures, are not
 * told to the client directly but posted as events, which receive hands on later, calling finish
 * first for a failure. The state stays at state_waiting after a successful reply, so later state
 * notices still get through. start sets state and client, and finish clears both.
 */
#include "messaging/device/ConnectionManager.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

namespace Ivra::Device
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      namespace outcomes = Qel::Messaging::ConnectOutcomes;
      using Client = ConnectionManagerClient;

      // by the device base's failures 0 to 3
      constexpr std::uint32_t by_failure[] = {
         Client::failure_unknown, Client::failure_invalid_logon, Client::failure_session_failed,
         Client::failure_invalid_device_name};

      // A set flag goes out as 255, all eight bits on, and a clear one as 0.
      std::uint8_t wire_flag(bool flag)
      { return flag ? 255 : 0; }
   }

   namespace ConnectionManagerHelpers
   {
      // The names are the ones the peers have always registered.
      std::uint32_t const event_on_started::event_id =
         Qel::Event::registerType("Ivra::Device::ConnectionMangagerHelpers::event_on_started");
      std::uint32_t const event_on_state_change::event_id =
         Qel::Event::registerType("Ivra::Device::ConnectionMangagerHelpers::event_on_state_change");
      std::uint32_t const event_on_failure::event_id =
         Qel::Event::registerType("Ivra::Device::ConnectionMangagerHelpers::event_on_failure");

      event_on_started::event_on_started(ConnectionManager *manager, Client *client):
         event_base(event_id, manager, client)
      { }

      void event_on_started::notify()
      { client->on_started(transaction); }

      event_on_state_change::event_on_state_change(ConnectionManager *manager, Client *client, bool state_):
         event_base(event_id, manager, client),
         state(state_)
      { }

      void event_on_state_change::notify()
      { client->on_state_change(transaction, state); }

      // The event keeps its own copy of the text, since it can outlive the string passed in.
      event_on_failure::event_on_failure(
         ConnectionManager *manager, Client *client, std::uint32_t failure_, Qel::StrUni const &text_):
         event_base(event_id, manager, client),
         failure(failure_),
         text(text_)
      { }

      void event_on_failure::notify()
      { client->on_failure(transaction, failure, text); }
   }

   ConnectionManager::ConnectionManager():
      option(0),
      flag_a(true),
      flag_b(true),
      state(state_standby),
      client(nullptr)
   { }

   ConnectionManager::~ConnectionManager()
   { ConnectionManager::finish(); }

   // Guards the setters: their values are read once, in on_device_ready, so a change after start
   // could miss the request.
   void ConnectionManager::check_standby() const
   {
      if(state != state_standby)
         throw exc_invalid_state();
   }

   void ConnectionManager::set_option(std::uint32_t option_)
   {
      check_standby();
      option = option_;
   }

   void ConnectionManager::set_flag_a(bool flag)
   {
      check_standby();
      flag_a = flag;
   }

   void ConnectionManager::set_flag_b(bool flag)
   {
      check_standby();
      flag_b = flag;
   }

   void ConnectionManager::start(Client *client_, ClientBase *other_client)
   {
      take_client(state, client, client_, "Invalid client pointer");
      try
      {
         DeviceBase::start(other_client, false);
      }
      catch(...)
      {
         // A start that throws, say for an empty device name, must not leave the client taken;
         // back in standby the manager can be started again.
         state = state_standby;
         client = nullptr;
         throw;
      }
   }

   void ConnectionManager::finish()
   {
      // With client null, receive drops an event that was posted earlier and arrives while the
      // manager stands by.
      state = state_standby;
      client = nullptr;
      DeviceBase::finish();
   }

   void ConnectionManager::on_device_ready()
   {
      auto request = new_device_message(types::device_connect);
      request.add_uint4(next_transaction(), true);
      request.add_uint4(option, true);
      // The order on the wire is fixed: flag_b goes before flag_a, the reverse of their
      // declaration. With flag_a set and flag_b clear the two bytes are 0, 255.
      request.add_byte(wire_flag(flag_b));
      request.add_byte(wire_flag(flag_a));
      send_message(request);
      state = state_waiting;
   }

   void ConnectionManager::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // Outside state_waiting even the two connect messages go to the device base, as do other
      // types at any time.
      auto const type = message.get_message_type();
      if(state == state_waiting && type == types::device_connect_state)
         take_state(message);
      else if(state == state_waiting && type == types::device_connect_reply)
         take_reply(message);
      else
         DeviceBase::on_message(router, message);
   }

   void ConnectionManager::take_state(Qel::Messaging::Message &message)
   {
      // Read only to get past it to the two flags; its value is not compared with the request's.
      std::uint32_t transaction = 0;
      bool shut_down = false;
      bool connected = false;
      // a notice cut short is a failure of unknown reason; the link stays
      if(!message.try_read_uint4(transaction) || !message.try_read_bool(shut_down) || !message.try_read_bool(connected))
      {
         post_failure(Client::failure_unknown);
         return;
      }
      // Posted ahead of a shutdown failure, because receive finishes the manager on the failure
      // and would then drop a state change that came after it.
      post_event(new ConnectionManagerHelpers::event_on_state_change(this, client, connected));
      if(shut_down)
         post_failure(Client::failure_device_shut_down);
   }

   void ConnectionManager::take_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t outcome = 0;
      // A reply cut short is handled as outcome 0, whatever had been read by then.
      if(!message.try_read_uint4(transaction) || !message.try_read_uint4(outcome))
         outcome = 0;
      switch(outcome)
      {
      case outcomes::connected:
         post_event(new ConnectionManagerHelpers::event_on_started(this, client));
         break;
      case outcomes::refused:
         post_failure(Client::failure_refused);
         break;
      case outcomes::unsupported:
         post_failure(Client::failure_unsupported);
         break;
      case outcomes::unreachable:
      {
         // Only this outcome carries a text; if it cannot be read, the client is told
         // failure_unknown instead.
         Qel::StrUni text;
         if(message.try_read_wstr(text))
            post_failure(Client::failure_unreachable, text);
         else
            post_failure(Client::failure_unknown);
         break;
      }
      default:
         post_failure(Client::failure_unknown);
         break;
      }
   }

   // The two enumerations number their failures differently: the device base's 3, an invalid
   // device name, stands in by_failure as the client's 5.
   void ConnectionManager::on_device_failure(std::uint32_t failure)
   { post_failure(outcome_by_code(failure, 0, by_failure, Client::failure_unknown)); }

   void ConnectionManager::post_failure(std::uint32_t failure, Qel::StrUni const &text)
   { post_event(new ConnectionManagerHelpers::event_on_failure(this, client, failure, text)); }

   void ConnectionManager::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace ConnectionManagerHelpers;
      auto const type = event->get_type();
      if(type != event_on_started::event_id && type != event_on_state_change::event_id &&
         type != event_on_failure::event_id)
         return;
      // The cast relies on the type check above: the three types let through all derive from
      // event_base.
      auto &notice = *static_cast<event_base *>(event.get_rep());
      if(notice.client != client || client == nullptr)
         return;
      // Finishing first leaves the manager in standby during the callback, so the client may start
      // it again from there. The notice holds its own client pointer, which finish does not clear.
      if(type == event_on_failure::event_id)
         finish();
      // The client may have been destroyed while the event was queued. Nothing of the manager is
      // touched after notify.
      if(Qel::InstanceValidator::is_valid_instance<Client>(notice.client))
         notice.notify();
   }
}
