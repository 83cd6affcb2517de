/*
 * Checks the model of the network graph: nodes and links reported from outside, selection and
 * routes, the link filter, delayed layouts, and the observers told about it. Tests call the
 * model's report methods directly and compare both its own state and what a Recorder received.
 * NetworkModelTest works with a hand-moved clock and timers, so delays pass without waiting.
 * HeldLayoutTest runs a real script as the layout program on another thread and holds it at a
 * known point. Its results come back through the message loop, so a test must pump or deliver
 * messages before it can see them.
 */
#include "zarvelgraph/app/logic/NetworkModel.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeOneShot.h"
#include "testsupport/HeldProgram.h"
#include "testsupport/Files.h"
#include "testsupport/HandClock.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ZarvelGraph;
using namespace std::chrono_literals;

namespace
{
   // Keeps what the model told, as a view would.
   struct Recorder: NetworkObserver
   {
      std::vector<std::string> lines;
      std::vector<std::string> events;
      std::map<std::uint16_t, NetworkNode> nodes;
      std::map<std::uint32_t, NetworkLink> links;
      std::vector<std::uint16_t> selected;
      int tracker_started = 0;
      // Each report is kept in order. The list {true, false} therefore proves that several program
      // runs were told as one layout, without a false in between.
      std::vector<bool> layout_running;
      int layouts_started = 0;
      // "address@x,y" of every move a layout made
      std::vector<std::string> moves;

      void on_tracker_started() override
      { ++tracker_started; }
      void on_layout_running(bool running) override
      { layout_running.push_back(running); }
      void on_layout_starting() override
      { ++layouts_started; }
      void on_node_added(NetworkNode const &node) override
      {
         events.push_back("node+" + std::to_string(node.address()));
         nodes[node.address()] = node;
      }
      void on_node_changed(NetworkNode const &node) override
      { nodes[node.address()] = node; }
      // Unlike on_node_changed it also notes the move. Coordinates are cut to whole pixels to keep
      // the text easy to compare.
      void on_node_moved(NetworkNode const &node) override
      {
         nodes[node.address()] = node;
         moves.push_back(std::to_string(node.address()) + "@" + std::to_string(int(node.x)) + "," +
            std::to_string(int(node.y)));
      }
      void on_node_removed(std::uint16_t address) override
      {
         events.push_back("node-" + std::to_string(address));
         nodes.erase(address);
      }
      void on_link_added(NetworkLink const &link) override
      {
         events.push_back("link+" + std::to_string(link.a) + "-" + std::to_string(link.b));
         links[link.id] = link;
      }
      void on_link_changed(NetworkLink const &link) override
      { links[link.id] = link; }
      void on_link_removed(std::uint32_t id) override
      { links.erase(id); }
      // The lines and events stay, so a test can still look at what happened before a reset.
      void on_cleared() override
      {
         nodes.clear();
         links.clear();
      }
      void on_selected(std::uint16_t address) override
      { selected.push_back(address); }
      void on_log(Qel::StrAsc const &line) override
      { lines.push_back(line.c_str()); }

      std::size_t logged(std::string const &part) const
      {
         return std::count_if(lines.begin(), lines.end(),
            [&](std::string const &line) { return line.find(part) != std::string::npos; });
      }
      // The ids come out in ascending order, since the map is sorted by id. This is not the order
      // in which the route passes the links.
      std::vector<std::uint32_t> route_ids() const
      {
         std::vector<std::uint32_t> rtn;
         for(auto const &[id, link]: links)
            if(link.on_route)
               rtn.push_back(id);
         return rtn;
      }
   };

   // A tracked router is what the model treats as the root of the graph.
   node_record router(std::uint16_t address, bool tracked = false)
   {
      node_record rtn;
      rtn.address = address;
      rtn.is_router = true;
      rtn.is_tracked_router = tracked;
      return rtn;
   }

   node_record leaf(std::uint16_t address)
   {
      node_record rtn;
      rtn.address = address;
      return rtn;
   }

   class NetworkModelTest: public ::testing::Test
   {
   protected:
      // The model's shared pointer owns the timer object, and the raw pointer is kept to drive it.
      // It is usable just as long as the model lives.
      NetworkModelTest():
         timers(new testsupport::FakeOneShot),
         model(Qel::SharedPtr<OneShot>(timers))
      {
         connection = model.connect(&seen);
      }

      void link(node_record const &a, node_record const &b, std::uint32_t cost, bool is_static = false)
      { model.on_link_added(nullptr, a, b, cost, is_static); }

      // Root 1; routers 5, 12, 20; leaves 30, 31 on 20:
      // 1-5 (250), 5-12 (250), 1-12 (900), 1-20 (100), 20-30, 20-31.
      void hub()
      {
         // Mode 2 lets static and dynamic links through. The links below are dynamic, so a mode
         // for static links would leave them out.
         model.set_link_filter(2);
         model.on_node_added(nullptr, router(1, true));
         link(router(1, true), router(5), 250);
         link(router(5), router(12), 250);
         link(router(1, true), router(12), 900);
         link(router(1, true), router(20), 100);
         link(router(20), leaf(30), 10);
         link(router(20), leaf(31), 10);
         // Drops the lines logged while the graph was built, so that tests count just their own.
         seen.lines.clear();
      }

