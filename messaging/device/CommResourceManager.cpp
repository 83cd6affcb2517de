/*
 * Holds a device's communication resource for a client and reports whether the hold started or
 * failed. After start, on_device_ready either asks the server for the hold or, with an older
 * server, runs a ConnectionManager instead. Answers from both paths, and failures of the device
 * base, are mapped to the client's codes and posted as events, which receive passes on. finish
 * clears the client, and receive compares it with the one kept in the event before telling
 * anybody.
 */
#include "messaging/device/CommResourceManager.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/LocalStringLoader.h"
#include "core/VersionNumber.h"

#include <ostream>

namespace Ivra::Device
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      namespace reasons = Qel::Messaging::ResourceReasons;
      using Client = CommResourceManagerClient;

      // Older servers cannot hold the resource; they keep the device connected.
      VersionNumber const first_holding_version("1.3.1");

      // by the device base's failures 0 to 5
      constexpr std::uint32_t by_device_failure[] = {
         Client::failure_unknown, Client::failure_invalid_logon, Client::failure_session_failed,
         Client::failure_invalid_device_name, Client::failure_unsupported, Client::failure_server_security_blocked};
      // by the connection manager's failures 2 to 8
      constexpr std::uint32_t by_connection_failure[] = {
         Client::failure_session_failed, Client::failure_invalid_logon, Client::failure_server_security_blocked,
         Client::failure_invalid_device_name, Client::failure_device_shut_down, Client::failure_unsupported,
         Client::failure_unreachable};

      // These ids must stay consecutive and in the order of the client's failures from
      // failure_device_shut_down on, because format_failure computes the id from the failure.
      enum strings_id_type
      {
         strid_device_shut_down = 1,
         strid_comm_disabled = 2,
         strid_unsupported = 3,
         strid_unreachable = 4,
         strid_max_time_online = 5
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         {strid_device_shut_down, "the device has been shut down", nullptr, 0},
         {strid_comm_disabled, "communication has been disabled", nullptr, 0},
         {strid_unsupported, "this transaction is not supported for the device", nullptr, 0},
         {strid_unreachable, "the device cannot be reached", nullptr, 0},
         {strid_max_time_online, "maximum time on-line has been exceeded", nullptr, 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader resource_strings("ivratools", "1.9", "Ivra::Device::CommResourceManager", rows);
   }

   namespace CommResourceManagerHelpers
   {
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::Device::CommResourceManager::event_started");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::Device::CommResourceManager::event_failure");

      // The event keeps the client as it was when posted, so that receive can tell whether it is
      // still the current one.
      event_started::event_started(CommResourceManager *manager, Client *client):
         event_base(event_id, manager, client)
      { }

      void event_started::notify()
      { client->on_started(transaction); }

      event_failure::event_failure(CommResourceManager *manager, Client *client, std::uint32_t failure_):
         event_base(event_id, manager, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }
   }

   CommResourceManager::CommResourceManager():
      option(0),
      client(nullptr),
      state(state_standby)
   { }

   // The class is named because a destructor runs this class's finish, not an override in a
   // derived class.
   CommResourceManager::~CommResourceManager()
   { CommResourceManager::finish(); }

   // The option is read once, in on_device_ready, so it can only be changed before start or after
   // finish.
   void CommResourceManager::set_option(std::uint32_t option_)
   {
      if(state != state_standby)
         throw exc_invalid_state();
      option = option_;
   }

   void CommResourceManager::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // Stays outside the try block: when take_client itself throws, the rollback below does not
      // run and cannot wipe the state of a hold already under way.
      take_client(state, client, client_, "Invalid client pointer");
      try
      {
         DeviceBase::start(router);
      }
      catch(...)
      {
         // The base did not start, so the client is dropped and the state goes back to standby,
         // from where start can be tried again.
         state = state_standby;
         client = nullptr;
         throw;
      }
   }

   void CommResourceManager::finish()
   {
      // The connection manager was started with this object as its client, so it is let go before
      // the base is finished.
      connection_manager = Qel::SharedPtr<ConnectionManager>();
      state = state_standby;
      client = nullptr;
      DeviceBase::finish();
   }

   void CommResourceManager::on_device_ready()
   {
      // A server at 1.3.0 takes this branch, one at 1.3.1 does not. The state is not set to
      // waiting here, as the outcome comes through on_started or on_failure rather than as a
      // message.
      if(get_interface_version() < first_holding_version)
      {
         connection_manager.bind(new ConnectionManager);
         connection_manager->set_device_name(get_device_name());
         connection_manager->set_option(option);
         connection_manager->set_flag_b(true);
         connection_manager->set_flag_a(false);
         connection_manager->start(static_cast<ConnectionManagerClient *>(this), this);
         return;
      }
      auto request = new_device_message(types::device_resource_hold);
      request.add_uint4(next_transaction(), true);
      request.add_uint4(option, true);
      send_request(request);
      // Only in this state does on_message take the held and failed messages as answers to the
      // request.
      state = state_waiting;
   }

   // Handles the two answers to the hold request while one is awaited and leaves other messages to
   // DeviceBase. Neither answer calls the client directly; each posts an event for receive.
   void CommResourceManager::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      auto const type = message.get_message_type();
      if(state == state_waiting)
         answer_heard();
      if(state == state_waiting && type == types::device_resource_held)
         post_event(new CommResourceManagerHelpers::event_started(this, client));
      else if(state == state_waiting && type == types::device_resource_failed)
      {
         // The transaction number is read only to get to the reason that follows it.
         std::uint32_t transaction = 0;
         std::uint32_t reason = 0;
         // a notice cut short is a failure of unknown reason
         if(!message.try_read_uint4(transaction) || !message.try_read_uint4(reason))
            reason = 0;
         // Stays in force for a reason that is neither of the two below, including the 0 set for a
         // short message.
         std::uint32_t failure = Client::failure_unknown;
         if(reason == reasons::device_shut_down)
            failure = Client::failure_device_shut_down;
         else if(reason == reasons::comm_disabled)
            failure = Client::failure_comm_disabled;
         post_failure(failure);
      }
      else
         DeviceBase::on_message(router, message);
   }

   // The 0 is the code that the table's first entry stands for, so device failure 1 becomes
   // failure_invalid_logon.
   void CommResourceManager::on_device_failure(std::uint32_t failure)
   { post_failure(outcome_by_code(failure, 0, by_device_failure, Client::failure_unknown)); }

   void CommResourceManager::on_started(ConnectionManager *)
   { post_event(new CommResourceManagerHelpers::event_started(this, client)); }

   // The table starts at code 2, so connection failure 4 is its third entry,
   // failure_server_security_blocked. The text that comes with the failure is not passed on.
   void CommResourceManager::on_failure(ConnectionManager *, std::uint32_t failure, Qel::StrUni const &)
   { post_failure(outcome_by_code(failure, 2, by_connection_failure, Client::failure_unknown)); }

   void CommResourceManager::post_failure(std::uint32_t failure)
   { post_event(new CommResourceManagerHelpers::event_failure(this, client, failure)); }

   void CommResourceManager::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace CommResourceManagerHelpers;
      // The type must be checked before the cast below, which is valid only for the two events
      // derived from event_base.
      auto const type = event->get_type();
      if(type != event_started::event_id && type != event_failure::event_id)
         return;
      auto &notice = *static_cast<event_base *>(event.get_rep());
      // posted after a finish: nobody asked
      if(notice.client == nullptr)
         return;
      // Worked out before finish, which sets client to null and would make the comparison fail.
      // The instance check covers a client that was deleted while the event was queued.
      bool const counts = notice.client == client &&
         Qel::InstanceValidator::is_valid_instance<Client>(notice.client);
      // a failure ends the hold even when nobody is left to hear of it
      if(type == event_failure::event_id)
         finish();
      // On a failure the client is told after finish, so it finds this object in standby and may
      // call start again from its handler.
      if(counts)
         notice.notify();
   }

   void CommResourceManager::format_failure(std::ostream &out, std::uint32_t failure)
   {
      switch(failure)
      {
      case Client::failure_session_failed:
         ClientBase::format_failure(out, client_failure_session_failed);
         break;
      case Client::failure_invalid_logon:
         ClientBase::format_failure(out, client_failure_invalid_logon);
         break;
      case Client::failure_server_security_blocked:
         ClientBase::format_failure(out, client_failure_security_blocked);
         break;
      case Client::failure_invalid_device_name:
         DeviceBase::format_failure(out, DeviceBase::failure_invalid_device_name);
         break;
      case Client::failure_device_shut_down:
      case Client::failure_comm_disabled:
      case Client::failure_unsupported:
      case Client::failure_unreachable:
      case Client::failure_max_time_online:
         // The distance from failure_device_shut_down is added to the first string id: the failure
         // one above it gives 1 + 1 = 2, strid_comm_disabled.
         out << resource_strings.get_string(failure - Client::failure_device_shut_down + strid_device_shut_down);
         break;
      default:
         ClientBase::format_failure(out, client_failure_unknown);
         break;
      }
   }
}
