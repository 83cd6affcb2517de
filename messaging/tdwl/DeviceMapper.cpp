/*
 * Requests the server's network map once started, then compares every map message with the records
 * kept from before and posts an event for each difference. The events come back through receive,
 * which checks that their client is still the current, live one before it lets them call it. Two
 * containers share the same records: devices holds the order of the last message, which gives the
 * parents, and devices_by_id finds known devices and outlives a finish. A failure takes the same
 * road as an event and ends the session before the client hears of it.
 */
#include "messaging/tdwl/DeviceMapper.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include <vector>

namespace Ivra::Tdwl
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = DeviceMapperClient;
   }

   namespace DeviceMapperHelpers
   {
      // The name starts empty and the other fields at 0; on_notification fills them in before it
      // posts the added event, except for the parent, which a later pass sets.
      Device::Device(std::uint32_t id_, std::uint32_t type_):
         id(id_),
         type(type_),
         level(0),
         parent_id(0),
         version(0)
      { }

      // The ids are handed out at run time, so they are not compile-time constants and receive has
      // to compare them with if rather than switch.
      std::uint32_t const event_change_start::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_change_start");
      std::uint32_t const event_change_complete::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_change_complete");
      std::uint32_t const event_device_added::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_device_added");
      std::uint32_t const event_device_deleted::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_device_deleted");
      std::uint32_t const event_device_renamed::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_device_renamed");
      std::uint32_t const event_device_parent_change::event_id =
         Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_device_parent_change");
      std::uint32_t const event_failure::event_id = Qel::Event::registerType("Ivra::Tdwl::DeviceMapper::event_failure");

      event_change_start::event_change_start(DeviceMapper *mapper, Client *client):
         event_base(event_id, mapper, client)
      { }

      // Uses client unchecked, as do the other notify methods: receive has to test the pointer
      // first.
      void event_change_start::notify()
      { client->on_change_start(transaction); }

      event_change_complete::event_change_complete(DeviceMapper *mapper, Client *client):
         event_base(event_id, mapper, client)
      { }

      void event_change_complete::notify()
      { client->on_change_complete(transaction); }

      event_device_added::event_device_added(DeviceMapper *mapper, Client *client, device_handle const &device_):
         event_base(event_id, mapper, client),
         device(device_)
      { }

      void event_device_added::notify()
      { client->on_device_added(transaction, device); }

      event_device_deleted::event_device_deleted(DeviceMapper *mapper, Client *client, device_handle const &device_):
         event_base(event_id, mapper, client),
         device(device_)
      { }

      void event_device_deleted::notify()
      { client->on_device_deleted(transaction, device); }

      // old_name is stored as a value of its own, because on_notification renames the shared
      // record right after posting this event.
      event_device_renamed::event_device_renamed(
         DeviceMapper *mapper, Client *client, device_handle const &device_, Qel::StrUni const &old_name_):
         event_base(event_id, mapper, client),
         device(device_),
         old_name(old_name_)
      { }

      void event_device_renamed::notify()
      { client->on_device_renamed(transaction, device, old_name); }

      event_device_parent_change::event_device_parent_change(
         DeviceMapper *mapper, Client *client, device_handle const &device_, std::uint32_t old_parent_id_):
         event_base(event_id, mapper, client),
         device(device_),
         old_parent_id(old_parent_id_)
      { }

      void event_device_parent_change::notify()
      { client->on_device_parent_change(transaction, device, old_parent_id); }

      event_failure::event_failure(DeviceMapper *mapper, Client *client, std::uint32_t failure_):
         event_base(event_id, mapper, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }
   }

   DeviceMapper::DeviceMapper():
      client(nullptr),
      mapper_state(mapper_state_standby)
   { }

   DeviceMapper::~DeviceMapper()
   { DeviceMapper::finish(); }

   void DeviceMapper::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // The client must be in place before the base starts, since the events posted from then on
      // carry this pointer.
      take_client(mapper_state, client, client_, "Invalid client pointer specified");
      ClientBase::start(router);
   }

   void DeviceMapper::start(Client *client_, ClientBase *other_client)
   {
      take_client(mapper_state, client, client_, "Invalid client pointer specified");
      ClientBase::start(other_client, false);
   }

   void DeviceMapper::finish()
   {
      // With the pointer cleared, events still queued for the old client fail the test in receive
      // and are dropped there. That test calls finish again, so this method must stand being
      // repeated.
      client = nullptr;
      mapper_state = mapper_state_standby;
      ClientBase::finish();
   }

   bool DeviceMapper::find_device_by_name(device_handle &device, Qel::StrUni const &name) const
   {
      for(auto const &known: devices)
         if(known->get_name() == name)
         {
            device = known;
            return true;
         }
      device = device_handle();
      return false;
   }

   bool DeviceMapper::find_device_by_id(device_handle &device, std::uint32_t id) const
   {
      // Looks in the map by id, not in devices; on_notification relies on the false result to
      // recognise a new device.
      auto const found = devices_by_id.find(id);
      if(found == devices_by_id.end())
      {
         device = device_handle();
         return false;
      }
      device = found->second;
      return true;
   }

   DeviceMapper::device_handle DeviceMapper::make_device(std::uint32_t id, std::uint32_t type)
   { return device_handle(new DeviceMapperHelpers::Device(id, type)); }

   void DeviceMapper::on_started()
   {
      auto request = new_message(types::network_map_request);
      send_message(request);
      mapper_state = mapper_state_requested;
   }

   void DeviceMapper::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // The state stays at requested after a map arrives, so later maps, sent when something
      // changes, are taken here too.
      if(mapper_state == mapper_state_requested && message.get_message_type() == types::network_map)
         on_notification(message);
      else
         ClientBase::on_message(router, message);
   }

   void DeviceMapper::on_notification(Qel::Messaging::Message &message)
   {
      using namespace DeviceMapperHelpers;
      std::uint32_t version = 0;
      std::uint32_t agent_tran_id = 0;
      std::uint32_t count = 0;
      // without its version a notification says nothing of the map
      if(!message.try_read_uint4(version) || !message.try_read_uint4(agent_tran_id) || !message.try_read_uint4(count))
         return;
      // The order of posting is the order of the client's story: start, added and renamed devices
      // as listed, deletions, parent changes, complete.
      post_event(new event_change_start(this, client));
      // Only the ordered list is rebuilt; devices_by_id keeps the earlier records to compare with.
      devices.clear();
      // the entries not read, in a message shorter than its count, are absent
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint32_t type = 0;
         std::uint32_t id = 0;
         Qel::StrUni name;
         std::uint32_t level = 0;
         if(!message.try_read_uint4(type) || !message.try_read_uint4(id) || !message.try_read_wstr(name) ||
            !message.try_read_uint4(level))
            break;
         device_handle device;
         bool const is_new = !find_device_by_id(device, id);
         if(is_new)
         {
            device = make_device(id, type);
            devices_by_id[id] = device;
         }
         if(!(device->get_name() == name))
         {
            // A new device gets its first name without a rename event, as the added event covers
            // it. The event must be made before set_name, while the record still has the old name.
            if(!is_new)
               post_event(new event_device_renamed(this, client, device, device->get_name()));
            device->set_name(name);
         }
         // Marks the record as listed in this message; the deletion pass below goes by this mark.
         device->set_version(version);
         device->set_level(level);
         if(is_new)
            post_event(new event_device_added(this, client, device));
         devices.push_back(device);
      }

      // A device missing from this message still bears an older version and is removed. This
      // depends on the server giving a changed map a new version number.
      for(auto known = devices_by_id.begin(); known != devices_by_id.end();)
      {
         if(known->second->get_version() != version)
         {
            // The event holds its own handle, so the record survives the erase that follows. erase
            // returns the next entry, which keeps the loop going after known is invalidated.
            post_event(new event_device_deleted(this, client, known->second));
            known = devices_by_id.erase(known);
         }
         else
            ++known;
      }

      // each device's parent is the nearest one before it with a lower level,
      // else the first device, which is its own parent
      std::vector<device_handle> const order(devices.begin(), devices.end());
      // For levels 0, 1, 2, 1 the third device gets the second as parent. The fourth passes over
      // levels 2 and 1, neither being lower than 1, and falls back to the first.
      for(std::size_t i = 0; i < order.size(); ++i)
      {
         auto const &device = order[i];
         // Clearing in the same pass works because a parent stands at or before its child in the
         // order, so with ids listed once its list is emptied before children are added.
         device->clear_children();
         device_handle parent = order.front();
         // Stops at index 1, since index 0 is already the default parent; for the first two
         // devices the loop does not run.
         for(std::size_t j = i; j > 1; --j)
            if(order[j - 1]->get_level() < device->get_level())
            {
               parent = order[j - 1];
               break;
            }
         // The first device is added to its own children, so a walk down the tree must not follow
         // that entry or it would never end.
         parent->add_child(device->get_id());
         // A new record has parent id 0, so its added event is followed by a parent change from 0
         // unless its parent's id is 0.
         if(device->get_parent_id() != parent->get_id())
         {
            post_event(new event_device_parent_change(this, client, device, device->get_parent_id()));
            device->set_parent_id(parent->get_id());
         }
      }
      post_event(new event_change_complete(this, client));
   }

   void DeviceMapper::on_failure(std::uint32_t failure)
   {
      // Reduces the code with the same table as format_failure, so the client gets a code which
      // that method can put into words.
      failure = outcome_by_code(failure, 0, client_failures, client_failure_unknown);
      post_event(new DeviceMapperHelpers::event_failure(this, client, failure));
   }

   void DeviceMapper::on_session_failure()
   { post_event(new DeviceMapperHelpers::event_failure(this, client, client_failure_session_failed)); }

   void DeviceMapper::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace DeviceMapperHelpers;
      // The type must be tested before the cast below, as events of other classes can't be read as
      // event_base.
      auto const type = event->get_type();
      if(type != event_change_start::event_id && type != event_change_complete::event_id &&
         type != event_device_added::event_id && type != event_device_deleted::event_id &&
         type != event_device_renamed::event_id && type != event_device_parent_change::event_id &&
         type != event_failure::event_id)
         return;
      auto *our = static_cast<event_base *>(event.get_rep());
      if(our->client != client || !Qel::InstanceValidator::is_valid_instance<Client>(our->client))
      {
         finish();
         return;
      }
      // Finishing first leaves the mapper idle when on_failure runs, so the client may start it
      // again from there. notify still works, because the event has its own client pointer.
      if(type == event_failure::event_id)
         finish();
      our->notify();
   }

   void DeviceMapper::format_failure(std::ostream &out, std::uint32_t failure)
   { ClientBase::format_failure(out, outcome_by_code(failure, 0, client_failures, client_failure_unknown)); }
}