      // Moving the clock does not fire anything by itself; the timers that have become due are run
      // afterwards, once per call.
      void advance(std::uint32_t ms)
      {
         clock.advance(ms);
         timers->fire_due();
      }

      // The order of these members matters. The clock is in place before the model is built and
      // goes after it, and the connection is destroyed before the Recorder and the model it joins.
      testsupport::HandClock clock;
      platform::ScopedClock scoped{clock};
      testsupport::FakeOneShot *timers;
      NetworkModel model;
      Recorder seen;
      NetworkConnection connection;
   };
}

TEST_F(NetworkModelTest, LinkReportsMakeNodesAndLinksAndLogTheLowerAddressFirst)
{
   model.set_link_filter(2);
   // The nodes are added in the order reported, 4094 before 1, while the log line puts the lower
   // address first.
   link(leaf(4094), router(1), 250, true);
   EXPECT_EQ(seen.events, (std::vector<std::string>{"node+4094", "node+1", "link+4094-1"}));
   ASSERT_EQ(seen.lines.size(), 1u);
   EXPECT_EQ(seen.lines[0], "static link added from 1(router) to 4094(leaf) with 250 msec");
   EXPECT_EQ(seen.nodes[4094].label, " [4094] ");
   EXPECT_EQ(seen.nodes[4094].fill, NodeFill::plain);

   model.on_link_changed(nullptr, router(1), leaf(4094), 300, true);
   EXPECT_EQ(seen.lines.back(), "link changed from 1(router) to 4094(leaf) from 250 to 300 msec");
   EXPECT_EQ(model.find_link(4094, 1)->cost, 300u);

   // a change of a link not shown adds it, its own line first
   model.on_link_changed(nullptr, router(1), router(7), 40, false);
   ASSERT_EQ(seen.lines.size(), 4u);
   EXPECT_EQ(seen.lines[2], "dynamic link added from 1(router) to 7(router) with 40 msec");
   // The second line gives a single cost, because there was no earlier one to compare with the 40
   // msec.
   EXPECT_EQ(seen.lines[3], "link changed from 1(router) to 7(router) from 40 msec");

   model.on_link_deleted(nullptr, leaf(4094), router(1));
   EXPECT_EQ(seen.lines.back(), "link deleted from 1 to 4094");
   EXPECT_EQ(model.find_node(4094), nullptr) << "an end left without links goes";
   EXPECT_EQ(seen.nodes.count(4094), 0u);
   EXPECT_NE(model.find_node(1), nullptr) << "1 still has its link to 7";
}

TEST_F(NetworkModelTest, TheRootLeavesWithEveryLinkOfItsOwnAndTheOtherEndsStay)
{
   hub();
   EXPECT_EQ(model.find_node(1)->fill, NodeFill::root);
   EXPECT_EQ(model.find_node(1)->label, " [1]  ");
   model.on_node_deleted(nullptr, router(1, true));
   // Root 1 has links to 5, 12 and 20, and each is logged as deleted.
   EXPECT_EQ(seen.logged("link deleted from 1 to "), 3u);
   EXPECT_EQ(model.find_node(1), nullptr);
   EXPECT_NE(model.find_node(5), nullptr);
   EXPECT_NE(model.find_node(12), nullptr);
   EXPECT_EQ(model.find_link(5, 12)->cost, 250u);
   // Of the six links the three without the root are left: 5-12, 20-30 and 20-31.
   EXPECT_EQ(seen.links.size(), 3u);
   // the root's last link going never takes the root
   model.on_node_added(nullptr, router(1, true));
   link(router(1, true), router(40), 5);
   model.on_link_deleted(nullptr, router(1, true), router(40));
   EXPECT_NE(model.find_node(1), nullptr);
   EXPECT_EQ(model.find_node(40), nullptr);
}

TEST_F(NetworkModelTest, TheRootFirstSeenAsALinkEndStaysOneNode)
{
   model.set_link_filter(2);
   link(router(1, true), router(5), 250);
   // The node exists already as the end of a link, so this report has to find it instead of adding
   // a second entry for address 1.
   model.on_node_added(nullptr, router(1, true));
   EXPECT_EQ(std::count_if(model.get_nodes().begin(), model.get_nodes().end(),
                [](NetworkNode const &n) { return n.address() == 1; }),
      1);
   EXPECT_EQ(model.find_node(1)->fill, NodeFill::root);
}

