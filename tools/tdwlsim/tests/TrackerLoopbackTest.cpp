// The network tracker following a router's network on the simulated server
// over loopback, in both of its serving modes: the model told at once when
// tracking starts, then the changes of node listings, link notices, the
// device map and the devices' Zarvel addresses, and the failures.
#include "messaging/zvrouter/NetworkTracker.h"

#include "testsupport/Exceptions.h"
#include "testsupport/FakeOneShot.h"
#include "testsupport/HandClock.h"
#include "testsupport/ScenarioParts.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "testsupport/BuildPaths.h"

using namespace std::chrono_literals;
using Ivra::ZvRouter::NetworkTracker;
using Ivra::ZvRouter::NetworkTrackerClient;
using Ivra::ZvRouter::ZvRouterBase;
using tdwlsim::Scenario;
using tdwlsim::Server;
using tdwlsim::TimedChange;
using tdwlsim::ZarvelLink;
using tdwlsim::ZarvelNode;
using tdwlsim::ZarvelRouter;

namespace
{
   namespace type = tdwlsim::protocol::type;
   using node_type = NetworkTracker::node_type;

   // Every wait ends as soon as its condition holds; the long limit is for a busy machine.
   bool wait_for(std::function<bool()> const &condition)
   { return testsupport::pump_for(condition, 20s); }

   // "5", with "R" for a router, "T" for the tracked one and the device's
   // name after a colon.
   std::string node_text(node_type const &node)
   {
      std::string rtn = std::to_string(node.address);
      if(node.is_router)
         rtn += "R";
      if(node.is_tracked_router)
         rtn += "T";
      if(node.device.get_rep() != nullptr)
         rtn += std::string(":") + node.device->get_name().to_utf8().c_str();
      return rtn;
   }

   std::string link_text(node_type const &node1, node_type const &node2)
   { return std::to_string(node1.address) + "-" + std::to_string(node2.address); }

   class TrackerClient: public NetworkTrackerClient
   {
   public:
      void on_started(NetworkTracker *) override
      { heard.push_back("started"); }
      void on_failure(NetworkTracker *tracker, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         state_when_failed = tracker->get_tracker_state();
      }
      void on_node_added(NetworkTracker *, node_type const &node) override
      { heard.push_back("node+ " + node_text(node)); }
      void on_node_deleted(NetworkTracker *, node_type const &node) override
      { heard.push_back("node- " + node_text(node)); }
      void on_node_changed(NetworkTracker *, node_type const &node) override
      { heard.push_back("node~ " + node_text(node)); }
      void on_link_added(NetworkTracker *, node_type const &node1, node_type const &node2, std::uint32_t time, bool is_static) override
      { heard.push_back("link+ " + link_text(node1, node2) + " " + std::to_string(time) + (is_static ? " static" : "")); }
      void on_link_deleted(NetworkTracker *, node_type const &node1, node_type const &node2) override
      { heard.push_back("link- " + link_text(node1, node2)); }
      void on_link_changed(NetworkTracker *, node_type const &node1, node_type const &node2, std::uint32_t time, bool is_static) override
      { heard.push_back("link~ " + link_text(node1, node2) + " " + std::to_string(time) + (is_static ? " static" : "")); }

      std::vector<std::string> heard;
      std::uint32_t state_when_failed = 99;
   };

   using testsupport::scenario::device;
   using testsupport::scenario::link;
   using testsupport::scenario::node;

   Qel::StrUni const north(L"North");
   constexpr std::uint16_t north_address = 4094;

   // A router with three stations of a server device each and one without,
   // and a link list that reaches all but station 3.
   Scenario network()
   {
      Scenario rtn;
      rtn.devices = {
         device(1, 1, L"Tidewell", 0), device(100, 45, L"North Router", 1), device(101, 41, L"N01", 2),
         device(102, 41, L"N02", 2), device(104, 41, L"N04", 2), device(105, 41, L"N05", 2)};
      ZarvelRouter router;
      router.name = north;
      router.address = north_address;
      router.device = Qel::StrUni(L"North Router");
      router.nodes = {node(2, 1, 45, L"N02"), node(1, 1, 20, L"N01"), node(3, 3, 15, L""), node(4, 1, 60, L"N04")};
      router.links = {link(north_address, 1, 20, true), link(2, 1, 25), link(1, 4, 30)};
      rtn.routers = {router};
      return rtn;
   }

