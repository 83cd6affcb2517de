#ifndef MESSAGING_TDWL_DEVICEMAPPER_H
#define MESSAGING_TDWL_DEVICEMAPPER_H

#include "messaging/ClientBase.h"
#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>

namespace Ivra::Tdwl
{
   class DeviceMapper;

   namespace DeviceMapperHelpers
   {
      // One device of the server's map. Events and clients may keep a record
      // after the mapper dropped it.
      class Device
      {
      public:
         Device(std::uint32_t id, std::uint32_t type);
         virtual ~Device() = default;

         virtual void set_name(Qel::StrUni const &name_)
         { name = name_; }
         virtual void set_level(std::uint32_t level_)
         { level = level_; }
         virtual void set_parent_id(std::uint32_t parent_id_)
         { parent_id = parent_id_; }
         virtual void clear_children()
         { children.clear(); }
         virtual void add_child(std::uint32_t id_)
         { children.push_back(id_); }

         std::uint32_t get_id() const noexcept
         { return id; }
         std::uint32_t get_type() const noexcept
         { return type; }
         Qel::StrUni const &get_name() const noexcept
         { return name; }
         std::uint32_t get_level() const noexcept
         { return level; }
         // 0 until the first notification has been applied.
         std::uint32_t get_parent_id() const noexcept
         { return parent_id; }
         std::list<std::uint32_t> const &get_children() const noexcept
         { return children; }
         // The net_map_version of the last notification that listed it.
         std::uint32_t get_version() const noexcept
         { return version; }
         void set_version(std::uint32_t version_) noexcept
         { version = version_; }

      private:
         std::uint32_t const id;
         std::uint32_t const type;
         Qel::StrUni name;
         std::uint32_t level;
         std::uint32_t parent_id;
         std::list<std::uint32_t> children;
         std::uint32_t version;
      };

      using device_handle = Qel::SharedPtr<Device>;
   }

   // Hears what changed in the server's device map, on the GUI thread. The
   // device already shows the new state when a call arrives.
   class DeviceMapperClient: public Qel::InstanceValidator
   {
   public:
      using device_handle = DeviceMapperHelpers::device_handle;

      ~DeviceMapperClient() override = default;

      virtual void on_change_start(DeviceMapper *)
      { }
      virtual void on_change_complete(DeviceMapper *)
      { }
      virtual void on_device_added(DeviceMapper *, device_handle &)
      { }
      virtual void on_device_deleted(DeviceMapper *, device_handle &)
      { }
      virtual void on_device_renamed(DeviceMapper *, device_handle &, Qel::StrUni const & /*old_name*/)
      { }
      virtual void on_device_parent_change(DeviceMapper *, device_handle &, std::uint32_t /*old_parent_id*/)
      { }
      // The mapper has been finished before this is called.
      virtual void on_failure(DeviceMapper *mapper, std::uint32_t failure) = 0;
   };

   namespace DeviceMapperHelpers
   {
      using event_base = ClientEvent<DeviceMapper, DeviceMapperClient>;

      class event_change_start: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_change_start(DeviceMapper *mapper, DeviceMapperClient *client);
         void notify() override;
      };

      class event_change_complete: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_change_complete(DeviceMapper *mapper, DeviceMapperClient *client);
         void notify() override;
      };

      class event_device_added: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_device_added(DeviceMapper *mapper, DeviceMapperClient *client, device_handle const &device);
         void notify() override;

         device_handle device;
      };

      class event_device_deleted: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_device_deleted(DeviceMapper *mapper, DeviceMapperClient *client, device_handle const &device);
         void notify() override;

         device_handle device;
      };

      class event_device_renamed: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_device_renamed(
            DeviceMapper *mapper, DeviceMapperClient *client, device_handle const &device, Qel::StrUni const &old_name);
         void notify() override;

         device_handle device;
         Qel::StrUni const old_name;
      };

      class event_device_parent_change: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_device_parent_change(
            DeviceMapper *mapper, DeviceMapperClient *client, device_handle const &device, std::uint32_t old_parent_id);
         void notify() override;

         device_handle device;
         std::uint32_t const old_parent_id;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(DeviceMapper *mapper, DeviceMapperClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };
   }

   // Keeps a live copy of the server's device map: the server sends the
   // whole map in every notification, and the mapper tells its client what
   // changed. The map survives finish, so a restarted mapper compares with
   // what it kept. GUI thread only.
   class DeviceMapper: public ClientBase, public Qel::EventReceiver
   {
   public:
      using device_handle = DeviceMapperHelpers::device_handle;
      using devices_type = std::list<device_handle>;
      using devices_by_id_type = std::map<std::uint32_t, device_handle>;

      enum mapper_state_type : std::uint32_t
      {
         mapper_state_standby = 0,
         mapper_state_starting = 1,
         mapper_state_requested = 2
      };

      DeviceMapper();
      ~DeviceMapper() override;

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer specified" for a client that is not live; then the client
      // base's start.
      void start(DeviceMapperClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(DeviceMapperClient *client, ClientBase *other_client);

      // Keeps the map.
      void finish() override;

      // The first device of the last notification whose name equals the
      // name without regard to case; false and null when none.
      bool find_device_by_name(device_handle &device, Qel::StrUni const &name) const;
      bool find_device_by_id(device_handle &device, std::uint32_t id) const;

      devices_type const &get_devices() const noexcept
      { return devices; }
      std::uint32_t get_mapper_state() const noexcept
      { return mapper_state; }
      DeviceMapperClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;

      // The client base's text of 1 to 4, that of 0 for every other code.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   protected:
      // Makes the record of a device new to the map; a derived mapper may
      // make a derived record.
      virtual device_handle make_device(std::uint32_t id, std::uint32_t type);

   private:
      // Started only with a client of its own.
      using ClientBase::start;

      void on_notification(Qel::Messaging::Message &message);

      devices_type devices;
      DeviceMapperClient *client;
      std::uint32_t mapper_state;
      devices_by_id_type devices_by_id;
   };
}

#endif