TEST_F(NetworkModelTest, TwoLinksOfOnePairGoFirstComeFirstAndALinkToItselfHoldsItsNode)
{
   model.set_link_filter(2);
   model.on_node_added(nullptr, router(1, true));
   link(router(1, true), router(5), 10);
   link(router(5), router(1, true), 20);
   link(leaf(7), leaf(7), 30);
   // The id is kept because a lookup by addresses cannot tell the two parallel links apart.
   std::uint32_t const first = model.find_link(1, 5)->id;
   EXPECT_EQ(model.find_link(5, 1)->cost, 10u) << "the first of the pair, either way round";
   model.on_link_changed(nullptr, router(5), router(1, true), 11, false);
   EXPECT_EQ(model.get_links().at(first).cost, 11u);
   // Removes the older link, with cost 10 changed to 11, so the later one with cost 20 becomes the
   // match for the pair.
   model.on_link_deleted(nullptr, router(1, true), router(5));
   ASSERT_NE(model.find_link(1, 5), nullptr);
   EXPECT_EQ(model.find_link(1, 5)->cost, 20u);
   EXPECT_NE(model.find_node(5), nullptr) << "its other link keeps it";
   model.on_link_deleted(nullptr, router(1, true), router(5));
   EXPECT_EQ(model.find_link(1, 5), nullptr);
   EXPECT_EQ(model.find_node(5), nullptr);
   // A link from 7 to 7 counts as a link of its node. Its removal must take the node away once,
   // although both ends are the same.
   EXPECT_TRUE(model.has_links(7));
   model.on_link_deleted(nullptr, leaf(7), leaf(7));
   EXPECT_EQ(model.find_node(7), nullptr);
   EXPECT_TRUE(model.get_links().empty());
   EXPECT_EQ(model.get_nodes().size(), 1u);
}

TEST_F(NetworkModelTest, TheLinkFilterLeavesOutAndDropsTheOtherKind)
{
   model.on_node_added(nullptr, router(1, true));
   // In mode 1 just static links are shown. The dynamic link that follows leaves neither a link
   // nor a log line.
   ASSERT_TRUE(model.set_link_filter(1));
   EXPECT_FALSE(model.set_link_filter(1)) << "the same mode changes nothing";
   link(router(1, true), router(5), 100, false);
   EXPECT_EQ(model.find_link(1, 5), nullptr);
   EXPECT_TRUE(seen.lines.empty());
   link(router(1, true), router(5), 100, true);
   link(router(5), leaf(9), 100, true);
   ASSERT_NE(model.find_link(5, 9), nullptr);
   // a shown static link turned dynamic is dropped, with the ends it leaves bare
   model.on_link_changed(nullptr, router(5), leaf(9), 100, false);
   EXPECT_EQ(seen.lines.back(), "link filtered out from 5 to 9");
   EXPECT_EQ(model.find_node(9), nullptr);
   EXPECT_NE(model.find_node(5), nullptr);
   // The same drop at the root: node 5 loses its last link and goes, while the root stays without
   // links.
   model.on_link_changed(nullptr, router(1, true), router(5), 100, false);
   EXPECT_EQ(model.find_node(5), nullptr);
   EXPECT_NE(model.find_node(1), nullptr) << "never the root";
}

TEST_F(NetworkModelTest, TwoSelectedNodesShowTheLeastCostRouteThroughRoutersOnly)
{
   hub();
   model.select(12);
   model.select(12);
   EXPECT_EQ(seen.logged("Total Route Time"), 0u) << "one node, or the same one again: no route";
   model.select(1);
   // The way over 5 costs 250 + 250 = 500, less than the direct link at 900. The text names the
   // earlier selection first.
   EXPECT_EQ(seen.lines.back(), "Total Route Time (12 to 1) = 500 msec");
   EXPECT_EQ(seen.route_ids().size(), 2u);
   EXPECT_TRUE(seen.links[model.find_link(1, 5)->id].on_route);
   EXPECT_FALSE(seen.links[model.find_link(1, 12)->id].on_route) << "the direct 900 is dearer";
   EXPECT_EQ(seen.selected, (std::vector<std::uint16_t>{12, 1}));
   EXPECT_EQ(seen.nodes[12].fill, NodeFill::selected);
   EXPECT_EQ(seen.nodes[1].fill, NodeFill::selected);

   // a third click: the oldest goes back to its own colour
   model.select(5);
   // The selection holds two nodes. With 5 chosen, 12 falls out and the route is found anew
   // between 1 and 5.
   EXPECT_EQ(seen.lines.back(), "Total Route Time (1 to 5) = 250 msec");
   EXPECT_EQ(seen.nodes[12].fill, NodeFill::plain);
   EXPECT_EQ(seen.route_ids(), (std::vector<std::uint32_t>{model.find_link(1, 5)->id}));

   // a leaf may start a route but is never passed through
   link(leaf(31), router(50), 10);
   seen.lines.clear();
   model.select(30);
   // The route is 5-1-20-30 with 250 + 100 + 10 = 360.
   EXPECT_EQ(seen.lines.back(), "Total Route Time (5 to 30) = 360 msec");
   model.select(50);
   EXPECT_EQ(seen.lines.size(), 1u) << "30 to 50 runs through the leaf 31: no route, nothing logged";
   EXPECT_TRUE(seen.route_ids().empty());
   EXPECT_FALSE(model.is_route_shown());

   // Puts the nodes back to the fill they have by themselves, which for address 1 is the root's
   // and not the plain one.
   model.clear_selection_if_any();
   EXPECT_FALSE(model.get_selected());
   EXPECT_FALSE(model.get_previous());
   EXPECT_EQ(seen.nodes[30].fill, NodeFill::plain);
   EXPECT_EQ(seen.nodes[1].fill, NodeFill::root);
}