   // What tracking network() tells at its start.
   std::vector<std::string> const network_start = {
      "node+ 1:N01", "node+ 2:N02", "node+ 3", "node+ 4:N04", "node+ 4094RT:North Router",
      "link+ 4094-1 20", "link+ 2-1 25", "link+ 1-4 30", "started"};

   class TrackerLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Starts the tracker on the router's network, logged on as the account,
      // on the hand-driven timer.
      void follow(
         NetworkTracker &follower, NetworkTrackerClient &heard, Qel::SharedPtr<Qel::Messaging::Router> const &on,
         Qel::StrUni const &router_name = north, wchar_t const *account = L"admin", wchar_t const *password = L"secret")
      {
         follower.set_logon_name(Qel::StrUni(account));
         follower.set_logon_password(Qel::StrUni(password));
         follower.set_router_name(router_name);
         follower.set_one_shot(timer);
         follower.start(&heard, on);
      }

      void start_tracker(Scenario scenario, Qel::StrUni const &router_name = north)
      {
         start_server(std::move(scenario));
         router = make_router();
         follow(*tracker, client, router, router_name);
      }

      // What the client heard from the count on, once it has heard at
      // least count texts in all.
      std::vector<std::string> heard_from(std::size_t from, std::size_t count)
      {
         EXPECT_TRUE(wait_for([&] { return client.heard.size() >= count; })) << testing::PrintToString(client.heard);
         return std::vector<std::string>(
            client.heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, client.heard.size())), client.heard.end());
      }

      // Lets the listing interval pass, and waits for the listing's answer.
      void next_listing()
      {
         auto const listings = server->received_of_type(type::list_nodes).size();
         clock.advance(NetworkTracker::listing_interval);
         ASSERT_EQ(timer->fire_due(), 1u);
         ASSERT_TRUE(server_received(type::list_nodes, listings + 1));
         ASSERT_TRUE(wait_for([&] { return tracker->get_nodes_lister().get_rep() == nullptr; }));
         testsupport::deliver_posted();
      }

      void change(std::function<void(ZarvelRouter &)> const &change_router)
      {
         server->update_scenario([&](Scenario &scenario) { change_router(scenario.routers.front()); });
      }

      bool server_received(std::uint32_t message_type, std::size_t count = 1)
      { return wait_for([&] { return server->received_of_type(message_type).size() >= count; }); }

      // A timed change due at once; the server applies it as it serves.
      void apply(TimedChange change)
      {
         change.after = 0ms;
         server->schedule_change(change);
      }

      std::size_t listings() const
      { return server->received_of_type(type::list_nodes).size(); }

      // Waits for the listing that makes count in all, and for its answer.
      void listed(std::size_t count)
      {
         ASSERT_TRUE(server_received(type::list_nodes, count));
         ASSERT_TRUE(wait_for([&] { return tracker->get_nodes_lister().get_rep() == nullptr; }));
         testsupport::deliver_posted();
      }

      void TearDown() override
      {
         tracker.reset();
         timer = Qel::SharedPtr<testsupport::FakeOneShot>();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      testsupport::HandClock hand;
      platform::ScopedClock scoped_clock{hand};
      testsupport::HandClock &clock = hand;
      Qel::SharedPtr<testsupport::FakeOneShot> timer{new testsupport::FakeOneShot};
      Qel::SharedPtr<Qel::Messaging::Router> router;
      TrackerClient client;
      // destroyed before the message window goes: a finished tracker keeps its sessions
      std::unique_ptr<NetworkTracker> tracker = std::make_unique<NetworkTracker>();
   };
}

