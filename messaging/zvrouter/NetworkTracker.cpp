/*
 * Builds a picture of one router's network, its nodes and the links between them, and reports it
 * to a client through posted events. Once the router is ready the device mapper starts, its
 * completed load starts a nodes listing, the first good listing starts the links enumerator, and
 * the end of that enumerator's initial list activates the tracker. Nodes and links added or
 * changed while loading are only stored; activation then posts the stored picture, followed by the
 * started event. Afterwards timed and event-driven listings and link notices are merged into the
 * same node map and link list. Failures are posted too, and receiving one finishes the tracker
 * before the client hears of it.
 */
#include "messaging/zvrouter/NetworkTracker.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace Ivra::ZvRouter
{
   namespace
   {
      using Client = NetworkTrackerClient;
      using device_handle = Tdwl::DeviceMapperHelpers::device_handle;

      // The server's type codes of the Zarvel dataloggers and the router.
      constexpr std::uint32_t first_zarvel_type = 40;
      // Both bounds are inclusive in on_device_added: a device of type 45 starts a listing, one of
      // type 46 does not.
      constexpr std::uint32_t last_zarvel_type = 45;

      // by router-base failure, from 1
      std::uint32_t const by_router_failure[] = {
         Client::failure_invalid_logon, Client::failure_router_session_failed, Client::failure_invalid_router_name,
         Client::failure_unsupported, Client::failure_server_security_blocked};

      // by links-enumerator failure, from 1 (a session failure either way)
      std::uint32_t const by_links_failure[] = {
         Client::failure_session_failed, Client::failure_invalid_logon, Client::failure_server_security_blocked,
         Client::failure_invalid_router_name, Client::failure_session_failed, Client::failure_unsupported};

      // by client-base failure of the device mapper, from 1
      std::uint32_t const by_mapper_failure[] = {
         Client::failure_invalid_logon, Client::failure_session_failed, Client::failure_unsupported,
         Client::failure_server_security_blocked};

      // by nodes-lister outcome, from its invalid logon; its success and
      // session failure are no failure of ours to name
      std::uint32_t const by_listing_outcome[] = {
         Client::failure_invalid_logon, Client::failure_invalid_router_name, Client::failure_server_security_blocked,
         Client::failure_unsupported};

      // The handle is tested first, so a node without a device matches no id, not even 0.
      bool has_device(NetworkTracker::node_type const &node, std::uint32_t device_id)
      { return node.device.get_rep() != nullptr && node.device->get_id() == device_id; }
   }

   namespace NetworkTrackerHelpers
   {
      // receive compares an event's type with these ids before it casts, so an event type left out
      // of that comparison would never reach the client.
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_started");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_failure");
      std::uint32_t const event_node_added::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker::event_node_added");
      std::uint32_t const event_node_deleted::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_node_deleted");
      std::uint32_t const event_node_changed::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_node_changed");
      std::uint32_t const event_link_added::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_link_added");
      std::uint32_t const event_link_changed::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_link_changed");
      std::uint32_t const event_link_deleted::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::NetworkTracker:event_link_deleted");

      // Makes only the address setting and returns null for every other identifier, since
      // on_setting_changed acts on no other. Its null test belongs with this.
      std::unique_ptr<Setting> setting_factory_type::make_setting(std::uint32_t identifier)
      {
         if(identifier != zarvel_address_id)
            return nullptr;
         return DeviceSettingFactory::make_setting(identifier);
      }

      event_started::event_started(NetworkTracker *tracker, Client *client):
         event_base(event_id, tracker, client)
      { }

      // The client pointer is used unchecked here and in the other notify methods; receive tests
      // it just before the call.
      void event_started::notify()
      { client->on_started(transaction); }

      event_failure::event_failure(NetworkTracker *tracker, Client *client, std::uint32_t failure_):
         event_base(event_id, tracker, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }

      event_node_added::event_node_added(NetworkTracker *tracker, Client *client, node_type const &node_):
         event_base(event_id, tracker, client),
         node(node_)
      { }

      void event_node_added::notify()
      { client->on_node_added(transaction, node); }

      event_node_deleted::event_node_deleted(NetworkTracker *tracker, Client *client, node_type const &node_):
         event_base(event_id, tracker, client),
         node(node_)
      { }

      void event_node_deleted::notify()
      { client->on_node_deleted(transaction, node); }

      event_node_changed::event_node_changed(NetworkTracker *tracker, Client *client, node_type const &node_):
         event_base(event_id, tracker, client),
         node(node_)
      { }

      void event_node_changed::notify()
      { client->on_node_changed(transaction, node); }

      event_link_added::event_link_added(
         NetworkTracker *tracker, Client *client, node_type const &node1_, node_type const &node2_,
         std::uint32_t resp_time_msec_, bool is_static_):
         event_base(event_id, tracker, client),
         node1(node1_),
         node2(node2_),
         resp_time_msec(resp_time_msec_),
         is_static(is_static_)
      { }

      // Both end nodes travel with the event, so the client need not look them up by address when
      // it arrives.
      void event_link_added::notify()
      { client->on_link_added(transaction, node1, node2, resp_time_msec, is_static); }

      event_link_changed::event_link_changed(
         NetworkTracker *tracker, Client *client, node_type const &node1_, node_type const &node2_,
         std::uint32_t resp_time_msec_, bool is_static_):
         event_base(event_id, tracker, client),
         node1(node1_),
         node2(node2_),
         resp_time_msec(resp_time_msec_),
         is_static(is_static_)
      { }

      void event_link_changed::notify()
      { client->on_link_changed(transaction, node1, node2, resp_time_msec, is_static); }

      event_link_deleted::event_link_deleted(
         NetworkTracker *tracker, Client *client, node_type const &node1_, node_type const &node2_):
         event_base(event_id, tracker, client),
         node1(node1_),
         node2(node2_)
      { }

      void event_link_deleted::notify()
      { client->on_link_deleted(transaction, node1, node2); }
   }

   // A timer_id of 0 means that no timer is armed; finish and onOneShotFired both rely on that.
   NetworkTracker::NetworkTracker():
      client(nullptr),
      tracker_state(state_standby),
      timer_id(0)
   { }

   // Virtual dispatch no longer reaches a derived class here, and the qualified call makes that
   // plain.
   NetworkTracker::~NetworkTracker()
   { NetworkTracker::finish(); }

   // Allowed only in standby, because once a timer is armed timer_id belongs to the one shot that
   // issued it. Without a call to this, on_router_ready makes one.
   void NetworkTracker::set_one_shot(Qel::SharedPtr<OneShot> one_shot_)
   {
      if(tracker_state != state_standby)
         throw exc_invalid_state();
      one_shot = one_shot_;
   }

   // Both checks come before either assignment, so a refused client leaves the tracker as it was.
   // Once this has succeeded, neither start method undoes it if the base's start throws.
   void NetworkTracker::take_client(Client *client_)
   {
      if(tracker_state != state_standby)
         throw exc_invalid_state();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("Invalid client pointer");
      client = client_;
      tracker_state = state_starting;
   }

   void NetworkTracker::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // The client and state are set before the base starts, so that whatever the base reports
      // finds a client to post to and a state to move on from.
      take_client(client_);
      ZvRouterBase::start(router);
   }

   void NetworkTracker::start(Client *client_, ClientBase *other_client)
   {
      take_client(client_);
      ZvRouterBase::start(other_client, false);
   }

   namespace NetworkTrackerHelpers
   {
      // Returns a pointer into the list itself, or null for an unknown pair. It must not be used
      // after that link is erased.
      link_type *link_list_type::find(std::uint16_t a, std::uint16_t b)
      {
         auto const found = by_ends.find(key_of(a, b));
         return found == by_ends.end() ? nullptr : &*found->second.link;
      }

      // Collects the links filed under either address, in the order they were added. It returns
      // copies, which lets remove_node and on_link_added erase links while walking the result.
      std::vector<link_type> link_list_type::gathered(orders_type const &from, std::uint16_t a, std::uint16_t b) const
      {
         // Keyed by order, the map both sorts and removes duplicates: a link between 1 and 2 is
         // filed under both addresses with the same order, say 5, and so comes out once.
         std::map<std::uint64_t, std::uint32_t> keys;
         for(std::uint16_t const address: { a, b })
         {
            auto const found = from.find(address);
            if(found != from.end())
               keys.insert(found->second.begin(), found->second.end());
         }
         std::vector<link_type> rtn;
         rtn.reserve(keys.size());
         // The lookup by key holds only while the index and by_ends agree, which is why add and
         // erase update them together.
         for(auto const &[order, key]: keys)
            rtn.push_back(*by_ends.at(key).link);
         return rtn;
      }

      // Passing the address twice is harmless, as the second round inserts only orders that are
      // already there.
      std::vector<link_type> link_list_type::touching(std::uint16_t address) const
      { return gathered(at, address, address); }

      std::vector<link_type> link_list_type::static_touching_either(std::uint16_t a, std::uint16_t b) const
      { return gathered(static_at, a, b); }

      // Gives the link at the front of the address's index, or null when there is none.
      // on_device_parent_change judges a node by this one link.
      link_type const *link_list_type::first_touching(std::uint16_t address) const
      {
         auto const found = at.find(address);
         if(found == at.end() || found->second.empty())
            return nullptr;
         return &*by_ends.at(found->second.begin()->second).link;
      }

      // An entry's mere presence is enough, because unindex removes an address along with its last
      // link.
      bool link_list_type::touches(std::uint16_t address) const
      { return at.count(address) != 0; }

      // Unlike the indexes, dynamic_at keeps an address whose count has fallen to 0, so the count
      // is tested and not just the presence.
      bool link_list_type::reached(std::uint16_t address) const
      {
         auto const found = dynamic_at.find(address);
         return found != dynamic_at.end() && found->second > 0;
      }

      // Files the link under both ends so that either address leads to it. The order must be the
      // one stored in by_ends, as unindex removes by it.
      void link_list_type::index(orders_type &into, link_type const &link, std::uint64_t order)
      {
         std::uint32_t const key = key_of(link.address1, link.address2);
         into[link.address1].emplace(order, key);
         into[link.address2].emplace(order, key);
      }

      // Drops an address once nothing is filed under it, which touches depends on. For a link with
      // equal ends the second pass finds nothing left to remove.
      void link_list_type::unindex(orders_type &from, link_type const &link, std::uint64_t order)
      {
         for(std::uint16_t const end: { link.address1, link.address2 })
         {
            auto const entries = from.find(end);
            if(entries == from.end())
               continue;
            entries->second.erase(order);
            if(entries->second.empty())
               from.erase(entries);
         }
      }

      // Step is 1 or -1. With dynamic links 1-2 and 2-3, address 2 counts 2 while 1 and 3 count 1
      // each. A link with equal ends counts once, both coming and going.
      void link_list_type::count_dynamic(link_type const &link, int step)
      {
         dynamic_at[link.address1] += step;
         if(link.address2 != link.address1)
            dynamic_at[link.address2] += step;
      }

      // A pair already present is left untouched, even if the new link differs; link_changed goes
      // through set_dynamic for those.
      void link_list_type::add(link_type const &link)
      {
         std::uint32_t const key = key_of(link.address1, link.address2);
         if(by_ends.count(key) != 0)
            return;
         auto const placed = links.insert(links.end(), link);
         // The number is never handed out twice, not even after clear, so it identifies a link in
         // the indexes as well as giving its age.
         std::uint64_t const order = next_order++;
         by_ends.emplace(key, entry_type{ placed, order });
         index(at, link, order);
         // A link is either filed in static_at or counted in dynamic_at, never both. erase and
         // set_dynamic must keep to this or reached gives wrong answers.
         if(link.is_static)
            index(static_at, link, order);
         else
            count_dynamic(link, 1);
      }

      // An unknown pair is ignored. The indexes are cleaned first because they need the link's
      // addresses, then the link goes, and the by_ends entry goes last because it holds the
      // position and the order used until then.
      void link_list_type::erase(std::uint16_t a, std::uint16_t b)
      {
         auto const found = by_ends.find(key_of(a, b));
         if(found == by_ends.end())
            return;
         link_type const &link = *found->second.link;
         unindex(at, link, found->second.order);
         if(link.is_static)
            unindex(static_at, link, found->second.order);
         else
            count_dynamic(link, -1);
         links.erase(found->second.link);
         by_ends.erase(found);
      }

      // The pair must exist, or at throws std::out_of_range; link_changed looks it up first. The
      // link keeps its place and order.
      void link_list_type::set_dynamic(std::uint16_t a, std::uint16_t b, std::uint32_t resp_time_msec)
      {
         entry_type const &entry = by_ends.at(key_of(a, b));
         link_type &link = *entry.link;
         if(link.is_static)
         {
            // Moves the link from the static index to the dynamic counts. A link that is already
            // dynamic skips this, or it would be counted twice.
            unindex(static_at, link, entry.order);
            link.is_static = false;
            count_dynamic(link, 1);
         }
         link.resp_time_msec = resp_time_msec;
      }

      // The list and its four lookups are emptied together, since by_ends holds positions in the
      // list. next_order runs on.
      void link_list_type::clear()
      {
         links.clear();
         by_ends.clear();
         at.clear();
         static_at.clear();
         dynamic_at.clear();
      }
   }

   // Drops the client, the picture and the children. With the child handles emptied, a late call
   // from a former child fails the identity test at the top of its handler.
   void NetworkTracker::finish()
   {
      tracker_state = state_standby;
      // the failure that made the base finish is still to be delivered
      if(!is_finishing_after_refusal())
         client = nullptr;
      links.clear();
      nodes.clear();
      links_enumerator = Qel::SharedPtr<LinksEnumerator>();
      nodes_lister = Qel::SharedPtr<NodesLister>();
      device_mapper = Qel::SharedPtr<Tdwl::DeviceMapper>();
      settings_enumerators.clear();
      if(one_shot.get_rep() != nullptr)
      {
         // A one shot supplied through set_one_shot may outlive the tracker, so the timer is
         // disarmed before the handle is let go.
         if(timer_id != 0)
            one_shot->disarm(timer_id);
         one_shot = Qel::SharedPtr<OneShot>();
      }
      timer_id = 0;
      // the sessions stay open: a finished tracker is not started again
   }

   // Copies the stored node out. When the address is unknown it returns false and leaves the
   // caller's node as it was.
   bool NetworkTracker::find_node(std::uint16_t address, node_type &node) const
   {
      auto const found = nodes.find(address);
      if(found == nodes.end())
         return false;
      node = found->second;
      return true;
   }

   // Only posts: the tracker keeps running until receive gets the event, so further failures may
   // be queued behind this one. The event carries the present client, which receive compares on
   // arrival.
   void NetworkTracker::post_failure(std::uint32_t failure)
   { post_event(new NetworkTrackerHelpers::event_failure(this, client, failure)); }

   void NetworkTracker::post_node_added(node_type const &node)
   { post_event(new NetworkTrackerHelpers::event_node_added(this, client, node)); }

   void NetworkTracker::post_node_deleted(node_type const &node)
   { post_event(new NetworkTrackerHelpers::event_node_deleted(this, client, node)); }

   void NetworkTracker::post_node_changed(node_type const &node)
   { post_event(new NetworkTrackerHelpers::event_node_changed(this, client, node)); }

   void NetworkTracker::post_link_added(node_type const &node1, node_type const &node2, std::uint32_t resp_time, bool is_static)
   { post_event(new NetworkTrackerHelpers::event_link_added(this, client, node1, node2, resp_time, is_static)); }

   void NetworkTracker::post_link_changed(
      node_type const &node1, node_type const &node2, std::uint32_t resp_time, bool is_static)
   { post_event(new NetworkTrackerHelpers::event_link_changed(this, client, node1, node2, resp_time, is_static)); }

   void NetworkTracker::post_link_deleted(node_type const &node1, node_type const &node2)
   { post_event(new NetworkTrackerHelpers::event_link_deleted(this, client, node1, node2)); }

   // Turns a standard exception from a child's start into a posted failure, so that it does not
   // escape into the callback that wanted the child.
   template <class Start>
   void NetworkTracker::start_child(Start const &start_it)
   {
      try
      {
         start_it();
      }
      catch(std::exception &)
      {
         // only a session that is gone refuses a fresh child
         post_failure(Client::failure_router_session_failed);
      }
   }

   // May be called while another listing is under way. The new lister takes the old one's place,
   // and on_complete ignores an answer from any lister but the current one.
   void NetworkTracker::start_listing()
   {
      // the lister replaced is abandoned, closing its session
      nodes_lister = Qel::SharedPtr<NodesLister>(new NodesLister);
      nodes_lister->set_router_name(get_router_name());
      // The tracker is a client of several kinds of child, so the cast picks the interface this
      // child reports to. The second argument passes the tracker as the other client to start
      // from.
      start_child([this] { nodes_lister->start(static_cast<NodesListerClient *>(this), this); });
   }

   // merge_listing calls this once in a loading run, guarded by the empty handle. The enumerator's
   // on_start then triggers activation.
   void NetworkTracker::start_links_enumerator()
   {
      links_enumerator = Qel::SharedPtr<LinksEnumerator>(new LinksEnumerator);
      links_enumerator->set_router_name(get_router_name());
      start_child([this] { links_enumerator->start(static_cast<LinksEnumeratorClient *>(this), this); });
   }

   // The device handle must not be null. An enumerator already stored for the same device id is
   // replaced.
   void NetworkTracker::watch_device(device_handle const &device, bool own_factory)
   {
      Qel::SharedPtr<Ivra::Device::SettingsEnumerator> enumerator(new Ivra::Device::SettingsEnumerator);
      // Stored before the start, so that on_failure can match a failure to its entry.
      settings_enumerators[device->get_id()] = enumerator;
      if(own_factory)
         enumerator->set_setting_factory(Qel::SharedPtr<Ivra::Device::DeviceSettingFactory>(new setting_factory_type));
      enumerator->set_device_name(device->get_name());
      start_child([&] { enumerator->start(static_cast<Ivra::Device::SettingsEnumeratorClient *>(this), this); });
   }

   // The mapper comes first because add_node needs it to find devices by id or name. Loading
   // continues in on_change_complete.
   void NetworkTracker::on_router_ready()
   {
      tracker_state = state_loading;
      device_mapper = Qel::SharedPtr<Tdwl::DeviceMapper>(new Tdwl::DeviceMapper);
      start_child([this] { device_mapper->start(static_cast<Tdwl::DeviceMapperClient *>(this), this); });
      if(one_shot.get_rep() == nullptr)
         one_shot = Qel::SharedPtr<OneShot>(new OneShot);
   }

   // Codes count from 1, so router-base failure 1 takes the table's first entry,
   // failure_invalid_logon.
   void NetworkTracker::on_router_failure(std::uint32_t failure)
   { post_failure(outcome_by_code(failure, 1, by_router_failure, Client::failure_unknown)); }

   // Creates the node, or refills the one already at that address, and looks for its device by id,
   // or by name if the id is 0. With neither, no lookup is made. The reference returned is to the
   // entry in the map.
   NetworkTracker::node_type &NetworkTracker::add_node(
      std::uint16_t address, bool is_router, std::uint32_t device_id, Qel::StrUni const &name)
   {
      node_type &node = nodes[address];
      node.address = address;
      node.is_router = is_router;
      node.is_tracked_router = address == get_router_address();
      if(device_id != 0)
         device_mapper->find_device_by_id(node.device, device_id);
      else if(name.length() != 0)
         device_mapper->find_device_by_name(node.device, name);
      // Watchers are kept by device id, so a device that two nodes share gets one enumerator.
      // remove_node counts on this sharing.
      if(node.device.get_rep() != nullptr && settings_enumerators.count(node.device->get_id()) == 0)
         watch_device(node.device, true);
      // While loading, the node is only stored; activate posts it later. Posting here as well
      // would report it twice.
      if(tracker_state != state_loading)
         post_node_added(node);
      return node;
   }

   // Brings a node in line with what a listing or the links enumerator says of it, and adds it
   // when the address is new. An event is posted only for a real difference.
   void NetworkTracker::update_node_device(std::uint16_t address, bool is_router, std::uint32_t device_id)
   {
      auto const found = nodes.find(address);
      if(found == nodes.end())
      {
         add_node(address, is_router, device_id, Qel::StrUni());
         return;
      }
      node_type &node = found->second;
      // A node without a device does not pass this test even for device id 0, so the comparison
      // after the lookup decides.
      if(node.is_router == is_router && has_device(node, device_id))
         return;
      device_handle device;
      device_mapper->find_device_by_id(device, device_id);
      if(device.get_rep() != node.device.get_rep() || node.is_router != is_router)
      {
         node.device = device;
         node.is_router = is_router;
         if(tracker_state != state_loading)
            post_node_changed(node);
      }
   }

   // Takes a node out with its links and, where possible, its settings enumerator. The router's
   // own node stays, as does an unknown address.
   void NetworkTracker::remove_node(std::uint16_t address)
   {
      auto const found = nodes.find(address);
      if(found == nodes.end() || address == get_router_address())
         return;
      // A copy, because the events below describe the node while its entry is on the way out.
      node_type const node = found->second;
      // The links' deletions are posted before the node's, so the client hears of them while it
      // still knows both ends.
      for(link_type const &link: links.touching(address))
      {
         // The far end of the link: when node 9 is removed, link 7-9 gives 7.
         std::uint16_t const other = link.address1 == address ? link.address2 : link.address1;
         auto const other_node = nodes.find(other);
         if(other_node != nodes.end())
            post_link_deleted(node, other_node->second);
         links.erase(link.address1, link.address2);
      }
      if(node.device.get_rep() != nullptr)
      {
         // The enumerator is kept while another node still has the same device, as that node
         // depends on it too.
         bool shared = false;
         for(auto const &[other_address, other]: nodes)
            if(other_address != address && has_device(other, node.device->get_id()))
               shared = true;
         if(!shared)
            settings_enumerators.erase(node.device->get_id());
      }
      post_node_deleted(node);
      // The entry goes last. This invalidates a caller's iterator to it, so callers that walk the
      // map must return at once or work from a list of addresses.
      nodes.erase(address);
   }

   // Nodes are posted before links so that the client knows both ends of a link when it hears of
   // it, and the started event follows as the mark of a complete picture.
   void NetworkTracker::activate()
   {
      tracker_state = state_active;
      for(auto const &[address, node]: nodes)
         post_node_added(node);
      for(auto const &link: links.all())
      {
         auto const node1 = nodes.find(link.address1);
         auto const node2 = nodes.find(link.address2);
         // A link with an end that is not a known node stays in the list but is not reported.
         if(node1 != nodes.end() && node2 != nodes.end())
            post_link_added(node1->second, node2->second, link.resp_time_msec, link.is_static);
      }
      post_event(new NetworkTrackerHelpers::event_started(this, client));
      // The one shot exists by now, since on_router_ready makes one if none was supplied.
      timer_id = one_shot->arm(this, listing_interval);
   }

   // Fires that do not match the timer now armed are ignored. Because a one shot fires once,
   // arming it again here is what makes the listings periodic.
   void NetworkTracker::onOneShotFired(std::uint32_t fired_id)
   {
      if(fired_id == 0 || fired_id != timer_id)
         return;
      // re-armed first: a listing slower than the interval is abandoned
      timer_id = one_shot->arm(this, listing_interval);
      start_listing();
   }

   // Only the current lister is heard; one that start_listing has replaced no longer matches.
   void NetworkTracker::on_complete(NodesLister *lister, std::uint32_t outcome, NodesListerHelpers::nodes_type const &reports)
   {
      if(lister != nodes_lister.get_rep())
         return;
      if(outcome == outcome_success)
         merge_listing(reports);
      else
         post_failure(outcome_by_code(outcome, NodesListerClient::outcome_invalid_logon, by_listing_outcome, Client::failure_unknown));
      // Tested again because a new listing may have begun during the merge, and that lister must
      // not be dropped.
      if(nodes_lister.get_rep() == lister)
         nodes_lister = Qel::SharedPtr<NodesLister>();
   }

   // Works in a fixed order: make sure of the router's node, add or update the listed nodes,
   // remove those no longer listed, and only then give unlinked nodes a static link.
   void NetworkTracker::merge_listing(NodesListerHelpers::nodes_type const &reports)
   {
      if(tracker_state == state_loading && links_enumerator.get_rep() == nullptr)
         start_links_enumerator();
      std::uint16_t const router_address = get_router_address();
      // The router need not appear in its own listing, so its node is made here, without a device
      // since neither id nor name is given.
      if(nodes.count(router_address) == 0)
         add_node(router_address, true, 0, Qel::StrUni());

      std::vector<std::uint16_t> reported;
      reported.reserve(reports.size());
      for(auto const &report: reports)
      {
         auto const found = nodes.find(report.address);
         if(found == nodes.end())
            add_node(report.address, false, 0, report.name);
         else
         {
            // A known node is updated only if its name leads to a device; otherwise it keeps the
            // one it has. Its router flag is passed back unchanged, as the listing does not supply
            // one.
            device_handle device;
            if(device_mapper->find_device_by_name(device, report.name))
               update_node_device(report.address, found->second.is_router, device->get_id());
         }
         reported.push_back(report.address);
      }
      // Collected first, because remove_node erases from the map this loop is walking.
      std::vector<std::uint16_t> gone;
      for(auto const &[address, node]: nodes)
         if(address != router_address && std::find(reported.begin(), reported.end(), address) == reported.end())
            gone.push_back(address);
      for(auto const address: gone)
         remove_node(address);

      // a named node of which no link is known hangs from its neighbour
      std::vector<link_type> candidates;
      for(auto const &report: reports)
      {
         if(report.name.length() == 0)
            continue;
         if(links.touches(report.address))
            continue;
         link_type candidate;
         // A node that names itself as its neighbour is reached straight from the router. With
         // router 1, node 5 via 5 gives link 1-5, and node 9 via 5 gives 5-9.
         candidate.address1 = report.via_address == report.address ? router_address : report.via_address;
         candidate.address2 = report.address;
         candidate.resp_time_msec = report.response_time;
         candidate.is_static = true;
         candidates.push_back(candidate);
      }
      for(auto const &candidate: candidates)
      {
         // While loading, the enumerator has not finished its list, so a node may only seem to
         // have no link. A later listing supplies the static links still needed.
         if(tracker_state == state_loading)
            continue;
         auto const node1 = nodes.find(candidate.address1);
         auto const node2 = nodes.find(candidate.address2);
         // Without a known node at both ends there is nothing to report to the client, so the link
         // is not stored either.
         if(node1 == nodes.end() || node2 == nodes.end())
            continue;
         // a listing that names a node twice, or the router itself, makes no second or looping link
         if(candidate.address1 == candidate.address2 || links.find(candidate.address1, candidate.address2) != nullptr)
            continue;
         links.add(candidate);
         post_link_added(node1->second, node2->second, candidate.resp_time_msec, true);
      }
   }


   // Activation happens once in a run: after it the state is no longer loading, and a further
   // start notice is ignored.
   void NetworkTracker::on_start(LinksEnumerator *enumerator)
   {
      if(enumerator != links_enumerator.get_rep() || tracker_state != state_loading)
         return;
      activate();
   }

   void NetworkTracker::on_failure(LinksEnumerator *enumerator, std::uint32_t failure)
   {
      if(enumerator != links_enumerator.get_rep())
         return;
      // Codes count from 1 here as well: enumerator failure 3, server security blocked, takes the
      // third entry, the tracker's own failure of that kind.
      post_failure(outcome_by_code(failure, 1, by_links_failure, Client::failure_unknown));
   }

   // Serves both added and changed notices, so a change for a pair not yet known adds it, and an
   // addition for a known pair updates it.
   void NetworkTracker::link_changed(
      std::uint16_t a, std::uint32_t a_device_id, bool a_is_router, std::uint16_t b, std::uint32_t b_device_id,
      bool b_is_router, std::uint32_t response_time)
   {
      // Both ends are brought up to date first, which also creates missing nodes. The nodes
      // lookups below therefore find existing entries and the link event carries current nodes.
      update_node_device(a, a_is_router, a_device_id);
      update_node_device(b, b_is_router, b_device_id);
      bool const silent = tracker_state == state_loading;
      link_type const *const link = links.find(a, b);
      if(link == nullptr)
      {
         link_type added;
         added.address1 = a;
         added.address2 = b;
         added.resp_time_msec = response_time;
         links.add(added);
         if(!silent)
            post_link_added(nodes[a], nodes[b], response_time, false);
      }
      else if(link->is_static || link->resp_time_msec != response_time)
      {
         // Reached when a static link is confirmed by the enumerator, even with the same response
         // time, or when a dynamic link's time differs. A dynamic link reported again at 200 with
         // 200 stored posts nothing.
         links.set_dynamic(a, b, response_time);
         if(!silent)
            post_link_changed(nodes[a], nodes[b], response_time, false);
      }
   }

   // An unknown pair ends here without a new listing, so a repeated notice costs nothing.
   void NetworkTracker::link_deleted(std::uint16_t a, std::uint16_t b)
   {
      if(links.find(a, b) == nullptr)
         return;
      auto const node_a = nodes.find(a);
      auto const node_b = nodes.find(b);
      links.erase(a, b);
      if(tracker_state != state_loading && node_a != nodes.end() && node_b != nodes.end())
         post_link_deleted(node_a->second, node_b->second);
      // A node that has just lost its last link is either given a static link by the next listing
      // or removed because it is no longer listed.
      start_listing();
   }

   void NetworkTracker::on_link_added(
      LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t node1_device_id, bool node1_is_router,
      std::uint16_t node2_address, std::uint32_t node2_device_id, bool node2_is_router, std::uint32_t response_time)
   {
      if(enumerator != links_enumerator.get_rep())
         return;
      // Must come before the loop: it counts the new link as dynamic, and reached reads those
      // counts.
      link_changed(node1_address, node1_device_id, node1_is_router, node2_address, node2_device_id, node2_is_router, response_time);
      // a static link gives way once dynamic links reach both of its ends
      for(auto const &link: links.static_touching_either(node1_address, node2_address))
      {
         // Picks the static link's end that lies away from the new link. If 2-3 was added and 2-7
         // is static, this gives 7, and 2-7 goes only if a dynamic link also reaches 7.
         std::uint16_t const other =
            link.address1 == node1_address || link.address1 == node2_address ? link.address2 : link.address1;
         if(links.reached(other))
            link_deleted(link.address1, link.address2);
      }
   }

   void NetworkTracker::on_link_deleted(
      LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t, std::uint16_t node2_address, std::uint32_t)
   {
      if(enumerator != links_enumerator.get_rep())
         return;
      // The addresses alone identify the link, so the device ids are left unused.
      link_deleted(node1_address, node2_address);
   }

   void NetworkTracker::on_link_changed(
      LinksEnumerator *enumerator, std::uint16_t node1_address, std::uint32_t node1_device_id, bool node1_is_router,
      std::uint16_t node2_address, std::uint32_t node2_device_id, bool node2_is_router, std::uint32_t response_time)
   {
      if(enumerator != links_enumerator.get_rep())
         return;
      link_changed(node1_address, node1_device_id, node1_is_router, node2_address, node2_device_id, node2_is_router, response_time);
   }

   // The devices are now there to be looked up, so the first listing can be merged. Once the
   // tracker is active this notice is ignored.
   void NetworkTracker::on_change_complete(Tdwl::DeviceMapper *mapper)
   {
      if(mapper == device_mapper.get_rep() && tracker_state == state_loading)
         start_listing();
   }

   void NetworkTracker::on_device_added(Tdwl::DeviceMapper *mapper, device_handle &device)
   {
      if(mapper != device_mapper.get_rep() || tracker_state != state_active)
         return;
      // A new device may match the name of a node that had none, and merge_listing looks the names
      // up again.
      if(device->get_type() >= first_zarvel_type && device->get_type() <= last_zarvel_type)
         start_listing();
   }

   // The first node found with the device is removed, and the listing that follows adds it again
   // if the router still reports it.
   void NetworkTracker::on_device_deleted(Tdwl::DeviceMapper *mapper, device_handle &device)
   {
      if(mapper != device_mapper.get_rep() || tracker_state != state_active)
         return;
      for(auto const &[address, node]: nodes)
      {
         if(!has_device(node, device->get_id()))
            continue;
         remove_node(address);
         start_listing();
         // remove_node may have erased the entry this loop stands on, so the walk must end here.
         return;
      }
   }

   void NetworkTracker::on_device_renamed(Tdwl::DeviceMapper *mapper, device_handle &device, Qel::StrUni const &)
   {
      if(mapper != device_mapper.get_rep() || tracker_state != state_active)
         return;
      // The enumerator was started with the old name, so it is dropped, and a new one is started
      // with the present name if a node uses the device.
      settings_enumerators.erase(device->get_id());
      for(auto const &[address, node]: nodes)
      {
         if(!has_device(node, device->get_id()))
            continue;
         // no factory of ours here: the enumerator makes every setting
         watch_device(device, false);
         post_node_changed(node);
         return;
      }
   }

   // Only a node whose first link is static is rebuilt, since that link was derived from a listing
   // and not from the links enumerator, whose links are kept up by its own notices.
   void NetworkTracker::on_device_parent_change(Tdwl::DeviceMapper *mapper, device_handle &device, std::uint32_t)
   {
      if(mapper != device_mapper.get_rep() || tracker_state != state_active)
         return;
      for(auto const &[address, node]: nodes)
      {
         if(!has_device(node, device->get_id()))
            continue;
         link_type const *const first = links.first_touching(address);
         if(first != nullptr && first->is_static)
         {
            remove_node(address);
            start_listing();
            // As in on_device_deleted, the walk cannot go on after the removal.
            return;
         }
      }
   }

   void NetworkTracker::on_failure(Tdwl::DeviceMapper *mapper, std::uint32_t failure)
   {
      if(mapper != device_mapper.get_rep())
         return;
      post_failure(outcome_by_code(failure, 1, by_mapper_failure, Client::failure_unknown));
   }

   // Finds the enumerator by identity, as the map is keyed by device id. A failure from one
   // already replaced or dropped matches no entry and is ignored.
   void NetworkTracker::on_failure(Ivra::Device::SettingsEnumerator *enumerator, std::uint32_t failure)
   {
      bool ours = false;
      for(auto entry = settings_enumerators.begin(); entry != settings_enumerators.end(); ++entry)
      {
         if(entry->second.get_rep() != enumerator)
            continue;
         // the enumerator goes with its entry; nothing of it is touched after its call
         settings_enumerators.erase(entry);
         ours = true;
         break;
      }
      if(!ours)
         return;
      switch(failure)
      {
      // These two cost only the watch on a single device, so the tracker carries on. The other
      // failures are posted and end the run.
      case SettingsEnumeratorClient::failure_connection_failed:
      case SettingsEnumeratorClient::failure_invalid_device_name:
         break;
      case SettingsEnumeratorClient::failure_invalid_logon:
         post_failure(Client::failure_invalid_logon);
         break;
      default:
         post_failure(Client::failure_unknown);
         break;
      }
   }

   // The identifier must be checked because enumerators started after a rename make every setting,
   // and the null test covers those that setting_factory_type declines to make. A changed address
   // calls for a new listing.
   void NetworkTracker::on_setting_changed(Ivra::Device::SettingsEnumerator *, Qel::SharedPtr<Setting> &setting)
   {
      if(setting.get_rep() != nullptr && setting->get_identifier() == setting_factory_type::zarvel_address_id)
         start_listing();
   }

   // Every event for the client passes through here, which is where stale ones are dropped.
   void NetworkTracker::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace NetworkTrackerHelpers;
      auto const type = event->get_type();
      if(type != event_started::event_id && type != event_failure::event_id && type != event_node_added::event_id &&
         type != event_node_deleted::event_id && type != event_node_changed::event_id &&
         type != event_link_added::event_id && type != event_link_changed::event_id &&
         type != event_link_deleted::event_id)
         return;
      // The cast is valid only because the test above has let through nothing but the tracker's
      // own event types.
      auto &tracker_event = *static_cast<event_base *>(event.get_rep());
      // Kept before finish, which may clear the member; without this copy the failure itself could
      // not be delivered.
      Client *const current = client;
      // Finishing comes before the notification, so the client finds the tracker already in
      // standby when its on_failure runs.
      if(type == event_failure::event_id)
         finish();
      // events of an earlier start, and every failure after the first, reach nobody
      if(current != nullptr && tracker_event.client == current && Qel::InstanceValidator::is_valid_instance<Client>(current))
         tracker_event.notify();
   }
}
