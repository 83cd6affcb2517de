/*
 * Builds ready-made scenarios by name. A table pairs each preset's name and description with a
 * function that makes its scenario, and nothing is made until a name is asked for. Making one runs
 * in steps: a shape function yields pairs of addresses, a breadth-first walk turns them into a
 * router with nodes and links, and that is wrapped with accounts and devices. Some presets then
 * add a station on node 1, timed changes or a flag. Nothing depends on the clock or a random
 * source, so a name gives the same scenario each time.
 */
#include "tools/tdwlsim/Presets.h"

#include "tools/tdwlsim/ScenarioReader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

namespace tdwlsim
{
   namespace
   {
      // Shares one number space with the nodes, which run from 1 to n, so n must stay below it.
      // The largest preset has 2000 nodes.
      constexpr std::uint16_t router_address = 4094;

      // Links as pairs of node addresses (router_address for the router).
      using Links = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

      // n nodes, each linked to about `per_node` others: a ring through
      // the router for reach, then chords chosen by a fixed rule, so that
      // the same preset is the same network on every run.
      Links mesh(std::uint16_t n, unsigned per_node)
      {
         Links links;
         // Nodes 1 to 3 hang on the router and each later node on the one three below it, so every
         // node has a path. With n = 10, node 10 goes by 7, 4 and 1 to the router, four hops.
         for(std::uint16_t a = 1; a <= n; ++a)
            links.emplace_back(a <= 3 ? router_address : static_cast<std::uint16_t>(a - 3), a);
         // Pairs are kept with the smaller address first, so that 5-9 and 9-5 count as the same
         // link.
         std::set<std::pair<std::uint16_t, std::uint16_t>> known;
         for(auto const &[a, b]: links)
            known.emplace(std::min(a, b), std::max(a, b));
         std::uint32_t state = 12345;
         // Counts links, including those made above: 100 nodes at 2 give 200, of which 100 are
         // chords.
         std::size_t const wanted = std::size_t(n) * per_node;
         // The cap on tries ends the loop when new pairs run short, as on a small n; the result
         // then has fewer links than wanted.
         for(std::size_t tries = 0; links.size() < wanted && tries < 8 * wanted; ++tries)
         {
            // Unsigned arithmetic wraps at 32 bits by rule, so the sequence is the same on every
            // platform. Changing a constant or the seed changes every mesh preset.
            state = state * 1103515245u + 12345u;
            // The ends come from higher bits because the lowest bits of such a generator repeat
            // after a few steps. The second shift leaves 12 bits, 0 to 4095, enough to reach each
            // address while n is at most 4096.
            auto const a = static_cast<std::uint16_t>(1 + (state >> 8) % n);
            auto const b = static_cast<std::uint16_t>(1 + (state >> 20) % n);
            if(a != b && known.emplace(std::min(a, b), std::max(a, b)).second)
               links.emplace_back(a, b);
         }
         return links;
      }

      // Each node is one hop from the router and has no other link.
      Links star(std::uint16_t n)
      {
         Links links;
         for(std::uint16_t a = 1; a <= n; ++a)
            links.emplace_back(router_address, a);
         return links;
      }

      // The chain count must not be zero. Nodes left over by the division get no link: 200 nodes
      // in 4 chains use all, 202 would leave 201 and 202 alone.
      Links chains(std::uint16_t n, std::uint16_t chain_count)
      {
         Links links;
         std::uint16_t const length = static_cast<std::uint16_t>(n / chain_count);
         for(std::uint16_t c = 0; c < chain_count; ++c)
            for(std::uint16_t i = 0; i < length; ++i)
            {
               // Addresses run on from chain to chain. With a length of 50, the second chain
               // starts at 51, which links to the router, and 52 links to 51.
               auto const a = static_cast<std::uint16_t>(1 + c * length + i);
               links.emplace_back(i == 0 ? router_address : static_cast<std::uint16_t>(a - 1), a);
            }
         return links;
      }

