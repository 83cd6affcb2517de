/*
 * Checks the networks that the simulator builds in under a name. Each preset is built through
 * preset_scenario and measured against a table of expected sizes, then its links are walked to see
 * which nodes join up with the router and whether each node's via_address agrees. Further tests
 * look at the station some presets carry and at choosing a preset on the command line. The walk is
 * the test's own, so an error in the preset's routing can't hide itself.
 */
#include "tools/tdwlsim/Options.h"
#include "tools/tdwlsim/Presets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tdwlsim;

namespace
{
   // Nodes the router reaches through links, walked apart from the preset.
   std::set<std::uint16_t> reached(ZarvelRouter const &router)
   {
      // Each link is entered from both ends, as it can be walked either way.
      std::multimap<std::uint16_t, std::uint16_t> next;
      for(ZarvelLink const &link: router.links)
         next.emplace(link.node1, link.node2), next.emplace(link.node2, link.node1);
      // The router counts as seen from the start, so that links leading back to it don't put it on
      // the list again. It is taken out at the end, which leaves only nodes in the result.
      std::set<std::uint16_t> seen{router.address};
      std::vector<std::uint16_t> todo{router.address};
      while(!todo.empty())
      {
         std::uint16_t const a = todo.back();
         todo.pop_back();
         // Only an address inserted for the first time is put on the list, so the walk ends even
         // where links form a ring.
         for(auto [it, end] = next.equal_range(a); it != end; ++it)
            if(seen.insert(it->second).second)
               todo.push_back(it->second);
      }
      seen.erase(router.address);
      return seen;
   }
}

// Each network preset is the size and shape it says, its links join its own
// nodes, and a node's way to the router is a neighbour of the router that
// reaches it (or itself, for a node no link reaches).
TEST(Presets, EachNetworkIsTheSizeAndShapeItSays)
{
   // Equal bounds ask for an exact number of links; the others leave a range.
   struct Case
   {
      char const *name;
      std::size_t nodes;
      std::size_t links_at_least, links_at_most;
      std::size_t unreached;   // nodes no path joins to the router
   } const cases[] = {
      {"nodes-10", 10, 10, 20, 0},
      {"nodes-100", 100, 150, 200, 0},
      {"nodes-500", 500, 900, 1000, 0},
      {"nodes-500-dense", 500, 2000, 2000, 0},
      {"nodes-2000", 2000, 3900, 4000, 0},
      {"nodes-2000-dense", 2000, 8000, 8000, 0},
      {"star-300", 300, 300, 300, 0},
      {"chains", 200, 200, 200, 0},
      {"islands", 100, 150, 200, 40},
      {"churn", 100, 150, 200, 0},
      {"quiet", 10, 10, 20, 0},
   };
   // A preset added without a row in the table fails here.
   ASSERT_EQ(presets().size(), std::size(cases)) << "a case per preset";
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.name);
      Scenario const scenario = preset_scenario(c.name);
      ASSERT_EQ(scenario.routers.size(), 1u);
      ZarvelRouter const &router = scenario.routers.front();
      EXPECT_EQ(router.nodes.size(), c.nodes);
      EXPECT_GE(router.links.size(), c.links_at_least);
      EXPECT_LE(router.links.size(), c.links_at_most);
      std::set<std::uint16_t> addresses;
      for(ZarvelNode const &node: router.nodes)
         addresses.insert(node.address);
      // The smaller address is put first, so a link 3-7 and a link 7-3 count as the same pair and
      // the second one fails.
      std::set<std::pair<std::uint16_t, std::uint16_t>> ends;
      for(ZarvelLink const &link: router.links)
      {
         EXPECT_TRUE(link.node1_is_router ? link.node1 == router.address : addresses.count(link.node1) == 1);
         EXPECT_TRUE(link.node2_is_router ? link.node2 == router.address : addresses.count(link.node2) == 1);
         EXPECT_NE(link.node1, link.node2);
         EXPECT_TRUE(ends.emplace(std::min(link.node1, link.node2), std::max(link.node1, link.node2)).second)
            << "one link between two nodes";
      }
      std::set<std::uint16_t> const joined = reached(router);
      // For "islands" the walk must find 60 of the 100 nodes, which leaves the 40 in the table.
      EXPECT_EQ(c.nodes - joined.size(), c.unreached);
      std::set<std::uint16_t> neighbours;
      // Only the first end is looked at, so the check below relies on the presets naming the
      // router as node1 in its links.
      for(ZarvelLink const &link: router.links)
         if(link.node1_is_router)
            neighbours.insert(link.node2);
      for(ZarvelNode const &node: router.nodes)
         if(joined.count(node.address))
            EXPECT_EQ(neighbours.count(node.via_address), 1u) << node.address;
         else
            EXPECT_EQ(node.via_address, node.address);
      EXPECT_EQ(scenario.quiet_after_logon, std::string(c.name) == "quiet");
      EXPECT_EQ(scenario.timed_changes.empty(), std::string(c.name) != "churn");
      ASSERT_NE(scenario.find_account(Qel::StrUni(L"admin")), nullptr);
      EXPECT_EQ(scenario.find_account(Qel::StrUni(L"admin"))->password, Qel::StrUni(L"admin"));
      // Builds the preset a second time and compares the number of links.
      EXPECT_EQ(preset_scenario(c.name).routers.front().links.size(), router.links.size()) << "the same on every run";
   }
}

