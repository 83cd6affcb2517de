// The network parts of a scenario file: the device map with its settings,
// the routers with their nodes and links, the server's settings and the
// timed changes.
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Wire.h"

#include <gtest/gtest.h>

#include <string>
#include "testsupport/BuildPaths.h"

using namespace std::chrono_literals;
using tdwlsim::ByteWriter;
using tdwlsim::Bytes;
using tdwlsim::read_scenario;
using tdwlsim::ScenarioError;
using tdwlsim::TimedChange;

namespace
{
   std::string utf8_of(Qel::StrUni const &text)
   { return text.to_utf8().c_str(); }

   // Adds the root element with its version, so that a test only writes the part it is about.
   std::string in_scenario(std::string const &inner)
   { return "<scenario version=\"1\">" + inner + "</scenario>"; }

   // A root of type 7 with one child, CR1. The argument is placed inside the root's element, so it
   // can hold settings, overrides and marks of the root; by default there are none.
   std::string devices(std::string const &first_settings = {})
   {
      return "<devices><device id=\"1\" type=\"7\" name=\"root\" level=\"0\">" + first_settings +
         "</device><device id=\"2\" type=\"41\" name=\"CR1\" level=\"1\" access-level=\"3000\"/></devices>";
   }
}

TEST(NetworkScenario, TheDemoHasAChangingNetwork)
{
   // The file is looked up relative to the test program, so the directory the test is started from
   // does not matter.
   auto const scenario = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
   // The sizes are lower bounds, which lets the demo grow without a change here. The ASSERT keeps
   // the sums below from running on a scenario without its routers.
   ASSERT_GE(scenario.routers.size(), 3u);
   std::size_t nodes = 0;
   std::size_t links = 0;
   for(auto const &router: scenario.routers)
   {
      nodes += router.nodes.size();
      links += router.links.size();
   }
   EXPECT_GE(nodes, 25u);
   EXPECT_GE(links, 40u);
   ASSERT_FALSE(scenario.timed_changes.empty());
   // A change later than a minute would keep someone watching the demo waiting for too long to see
   // it, so each one has to fall within 60 seconds.
   for(auto const &change: scenario.timed_changes)
      EXPECT_LE(change.after, 60s);
   EXPECT_EQ(scenario.server_settings.count(9), 1u);
   // The first device is the root, the one device at level 0.
   EXPECT_EQ(scenario.devices.front().level, 0u);
   // every node's device is in the map
   for(auto const &router: scenario.routers)
      for(auto const &node: router.nodes)
         EXPECT_NE(scenario.device_id_at(router, node.address), 0u) << node.address;
}