TEST_F(NetworkModelTest, TheSelectedNodeLeavingHandsTheSelectionToThePreviousOne)
{
   hub();
   model.select(5);
   model.select(31);
   ASSERT_FALSE(seen.route_ids().empty());
   // Leaf 31 has no other link, so the node itself goes and takes its route with it.
   model.on_link_deleted(nullptr, router(20), leaf(31));
   EXPECT_EQ(model.get_selected(), std::optional<std::uint16_t>(5));
   EXPECT_FALSE(model.get_previous());
   EXPECT_TRUE(seen.route_ids().empty());
   // and the previous one leaving just clears it
   model.select(30);
   // Node 5 has two links, to 1 and to 12. It leaves when the second of them is deleted.
   model.on_link_deleted(nullptr, router(1, true), router(5));
   model.on_link_deleted(nullptr, router(5), router(12));
   EXPECT_EQ(model.get_selected(), std::optional<std::uint16_t>(30));
   EXPECT_FALSE(model.get_previous());
}

TEST_F(NetworkModelTest, ALinkChangeFindsTheRouteAgain)
{
   hub();
   model.select(12);
   model.select(1);
   ASSERT_TRUE(seen.links[model.find_link(1, 5)->id].on_route);
   // The direct link becomes cheaper than the 500 msec over node 5. The route has to move although
   // nobody selected anything.
   model.on_link_changed(nullptr, router(1, true), router(12), 300, false);
   EXPECT_EQ(seen.lines.back(), "Total Route Time (12 to 1) = 300 msec");
   EXPECT_TRUE(seen.links[model.find_link(1, 12)->id].on_route);
   EXPECT_FALSE(seen.links[model.find_link(1, 5)->id].on_route);
}

TEST_F(NetworkModelTest, ABurstOfChangesIsOneLayoutHalfASecondAfterTheLast)
{
   testsupport::ScratchDir dir;
   // A program that cannot be started makes the test quick: the attempt is still counted and
   // logged, and the input file is written before it.
   model.set_layout_files((dir.str() + "/").c_str(), "/nonexistent/layout-program");
   hub();
   EXPECT_EQ(model.get_layout_timer(), 0u) << "nothing before the tracker has started";
   model.on_started(nullptr);
   EXPECT_EQ(seen.tracker_started, 1);
   ASSERT_NE(model.get_layout_timer(), 0u);
   EXPECT_EQ(timers->interval_of(model.get_layout_timer()), NetworkModel::layout_delay_ms);
   // The changes come 400 ms apart and each one starts the 500 ms wait again. A timer that kept
   // its first deadline would have fired before the second change was made.
   for(std::uint16_t address = 100; address < 104; ++address)
   {
      advance(400);
      link(router(1, true), leaf(address), 7);
   }
   EXPECT_EQ(model.get_layout_count(), 0u);
   // One millisecond short of the delay after the last change; the next step reaches it exactly.
   advance(499);
   EXPECT_EQ(model.get_layout_count(), 0u);
   advance(1);
   EXPECT_EQ(model.get_layout_count(), 1u);
   EXPECT_EQ(seen.logged("Layout program could not be started: "), 1u);
   EXPECT_TRUE(std::filesystem::exists(dir / "temp.dot"));

   // none after the close has begun, nor between a reset and the next start
   model.set_closing();
   link(router(1, true), leaf(200), 7);
   EXPECT_EQ(model.get_layout_timer(), 0u);
}

TEST_F(NetworkModelTest, AResetGraphSchedulesNothingUntilTheTrackerStartsAgain)
{
   testsupport::ScratchDir dir;
   model.set_layout_files((dir.str() + "/").c_str(), "/nonexistent/layout-program");
   hub();
   model.on_started(nullptr);
   advance(NetworkModel::layout_delay_ms);
   ASSERT_EQ(model.get_layout_count(), 1u);
   // Forgets that the tracker has started as well as the graph. The link added below therefore
   // changes the graph without setting a timer, until on_started is called again.
   model.reset();
   EXPECT_TRUE(seen.nodes.empty());
   EXPECT_TRUE(model.get_nodes().empty());
   link(router(1, true), leaf(2), 7);
   EXPECT_EQ(model.get_layout_timer(), 0u);
   model.on_started(nullptr);
   EXPECT_NE(model.get_layout_timer(), 0u);
}

