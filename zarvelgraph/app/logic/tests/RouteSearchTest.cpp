/*
 * Runs find_least_cost_route over small hand-made networks and compares the flags, the cost total
 * and the links it returns. A link is two addresses and a cost. The result names links by their
 * index in the vector passed in, listed from the target back to the start, so reordering a link
 * list changes the expected values.
 */
#include "zarvelgraph/app/logic/RouteSearch.h"

#include <gtest/gtest.h>

using ZarvelGraph::RouteLink;
using ZarvelGraph::RouteNode;
using ZarvelGraph::find_least_cost_route;

namespace
{
   // Marks every address as a router, so a route may pass through any of them; a test that needs a
   // leaf builds its nodes by hand.
   std::vector<RouteNode> routers(std::initializer_list<std::uint16_t> addresses)
   {
      std::vector<RouteNode> rtn;
      for(auto a: addresses)
         rtn.push_back(RouteNode{a, true});
      return rtn;
   }
}

TEST(RouteSearch, SumsTheLinksOfTheCheapestRoute)
{
   auto const nodes = routers({1, 5, 12});
   std::vector<RouteLink> const links{{1, 5, 250}, {5, 12, 500}};
   auto const route = find_least_cost_route(nodes, links, 1, 12);
   EXPECT_TRUE(route.reached);
   EXPECT_TRUE(route.complete);
   EXPECT_EQ(route.total, 750u);
   EXPECT_EQ(route.links, (std::vector<std::size_t>{1, 0})) << "walked back from the target";

   // The link {5, 12} is used from 12 to 5 here: a link serves both directions.
   auto const back = find_least_cost_route(nodes, links, 12, 5);
   EXPECT_EQ(back.total, 500u);
   EXPECT_EQ(back.links, std::vector<std::size_t>{1});

   // a dearer direct link loses to the two cheap hops
   std::vector<RouteLink> const with_direct{{1, 12, 800}, {12, 5, 500}, {5, 1, 250}};
   auto const cheaper = find_least_cost_route(nodes, with_direct, 1, 12);
   EXPECT_EQ(cheaper.total, 750u);
   EXPECT_EQ(cheaper.links, (std::vector<std::size_t>{1, 2})) << "two hops of 750 in all beat one of 800";
}

TEST(RouteSearch, PassesThroughRoutersOnly)
{
   std::vector<RouteNode> nodes{{1, true}, {7, false}, {12, true}, {20, false}};
   std::vector<RouteLink> const links{{1, 7, 10}, {7, 12, 10}, {12, 20, 5}};
   auto const through_leaf = find_least_cost_route(nodes, links, 1, 12);
   // 7 is not a router, so 1-7-12 is refused although both links exist and no other way joins 1 to
   // 12.
   EXPECT_FALSE(through_leaf.reached);
   EXPECT_TRUE(through_leaf.links.empty());

   // a leaf may end a route, and start one
   EXPECT_EQ(find_least_cost_route(nodes, links, 12, 20).total, 5u);
   EXPECT_EQ(find_least_cost_route(nodes, links, 20, 12).total, 5u);
   EXPECT_EQ(find_least_cost_route(nodes, links, 7, 12).total, 10u);

   EXPECT_FALSE(find_least_cost_route(nodes, {}, 1, 12).reached) << "no links";
}

TEST(RouteSearch, EqualCostsGoToTheHopSettledFirst)
{
   // 1 reaches 12 through 3 or through 4 at equal cost; 3 is settled first
   // (equal distance, lower address), and only a strictly shorter distance
   // moves 12's predecessor
   auto const nodes = routers({1, 3, 4, 12});
   std::vector<RouteLink> const links{{1, 4, 10}, {1, 3, 10}, {4, 12, 10}, {3, 12, 10}};
   auto const route = find_least_cost_route(nodes, links, 1, 12);
   EXPECT_EQ(route.total, 20u);
   // Link 3 is {3, 12} and link 1 is {1, 3}. The links over 4 stand earlier in the list, so their
   // order there does not decide the tie.
   EXPECT_EQ(route.links, (std::vector<std::size_t>{3, 1}));
}

TEST(RouteSearch, HugeCostsNeitherWrapNorLoop)
{
   auto const nodes = routers({1, 2, 3});
   std::vector<RouteLink> const links{{1, 2, 4294967295u}, {2, 3, 4294967295u}, {3, 1, 4294967295u}};
   auto const route = find_least_cost_route(nodes, links, 1, 3);
   // The way over 2 costs 8589934590. Summed in 32 bits that would wrap to 4294967294, one less
   // than the direct link, and win wrongly.
   EXPECT_EQ(route.total, 4294967295u) << "direct";
   std::vector<RouteLink> const chain{{1, 2, 4294967295u}, {2, 3, 4294967295u}};
   auto const long_way = find_least_cost_route(nodes, chain, 1, 3);
   EXPECT_TRUE(long_way.complete);
   EXPECT_EQ(long_way.total, 8589934590u);

   // the start, once settled, is not relaxed again: no predecessor cycle
   std::vector<RouteLink> const zero{{1, 2, 0}, {2, 1, 0}, {2, 3, 0}};
   // Two free links join 1 and 2, so either gives the same total; the check is on the number of
   // links, not on which.
   auto const free_route = find_least_cost_route(nodes, zero, 1, 3);
   EXPECT_TRUE(free_route.complete);
   EXPECT_EQ(free_route.links.size(), 2u);
}