      // Three groups reach the router; two more are linked among
      // themselves only.
      Links islands(std::uint16_t n)
      {
         Links links;
         std::uint16_t const group = static_cast<std::uint16_t>(n / 5);
         for(std::uint16_t g = 0; g < 5; ++g)
            for(std::uint16_t i = 0; i < group; ++i)
            {
               auto const a = static_cast<std::uint16_t>(1 + g * group + i);
               // Only the head of a group can link to the router. With 100 nodes the groups hold
               // 20 each: heads 1, 21 and 41 get that link, 61 and 81 do not.
               if(i == 0)
               {
                  if(g < 3)
                     links.emplace_back(router_address, a);
               }
               else
                  links.emplace_back(static_cast<std::uint16_t>(a - 1), a);
               // A second link skips one node, so a group stays connected when one inner node is
               // gone, and paths are about half as long.
               if(i >= 2)
                  links.emplace_back(static_cast<std::uint16_t>(a - 2), a);
            }
         return links;
      }

      // The router's nodes with the neighbour through which each is reached
      // (first hops of a breadth-first walk from the router); nodes no path
      // reaches are their own way.
      ZarvelRouter router_of(std::uint16_t n, Links const &links)
      {
         ZarvelRouter router;
         router.name = Qel::StrUni(L"Field");
         router.address = router_address;
         router.device = Qel::StrUni(L"Field");
         // Each link is entered at both ends, so the walk doesn't depend on which end a pair names
         // first.
         std::map<std::uint16_t, std::vector<std::uint16_t>> next;
         for(auto const &[a, b]: links)
         {
            next[a].push_back(b);
            next[b].push_back(a);
         }
         std::map<std::uint16_t, std::pair<std::uint16_t, unsigned>> way;   // node -> first hop, hops
         std::deque<std::uint16_t> queue;
         for(std::uint16_t a: next[router_address])
            if(way.emplace(a, std::make_pair(a, 1u)).second)
               queue.push_back(a);
         // The queue is first in, first out and emplace keeps the first entry, so each node gets a
         // way with the fewest hops; among equals, the order of the links decides. A node takes
         // over the first hop of the one it was reached from.
         while(!queue.empty())
         {
            std::uint16_t const a = queue.front();
            queue.pop_front();
            for(std::uint16_t b: next[a])
               if(b != router_address && way.emplace(b, std::make_pair(way[a].first, way[a].second + 1)).second)
                  queue.push_back(b);
         }
         for(std::uint16_t a = 1; a <= n; ++a)
         {
            ZarvelNode node;
            node.address = a;
            auto const found = way.find(a);
            node.via_address = found != way.end() ? found->second.first : a;
            // A node three hops away gets 40. An unreached node counts as one hop and gets 20,
            // like a direct neighbour.
            node.response_time = 10 + 10 * (found != way.end() ? found->second.second : 1);
            router.nodes.push_back(node);
         }
         for(auto const &[a, b]: links)
         {
            ZarvelLink link;
            link.node1 = a;
            link.node1_is_router = a == router_address;
            link.node2 = b;
            link.node2_is_router = b == router_address;
            // Spreads the times over 20 to 59 by a fixed rule: the link from 4094 to 1 gets 20 +
            // 4095 % 40 = 35.
            link.response_time = 20 + (a + b) % 40;
            router.links.push_back(link);
         }
         return router;
      }

      Scenario with_router(ZarvelRouter router)
      {
         Scenario scenario;
         scenario.server_name = Qel::StrUni(L"Preset Tidewell");
         scenario.accounts = {Account{Qel::StrUni(L"admin"), Qel::StrUni(L"admin"), 5000u},
            Account{Qel::StrUni(L"demo"), Qel::StrUni(L"demo"), 2000u}};
         Device server;
         server.name = scenario.server_name;
         server.id = 1;
         server.type = 1;
         Device field;
         // The device carries the name that the router refers to. It must be read here, before the
         // router is moved into the scenario below.
         field.name = router.device;
         field.id = 100;
         field.type = 45;
         field.level = 1;
         scenario.devices = {server, field};
         scenario.routers.push_back(std::move(router));
         return scenario;
      }