TEST_F(NetworkModelTest, AHeldNodeOutlivesItsLastLinkUntilTheSweepFiveSecondsOn)
{
   bool held = true;
   // The query captures held by reference, so the test can end the hold later without setting a
   // new query.
   model.set_hold_query([&](std::uint16_t address) { return held && address == 31; });
   hub();
   model.select(5);
   model.select(31);
   model.on_link_deleted(nullptr, router(20), leaf(31));
   ASSERT_NE(model.find_node(31), nullptr) << "held: it stays";
   std::uint32_t const sweep = model.get_sweep_timer();
   ASSERT_NE(sweep, 0u);
   EXPECT_EQ(timers->interval_of(sweep), NetworkModel::sweep_ms);
   // The node stays in the graph but can no longer be part of a selection, so node 5 takes its
   // place at once.
   EXPECT_EQ(model.get_selected(), std::optional<std::uint16_t>(5)) << "it left the selection at once";

   // still held when the sweep comes: it stays, and the sweep comes again
   advance(NetworkModel::sweep_ms);
   EXPECT_NE(model.find_node(31), nullptr);
   ASSERT_NE(model.get_sweep_timer(), 0u);
   held = false;
   // Stops just before the second sweep. Ending the hold does not remove the node by itself; the
   // next sweep does.
   advance(NetworkModel::sweep_ms - 1);
   EXPECT_NE(model.find_node(31), nullptr);
   advance(1);
   EXPECT_EQ(model.find_node(31), nullptr);
   EXPECT_EQ(seen.nodes.count(31), 0u);

   // once running, it takes any node without links, one a round, the root too
   model.on_link_deleted(nullptr, router(1, true), router(20));
   model.on_link_deleted(nullptr, router(20), leaf(30));
   EXPECT_EQ(model.find_node(20), nullptr) << "bare and not held: gone at once";
   model.on_link_deleted(nullptr, router(1, true), router(5));
   model.on_link_deleted(nullptr, router(1, true), router(12));
   model.on_link_deleted(nullptr, router(5), router(12));
   ASSERT_NE(model.find_node(1), nullptr);
   // Deleting a link leaves a bare root in place, but a running sweep makes no exception for it.
   advance(NetworkModel::sweep_ms);
   EXPECT_EQ(model.find_node(1), nullptr);
   EXPECT_NE(model.get_sweep_timer(), 0u);
}

TEST_F(NetworkModelTest, TheLayoutPlacesUnlockedNodesAndLabelsLinksWithMetricsOn)
{
   testsupport::ScratchDir dir;
   std::string const plain = (dir / "prepared.qgf").string();
   {
      std::ofstream out(plain);
      out << "graph 1 4 2\n"
             "node 1 1 1.5 0.5 0.3 x solid box black white\n"
             "node 5 2 0.5 0.5 0.3 x solid box black white\n"
             "edge 1 5 2 1 1 2 2 250 1.5 1 solid black\n"
             "stop\n";
   }
   std::string const script = (dir / "layout.sh").string();
   {
      std::ofstream out(script);
      // The program is given its output path as the third argument, so the script answers with the
      // prepared file whatever the graph says.
      out << "#!/bin/sh\ncp '" << plain << "' \"$3\"\n";
   }
   std::filesystem::permissions(script, std::filesystem::perms::owner_all);
   model.set_layout_files((dir.str() + "/").c_str(), script.c_str());
   // Different values for x and y make swapped axes visible. The graph of 4 by 2 inches becomes
   // 400 by 100 pixels.
   model.set_pixels_per_inch(100, 50);
   model.set_link_filter(2);
   model.on_node_added(nullptr, router(1, true));
   link(router(1, true), router(5), 250);
   // Locks the node at a place far from the 100,25 that the prepared output would give it.
   model.place_node(1, true, 7, 8);
   model.set_show_metrics(true);
   model.do_layout();

   EXPECT_EQ(model.get_graph_width(), 400);
   EXPECT_EQ(model.get_graph_height(), 100);
   EXPECT_EQ(model.find_node(1)->x, 7) << "a pinned node keeps its place";
   EXPECT_EQ(model.find_node(5)->x, 200);
   // Node 5 is 0.5 inch above the bottom, which is 25 pixels, so it lies 75 from the top.
   EXPECT_EQ(model.find_node(5)->y, 100 - 0.5 * 50) << "y points down";
   EXPECT_EQ(seen.nodes[5].x, 200);
   EXPECT_EQ(model.find_link(1, 5)->label, "250");

   std::ifstream dot(dir / "temp.dot");
   std::string const text((std::istreambuf_iterator<char>(dot)), std::istreambuf_iterator<char>());
   EXPECT_NE(text.find("\"1\" [\nlabel = \"  1   \"\npos = \"7,8!\"\npin = \"true\"\n];"), std::string::npos) << text;
   EXPECT_NE(text.find("\"1\" -- \"5\" [\nlabel = \"250\"\n];"), std::string::npos);

   // metrics off: the layout's labels are not kept
   model.set_show_metrics(false);
   // The prepared output still carries the label 250, so the empty label shows that the switch is
   // looked at when the output is read.
   model.read_plain_layout();
   EXPECT_EQ(model.find_link(1, 5)->label, "");
}

TEST(NetworkConnectionTest, AnObserverThatHasGoneIsNeverCalledAndMayOutliveTheModel)
{
   // Both are declared outside the model's block on purpose: the connection must cope with being
   // used after its model has gone.
   Recorder kept;
   NetworkConnection outliving;
   {
      NetworkModel model{Qel::SharedPtr<OneShot>()};
      model.set_link_filter(2);
      auto gone = std::make_unique<Recorder>();
      {
         NetworkConnection connection = model.connect(gone.get());
         outliving = model.connect(&kept);
         EXPECT_TRUE(connection.connected());
         model.on_link_added(nullptr, router(1), router(2), 1, false);
         EXPECT_EQ(gone->lines.size(), 1u);
      }
      // Frees the observer after its connection has left scope. The next report would reach freed
      // memory if the model still held the pointer.
      gone.reset();
      model.on_link_added(nullptr, router(1), router(3), 1, false);
      EXPECT_EQ(kept.lines.size(), 2u);
      EXPECT_TRUE(outliving.connected());
   }
   EXPECT_FALSE(outliving.connected());
   // Disconnecting again after the model has gone must do nothing.
   outliving.disconnect();
}

