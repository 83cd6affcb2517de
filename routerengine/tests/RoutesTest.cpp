/*
 * Checks how routes are computed from neighbours and links. Hellos through on_neighbour_info
 * create neighbours and the node's own links, update_link adds links further away, and each change
 * is reflected in the route table at once. Costs are summed per hop from the hop metric; in these
 * tests 1 costs 1000, 2 costs 5000 and 4 costs 20000.
 */
#include "routerengine/tests/RouterFixture.h"

using namespace routertest;

class RoutesTest: public RouterFixture
{
protected:
   // A confirmed neighbour router: the first hello adds it, the second makes it a router.
   void neighbour_router(zarvelnet::InMemoryPort &port, std::uint16_t address, std::uint8_t metric)
   {
      router.on_neighbour_info(&port, address, true, metric, 60);
      router.on_neighbour_info(&port, address, true, metric, 60);
   }

   // Returns 0 when there is no route, so tests check the table's count as well to tell a missing
   // route from a wrong cost.
   std::uint32_t cost_to(std::uint16_t destination) const
   {
      auto it = router.get_routes().find(destination);
      return it == router.get_routes().end() ? 0 : it->second.cost;
   }
};

TEST_F(RoutesTest, ANeighbourConfirmedByHelloGetsALinkARouteAndLaterARouterRecord)
{
   // With the port's own metric at 0, the 1 given in the hello is the larger and decides the cost.
   p1.hop_metric = 0;
   router.on_neighbour_info(&p1, 2, true, 1, 60);
   auto const &n = router.get_neighbours().at(2);
   EXPECT_FALSE(n->is_new);
   EXPECT_FALSE(n->is_router) << "taken over at the next hello";
   EXPECT_EQ(n->hop_metric, 1) << "the larger of the given and the port's";
   EXPECT_TRUE(router.has_comms(3, "link added\",\"1\",\"2"));
   ASSERT_EQ(router.get_routes().count(2), 1u) << "a leaf is a destination";
   EXPECT_EQ(cost_to(2), 1000u);
   EXPECT_EQ(router.get_routers().count(2), 0u);
   EXPECT_EQ(router.get_last_neighbour_change().first, 1u);
   std::uint8_t const changes = router.get_change_count();

   // The second, identical hello turns the neighbour into a router and adds its record, which
   // counts as one change.
   router.on_neighbour_info(&p1, 2, true, 1, 60);
   EXPECT_EQ(router.get_routers().count(2), 1u);
   EXPECT_EQ(router.get_change_count(), std::uint8_t(changes + 1));
   EXPECT_EQ(router.get_last_neighbour_change().first, 3u);

   // Losing the neighbour takes its router record, its link and the route that depended on them.
   router.on_neighbour_lost(&p1, 2);
   EXPECT_TRUE(router.get_neighbours().empty());
   EXPECT_EQ(router.get_routers().count(2), 0u);
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"1\",\"2"));
   EXPECT_TRUE(router.get_routes().empty());
}

TEST_F(RoutesTest, RoutesPassOnlyThroughRoutersAtTheSummedCost)
{
   // A neighbour that is no router can be a destination but not a way through, so 3 can't be
   // reached behind it.
   router.on_neighbour_info(&p1, 2, false, 1, 60);
   router.update_link(2, 3, 2, 1, true);
   EXPECT_EQ(router.get_routes().count(3), 0u) << "2 is no router";
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"2\",\"3")) << "an unreachable end takes its link";

   neighbour_router(p1, 2, 1);
   // The link has to be given again, because the first attempt dropped it when 3 was unreachable.
   router.update_link(2, 3, 2, 1, true);
   ASSERT_EQ(router.get_routes().count(3), 1u);
   EXPECT_EQ(router.get_routes().at(3).neighbour, 2);
   EXPECT_EQ(router.get_routes().at(3).port, &p1);
   // 1000 for the first hop at metric 1 and 5000 for the second at metric 2.
   EXPECT_EQ(cost_to(3), 1000u + 5000u);
   EXPECT_EQ(router.expected_response_time(3), 6000u) << "a computed route goes before a static one";

   router.update_link(3, 2, 2, 3, true);
   // The two are 1 to 2 and 2 to 3; giving the ends in reverse updates the link and adds none.
   EXPECT_EQ(router.get_links().size(), 2u) << "the same link either way round";
   router.update_link(2, 3, 4, 3, true);
   EXPECT_EQ(cost_to(3), 1000u + 20000u) << "re-priced";
   // A hop metric of 0 takes the link away, and the route to 3 goes with it.
   router.update_link(3, 2, 0, 2, true);
   EXPECT_EQ(router.get_routes().count(3), 0u);
}

// Both ways to 5 cost 1000 + 5000 = 6000. Neighbour 2 wins although 4 was added first, so the
// choice doesn't depend on the order of arrival.
TEST_F(RoutesTest, EqualCostsGoThroughTheLowerAddressAndCheaperPathsWin)
{
   neighbour_router(p1, 4, 1);
   neighbour_router(p2, 2, 1);
   router.update_link(4, 5, 2, 1, true);
   router.update_link(2, 5, 2, 1, true);
   ASSERT_EQ(router.get_routes().count(5), 1u);
   EXPECT_EQ(router.get_routes().at(5).neighbour, 2);
   EXPECT_EQ(router.get_routes().at(5).port, &p2);
   // Brings the way through 4 down to 1000 + 1000 = 2000, and a lower cost outweighs the lower
   // address.
   router.update_link(4, 5, 1, 3, true);
   EXPECT_EQ(router.get_routes().at(5).neighbour, 4) << "strictly cheaper";
   EXPECT_EQ(cost_to(5), 2000u);
}
