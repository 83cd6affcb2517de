// Networks of hundreds of nodes, laid out by the real Graphviz: the fitted
// view shows their shape, and a join moves the nodes already drawn little.
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <set>
#include <vector>

using namespace app_tests;

namespace
{
   // The demo's North with `nodes` nodes and `links` links in its place: a
   // random tree under the router and further links at random, as the
   // networks users follow have them.
   tdwlsim::Scenario big_scenario(std::uint16_t nodes, std::size_t links)
   {
      tdwlsim::Scenario rtn = demo_scenario();
      tdwlsim::ZarvelRouter &north = rtn.routers[0];
      north.nodes.clear();
      north.links.clear();
      // The node count is the seed, so a run with the same standard library builds the same
      // network again.
      std::mt19937 random(nodes);
      // For each node, the node directly under the router through which it is reached.
      std::map<std::uint16_t, std::uint16_t> via;
      std::set<std::pair<std::uint16_t, std::uint16_t>> made;
      // Adds a link unless it would join a node to itself or repeat a pair. The pair is stored
      // smaller address first, so 5-9 and 9-5 count as one. Only the first end can be marked as
      // the router, so the router has to be passed as a.
      auto link = [&](std::uint16_t a, std::uint16_t b) {
         if(a == b || !made.insert({std::min(a, b), std::max(a, b)}).second)
            return false;
         tdwlsim::ZarvelLink added;
         added.node1 = a;
         added.node1_is_router = a == north.address;
         added.node2 = b;
         added.response_time = 20 + (a + b) % 40;
         north.links.push_back(added);
         return true;
      };
      for(std::uint16_t i = 1; i <= nodes; ++i)
      {
         // Nodes 1 to 3 hang on the router, later ones on a random node with a smaller address.
         // That keeps the tree free of cycles and means via[parent] is already filled when it is
         // read.
         std::uint16_t const parent =
            i <= 3 ? north.address : std::uniform_int_distribution<std::uint16_t>(1, i - 1)(random);
         // A node under the router is its own via; others inherit it. If 7 hangs on 2, it gets via
         // 2, and so does a node that hangs on 7.
         via[i] = parent == north.address ? i : via[parent];
         link(parent, i);
         tdwlsim::ZarvelNode node;
         node.address = i;
         node.via_address = via[i];
         node.response_time = 20 + i % 50;
         char name[16];
         std::snprintf(name, sizeof(name), "D%03u", unsigned(i));
         node.device = Qel::StrUni(name);
         north.nodes.push_back(node);
      }
      std::uniform_int_distribution<std::uint16_t> any(1, nodes);
      // Draws until the count is reached, as link refuses self-links and repeats. The count must
      // not exceed the number of distinct pairs, or the loop would not end.
      while(north.links.size() < links)
         link(any(random), any(random));
      return rtn;
   }

   // Takes a copy, so sorting leaves the caller's values alone. With an even count it gives the
   // upper of the middle two: 3 for 1, 2, 3, 4. The values must not be empty.
   double median(std::vector<double> values)
   {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
   }
}

class BigNetwork: public AppFixture
{
protected:
   // Copies the positions by address, so that two layouts can be compared after the shapes have
   // moved. The cast skips shapes that are not nodes.
   std::map<std::uint16_t, Shapes::WorldPoint> positions()
   {
      std::map<std::uint16_t, Shapes::WorldPoint> rtn;
      for(auto const &shape: canvas->get_shapes())
      {
         if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
            rtn[node->get_address()] = node->get_position();
      }
      return rtn;
   }

   // Update paints at once what Refresh marked, so the checks and pictures that follow see a
   // painted canvas.
   void repaint()
   {
      canvas->Refresh();
      canvas->Update();
      testsupport::pump_wx();
   }