namespace
{
   // A layout program on a thread of its own: a script that notes its
   // process id at `held`, waits at the hold of `held` while the file `hold` exists,
   // or `hold_dot` does and it runs as dot, and then copies the output the
   // test has set.
   class HeldLayoutTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         // The default output. At 100 by 50 pixels an inch and a height of 100 it places node 1 at
         // 100,25 and node 5 at 200,75, the positions expected in the tests below.
         set_output(1, 1.5, 2, 0.5);
         auto const script = dir / "held-layout";
         // Notes its process id before any wait, so a test can count the runs. The fifth argument
         // is empty when the program runs as dot, which lets hold_dot stop that engine and no
         // other.
         testsupport::write_file(script, "#!/bin/sh\n" + held.note_pid_line() + "if [ -e '" + hold.string() +
            "' ] || { [ -e '" + hold_dot.string() + "' ] && [ -z \"$5\" ]; }; then\n" + held.hold_lines() +
            "fi\ncp '" + output.string() + "' \"$3\"\n");
         std::filesystem::permissions(script, std::filesystem::perms::owner_all);
         // There is no timer and on_started is not called, so the link changes in these tests
         // schedule nothing. Layouts start when do_layout is called, or follow from such a call.
         model = std::make_unique<NetworkModel>(Qel::SharedPtr<OneShot>());
         connection = model->connect(&seen);
         model->set_layout_files((dir.string() + "/").c_str(), script.c_str());
         // do_layout now returns while the program is still running, and its result arrives later
         // as a posted message.
         model->set_layout_thread(true);
         model->set_pixels_per_inch(100, 50);
         model->set_link_filter(2);
         model->on_node_added(nullptr, router(1, true));
         model->on_link_added(nullptr, router(1, true), router(5), 250, false);
         // Gives node 5 a place that no output contains, so an untouched node can be told from a
         // laid out one.
         model->place_node(5, false, 3, 4);
      }

      void TearDown() override
      {
         // Disconnects first, so that nothing told while the model is torn down reaches the
         // Recorder.
         connection.disconnect();
         // Resets the pointer, which destroys the model. It is done before the base class takes
         // down the message loop that the model's thread reports to.
         model.reset();
         DispatchFixture::TearDown();
      }

      // Nodes 1 and 5 at these inches, on a graph 4 by 2 inches.
      void set_output(double x1, double y1, double x5, double y5)
      {
         testsupport::write_file(output, "graph 1 4 2\nnode 1 " + std::to_string(x1) + " " + std::to_string(y1) +
            " 0.5 0.3 x solid box black white\nnode 5 " + std::to_string(x5) + " " + std::to_string(y5) +
            " 0.5 0.3 x solid box black white\nstop\n");
      }

      // The script tests for this file once, near its start. Removing it lets later runs pass, but
      // a run already waiting needs held.release() or has to be ended.
      void hold_next(bool on)
      {
         if(on)
            testsupport::write_file(hold, "");
         else
            std::filesystem::remove(hold);
      }

      std::vector<pid_t> started_pids() const
      { return held.started_pids(); }

      static bool is_gone(pid_t pid)
      { return testsupport::HeldProgram::is_gone(pid); }

      std::string dot_text() const
      { return testsupport::read_file(dir / "temp.dot"); }

      std::filesystem::path const output = dir / "prepared.qgf";
      std::filesystem::path const hold = dir / "hold";
      std::filesystem::path const hold_dot = dir / "hold-dot";
      testsupport::HeldProgram const held{dir};
      std::unique_ptr<NetworkModel> model;
      Recorder seen;
      NetworkConnection connection;
   };
}

