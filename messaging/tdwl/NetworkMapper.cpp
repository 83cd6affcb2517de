/*
 * Asks the server for its network map once the client base has started, then turns each
 * network_map message into posted events: one event_notify for its head and one event_device for
 * each entry read. The events come back through receive, which hands them to deliver_event, and
 * their notify methods call the client. mapper_state ties the steps together: on_started moves it
 * to requested, the first map message to notified, and finish back to standby. Map messages are
 * taken only in the requested and notified states.
 */
#include "messaging/tdwl/NetworkMapper.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"


namespace Ivra::Tdwl
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = NetworkMapperClient;
   }

   namespace NetworkMapperHelpers
   {
      // These ids are what receive compares before it casts, so a new event class needs an id of
      // its own and a place in that test.
      std::uint32_t const event_failure::event_id = Qel::Event::registerType("Ivra::Tdwl::NetworkMapper::event_failure");
      std::uint32_t const event_notify::event_id = Qel::Event::registerType("Ivra::Tdwl::NetworkMapper::event_notify");
      std::uint32_t const event_device::event_id = Qel::Event::registerType("Ivra::Tdwl::NetworkMapper::event_device");

      event_failure::event_failure(NetworkMapper *mapper, Client *client, std::uint32_t failure_):
         event_base(event_id, mapper, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }

      event_notify::event_notify(
         NetworkMapper *mapper, Client *client, std::uint32_t net_map_version_, std::uint32_t agent_tran_id_, bool first_,
         std::uint32_t count_):
         event_base(event_id, mapper, client),
         net_map_version(net_map_version_),
         agent_tran_id(agent_tran_id_),
         first(first_),
         count(count_)
      { }

      void event_notify::notify()
      { client->on_notify(transaction, net_map_version, agent_tran_id, first, count); }

      event_device::event_device(
         NetworkMapper *mapper, Client *client, std::uint32_t type_, std::uint32_t id_, Qel::StrUni const &name_,
         std::uint32_t level_, bool last_):
         event_base(event_id, mapper, client),
         device_type(type_),
         id(id_),
         name(name_),
         level(level_),
         last(last_)
      { }

      void event_device::notify()
      { client->on_device(transaction, device_type, id, name, level, last); }
   }

   NetworkMapper::NetworkMapper():
      mapper_state(mapper_state_standby),
      client(nullptr)
   { }

   // The qualified name states which finish runs: during destruction a virtual call would not
   // reach a further derived class anyway.
   NetworkMapper::~NetworkMapper()
   { NetworkMapper::finish(); }

   void NetworkMapper::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // Comes before the base's start, so a client refused with an exception leaves the base
      // unstarted.
      take_client(mapper_state, client, client_, "Invalid client pointer");
      ClientBase::start(router);
   }

   void NetworkMapper::start(Client *client_, ClientBase *other_client)
   {
      take_client(mapper_state, client, client_, "Invalid client pointer");
      ClientBase::start(other_client, false);
   }

   void NetworkMapper::finish()
   {
      // With the state at standby, a network_map message that still arrives goes to the base class
      // instead of being posted for a null client.
      mapper_state = mapper_state_standby;
      client = nullptr;
      ClientBase::finish();
   }

   void NetworkMapper::on_started()
   {
      auto request = new_message(types::network_map_request);
      send_message(request);
      // From here on_message accepts network_map, and the first one will be reported as first.
      mapper_state = mapper_state_requested;
   }

   void NetworkMapper::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // The notified state stays open to further maps, since the server may send a new one at any
      // time until finish.
      if((mapper_state == mapper_state_requested || mapper_state == mapper_state_notified) &&
         message.get_message_type() == types::network_map)
         on_notification(message);
      else
         ClientBase::on_message(router, message);
   }

   void NetworkMapper::on_notification(Qel::Messaging::Message &message)
   {
      using namespace NetworkMapperHelpers;
      std::uint32_t version = 0;
      std::uint32_t agent_tran_id = 0;
      std::uint32_t count = 0;
      // nothing is made of a failed read: a short message ends where it ends
      if(!message.try_read_uint4(version) || !message.try_read_uint4(agent_tran_id) || !message.try_read_uint4(count))
         return;
      // The comparison must be made before the next line changes the state, or first would be
      // false for every notification.
      post_event(new event_notify(this, client, version, agent_tran_id, mapper_state == mapper_state_requested, count));
      mapper_state = mapper_state_notified;
      // A count of 0 posts the notification alone. If the message ends early, no device carries
      // last: with a count of 3 and two whole entries, i + 1 is 1 and then 2, so both go out with
      // last false.
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint32_t type = 0;
         std::uint32_t id = 0;
         Qel::StrUni name;
         std::uint32_t level = 0;
         if(!message.try_read_uint4(type) || !message.try_read_uint4(id) || !message.try_read_wstr(name) ||
            !message.try_read_uint4(level))
            break;
         post_event(new event_device(this, client, type, id, name, level, i + 1 == count));
      }
   }

   void NetworkMapper::on_failure(std::uint32_t failure)
   {
      failure = outcome_by_code(failure, 0, client_failures, client_failure_unknown);
      post_event(new NetworkMapperHelpers::event_failure(this, client, failure));
   }

   void NetworkMapper::on_session_failure()
   { post_event(new NetworkMapperHelpers::event_failure(this, client, client_failure_session_failed)); }

   void NetworkMapper::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace NetworkMapperHelpers;
      auto const type = event->get_type();
      // Only these three types derive from event_base here; the static_cast below would be
      // undefined for an event of another kind.
      if(type != event_failure::event_id && type != event_notify::event_id && type != event_device::event_id)
         return;
      deliver_event(*this, client, *static_cast<event_base *>(event.get_rep()), type == event_failure::event_id);
   }

   void NetworkMapper::format_failure(std::ostream &out, std::uint32_t failure)
   {
      // Codes above this bound write nothing at all, unlike ServerTimeEstimator, which writes the
      // unknown text for them.
      if(failure <= client_failure_security_blocked)
         ClientBase::format_failure(out, failure);
   }
}