TEST_P(TrackerLoopback, TheModelIsToldAtOnceInAddressAndListOrder)
{
   start_tracker(network());
   EXPECT_EQ(heard_from(0, network_start.size()), network_start);
   EXPECT_EQ(tracker->get_tracker_state(), NetworkTracker::state_active);
   // a station is tied to its device by the listing's name, a router by the link's device id
   node_type found;
   ASSERT_TRUE(tracker->find_node(2, found));
   EXPECT_EQ(found.device->get_id(), 102u);
   EXPECT_FALSE(found.is_router);
   EXPECT_FALSE(tracker->find_node(9, found));
   EXPECT_EQ(tracker->get_links().size(), 3u);
   // listings follow on the timer only
   EXPECT_EQ(server->received_of_type(type::list_nodes).size(), 1u);
   EXPECT_EQ(timer->armed_count(), 1u);
}


TEST_P(TrackerLoopback, AListingThatLeavesANodeOutRemovesItWithItsLinks)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   // station 1 leaves the listing, its links stay in the server's list
   change([](ZarvelRouter &router) { router.nodes.erase(router.nodes.begin() + 1); });
   next_listing();
   EXPECT_EQ(
      heard_from(network_start.size(), network_start.size() + 4),
      (std::vector<std::string>{"link- 1-4094", "link- 1-2", "link- 1-4", "node- 1:N01"}));
   // the tracked router, never listed, stays
   node_type found;
   EXPECT_TRUE(tracker->find_node(north_address, found));
   EXPECT_TRUE(tracker->get_links().empty());
   // a listing that changes nothing tells nothing
   next_listing();
   EXPECT_EQ(client.heard.size(), network_start.size() + 4);
}

TEST_P(TrackerLoopback, ANamedNodeWithoutLinksHangsFromItsNeighbourUntilLinksReachIt)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   // station 5 through station 2, and station 6 a neighbour of the router, both without links
   change([](ZarvelRouter &router) {
      router.nodes.push_back(node(5, 2, 70, L"N05"));
      router.nodes.push_back(node(6, 6, 35, L"n01"));
   });
   next_listing();
   auto const base = network_start.size();
   EXPECT_EQ(
      heard_from(base, base + 4),
      (std::vector<std::string>{"node+ 5:N05", "node+ 6:N01", "link+ 2-5 70 static", "link+ 4094-6 35 static"}));
   // a link reaching 5 from 4 (which reaches 2) replaces the static link
   change([](ZarvelRouter &router) { router.links.push_back(link(5, 4, 33)); });
   EXPECT_EQ(heard_from(base + 4, base + 6), (std::vector<std::string>{"link+ 5-4 33", "link- 2-5"}));
   // the static link of 6 turns dynamic when reported, the other way round and at the same time
   change([](ZarvelRouter &router) { router.links.push_back(link(6, north_address, 35, false, true)); });
   EXPECT_EQ(heard_from(base + 6, base + 7), (std::vector<std::string>{"link~ 6-4094 35"}));
   ASSERT_TRUE(wait_for([&] { return tracker->get_nodes_lister().get_rep() == nullptr; }));
   testsupport::deliver_posted();
   EXPECT_EQ(client.heard.size(), base + 7);
}

TEST_P(TrackerLoopback, ARouterTheServerRefusesFailsTheStartOnce)
{
   start_tracker(network(), Qel::StrUni(L"Nowhere"));
   EXPECT_EQ(heard_from(0, 1), std::vector<std::string>{"failure 4"});
   EXPECT_EQ(client.state_when_failed, NetworkTracker::state_standby);
   testsupport::deliver_posted();
   EXPECT_EQ(client.heard.size(), 1u);
   EXPECT_THROW(tracker->start(&client, make_router()), Ivra::ClientBase::exc_invalid_state);
}

TEST_P(TrackerLoopback, ADroppedConnectionFailsTrackingOnceAndEndsIt)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   server->drop_connection();
   EXPECT_EQ(heard_from(network_start.size(), network_start.size() + 1), std::vector<std::string>{"failure 5"});
   EXPECT_EQ(client.state_when_failed, NetworkTracker::state_standby);
   clock.advance(NetworkTracker::listing_interval);
   EXPECT_EQ(timer->fire_due(), 0u);
   testsupport::deliver_posted();
   EXPECT_EQ(client.heard.size(), network_start.size() + 1);
   EXPECT_TRUE(tracker->get_nodes().empty());
}