TEST_F(HeldLayoutTest, LayoutsAskedForWhileOneRunsLetItFinishAndMakeOneThatRunsAfterItsPlacesAreTaken)
{
   // The file stays until after the second program has started, so both runs stop at the hold.
   hold_next(true);
   model->do_layout();
   ASSERT_TRUE(held.has_started());
   EXPECT_TRUE(model->is_layout_running());
   EXPECT_EQ(seen.layout_running, std::vector<bool>{true});
   // Kept to prove that later requests do not overwrite the input file under a program that may
   // still be reading it.
   std::string const first_input = dot_text();
   // the model goes on hearing the network while the program runs
   model->on_link_added(nullptr, router(1, true), router(7), 30, false);
   EXPECT_NE(model->find_node(7), nullptr);
   seen.lines.clear();

   // two asks meanwhile: the running program goes on, its input untouched
   model->do_layout();
   model->do_layout();
   // Delivers what is waiting in the loop, so that a start wrongly posted by the two requests
   // would show up in the checks that follow.
   EXPECT_TRUE(testsupport::deliver_posted());
   ASSERT_EQ(started_pids().size(), 1u);
   EXPECT_FALSE(is_gone(started_pids()[0])) << "the running program was not ended";
   EXPECT_EQ(seen.layouts_started, 1);
   EXPECT_EQ(dot_text(), first_input);
   EXPECT_EQ(model->get_layout_count(), 0u);
   EXPECT_EQ(model->find_node(5)->x, 3) << "the old places stand";
   EXPECT_EQ(model->find_node(5)->y, 4);
   EXPECT_TRUE(seen.moves.empty());

   // its places are taken, and the one asked for starts at once on the graph
   // with node 7
   ASSERT_TRUE(held.release());
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 1; }, 10s));
   // Node 7 was added after the first input was written and is not in the output, so it makes no
   // move.
   EXPECT_EQ(seen.moves, (std::vector<std::string>{"1@100,25", "5@200,75"}));
   EXPECT_EQ(model->get_graph_width(), 400);
   EXPECT_TRUE(model->is_layout_running());
   EXPECT_EQ(seen.layouts_started, 2);
   ASSERT_TRUE(held.has_started());
   EXPECT_NE(dot_text().find("\"1\" -- \"7\""), std::string::npos) << dot_text();
   // No false has been told between the two programs, so a view sees one continuous layout.
   EXPECT_EQ(seen.layout_running, std::vector<bool>{true}) << "one layout follows the other";

   // Written while the second program waits. The script copies the output after its hold, so this
   // run delivers the new places: node 5 at 300,25.
   set_output(1, 1.5, 3, 1.5);
   hold_next(false);
   ASSERT_TRUE(held.release());
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 2; }, 10s));
   EXPECT_EQ(model->find_node(5)->x, 300);
   EXPECT_EQ(model->find_node(5)->y, 25);
   EXPECT_FALSE(model->is_layout_running());
   EXPECT_TRUE(testsupport::deliver_posted());
   EXPECT_EQ(seen.layouts_started, 2) << "the two asks made one layout";
   EXPECT_EQ(started_pids().size(), 2u);
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false}));
   // The text after the check is built when the check fails, so front() is not called on an empty
   // list.
   EXPECT_TRUE(seen.lines.empty()) << seen.lines.front();
}

TEST_F(HeldLayoutTest, ALayoutAskedForWhileTheEndOfOneIsOnItsWayRunsOnceAfterItsPlacesAreTaken)
{
   model->do_layout();
   // its end is posted, not yet delivered, when more layouts are asked for
   auto const loop = platform::MessageLoop::current();
   auto const until = std::chrono::steady_clock::now() + 10s;
   // Looks at the queue without delivering from it. This keeps the program's end pending, which is
   // the moment the test needs.
   while(loop->queued() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
   ASSERT_EQ(loop->queued(), 1u);
   // The first program has already copied its output, so the change can affect just the second
   // run.
   set_output(1, 1.5, 3, 1.5);
   model->do_layout();
   model->do_layout();
   EXPECT_EQ(seen.layouts_started, 1);
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 2; }, 10s));
   // Four moves in this order show that the pending result was neither dropped nor replaced: node
   // 5 goes to 200,75 first and to 300,25 after that.
   EXPECT_EQ(seen.moves, (std::vector<std::string>{"1@100,25", "5@200,75", "1@100,25", "5@300,25"}))
      << "the first output was taken, then the next";
   EXPECT_FALSE(model->is_layout_running());
   EXPECT_TRUE(testsupport::deliver_posted());
   EXPECT_EQ(seen.layouts_started, 2);
   EXPECT_EQ(started_pids().size(), 2u);
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false}));
}

TEST_F(HeldLayoutTest, AProgramPastTheTimeLimitIsEndedAndTold)
{
   // This file holds the script under either engine, so the second attempt runs out of time like
   // the first.
   hold_next(true);
   model->set_layout_timeout(200);
   model->do_layout();
   // A layout that fails counts as finished too, so the count can be used to wait for it.
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 1; }, 20s));
   // The wording is fixed and does not follow the limit of 200 ms set here.
   EXPECT_EQ(seen.logged("Layout program did not end within 30 seconds"), 1u);
   // dot, then sfdp at once
   ASSERT_EQ(started_pids().size(), 2u);
   EXPECT_TRUE(is_gone(started_pids()[0])) << "the program was ended";
   EXPECT_TRUE(is_gone(started_pids()[1])) << "the program was ended";
   EXPECT_FALSE(model->is_layout_running());
   // Without an output the node keeps the place given to it in SetUp.
   EXPECT_EQ(model->find_node(5)->x, 3);
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false}));
}

