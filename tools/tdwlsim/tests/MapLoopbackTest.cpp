// The device map and the network map notifications against the simulated
// server over loopback, in both of its serving modes.
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"

#include "testsupport/Exceptions.h"
#include "testsupport/RecordingClients.h"
#include "testsupport/ScenarioParts.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Ivra::Tdwl::DeviceMapper;
using Ivra::Tdwl::DeviceMapperClient;
using Ivra::Tdwl::NetworkMapper;
using Ivra::Tdwl::NetworkMapperClient;
using testsupport::pump_for;
using tdwlsim::Scenario;
using tdwlsim::Server;
using tdwlsim::TimedChange;

namespace
{
   using testsupport::scenario::device;
   using MapClient = testsupport::RecordingMapClient;
   using NotifyClient = testsupport::RecordingNotifyClient;

   // Builds the smallest map with a parent in it. The arguments of device are id, type, name and
   // level. A device lies below the nearest earlier one of the next lower level, so a at level 1
   // is a child of root at level 0, and the order of the list matters.
   Scenario root_and_child()
   {
      Scenario rtn;
      rtn.devices = {device(10, 1, L"root", 0), device(11, 2, L"a", 1)};
      return rtn;
   }

   // Both mappers live in the fixture beside the clients they report to. The clients are declared
   // before their mappers, so a mapper is destroyed before its client. Each TEST_P on this fixture
   // runs once per serving mode.
   class MapLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // The server has to be running before the router is made, and the logon has to be set before
      // start, which is when the mapper begins to use it.
      void start_mapper(Scenario scenario)
      {
         start_server(std::move(scenario));
         router = make_router();
         mapper.set_logon_name(Qel::StrUni(L"admin"));
         mapper.set_logon_password(Qel::StrUni(L"secret"));
         mapper.start(&client, router);
      }

      // The notifier ends first because it may be running on the device mapper's logon. The router
      // reference is dropped once neither mapper needs it, and the base class tears down its part
      // last.
      void TearDown() override
      {
         notifier.finish();
         mapper.finish();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      // What the client heard from the count on, once a change completed.
      std::vector<std::string> change_from(std::size_t from)
      {
         // Both conditions are needed: after six entries the last one is already "complete", so
         // only a size above from shows that a new change has come. The check is an EXPECT because
         // the function returns a value; after a timeout the std::min keeps the start of the range
         // inside the list, and the caller compares what there is.
         EXPECT_TRUE(pump_for([&] { return client.heard.size() > from && client.heard.back() == "complete"; }));
         return std::vector<std::string>(client.heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, client.heard.size())), client.heard.end());
      }

      // The change goes through update_scenario, so the running server gets to know of the new map
      // and can notify its followers.
      void change_devices(std::function<void(std::vector<tdwlsim::Device> &)> const &change)
      {
         server->update_scenario([&](Scenario &scenario) { change(scenario.devices); });
      }

      Qel::SharedPtr<Qel::Messaging::Router> router;
      MapClient client;
      DeviceMapper mapper;
      NotifyClient notify_client;
      NetworkMapper notifier;
   };
}