      // Nodes and links that come and go: every 2 s for two minutes a
      // node leaves or comes back and a link moves.
      void add_churn(Scenario &scenario)
      {
         // The reference stays valid because the loop adds to the timed changes only, never to the
         // routers. At least two nodes are needed, as n / 2 is a divisor below.
         ZarvelRouter const &router = scenario.routers.front();
         std::uint16_t const n = static_cast<std::uint16_t>(router.nodes.size());
         for(int step = 0; step < 60; ++step)
         {
            std::chrono::milliseconds const at{2000 * (step + 1)};
            // Only the upper half of the nodes takes part, so node 1 with its station stays. With
            // 100 nodes, step 0 removes node 51 at 2 s and step 1 brings it back at 4 s; step 2
            // goes on with node 53.
            ZarvelNode const &node = router.nodes[static_cast<std::size_t>(n / 2 + step % (n / 2))];
            if(step % 2 == 0)
               scenario.timed_changes.push_back(TimedChange::removing_node(at, router.name, node.address));
            else
            {
               // Uses the step before to find the node just removed. The router's own list is not
               // altered here, so the node returns with its original values.
               ZarvelNode back = router.nodes[static_cast<std::size_t>(n / 2 + (step - 1) % (n / 2))];
               scenario.timed_changes.push_back(TimedChange::setting_node(at, router.name, back));
            }
            ZarvelLink link;
            link.node1 = static_cast<std::uint16_t>(1 + step % n);
            // Step 0 sets the link 1-4, step 1 the link 2-11. For some sizes both ends can
            // coincide, as in step 1 with 9 nodes, where both are 2; the check below skips that
            // link.
            link.node2 = static_cast<std::uint16_t>(1 + (step * 7 + 3) % n);
            link.response_time = 30;
            if(link.node1 != link.node2)
               scenario.timed_changes.push_back(TimedChange::setting_link(at, router.name, link));
         }
      }

      // The station "Stn1" on node 1, as the demo's Stn1 is on its node 11:
      // a device of the library's "Demo Model" that answers the
      // device-configuration protocol, so Tunewright has settings to edit.
      // Its security code is its setting 6, its node and router settings
      // 55 and 86.
      char const station_text[] = R"(<scenario version="1">
  <devices>
    <device id="1" type="1" name="Preset Tidewell" level="0"/>
    <device id="150" type="41" name="Stn1" level="1">
      <setting id="6" ascii="1234"/>
      <setting id="55" uint2="1"/>
      <setting id="86" text="Field"/>
      <comm-resource/>
    </device>
  </devices>
  <node-configs>
    <node-config node="1" model="Demo Model" device-type="200" major-version="1" minor-version="0" security-code="1234">
      <value id="1" uint4="1140855410" read-only="true"/>
      <value id="2" cstring="Field One"/>
      <value id="3" ieee4="12.6" read-only="true"/>
      <value id="4" bool="true"/>
      <value id="10" uint4="60"><default uint4="60"/></value>
      <value id="11" byte="4"><default byte="1"/></value>
      <value id="12" ieee4="0.25"><default ieee4="0"/></value>
      <value id="13" ieee8="1.000125"><default ieee8="1"/></value>
      <value id="14" byte="2"/>
      <value id="15" uint2="120"/>
      <value id="16" int4="-350"/>
      <value id="17"><part uint4="3"/><part uint4="0"/><part ieee4="0"/><part ieee4="0.5"/><part ieee4="1"/></value>
      <value id="18" byte="0"/>
      <value id="19" uint2="1"/>
      <value id="20" int4="200"/>
      <value id="30" byte="2"/>
      <value id="31" uint2="7"/>
      <value id="32" cstring="19200"/>
      <value id="33" uint4="3232238100"/>
      <value id="34"><part hex="fd000000000000000000000000000014"/><part byte="64"/></value>
      <value id="35" cstring="Field Office"/>
      <value id="36" hex="" read-only="true"/>
      <value id="37" hex="0000"/>
      <value id="38" hex="0000"/>
      <value id="40">
        <part cstring="admin"/><part cstring="field-admin"/><part byte="2"/>
      </value>
      <value id="50" byte="165"/>
    </node-config>
  </node-configs>
</scenario>)";