TEST_P(TrackerLoopback, OnlyZarvelDevicesAddedToTheMapStartAListing)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   auto const before = listings();
   struct Case
   {
      std::uint32_t type;
      bool lists;
   };
   Case const cases[] = {{39, false}, {40, true}, {46, false}, {45, true}};
   std::size_t expected = before;
   std::uint32_t id = 200;
   for(auto const &c: cases)
   {
      apply(TimedChange::adding_device(0ms, device(++id, c.type, (L"Logger" + std::to_wstring(c.type)).c_str(), 0), Qel::StrUni(L"North Router")));
      if(c.lists)
         listed(++expected);
   }
   EXPECT_EQ(listings(), expected) << "types 39 and 46 list nothing";
   EXPECT_EQ(client.heard.size(), network_start.size());
}

TEST_P(TrackerLoopback, ADeletedDeviceTakesItsNodeUntilTheNextListing)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   apply(TimedChange::removing_device(0ms, Qel::StrUni(L"N04")));
   // listed again without a device, and with no link left it hangs from its neighbour
   EXPECT_EQ(
      heard_from(network_start.size(), network_start.size() + 4),
      (std::vector<std::string>{"link- 4-1", "node- 4:N04", "node+ 4", "link+ 1-4 60 static"}));
   EXPECT_EQ(listings(), 2u);
}

TEST_P(TrackerLoopback, ARenamedDeviceIsWatchedUnderItsNewName)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   ASSERT_TRUE(server_received(type::attach_device, 3)) << "one settings enumerator per station's device";
   apply(TimedChange::renaming_device(0ms, Qel::StrUni(L"N02"), Qel::StrUni(L"N02 East")));
   EXPECT_EQ(heard_from(network_start.size(), network_start.size() + 1), std::vector<std::string>{"node~ 2:N02 East"});
   ASSERT_TRUE(server_received(type::attach_device, 4));
   EXPECT_EQ(server->received_of_type(type::attach_device).back().message.body.size(), 4 + 2 * 8 + 4u)
      << "the new name, eight units long";
   // the next listing names the same device: nothing changes
   next_listing();
   EXPECT_EQ(client.heard.size(), network_start.size() + 1);
}

TEST_P(TrackerLoopback, AParentChangeRemovesANodeHangingFromAStaticLink)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   change([](ZarvelRouter &router) { router.nodes.push_back(node(5, 2, 70, L"N05")); });
   next_listing();
   auto const base = network_start.size();
   ASSERT_EQ(heard_from(base, base + 2), (std::vector<std::string>{"node+ 5:N05", "link+ 2-5 70 static"}));
   // a station whose first link is dynamic stays where it is
   apply(TimedChange::moving_device(0ms, Qel::StrUni(L"N01"), Qel::StrUni(L"Tidewell")));
   apply(TimedChange::moving_device(0ms, Qel::StrUni(L"N05"), Qel::StrUni(L"Tidewell")));
   EXPECT_EQ(
      heard_from(base + 2, base + 6),
      (std::vector<std::string>{"link- 5-2", "node- 5:N05", "node+ 5:N05", "link+ 2-5 70 static"}));
   listed(3);
   EXPECT_EQ(client.heard.size(), base + 6);
}

TEST_P(TrackerLoopback, AChangedZarvelAddressStartsAListing)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   ASSERT_TRUE(server_received(type::follow_device_settings, 3));
   tdwlsim::StoredSetting address;
   address.value = {0, 9};
   apply(TimedChange::setting_setting(0ms, Qel::StrUni(L"N01"), 55, address));
   listed(2);
   // another setting is not watched
   address.value = {0, 0, 0, 1};
   apply(TimedChange::setting_setting(0ms, Qel::StrUni(L"N01"), 2, address));
   address.value = {0, 10};
   apply(TimedChange::setting_setting(0ms, Qel::StrUni(L"N02"), 55, address));
   listed(3);
   EXPECT_EQ(listings(), 3u);
}