TEST_P(MapLoopback, TheDeviceMapFollowsTheServersMap)
{
   start_mapper(root_and_child());
   // The root is told as its own parent, and 0 stands for no parent before. These six entries are
   // why the next call counts from 6; each later call adds the length of the list before it: 6, 9,
   // 13, 15.
   EXPECT_EQ(change_from(0), (std::vector<std::string>{"start", "added 10", "added 11", "parent 10 0>10", "parent 11 0>10", "complete"}));
   ASSERT_EQ(server->received_of_type(tdwlsim::protocol::type::follow_network_map).size(), 1u);
   // The request for the map carries no body at all.
   EXPECT_TRUE(server->received_of_type(tdwlsim::protocol::type::follow_network_map)[0].message.body.empty());
   DeviceMapper::device_handle found;
   ASSERT_TRUE(mapper.find_device_by_id(found, 10));
   // The root counts itself among its children, in keeping with the "parent 10 0>10" above.
   EXPECT_EQ(found->get_children(), (std::list<std::uint32_t>{10, 11}));
   // The device is called "root", so this lookup shows that names are found whatever their case.
   ASSERT_TRUE(mapper.find_device_by_name(found, Qel::StrUni(L"ROOT")));
   EXPECT_EQ(found->get_id(), 10u);
   // The handle still holds the root from the lookup before; a lookup that fails must clear it and
   // not leave the old device in place.
   EXPECT_FALSE(mapper.find_device_by_id(found, 99));
   EXPECT_EQ(found.get_rep(), nullptr);

   // only the root left, in a notification of a new version
   change_devices([](auto &devices) { devices.pop_back(); });
   // A device that goes is told by its id alone, with no parent entry for it.
   EXPECT_EQ(change_from(6), (std::vector<std::string>{"start", "deleted 11", "complete"}));
   EXPECT_FALSE(mapper.find_device_by_id(found, 11));

   // the child back; then its name only in another case; then another name
   change_devices([](auto &devices) { devices.push_back(device(11, 2, L"a", 1)); });
   EXPECT_EQ(change_from(9), (std::vector<std::string>{"start", "added 11", "parent 11 0>10", "complete"}));
   change_devices([](auto &devices) { devices[1].name = Qel::StrUni(L"A"); });
   // The new version is still worked through, hence "start" and "complete", but a name that
   // differs only in case is no rename.
   EXPECT_EQ(change_from(13), (std::vector<std::string>{"start", "complete"}));
   change_devices([](auto &devices) { devices[1].name = Qel::StrUni(L"b"); });
   // The old name is told as "a", not "A": the change of case before it left no trace in what the
   // client hears.
   EXPECT_EQ(change_from(15), (std::vector<std::string>{"start", "renamed 11 a>b", "complete"}));
   // The mapper stays in this state after "complete", since it goes on following the map.
   EXPECT_EQ(mapper.get_mapper_state(), DeviceMapper::mapper_state_requested);
}

TEST_P(MapLoopback, TimedChangesRenameAndMoveDevices)
{
   Scenario scenario = root_and_child();
   scenario.devices.push_back(device(12, 2, L"c", 1));
   scenario.devices.push_back(device(13, 3, L"d", 2));
   start_mapper(std::move(scenario));
   // Four devices give "start", four "added", four "parent" and "complete", which makes 10 entries
   // and the next count.
   ASSERT_EQ(change_from(0).size(), 10u);
   // d, below c, goes below a
   server->schedule_change(TimedChange::moving_device(0ms, Qel::StrUni(L"d"), Qel::StrUni(L"a")));
   EXPECT_EQ(change_from(10), (std::vector<std::string>{"start", "parent 13 12>11", "complete"}));
   server->schedule_change(TimedChange::renaming_device(0ms, Qel::StrUni(L"c"), Qel::StrUni(L"e")));
   EXPECT_EQ(change_from(13), (std::vector<std::string>{"start", "renamed 12 c>e", "complete"}));
   auto const devices = server->get_scenario().devices;
   ASSERT_EQ(devices.size(), 4u);
   // The move changes the order of the list too: d now stands right after a, at index 2, ahead of
   // the renamed c. Its level stays 2 because both its old and its new parent are at level 1.
   EXPECT_EQ(devices[2].name, Qel::StrUni(L"d"));
   EXPECT_EQ(devices[2].level, 2u);

   // a move under itself, or of the root, changes nothing and tells nothing
   server->update_scenario([](Scenario &s) {
      // Since the move above, d lies below a, so putting a below d would close a circle.
      TimedChange::moving_device(0ms, Qel::StrUni(L"a"), Qel::StrUni(L"d")).apply(s);
      TimedChange::moving_device(0ms, Qel::StrUni(L"root"), Qel::StrUni(L"a")).apply(s);
   });
   EXPECT_EQ(server->get_scenario().devices[2].name, Qel::StrUni(L"d"));
}

TEST_P(MapLoopback, NotificationsReachTheNetworkMapperAsTheyCome)
{
   start_mapper(root_and_child());
   // Waiting for the whole first map makes sure that the device mapper has logged on before the
   // notifier is started on it.
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty() && client.heard.back() == "complete"; }));
   // on the device mapper's logon
   notifier.start(&notify_client, &mapper);
   ASSERT_TRUE(pump_for([&] { return notify_client.heard.size() >= 3; }));
   // The first notification gives its number of devices, then each as type/id/name/level, with the
   // final one marked "last". That makes the three entries waited for above.
   EXPECT_EQ(notify_client.heard, (std::vector<std::string>{"first 2", "1/10/root/0", "2/11/a/1 last"}));
   // The notifier asked to share the session that the device mapper had logged on.
   EXPECT_EQ(server->received_of_type(tdwlsim::protocol::type::share_session).size(), 1u);
   EXPECT_EQ(notifier.get_mapper_state(), NetworkMapper::mapper_state_notified);

   // An emptied map is still notified, as a count of 0 with no device entries after it.
   change_devices([](auto &devices) { devices.clear(); });
   ASSERT_TRUE(pump_for([&] { return notify_client.heard.size() >= 4; }));
   EXPECT_EQ(notify_client.heard.back(), "notify 0");
}