// The small presets carry a station with settings for Tunewright: Stn1 on
// node 1 of the router, whose node answers the configuration protocol with
// the security code the station's setting 6 holds.
TEST(Presets, TheSmallNetworksCarryAStationWithSettings)
{
   struct Case
   {
      char const *name;
      bool station;
   } const cases[] = {
      {"nodes-10", true}, {"nodes-100", true}, {"islands", true}, {"churn", true},
      {"nodes-500", false}, {"nodes-2000", false}, {"star-300", false}, {"chains", false}, {"quiet", false},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.name);
      Scenario const scenario = preset_scenario(c.name);
      Device const *const station = scenario.find_device(Qel::StrUni(L"Stn1"));
      // Stops the test on a mismatch, so past the continue below station is known not to be null.
      ASSERT_EQ(station != nullptr, c.station);
      if(!c.station)
      {
         EXPECT_TRUE(scenario.node_answers.empty());
         continue;
      }
      EXPECT_EQ(station->level, 1u) << "under the server, as in the demo";
      for(std::uint32_t id: {6u, 55u, 86u})
         EXPECT_EQ(station->settings.count(id), 1u) << "setting " << id;
      // The key is the node's address, 1, and the router's first node must name Stn1 as its
      // device.
      auto const answers = scenario.node_answers.find(1);
      ASSERT_NE(answers, scenario.node_answers.end());
      ASSERT_TRUE(answers->second.device_config.has_value());
      EXPECT_EQ(answers->second.device_config->security_code, 1234u);
      EXPECT_EQ(scenario.routers.front().nodes.front().device, Qel::StrUni(L"Stn1"));
   }
}

TEST(Presets, TheCommandLineTakesAPresetAndRefusesAnUnknownOne)
{
   Options const options = parse_options({"--preset", "star-300", "--server-name", "Field Server"});
   ASSERT_EQ(options.scenario.routers.size(), 1u);
   EXPECT_EQ(options.scenario.routers.front().nodes.size(), 300u);
   EXPECT_EQ(options.scenario.server_name, Qel::StrUni(L"Field Server")) << "options after the preset override it";
   EXPECT_TRUE(parse_options({"--presets"}).list_presets);
   // An unknown preset is refused with the same exception as any other bad argument.
   EXPECT_THROW(parse_options({"--preset", "nodes-3"}), std::invalid_argument);
   EXPECT_NE(preset_list().find("islands"), std::string::npos);
}