TEST_P(TrackerLoopback, TheDemosFirstMinuteIsFollowedChangeByChange)
{
   Scenario demo = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
   // the changes are applied here, in their order, with a listing after each moment
   auto const changes = std::move(demo.timed_changes);
   demo.timed_changes.clear();
   auto const routers = demo.routers;
   start_server(demo);

   struct Follower
   {
      TrackerClient client;
      std::unique_ptr<NetworkTracker> tracker = std::make_unique<NetworkTracker>();
      std::vector<std::string> expected;
   };
   std::vector<std::unique_ptr<Follower>> followers;
   for(auto const &router: routers)
   {
      auto follower = std::make_unique<Follower>();
      auto &tracker = *follower->tracker;
      follow(tracker, follower->client, make_router(), router.name, L"demo", L"demo");
      // the whole network at once: the nodes by address, the router last, then the links as listed
      std::map<std::uint16_t, std::string> nodes;
      for(auto const &listed: router.nodes)
         nodes[listed.address] = std::to_string(listed.address) + ":" + listed.device.to_utf8().c_str();
      // the server's own router stands for no device
      nodes[router.address] = std::to_string(router.address) + "RT" +
         (router.device.length() == 0 ? std::string() : ":" + std::string(router.device.to_utf8().c_str()));
      for(auto const &[address, text]: nodes)
         follower->expected.push_back("node+ " + text);
      for(auto const &known: router.links)
         follower->expected.push_back(
            "link+ " + std::to_string(known.node1) + "-" + std::to_string(known.node2) + " " + std::to_string(known.response_time));
      follower->expected.push_back("started");
      followers.push_back(std::move(follower));
   }
   for(auto const &follower: followers)
      ASSERT_TRUE(wait_for([&] { return !follower->client.heard.empty() && follower->client.heard.back() == "started"; }))
         << testing::PrintToString(follower->client.heard);

   // what each moment of the demo tells the followers of North, South, East and __global__
   std::map<std::int64_t, std::vector<std::vector<std::string>>> const told = {
      {1000, {{"link~ 4094-1 80"}, {}, {}, {}}},
      {10000, {{"node+ 11:N11", "link+ 2-11 35"}, {}, {}, {}}},
      {20000, {{}, {"link- 1-2"}, {}, {}}},
      {25000, {{}, {}, {"node~ 3:E03 Weir"}, {}}},
      {30000, {{}, {}, {"link~ 4092-2 95"}, {}}},
      {40000, {{}, {}, {}, {}}},
      {45000, {{"link~ 4094-1 21"}, {}, {}, {}}},
      {50000, {{}, {"link- 2-8", "node- 8:S08"}, {}, {}}},
      {60000, {{}, {"link+ 1-2 45"}, {}, {}}}};
   std::size_t next = 0;
   for(auto const &[at, per_router]: told)
   {
      ASSERT_LT(next, changes.size());
      ASSERT_EQ(changes[next].after.count(), at);
      // a structured binding is captured by name only since clang 16
      server->update_scenario([&, moment = at](Scenario &world) {
         for(; next < changes.size() && changes[next].after.count() == moment; ++next)
            changes[next].apply(world);
      });
      auto const before = listings();
      clock.advance(NetworkTracker::listing_interval);
      ASSERT_EQ(timer->fire_due(), followers.size()) << at;
      ASSERT_TRUE(server_received(type::list_nodes, before + followers.size()));
      for(std::size_t i = 0; i < followers.size(); ++i)
      {
         auto &follower = *followers[i];
         ASSERT_TRUE(wait_for([&] { return follower.tracker->get_nodes_lister().get_rep() == nullptr; }));
         follower.expected.insert(follower.expected.end(), per_router[i].begin(), per_router[i].end());
      }
      testsupport::deliver_posted();
      for(auto const &follower: followers)
         ASSERT_EQ(follower->client.heard, follower->expected) << "at " << at << " ms";
   }
   EXPECT_EQ(next, changes.size()) << "every change of the first minute";
}