TEST_F(HeldLayoutTest, ANetworkDotCannotLayOutInTimeIsLaidOutBySfdpAtOnceAndSoIsTheNextAsBig)
{
   // Holds the script when it runs as dot, while a run with a fifth argument goes straight
   // through.
   testsupport::write_file(hold_dot, "");
   // Shortens the limit for dot alone. The time allowed for a whole program keeps its default, so
   // the second engine is not cut off.
   model->set_dot_timeout(200);
   set_output(1, 1.5, 3, 1.5);
   model->do_layout();
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 1; }, 20s));
   EXPECT_EQ(model->get_layout_engine(), LayoutEngine::sfdp);
   // Two processes for one finished layout: dot, ended at its limit, and the sfdp run that
   // followed.
   ASSERT_EQ(started_pids().size(), 2u);
   EXPECT_TRUE(is_gone(started_pids()[0])) << "dot was ended";
   EXPECT_EQ(seen.moves, (std::vector<std::string>{"1@100,25", "5@300,25"}));
   EXPECT_EQ(seen.logged("Layout program"), 0u) << "nothing failed";
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false})) << "one layout throughout";

   // a grown network does not wait for dot again: its nodes placed before
   // start from their places (in inches, y up), the new one from scratch,
   // and keep their middle though the engine's corner moved
   model->on_link_added(nullptr, router(1, true), router(7), 300, false);
   // Both nodes are one inch further right than before. Read as they stand they would be at 200
   // and 400 with their middle at 300; shifting by -100 restores the old middle of 200 and gives
   // 100 and 300 again.
   set_output(2, 1.5, 4, 1.5);
   model->do_layout();
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 2; }, 20s));
   // One more process than before, so dot was not tried first this time.
   EXPECT_EQ(started_pids().size(), 3u);
   EXPECT_EQ(model->get_layout_engine(), LayoutEngine::neato);
   EXPECT_EQ(seen.logged("Layout program"), 0u) << "nothing failed";
   std::string const dot = dot_text();
   // Pixels turned back into inches: x is 100 / 100 = 1, and y is (100 - 25) / 50 = 1.5 because
   // the axis is flipped again.
   EXPECT_NE(dot.find("\"1\" [\nlabel = \"  1   \"\npos = \"1,1.5\"\n];"), std::string::npos) << dot;
   EXPECT_NE(dot.find("\"5\" [\nlabel = \"  5   \"\npos = \"3,1.5\"\n];"), std::string::npos) << dot;
   EXPECT_NE(dot.find("\"7\" [\nlabel = \"  7   \"\n];"), std::string::npos) << dot;
   // An exclamation mark would pin a node. Without one the places are a starting point that the
   // engine may change.
   EXPECT_EQ(dot.find('!'), std::string::npos) << dot;
   EXPECT_EQ(seen.moves, (std::vector<std::string>{"1@100,25", "5@300,25", "1@100,25", "5@300,25"}));
}

TEST_F(HeldLayoutTest, AResetWhileTheProgramRunsEndsItAndTakesNothingFromIt)
{
   // SetUp has already logged a link, and the test ends by checking that nothing was logged.
   seen.lines.clear();
   hold_next(true);
   model->do_layout();
   ASSERT_TRUE(held.has_started());
   hold_next(false);
   // Calls the model's own reset, which empties the graph and ends the program. The model lives on
   // and still has to report that the layout is over.
   model->reset();
   // The end of the program is reported through the loop, so the model counts as running for a
   // while after the reset.
   ASSERT_TRUE(platform::pump_until([&] { return !model->is_layout_running(); }, 10s));
   ASSERT_EQ(started_pids().size(), 1u);
   EXPECT_TRUE(is_gone(started_pids()[0])) << "the program was ended";
   EXPECT_EQ(model->get_layout_count(), 0u);
   EXPECT_TRUE(seen.moves.empty());
   EXPECT_TRUE(seen.lines.empty());
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false}));
}

TEST_F(HeldLayoutTest, ALayoutAskedForAfterAResetRunsOnTheNewGraphAndTheEndedOneStaysUntaken)
{
   hold_next(true);
   model->do_layout();
   ASSERT_TRUE(held.has_started());
   // Lets the second program run through. The first is already waiting and is ended by the reset,
   // not released.
   hold_next(false);
   model->reset();
   model->on_node_added(nullptr, router(1, true));
   model->on_link_added(nullptr, router(1, true), router(5), 250, false);
   // the ended one has not reported yet
   ASSERT_TRUE(model->is_layout_running());
   // Asked for while the ended program is still counted as running, so this request has to wait
   // for that end and must not be lost with it.
   model->do_layout();
   ASSERT_TRUE(platform::pump_until([&] { return model->get_layout_count() == 1; }, 10s));
   EXPECT_FALSE(model->is_layout_running());
   auto const programs = started_pids();
   ASSERT_EQ(programs.size(), 2u);
   EXPECT_TRUE(is_gone(programs[0]));
   // The ended program adds no moves, and the rebuilt graph has the same two nodes, so one pair of
   // moves is expected.
   EXPECT_EQ(seen.moves, (std::vector<std::string>{"1@100,25", "5@200,75"})) << "only the new graph's layout";
   EXPECT_EQ(seen.layout_running, (std::vector<bool>{true, false}));
}

TEST_F(HeldLayoutTest, AModelThatGoesWhileItsProgramRunsEndsTheProgramAndHearsNothingLate)
{
   hold_next(true);
   model->do_layout();
   ASSERT_TRUE(held.has_started());
   // Destroys the model through its pointer, unlike model->reset(). The program must have ended by
   // the time this returns, since the check follows without any waiting.
   model.reset();
   ASSERT_EQ(started_pids().size(), 1u);
   EXPECT_TRUE(is_gone(started_pids()[0])) << "the program was ended with its model";
   EXPECT_TRUE(testsupport::deliver_posted());
   // No false follows, because the model is gone before the end of the layout could be told. A
   // late message must not reach the Recorder either.
   EXPECT_EQ(seen.layout_running, std::vector<bool>{true});
   EXPECT_FALSE(connection.connected());
}