TEST_P(MapLoopback, ARefusedLogonFailsTheDeviceMapper)
{
   Scenario scenario = root_and_child();
   // The refusal is set before the server starts, so the mapper's first logon meets it.
   scenario.refuse_logons = true;
   start_mapper(scenario);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   // The failure is the only thing heard: no "start" comes before it.
   EXPECT_EQ(client.heard, std::vector<std::string>{"failure 1"});
   // The state is already back to 0 by the time the client is called, not only after the call
   // returns.
   EXPECT_EQ(client.state_when_failed, 0u);
   // the finished mapper lets the connection go
   EXPECT_EQ(mapper.get_router().get_rep(), nullptr);
}

TEST_P(MapLoopback, ALostConnectionFailsTheNetworkMapper)
{
   // This test does not use start_mapper: the notifier gets the router itself and so needs a logon
   // of its own. The device mapper is never started, and TearDown still calls finish on it.
   start_server(root_and_child());
   router = make_router();
   notifier.set_logon_name(Qel::StrUni(L"admin"));
   notifier.set_logon_password(Qel::StrUni(L"secret"));
   notifier.start(&notify_client, router);
   ASSERT_TRUE(pump_for([&] { return notify_client.heard.size() >= 3; }));
   // The three entries waited for are the complete first notification, so the drop hits a mapper
   // that is only following, and the failure is the fourth entry.
   server->drop_connection();
   ASSERT_TRUE(pump_for([&] { return notify_client.heard.size() >= 4; }));
   EXPECT_EQ(notify_client.heard.back(), "failure 2");
   EXPECT_EQ(notifier.get_mapper_state(), 0u);
}

TEST_P(MapLoopback, StartsAreRefusedAsTheyShouldBe)
{
   start_server(root_and_child());
   auto const other = make_router();
   // The two classes word this refusal differently, so each text is checked by itself.
   EXPECT_EQ(testsupport::what_of([&] { mapper.start(nullptr, other); }), "Invalid client pointer specified");
   EXPECT_EQ(testsupport::what_of([&] { notifier.start(nullptr, other); }), "Invalid client pointer");
   // A refused start leaves the mapper idle, so the proper start below works on the same object.
   EXPECT_EQ(mapper.get_mapper_state(), 0u);
   mapper.set_logon_name(Qel::StrUni(L"admin"));
   mapper.set_logon_password(Qel::StrUni(L"secret"));
   mapper.start(&client, other);
   // Nothing is pumped between the two starts, so the mapper is busy from the moment the first one
   // returns.
   EXPECT_THROW(mapper.start(&client, other), Ivra::ClientBase::exc_invalid_state);
}

// A plain TEST, because formatting needs no server and so no serving mode.
TEST(MapperTexts, FailureTexts)
{
   // Takes the format function as a parameter, so the same lambda serves the three classes
   // compared here.
   auto const text_of = [](auto format, std::uint32_t failure) {
      std::ostringstream out;
      format(out, failure);
      return out.str();
   };
   for(std::uint32_t failure = 0; failure <= 4; ++failure)
   {
      EXPECT_EQ(text_of(DeviceMapper::format_failure, failure), text_of(Ivra::ClientBase::format_failure, failure));
      EXPECT_EQ(text_of(NetworkMapper::format_failure, failure), text_of(Ivra::ClientBase::format_failure, failure));
   }
   // The classes part ways on an unknown number such as 9: the device mapper falls back to the
   // text for 0, while the network mapper writes nothing.
   EXPECT_EQ(text_of(DeviceMapper::format_failure, 9), text_of(Ivra::ClientBase::format_failure, 0));
   EXPECT_EQ(text_of(NetworkMapper::format_failure, 9), "");
}

// The parameter picks the serving mode, and serving_mode_name turns it into the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Simulator, MapLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