// The failures of the children reach the client with the tracker's own codes,
// each as the one failure of the start; told here through the tracker's slots
// of a live tracker, whose children are then dropped.
TEST_P(TrackerLoopback, EachChildsFailureIsToldWithTheTrackersCode)
{
   struct Case
   {
      char const *source;
      std::uint32_t code;
      std::uint32_t told; // 99: the tracker keeps going
   };
   Case const cases[] = {
      {"router", 1, 2}, {"router", 2, 5}, {"router", 3, 4}, {"router", 4, 6}, {"router", 5, 3}, {"router", 6, 0}, {"router", 0, 0},
      {"links", 1, 1}, {"links", 2, 2}, {"links", 3, 3}, {"links", 4, 4}, {"links", 5, 1}, {"links", 6, 6}, {"links", 0, 0},
      {"mapper", 1, 2}, {"mapper", 2, 1}, {"mapper", 3, 6}, {"mapper", 4, 3}, {"mapper", 5, 0}, {"mapper", 0, 0},
      {"lister", 2, 2}, {"lister", 3, 4}, {"lister", 4, 3}, {"lister", 5, 6}, {"lister", 6, 0}, {"lister", 0, 0},
      {"settings", 1, 99}, {"settings", 4, 99}, {"settings", 2, 2}, {"settings", 3, 0}, {"settings", 0, 0}};
   start_server(network());
   for(auto const &c: cases)
   {
      SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.code));
      TrackerClient heard;
      NetworkTracker tracker;
      follow(tracker, heard, make_router());
      ASSERT_TRUE(wait_for([&] { return heard.heard.size() == network_start.size(); }));
      std::string const source = c.source;
      if(source == "router")
         tracker.on_router_failure(c.code);
      else if(source == "links")
         tracker.on_failure(tracker.get_links_enumerator().get_rep(), c.code);
      else if(source == "mapper")
         tracker.on_failure(tracker.get_device_mapper().get_rep(), c.code);
      else if(source == "lister")
      {
         clock.advance(NetworkTracker::listing_interval);
         ASSERT_EQ(timer->fire_due(), 1u);
         tracker.on_complete(tracker.get_nodes_lister().get_rep(), c.code, {});
         EXPECT_EQ(tracker.get_nodes_lister().get_rep(), nullptr);
      }
      else
      {
         auto const watched = tracker.get_settings_enumerators();
         ASSERT_EQ(watched.size(), 3u);
         tracker.on_failure(watched.begin()->second.get_rep(), c.code);
         EXPECT_EQ(tracker.get_settings_enumerators().size(), 2u) << "the failed enumerator is dropped";
      }
      // a second failure of the same start is dropped
      tracker.on_router_failure(ZvRouterBase::router_failure_session_failed);
      testsupport::deliver_posted();
      std::vector<std::string> const after(heard.heard.begin() + static_cast<std::ptrdiff_t>(network_start.size()), heard.heard.end());
      if(c.told == 99)
      {
         EXPECT_EQ(after, std::vector<std::string>{"failure 5"});
         continue;
      }
      EXPECT_EQ(after, std::vector<std::string>{"failure " + std::to_string(c.told)});
      EXPECT_EQ(heard.state_when_failed, NetworkTracker::state_standby);
      EXPECT_TRUE(tracker.get_nodes().empty());
      EXPECT_EQ(tracker.get_links_enumerator().get_rep(), nullptr);
      EXPECT_EQ(tracker.get_device_mapper().get_rep(), nullptr);
      EXPECT_TRUE(tracker.get_settings_enumerators().empty());
      EXPECT_EQ(timer->armed_count(), 0u);
   }
}

TEST_P(TrackerLoopback, RepeatedAndUnknownLinkReportsChangeNothing)
{
   start_tracker(network());
   ASSERT_EQ(heard_from(0, network_start.size()), network_start);
   auto *const links = tracker->get_links_enumerator().get_rep();
   // the link 2-1 again, either way round and at the same time
   tracker->on_link_changed(links, 2, 102, false, 1, 101, false, 25);
   tracker->on_link_added(links, 1, 101, false, 2, 102, false, 25);
   // a link that is not there goes without a word and without a listing
   tracker->on_link_deleted(links, 1, 101, 3, 0);
   EXPECT_EQ(tracker->get_nodes_lister().get_rep(), nullptr);
   // a router flag that changes tells the node; a new time tells the link
   tracker->on_link_changed(links, 1, 101, false, 2, 102, true, 26);
   testsupport::deliver_posted();
   EXPECT_EQ(
      std::vector<std::string>(client.heard.begin() + static_cast<std::ptrdiff_t>(network_start.size()), client.heard.end()),
      (std::vector<std::string>{"node~ 2R:N02", "link~ 1-2 26"}));
   // an event of another start, or of another class, reaches nobody
   TrackerClient other;
   Ivra::post_event(new Ivra::ZvRouter::NetworkTrackerHelpers::event_started(tracker.get(), &other));
   testsupport::deliver_posted();
   EXPECT_TRUE(other.heard.empty());
}

