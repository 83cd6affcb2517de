#ifndef MESSAGING_ZVROUTER_NETWORKTRACKER_H
#define MESSAGING_ZVROUTER_NETWORKTRACKER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/OneShot.h"
#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"
#include "messaging/zvrouter/ZvRouterBase.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Ivra::ZvRouter
{
   class NetworkTracker;

   namespace NetworkTrackerHelpers
   {
      // One node of the tracked network, as the client is told of it.
      struct node_type
      {
         std::uint16_t address = 0;
         bool is_router = false;
         // The router the tracker follows; fixed when the node is first seen.
         bool is_tracked_router = false;
         // The server device that stands for the node; null when none.
         Tdwl::DeviceMapperHelpers::device_handle device;
      };

      // A link between two nodes, the same either way round. A static link
      // is one the tracker derived from a node listing for a node of which
      // no link was reported.
      struct link_type
      {
         std::uint16_t address1 = 0;
         std::uint16_t address2 = 0;
         std::uint32_t resp_time_msec = 0;
         bool is_static = false;

         bool touches(std::uint16_t address) const noexcept
         { return address1 == address || address2 == address; }
         bool joins(std::uint16_t a, std::uint16_t b) const noexcept
         { return (address1 == a && address2 == b) || (address1 == b && address2 == a); }
      };

      using nodes_type = std::map<std::uint16_t, node_type>;
      using links_type = std::list<link_type>;

      // The links in the order they came, found by their two ends and by
      // either end, so that a server reporting many links costs no more per
      // link than a few.
      class link_list_type
      {
      public:
         links_type const &all() const noexcept
         { return links; }
         bool empty() const noexcept
         { return links.empty(); }
         // Null when a and b are not linked.
         link_type *find(std::uint16_t a, std::uint16_t b);
         // The links with an end at the address, in the order they came.
         std::vector<link_type> touching(std::uint16_t address) const;
         bool touches(std::uint16_t address) const;
         // Whether a link that is not static ends at the address.
         bool reached(std::uint16_t address) const;
         // The first link that came with an end at the address; null when none.
         link_type const *first_touching(std::uint16_t address) const;
         // The static links with an end at either address, in the order they came.
         std::vector<link_type> static_touching_either(std::uint16_t a, std::uint16_t b) const;
         void add(link_type const &link);
         void erase(std::uint16_t a, std::uint16_t b);
         // The link of a and b, which must be there, turns dynamic with the time.
         void set_dynamic(std::uint16_t a, std::uint16_t b, std::uint32_t resp_time_msec);
         void clear();

      private:
         struct entry_type
         {
            links_type::iterator link;
            std::uint64_t order;
         };
         static std::uint32_t key_of(std::uint16_t a, std::uint16_t b) noexcept
         { return a < b ? (std::uint32_t(a) << 16) | b : (std::uint32_t(b) << 16) | a; }
         using orders_type = std::unordered_map<std::uint16_t, std::map<std::uint64_t, std::uint32_t>>;
         std::vector<link_type> gathered(orders_type const &from, std::uint16_t a, std::uint16_t b) const;
         void index(orders_type &into, link_type const &link, std::uint64_t order);
         void unindex(orders_type &from, link_type const &link, std::uint64_t order);
         // a dynamic link counted in or out at both of its ends
         void count_dynamic(link_type const &link, int step);

         links_type links;
         std::unordered_map<std::uint32_t, entry_type> by_ends;
         // by address: the order each link came in, to its key; of all links
         // and of the static ones, which are few
         orders_type at;
         orders_type static_at;
         std::unordered_map<std::uint16_t, std::int32_t> dynamic_at;
         std::uint64_t next_order = 0;
      };

      // Makes only the Zarvel address setting: the tracker watches a
      // device's settings for nothing else.
      class setting_factory_type: public Ivra::Device::DeviceSettingFactory
      {
      public:
         static constexpr std::uint32_t zarvel_address_id = 55;

         std::unique_ptr<Setting> make_setting(std::uint32_t identifier) override;
      };
   }

   // Hears the model of the tracked network, on the GUI thread: the whole
   // model once tracking has started, then every change of it.
   class NetworkTrackerClient: public Qel::InstanceValidator
   {
   public:
      using node_type = NetworkTrackerHelpers::node_type;

      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_session_failed = 1, // of the device mapper or the links enumerator
         failure_invalid_logon = 2,
         failure_server_security_blocked = 3,
         failure_invalid_router_name = 4,
         failure_router_session_failed = 5, // the tracker's own
         failure_unsupported = 6
      };

      ~NetworkTrackerClient() override = default;

      // The model is complete; changes follow as they happen.
      virtual void on_started(NetworkTracker *)
      { }
      // The tracker has stopped (and been finished) before this is called.
      virtual void on_failure(NetworkTracker *tracker, std::uint32_t failure) = 0;
      virtual void on_node_added(NetworkTracker *, node_type const &)
      { }
      virtual void on_node_deleted(NetworkTracker *, node_type const &)
      { }
      // The node's router flag or device changed.
      virtual void on_node_changed(NetworkTracker *, node_type const &)
      { }
      // The ends in the order of the report that caused the call.
      virtual void on_link_added(
         NetworkTracker *, node_type const & /*node1*/, node_type const & /*node2*/, std::uint32_t /*resp_time_msec*/,
         bool /*is_static*/)
      { }
      // When a node goes with its links, node1 is the node that goes.
      virtual void on_link_deleted(NetworkTracker *, node_type const & /*node1*/, node_type const & /*node2*/)
      { }
      virtual void on_link_changed(
         NetworkTracker *, node_type const & /*node1*/, node_type const & /*node2*/, std::uint32_t /*resp_time_msec*/,
         bool /*is_static*/)
      { }
   };

   namespace NetworkTrackerHelpers
   {
      using event_base = ClientEvent<NetworkTracker, NetworkTrackerClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(NetworkTracker *tracker, NetworkTrackerClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(NetworkTracker *tracker, NetworkTrackerClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };

      class event_node_added: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_node_added(NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node);
         void notify() override;

         node_type const node;
      };

      class event_node_deleted: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_node_deleted(NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node);
         void notify() override;

         node_type const node;
      };

      class event_node_changed: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_node_changed(NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node);
         void notify() override;

         node_type const node;
      };

      class event_link_added: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_link_added(
            NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node1, node_type const &node2,
            std::uint32_t resp_time_msec, bool is_static);
         void notify() override;

         node_type const node1;
         node_type const node2;
         std::uint32_t const resp_time_msec;
         bool const is_static;
      };

      class event_link_changed: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_link_changed(
            NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node1, node_type const &node2,
            std::uint32_t resp_time_msec, bool is_static);
         void notify() override;

         node_type const node1;
         node_type const node2;
         std::uint32_t const resp_time_msec;
         bool const is_static;
      };

      class event_link_deleted: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_link_deleted(
            NetworkTracker *tracker, NetworkTrackerClient *client, node_type const &node1, node_type const &node2);
         void notify() override;

         node_type const node1;
         node_type const node2;
      };
   }

   // Keeps a live model of the Zarvel network behind one router of the
   // server: its nodes, each tied to the server device that stands for it,
   // and the links between them. It merges the server's device map, a node
   // listing every 3000 ms and the router's link notices, each the work of a
   // child transaction on a session cloned from its own, and tells one
   // client of every change. Set the router name, then start; a finished
   // tracker cannot be started again. GUI thread only.
   class NetworkTracker:
      public ZvRouterBase,
      public LinksEnumeratorClient,
      public NodesListerClient,
      public Tdwl::DeviceMapperClient,
      public Ivra::Device::SettingsEnumeratorClient,
      public Qel::EventReceiver,
      public OneShotClient
   {
   public:
      using node_type = NetworkTrackerHelpers::node_type;
      using link_type = NetworkTrackerHelpers::link_type;
      using nodes_type = NetworkTrackerHelpers::nodes_type;
      using links_type = NetworkTrackerHelpers::links_type;
      using setting_factory_type = NetworkTrackerHelpers::setting_factory_type;
      using failure_type = NetworkTrackerClient::failure_type;

      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_starting = 1,
         state_loading = 2, // the model is built without telling the client
         state_active = 3
      };

      // How often the nodes are listed while active.
      static constexpr std::uint32_t listing_interval = 3000;

      NetworkTracker();
      ~NetworkTracker() override;

      // The timer service to use; one of its own is made when the router
      // session is ready otherwise. exc_invalid_state unless standing by.
      void set_one_shot(Qel::SharedPtr<OneShot> one_shot);

      // exc_invalid_state unless standing by; std::invalid_argument
      // "Invalid client pointer" for a client that is not live. Then the
      // router base's start, whose refusals leave the tracker starting.
      void start(NetworkTrackerClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(NetworkTrackerClient *client, ClientBase *other_client);

      // Stops tracking and forgets the model, telling nothing; the sessions
      // stay open until the tracker is destroyed.
      void finish() override;

      // Copies the node of the address out; false when there is none.
      bool find_node(std::uint16_t address, node_type &node) const;

      nodes_type const &get_nodes() const noexcept
      { return nodes; }
      links_type const &get_links() const noexcept
      { return links.all(); }
      std::uint32_t get_tracker_state() const noexcept
      { return tracker_state; }
      NetworkTrackerClient *get_client() const noexcept
      { return client; }
      // The child transactions of the moment; null when there is none.
      // The listing in progress, null when none is.
      Qel::SharedPtr<NodesLister> const &get_nodes_lister() const noexcept
      { return nodes_lister; }
      Qel::SharedPtr<LinksEnumerator> const &get_links_enumerator() const noexcept
      { return links_enumerator; }
      Qel::SharedPtr<Tdwl::DeviceMapper> const &get_device_mapper() const noexcept
      { return device_mapper; }
      // By the id of the device each watches.
      std::map<std::uint32_t, Qel::SharedPtr<Ivra::Device::SettingsEnumerator>> const &get_settings_enumerators() const noexcept
      { return settings_enumerators; }

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

      // The session's own failure stays the router base's.
      using ZvRouterBase::on_failure;
      void on_start(LinksEnumerator *enumerator) override;
      void on_failure(LinksEnumerator *enumerator, std::uint32_t failure) override;
      void on_link_added(
         LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t node1_device_id, bool node1_is_router,
         std::uint16_t node2_address, std::uint32_t node2_device_id, bool node2_is_router,
         std::uint32_t response_time) override;
      void on_link_deleted(
         LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t node1_device_id,
         std::uint16_t node2_address, std::uint32_t node2_device_id) override;
      void on_link_changed(
         LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t node1_device_id, bool node1_is_router,
         std::uint16_t node2_address, std::uint32_t node2_device_id, bool node2_is_router,
         std::uint32_t response_time) override;

      void on_complete(NodesLister *lister, std::uint32_t outcome, NodesListerHelpers::nodes_type const &reports) override;

      void on_change_complete(Tdwl::DeviceMapper *mapper) override;
      void on_device_added(Tdwl::DeviceMapper *mapper, device_handle &device) override;
      void on_device_deleted(Tdwl::DeviceMapper *mapper, device_handle &device) override;
      void on_device_renamed(Tdwl::DeviceMapper *mapper, device_handle &device, Qel::StrUni const &old_name) override;
      void on_device_parent_change(Tdwl::DeviceMapper *mapper, device_handle &device, std::uint32_t old_parent_id) override;
      void on_failure(Tdwl::DeviceMapper *mapper, std::uint32_t failure) override;

      void on_failure(Ivra::Device::SettingsEnumerator *enumerator, std::uint32_t failure) override;
      void on_setting_changed(Ivra::Device::SettingsEnumerator *enumerator, Qel::SharedPtr<Setting> &setting) override;

      void receive(Qel::SharedPtr<Qel::Event> &event) override;
      void onOneShotFired(std::uint32_t timer_id) override;

   private:
      // Started only with a client of its own.
      using ZvRouterBase::start;

      using settings_enumerators_type = std::map<std::uint32_t, Qel::SharedPtr<Ivra::Device::SettingsEnumerator>>;

      void take_client(NetworkTrackerClient *client_);
      void post_failure(std::uint32_t failure);
      void post_node_added(node_type const &node);
      void post_node_deleted(node_type const &node);
      void post_node_changed(node_type const &node);
      void post_link_added(node_type const &node1, node_type const &node2, std::uint32_t resp_time, bool is_static);
      void post_link_changed(node_type const &node1, node_type const &node2, std::uint32_t resp_time, bool is_static);
      void post_link_deleted(node_type const &node1, node_type const &node2);

      // Starts a child on a session cloned from this one; a child that
      // cannot start means that this session is gone.
      template <class Start>
      void start_child(Start const &start_it);
      void start_listing();
      void start_links_enumerator();
      void watch_device(Tdwl::DeviceMapperHelpers::device_handle const &device, bool own_factory);

      node_type &add_node(std::uint16_t address, bool is_router, std::uint32_t device_id, Qel::StrUni const &name);
      void update_node_device(std::uint16_t address, bool is_router, std::uint32_t device_id);
      void remove_node(std::uint16_t address);
      void activate();
      void merge_listing(NodesListerHelpers::nodes_type const &reports);

      void link_changed(
         std::uint16_t a, std::uint32_t a_device_id, bool a_is_router, std::uint16_t b, std::uint32_t b_device_id,
         bool b_is_router, std::uint32_t response_time);
      void link_deleted(std::uint16_t a, std::uint16_t b);

      nodes_type nodes;
      NetworkTrackerHelpers::link_list_type links;
      NetworkTrackerClient *client;
      std::uint32_t tracker_state;
      Qel::SharedPtr<LinksEnumerator> links_enumerator;
      Qel::SharedPtr<NodesLister> nodes_lister;
      Qel::SharedPtr<Tdwl::DeviceMapper> device_mapper;
      settings_enumerators_type settings_enumerators;
      Qel::SharedPtr<OneShot> one_shot;
      std::uint32_t timer_id;
   };
}

#endif