// Reads one scenario with each kind of part in it, checks how the values are encoded and which
// defaults apply, then applies the changes to a copy.
TEST(NetworkScenario, ReadsDevicesRoutersSettingsAndChanges)
{
   auto const scenario = read_scenario(in_scenario(
      "<server clock-offset=\"-60\"/>"
      "<server-settings><setting id=\"9\" uint4=\"258\"/><setting id=\"3\" hex=\"0aFF\" change-code=\"3\"/></server-settings>" +
      devices("<setting id=\"16\" uint2=\"4094\"/><setting id=\"10\" bool=\"true\"/><setting id=\"6\" ascii=\"ab\"/>"
              "<setting id=\"7\" text=\"\xc3\xa9\"/><setting id=\"20\" int4=\"-2\"/><setting id=\"21\" int8=\"1\"/>"
              "<setting id=\"12\" byte=\"5\"/><override id=\"2\" uint4=\"1\"/><mark id=\"4\"/>") +
      "<routers><router name=\"North\" address=\"4094\" device=\"root\" reset-result=\"2\">"
      "<node address=\"1\" via=\"1\" response-time=\"20\" device=\"CR1\"/><node address=\"2\"/>"
      "<link node1=\"4094\" node1-router=\"true\" node2=\"1\" response-time=\"30\"/></router></routers>"
      "<changes><set-link at=\"2.5\" router=\"North\" node1=\"1\" node2=\"2\" response-time=\"9\"/>"
      "<remove-node at=\"1\" router=\"North\" address=\"2\"/><rename-device at=\"0.001\" name=\"CR1\" new-name=\"CR2\"/>"
      "<move-device at=\"3\" name=\"CR2\" parent=\"root\"/><remove-link at=\"4\" router=\"North\" node1=\"1\" node2=\"4094\"/>"
      "<add-router at=\"5\" name=\"South\" address=\"7\"><node address=\"3\"/></add-router><remove-router at=\"6\" name=\"South\"/>"
      "<set-node at=\"7\" router=\"North\" address=\"9\" via=\"1\"/></changes>"));
   // The attribute is in seconds and may be negative; -60 becomes -60000 ms.
   EXPECT_EQ(scenario.clock_offset, -60000ms);
   // Numbers are stored with the high byte first: 258 is 1 * 256 + 2, which gives 0, 0, 1, 2 in
   // four bytes.
   EXPECT_EQ(scenario.server_settings.at(9).value, (Bytes{0, 0, 1, 2}));
   // Hexadecimal digits may be of either case, and the bytes are taken as they stand with no
   // length before them.
   EXPECT_EQ(scenario.server_settings.at(3).value, (Bytes{0x0A, 0xFF}));
   EXPECT_EQ(scenario.server_settings.at(3).change_code, 3u);
   ASSERT_EQ(scenario.devices.size(), 2u);
   auto const &root = scenario.devices[0];
   EXPECT_EQ(root.type, 7u);
   // The attribute's name sets the width: uint2 gives two bytes, and 4094 is 15 * 256 + 254, so 0F
   // FE.
   EXPECT_EQ(root.settings.at(16).value, (Bytes{0x0F, 0xFE}));
   // True is stored as FF, not as 1.
   EXPECT_EQ(root.settings.at(10).value, Bytes{0xFF});
   // A text begins with its length in four bytes; ascii then takes one byte for each character.
   EXPECT_EQ(root.settings.at(6).value, (Bytes{0, 0, 0, 2, 'a', 'b'}));
   // With text each character here takes two bytes. The file holds the two UTF-8 bytes C3 A9,
   // which are the one character 00E9, so the length is 1: it counts characters, not bytes.
   EXPECT_EQ(root.settings.at(7).value, (Bytes{0, 0, 0, 1, 0, 0xE9}));
   // Negative numbers are in two's complement, so -2 ends in FE with FF before it.
   EXPECT_EQ(root.settings.at(20).value, (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
   EXPECT_EQ(root.settings.at(21).value, (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
   EXPECT_EQ(root.settings.at(12).value, Bytes{5});
   // Overrides are kept apart from the settings, so the same id could stand in both. A mark,
   // checked next, has only an id and no value.
   EXPECT_EQ(root.overrides.at(2).value, (Bytes{0, 0, 0, 1}));
   EXPECT_EQ(root.marked_settings.count(4), 1u);
   EXPECT_EQ(scenario.devices[1].access_level, 3000u);
   ASSERT_EQ(scenario.routers.size(), 1u);
   auto const &north = scenario.routers[0];
   EXPECT_EQ(north.reset_result, 2u);
   ASSERT_EQ(north.nodes.size(), 2u);
   EXPECT_EQ(north.nodes[1].via_address, 2u) << "a node is its own neighbour by default";
   // The router's own address is looked up like a node's and gives the device named on the router
   // element. Node 1 gives CR1, and node 2, which names no device, gives 0.
   EXPECT_EQ(scenario.device_id_at(north, 4094), 1u);
   EXPECT_EQ(scenario.device_id_at(north, 1), 2u);
   EXPECT_EQ(scenario.device_id_at(north, 2), 0u);
   ASSERT_EQ(north.links.size(), 1u);
   EXPECT_TRUE(north.links[0].node1_is_router);
   // The flag for a router is given only for node1; left out, it is false.
   EXPECT_FALSE(north.links[0].node2_is_router);
   ASSERT_EQ(scenario.timed_changes.size(), 8u);
   // The changes keep the order of the file and are not sorted by time: the first is at 2.5 s, the
   // second at 1 s. Times can be as fine as a millisecond, as 0.001 shows.
   EXPECT_EQ(scenario.timed_changes[0].after, 2500ms);
   EXPECT_EQ(scenario.timed_changes[2].after, 1ms);
   // The added router brings its node along inside the change itself.
   EXPECT_EQ(scenario.timed_changes[5].router.nodes.size(), 1u);

   // applied in file order, the changes leave this world
   auto world = scenario;
   // The loop walks the list of the original while it alters the copy. It applies the changes in
   // file order whatever their times, so CR1 is renamed before the move that calls it CR2.
   for(auto const &change: scenario.timed_changes)
      change.apply(world);
   EXPECT_EQ(world.devices[1].name, Qel::StrUni(L"CR2"));
   ASSERT_EQ(world.routers.size(), 1u);
   // The link 4094-1 is gone although the change names its ends the other way round, and the link
   // 1-2 set first remains. Removing node 2 did not take that link with it. South was added and
   // removed again, so one router is left.
   ASSERT_EQ(world.routers[0].links.size(), 1u);
   // The ends are asked for in reverse on purpose, since a link joins its nodes in either order.
   EXPECT_TRUE(world.routers[0].links[0].joins(2, 1));
   EXPECT_EQ(world.routers[0].links[0].response_time, 9u);
   ASSERT_EQ(world.routers[0].nodes.size(), 2u);
   // Node 2 was removed and node 9 set by the last change, so the nodes are 1 and 9.
   EXPECT_EQ(world.routers[0].nodes[1].address, 9u);
}

TEST(NetworkScenario, RefusesFaultsOfMeaningByElement)
{
   // One faulty scenario and a part of the message it must give.
   struct Case
   {
      std::string inner;
      char const *message;
   };
   // Each row is meant to hold a single fault, so that the message can come from nothing else.
   // Several rows sit just past a limit: 4095 where addresses end at 4094, 65536 for two bytes,
   // four decimals where three are the most. Others show what counts as the same: the names "R"
   // and "r", or the links 2-3 and 3-2.
   Case const cases[] = {
      {"<devices><device id=\"1\" name=\"a\" level=\"1\"/></devices>", "device 1 (\"a\"): the first device, and only it, is the root"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"/><device id=\"2\" name=\"b\" level=\"0\"/></devices>", "device 2 (\"b\"): the first device, and only it"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"/><device id=\"1\" name=\"b\" level=\"1\"/></devices>", "the id 1 is given twice"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"/><device id=\"2\" name=\"A\" level=\"1\"/></devices>", "the name is given twice"},
      {"<devices><device id=\"0\" name=\"a\" level=\"0\"/></devices>", "id \"0\" is not a number from 1"},
      {"<devices><device name=\"a\" level=\"0\"/></devices>", "device 1 (\"a\"): needs id"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\" colour=\"red\"/></devices>", "unknown attribute \"colour\""},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><extra/></device></devices>", "unknown element <extra>"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\"/></device></devices>", "needs a value"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\" bool=\"1\" byte=\"1\"/></device></devices>", "gives both bool and byte"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\" uint2=\"65536\"/></device></devices>", "uint2 \"65536\" is not a number"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\" hex=\"abc\"/></device></devices>", "not a whole number of bytes"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\" hex=\"zz\"/></device></devices>", "not a hexadecimal digit"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><setting id=\"1\" byte=\"1\"/><setting id=\"1\" byte=\"2\"/></device></devices>", "setting 1 is given twice"},
      {"<devices><device id=\"1\" name=\"a\" level=\"0\"><override id=\"1\" byte=\"1\" change-code=\"1\"/></device></devices>", "unknown attribute \"change-code\""},
      {"<server-settings><thing/></server-settings>", "server-settings: unknown element <thing>"},
      {"<routers><router name=\"R\"/></routers>", "router 1 (\"R\"): needs address"},
      {"<routers><router name=\"R\" address=\"4095\"/></routers>", "address \"4095\" is not a number from 1 to 4094"},
      {"<routers><router name=\"R\" address=\"1\"/><router name=\"r\" address=\"2\"/></routers>", "the name \"r\" is given twice"},
      {"<routers><router name=\"R\" address=\"1\"/><router name=\"S\" address=\"1\"/></routers>", "the address 1 is given twice"},
      {"<routers><router name=\"R\" address=\"1\" at=\"3\"/></routers>", "unknown attribute \"at\""},
      {"<routers><router name=\"R\" address=\"1\"><node address=\"2\"/><node address=\"2\"/></router></routers>", "the address 2 is given twice"},
      {"<routers><router name=\"R\" address=\"1\"><link node1=\"2\" node2=\"2\"/></router></routers>", "a link joins two different nodes"},
      {"<routers><router name=\"R\" address=\"1\"><link node1=\"2\" node2=\"3\"/><link node1=\"3\" node2=\"2\"/></router></routers>", "the link 3-2 is given twice"},
      {"<routers><router name=\"R\" address=\"1\"><node address=\"2\" device=\"X\"/></router></routers>", "router \"R\", node 2: the device \"X\" is not in <devices>"},
      {"<routers><router name=\"R\" address=\"1\" device=\"X\"/></routers>", "the device \"X\" is not in <devices>"},
      {"<changes><set-link router=\"R\" node1=\"1\" node2=\"2\"/></changes>", "change 1 <set-link>: needs at"},
      {"<changes><set-link at=\"-1\" router=\"R\" node1=\"1\" node2=\"2\"/></changes>", "at \"-1\" is not a time in seconds"},
      {"<changes><set-link at=\"1.2345\" router=\"R\" node1=\"1\" node2=\"2\"/></changes>", "is not a time in seconds"},
      {"<changes><set-link at=\"1.\" router=\"R\" node1=\"1\" node2=\"2\"/></changes>", "is not a time in seconds"},
      {"<changes><rename-device at=\"1\" name=\"a\" new-name=\"\"/></changes>", "new-name is empty"},
      {"<changes><explode at=\"1\"/></changes>", "changes: unknown element <explode>"},
      {"<changes><remove-node at=\"1\" router=\"R\"/></changes>", "needs address"},
      {"<devices/><devices/>", "<devices> is given twice"},
      {"<server clock-offset=\"x\"/>", "server: clock-offset \"x\" is not a number"},
      {"<changes><add-device at=\"1\" id=\"5\" name=\"a\"/></changes>", "change 1 <add-device>: needs parent"},
      {"<changes><add-device at=\"1\" id=\"0\" name=\"a\" parent=\"r\"/></changes>", "id \"0\" is not a number from 1"},
      {"<changes><add-device at=\"1\" id=\"5\" name=\"\" parent=\"r\"/></changes>", "name is empty"},
      {"<changes><add-device at=\"1\" id=\"5\" name=\"a\" parent=\"r\" level=\"1\"/></changes>", "unknown attribute \"level\""},
      {"<changes><add-device at=\"1\" id=\"5\" name=\"a\" parent=\"r\"><mark id=\"1\"/></add-device></changes>", "unknown element <mark>"},
      {"<changes><remove-device at=\"1\"/></changes>", "change 1 <remove-device>: needs name"},
      {"<changes><set-setting at=\"1\" device=\"a\" id=\"55\"/></changes>", "needs a value"},
      {"<changes><set-setting at=\"1\" id=\"55\" uint2=\"3\"/></changes>", "needs device"},
      {"<changes><set-setting device=\"a\" id=\"55\" uint2=\"3\"/></changes>", "needs at"},
   };
   for(auto const &c: cases)
   {
      try
      {
         // Has to throw; the line after it is reached only when the faulty scenario was accepted.
         // ADD_FAILURE does not end the test, so the remaining rows are still tried.
         read_scenario(in_scenario(c.inner));
         ADD_FAILURE() << "accepted: " << c.inner;
      }
      catch(ScenarioError const &e)
      {
         // Only a part is searched for, since the full message may also say where the element
         // stands. The scenario is printed too, because the rows have no names of their own.
         EXPECT_NE(e.get_message().find(c.message), std::string::npos) << e.get_message() << "\n  for " << c.inner;
         EXPECT_EQ(e.get_line(), 0u) << c.inner;
      }
   }
}

// Applies the changes by index in groups, to look at the map between them. Some are bound to fail
// on purpose: they must leave the map as it is and not throw.
TEST(NetworkScenario, DeviceChangesAddRemoveAndSetSettings)
{
   auto const scenario = read_scenario(in_scenario(
      devices() +
      "<changes><add-device at=\"1\" id=\"3\" type=\"44\" name=\"CR3\" parent=\"root\"><setting id=\"55\" uint2=\"7\"/></add-device>"
      "<add-device at=\"1\" id=\"4\" name=\"CR4\" parent=\"CR1\"/>"
      "<add-device at=\"1\" id=\"2\" name=\"again\" parent=\"root\"/><add-device at=\"1\" id=\"9\" name=\"lost\" parent=\"none\"/>"
      "<set-setting at=\"2\" device=\"CR3\" id=\"55\" uint2=\"8\"/><set-setting at=\"2\" device=\"none\" id=\"55\" uint2=\"8\"/>"
      "<remove-device at=\"3\" name=\"CR1\"/><remove-device at=\"3\" name=\"root\"/></changes>"));
   // The changes that cannot work are read without complaint; whether an id is free or a parent
   // exists is only found out when a change is applied.
   ASSERT_EQ(scenario.timed_changes.size(), 8u);
   EXPECT_EQ(scenario.timed_changes[0].kind, TimedChange::Kind::add_device);
   // A setting inside add-device is encoded like one in the device map: 7 in two bytes is 0, 7.
   EXPECT_EQ(scenario.timed_changes[0].device.settings.at(55).value, (Bytes{0, 7}));
   EXPECT_EQ(scenario.timed_changes[4].after, 2000ms);

   auto world = scenario;
   // Captures world by reference, so each call shows the map as it is at that moment. A device is
   // written as its level and name, and the order of the list is part of what is compared.
   auto const names = [&] {
      std::string rtn;
      for(auto const &device: world.devices)
         rtn += std::to_string(device.level) + utf8_of(device.name) + " ";
      return rtn;
   };
   // The first two changes add CR3 and CR4, the other two add nothing. CR4 goes right behind its
   // parent CR1 at level 2, and so ahead of CR3, which was added earlier but lies below the root
   // at level 1.
   for(std::size_t i = 0; i < 4; ++i)
      scenario.timed_changes[i].apply(world);
   // a taken id or name, or a parent not there, adds nothing
   EXPECT_EQ(names(), "0root 1CR1 2CR4 1CR3 ");
   EXPECT_EQ(world.find_device(Qel::StrUni(L"CR3"))->type, 44u);
   // Setting 55 came with the device as 7 and is replaced by 8. The change after it names a device
   // that is not there and does nothing.
   scenario.timed_changes[4].apply(world);
   scenario.timed_changes[5].apply(world);
   EXPECT_EQ(world.find_device(Qel::StrUni(L"CR3"))->settings.at(55).value, (Bytes{0, 8}));
   // a device goes with the devices below it; the root stays
   scenario.timed_changes[6].apply(world);
   scenario.timed_changes[7].apply(world);
   // CR4 is not named by any removal; it went because it lay below CR1.
   EXPECT_EQ(names(), "0root 1CR3 ");
}