TEST_P(TrackerLoopback, WhileLoadingOnlyRemovalsAreTold)
{
   Scenario scenario = network();
   start_server(scenario);
   // the links are asked for and never listed: the tracker stays loading
   server->set_handler(type::follow_links, [](tdwlsim::Exchange &) {}, Server::Admits::any_session);
   router = make_router();
   follow(*tracker, client, router);
   ASSERT_TRUE(server_received(type::follow_links));
   listed(1);
   EXPECT_EQ(tracker->get_tracker_state(), NetworkTracker::state_loading);
   EXPECT_EQ(tracker->get_nodes().size(), 5u) << "four listed and the router";
   // a device map change lists again; station 2 has left
   change([](ZarvelRouter &router) { router.nodes.erase(router.nodes.begin()); });
   apply(TimedChange::adding_device(0ms, device(300, 41, L"N30", 0), Qel::StrUni(L"North Router")));
   listed(2);
   EXPECT_EQ(client.heard, std::vector<std::string>{"node- 2:N02"});
   // a link reported now is kept without a word, and told with the rest
   auto *const links = tracker->get_links_enumerator().get_rep();
   tracker->on_link_added(links, 1, 101, false, 3, 0, false, 12);
   tracker->on_start(links);
   EXPECT_EQ(
      heard_from(0, 7),
      (std::vector<std::string>{"node- 2:N02", "node+ 1:N01", "node+ 3", "node+ 4:N04", "node+ 4094RT", "link+ 1-3 12", "started"}));
}

TEST_P(TrackerLoopback, StartsAndTimersAreRefusedAsTheyShouldBe)
{
   start_server(network());
   router = make_router();
   EXPECT_EQ(testsupport::what_of([&] { tracker->start(nullptr, router); }), "Invalid client pointer");
   EXPECT_EQ(tracker->get_tracker_state(), NetworkTracker::state_standby);
   tracker->set_logon_name(Qel::StrUni(L"admin"));
   tracker->set_logon_password(Qel::StrUni(L"secret"));
   // without a router name the base refuses, and the tracker stays starting
   EXPECT_EQ(testsupport::what_of([&] { tracker->start(&client, router); }), "Zarvel Router name not specified");
   EXPECT_EQ(tracker->get_tracker_state(), NetworkTracker::state_starting);
   EXPECT_THROW(tracker->start(&client, router), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(tracker->set_one_shot(timer), Ivra::ClientBase::exc_invalid_state);

   // a tracker given no timer makes its own
   NetworkTracker own;
   own.set_logon_name(Qel::StrUni(L"admin"));
   own.set_logon_password(Qel::StrUni(L"secret"));
   own.set_router_name(north);
   TrackerClient heard;
   own.start(&heard, make_router());
   ASSERT_TRUE(wait_for([&] { return heard.heard.size() == network_start.size(); }));
   EXPECT_EQ(heard.heard, network_start);
   EXPECT_EQ(timer->arms(), 0u);
   // a finished tracker forgets its model and does not start again
   own.finish();
   EXPECT_EQ(own.get_tracker_state(), NetworkTracker::state_standby);
   EXPECT_TRUE(own.get_nodes().empty());
   EXPECT_THROW(own.start(&heard, make_router()), Ivra::ClientBase::exc_invalid_state);
}

TEST(TrackerSettingFactory, MakesOnlyTheZarvelAddress)
{
   NetworkTracker::setting_factory_type factory;
   auto const address = factory.make_setting(55);
   ASSERT_NE(address, nullptr);
   EXPECT_EQ(address->get_identifier(), 55u);
   for(std::uint32_t other: {0u, 2u, 16u, 54u, 56u, 130u})
      EXPECT_EQ(factory.make_setting(other), nullptr) << other;
}

INSTANTIATE_TEST_SUITE_P(Simulator, TrackerLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