   // Follows the network, looks at it fitted and at 100 %, then joins one
   // node to it; the median move of the nodes drawn before, relative to the
   // graph's size.
   double join_moves(std::uint16_t nodes, std::size_t links)
   {
      start_server(big_scenario(nodes, links));
      open_frame();
      // One node more than asked for: the router. These checks are EXPECTs because an ASSERT
      // cannot be used in a function that returns a value.
      EXPECT_TRUE(laid_out_with(nodes + 1u, links)) << count_nodes() << " " << count_links();

      // fitted, the boxes shrink to show the network's shape
      repaint();
      wxSize const client = canvas->GetClientSize();
      // The summed box areas in pixels must fit into the canvas; overlapping boxes count in full.
      // The products are made in double so that they cannot overflow an int.
      double boxes = 0;
      for(auto const &shape: canvas->get_shapes())
      {
         if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
            boxes += double(node->get_screen_rect().width) * node->get_screen_rect().height;
      }
      EXPECT_LE(boxes, double(client.x) * client.y) << "the boxes at " << canvas->get_scale();
      // a node too small for its label tells it on hover
      std::ostringstream tip;
      canvas->find_node(7)->write_tooltip(tip);
      EXPECT_NE(tip.str().find("[7]"), std::string::npos) << tip.str();
      std::string const name = std::to_string(nodes) + "-nodes";
      dialog_tests::keep_picture(*frame, (name + "-fitted").c_str());
      // The fitted view is kept and put back after the look at 100 %, so that the join is measured
      // in it.
      Shapes::WorldPoint const fitted_origin = canvas->get_origin();
      double const fitted_scale = canvas->get_scale();
      canvas->zoom_about_centre(1.0);
      repaint();
      std::ostringstream full_size_tip;
      canvas->find_node(7)->write_tooltip(full_size_tip);
      EXPECT_EQ(full_size_tip.str(), "") << "its box shows it";
      dialog_tests::keep_picture(*frame, (name + "-at-100").c_str());
      canvas->set_scale(fitted_scale);
      canvas->set_origin(fitted_origin);

      // a node pinned and one selected before the join
      MyNode *const pinned = canvas->find_node(5);
      pinned->set_locked(true, true);
      MyNode *const chosen = canvas->find_node(7);
      canvas->set_selected_node(chosen);
      auto const before = positions();
      Shapes::WorldPoint const origin = canvas->get_origin();
      double const scale = canvas->get_scale();

      // The nodes have the addresses 1 to nodes, so this is the next free one, 301 after 300. It
      // is linked to the first node, which hangs directly on the router and so serves as its via.
      std::uint16_t const joined = nodes + 1;
      server->update_scenario([&](tdwlsim::Scenario &scenario) {
         auto &north = scenario.routers[0];
         tdwlsim::ZarvelNode node;
         node.address = joined;
         node.via_address = north.nodes[0].address;
         node.response_time = 30;
         node.device = Qel::StrUni("Joined");
         north.nodes.push_back(node);
         tdwlsim::ZarvelLink link;
         link.node1 = north.nodes[0].address;
         link.node2 = joined;
         link.response_time = 30;
         north.links.push_back(link);
      });
      EXPECT_TRUE(laid_out_with(nodes + 2u, links + 1));
      repaint();
      auto const after = positions();

      EXPECT_EQ(after.at(5), before.at(5)) << "the pinned node stays";
      EXPECT_EQ(canvas->get_selected_node(), chosen) << "still selected";
      EXPECT_EQ(canvas->get_origin(), origin) << "the view does not jump";
      EXPECT_EQ(canvas->get_scale(), scale);

      // The first position replaces these extremes. Without any position the size comes out
      // negative, which the check before the median catches.
      double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
      for(auto const &[address, p]: before)
      {
         left = std::min(left, p.x);
         right = std::max(right, p.x);
         top = std::min(top, p.y);
         bottom = std::max(bottom, p.y);
      }
      double const size = std::max(right - left, bottom - top);
      std::vector<double> moves;
      for(auto const &[address, p]: before)
      {
         // The pinned node is left out, since its move of zero would pull the median down.
         if(address == 5 || after.count(address) == 0)
            continue;
         moves.push_back(std::hypot(after.at(address).x - p.x, after.at(address).y - p.y) / size);
      }
      // Without a usable measurement the result is 1.0, which fails the callers' limit of 0.1
      // instead of passing as no movement.
      double const rtn = moves.empty() || !(size > 0) ? 1.0 : median(moves);
      std::printf("%u nodes, %zu links: after a join the median node moved %.4f of the graph's size\n",
         unsigned(nodes), links, rtn);
      return rtn;
   }
};

TEST_F(BigNetwork, OfThreeHundredNodesFittedShowsItsShapeAndAJoinMovesItsNodesLittle)
{
   // The limit is a tenth of the graph's longer side before the join: for a graph 2000 wide and
   // 1500 high, the median node may move less than 200.
   EXPECT_LT(join_moves(300, 434), 0.1);
}

TEST_F(BigNetwork, OfEightHundredNodesFittedShowsItsShapeAndAJoinMovesItsNodesLittle)
{
   EXPECT_LT(join_moves(800, 1170), 0.1);
}
