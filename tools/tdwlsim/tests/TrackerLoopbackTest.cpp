// The network tracker following a router's network on the simulated server
// over loopback, in both of its serving modes: the model told at once when
// tracking starts, then the changes of node listings, link notices, the
// device map and the devices' Zarvel addresses, and the failures.
#include "messaging/zvrouter/NetworkTracker.h"

#include "testsupport/FakeOneShot.h"
#include "testsupport/HandClock.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Ivra::ZvRouter::NetworkTracker;
using Ivra::ZvRouter::NetworkTrackerClient;
using testsupport::pump_for;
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

   tdwlsim::Device device(std::uint32_t id, std::uint32_t type, wchar_t const *name, std::uint32_t level)
   {
      tdwlsim::Device rtn;
      rtn.id = id;
      rtn.type = type;
      rtn.name = Qel::StrUni(name);
      rtn.level = level;
      return rtn;
   }

   ZarvelNode node(std::uint16_t address, std::uint16_t via, std::uint32_t time, wchar_t const *device_name)
   {
      ZarvelNode rtn;
      rtn.address = address;
      rtn.via_address = via;
      rtn.response_time = time;
      rtn.device = Qel::StrUni(device_name);
      return rtn;
   }

   ZarvelLink link(std::uint16_t node1, std::uint16_t node2, std::uint32_t time, bool router1 = false, bool router2 = false)
   {
      ZarvelLink rtn;
      rtn.node1 = node1;
      rtn.node1_is_router = router1;
      rtn.node2 = node2;
      rtn.node2_is_router = router2;
      rtn.response_time = time;
      return rtn;
   }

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
      void start_tracker(Scenario scenario, Qel::StrUni const &router_name = north)
      {
         start_server(std::move(scenario));
         router = make_router();
         tracker->set_logon_name(Qel::StrUni(L"admin"));
         tracker->set_logon_password(Qel::StrUni(L"secret"));
         tracker->set_router_name(router_name);
         tracker->set_one_shot(timer);
         tracker->start(&client, router);
      }

      // What the client heard from the count on, once it has heard at
      // least count texts in all.
      std::vector<std::string> heard_from(std::size_t from, std::size_t count)
      {
         EXPECT_TRUE(pump_for([&] { return client.heard.size() >= count; })) << testing::PrintToString(client.heard);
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
         ASSERT_TRUE(pump_for([&] { return tracker->get_nodes_lister().get_rep() == nullptr; }));
         testsupport::deliver_posted();
      }

      void change(std::function<void(ZarvelRouter &)> const &change_router)
      {
         server->update_scenario([&](Scenario &scenario) { change_router(scenario.routers.front()); });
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
   ASSERT_TRUE(pump_for([&] { return tracker->get_nodes_lister().get_rep() == nullptr; }));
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

INSTANTIATE_TEST_SUITE_P(Simulator, TrackerLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