      // Needs a scenario that already has a router. Called after the network is made, since it
      // marks the existing node 1.
      Scenario with_station(Scenario scenario)
      {
         // Parsed on first use and kept; later calls copy from it.
         static Scenario const station = read_scenario(station_text);
         // Index 1 is the second device of the text, the station. The first is the server, which
         // with_router has already added, so the order of devices in the text matters.
         scenario.devices.push_back(station.devices.at(1));
         scenario.node_answers[1] = station.node_answers.at(1);
         ZarvelRouter &router = scenario.routers.front();
         // The node points to the station by the device's name, taken from the same parsed text so
         // that the two agree.
         for(ZarvelNode &node: router.nodes)
            if(node.address == 1)
               node.device = station.devices.at(1).name;
         return scenario;
      }

      // The maker is a plain function pointer, so a lambda in the table must not capture anything.
      struct Recipe
      {
         Preset preset;
         Scenario (*make)();
      };

      // The sizes are template arguments so that each instance takes no parameters and fits
      // Recipe::make.
      template <std::uint16_t N, unsigned PerNode>
      Scenario meshed()
      {
         return with_router(router_of(N, mesh(N, PerNode)));
      }

      // The small networks carry the station; the large ones are for sizes.
      template <std::uint16_t N, unsigned PerNode>
      Scenario meshed_with_station()
      {
         return with_station(meshed<N, PerNode>());
      }

      // The one place to add a preset: the list and the lookup both read it, and its order is the
      // order shown. Names must be unique, as the lookup takes the first match.
      std::vector<Recipe> const &recipes()
      {
         static std::vector<Recipe> const all{
            {{"nodes-10", "10 nodes, about 2 links a node; the station Stn1 on node 1"}, &meshed_with_station<10, 2>},
            {{"nodes-100", "100 nodes, about 2 links a node; the station Stn1 on node 1"}, &meshed_with_station<100, 2>},
            {{"nodes-500", "500 nodes, about 2 links a node"}, &meshed<500, 2>},
            {{"nodes-500-dense", "500 nodes, 4 links a node (2,000 links)"}, &meshed<500, 4>},
            {{"nodes-2000", "2,000 nodes, about 2 links a node"}, &meshed<2000, 2>},
            {{"nodes-2000-dense", "2,000 nodes, 4 links a node"}, &meshed<2000, 4>},
            {{"star-300", "a star of 300 leaves on the router"}, [] { return with_router(router_of(300, star(300))); }},
            {{"chains", "4 long chains of 50 nodes from the router"}, [] { return with_router(router_of(200, chains(200, 4))); }},
            {{"islands", "100 nodes in 5 groups, 2 of which reach no router; Stn1 on node 1"},
               [] { return with_station(with_router(router_of(100, islands(100)))); }},
            {{"churn", "100 nodes, a node leaving or coming back and a link moving every 2 s; Stn1 on node 1"},
               [] {
                  Scenario scenario = with_station(with_router(router_of(100, mesh(100, 2))));
                  add_churn(scenario);
                  return scenario;
               }},
            {{"quiet", "10 nodes on a server that answers the logon, then nothing more"},
               [] {
                  Scenario scenario = with_router(router_of(10, mesh(10, 2)));
                  scenario.quiet_after_logon = true;
                  return scenario;
               }},
         };
         return all;
      }
   }

   std::vector<Preset> const &presets()
   {
      static std::vector<Preset> const all = [] {
         std::vector<Preset> list;
         for(Recipe const &recipe: recipes())
            list.push_back(recipe.preset);
         return list;
      }();
      return all;
   }

   std::string preset_list()
   {
      std::string list;
      // Pads names to 18 columns. A longer name would make the unsigned difference wrap to a huge
      // count and the string constructor throw; the longest now, "nodes-2000-dense", has 16
      // characters.
      for(Preset const &preset: presets())
         list += std::string(preset.name) + std::string(18 - std::strlen(preset.name), ' ') + preset.description + "\n";
      return list;
   }

   Scenario preset_scenario(std::string const &name)
   {
      // The name must match exactly, including case. Each call makes a new scenario, so a caller
      // may change its own.
      for(Recipe const &recipe: recipes())
         if(name == recipe.preset.name)
            return recipe.make();
      throw std::invalid_argument("unknown preset \"" + name + "\" (tdwlsim --presets lists them)");
   }
}
