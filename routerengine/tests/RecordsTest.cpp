/*
 * Checks the small records behind the router's tables: how a neighbour packs into sixteen bits,
 * what new records start with, and how verification times follow from intervals. No messages are
 * sent; the fixture supplies the ports, whose intervals a neighbour reads, and the clock it is
 * stamped from.
 */
#include "routerengine/routerhelpers/link_type.h"
#include "routerengine/routerhelpers/neighbour_type.h"
#include "routerengine/routerhelpers/route_type.h"
#include "routerengine/routerhelpers/router_type.h"

#include "routerengine/tests/RouterFixture.h"

using Qel::Zarvel::RouterHelpers::link_type;
using Qel::Zarvel::RouterHelpers::neighbour_type;
using Qel::Zarvel::RouterHelpers::route_type;
using Qel::Zarvel::RouterHelpers::router_type;

using RecordsTest = routertest::RouterFixture;

TEST_F(RecordsTest, NeighbourEntriesEncodeFlagMetricAndTwelveAddressBits)
{
   // The second argument is the hop metric, the third the address. The result is 0x8000 for a
   // router, plus 5 shifted left by twelve, 0x5000, plus 4094, 0xFFE.
   neighbour_type n(&p1, 5, 4094);
   n.is_router = true;
   EXPECT_EQ(n.encode(), 0xDFFE);
   n.physical_address = 4097;
   EXPECT_EQ(n.encode(), 0xD001) << "the address wraps to its low twelve bits";
   n.is_router = false;
   // 9 is 1001 in binary, so its low three bits leave 1. Without that mask the metric would spill
   // into the router flag.
   n.hop_metric = 9;
   EXPECT_EQ(n.encode(), 0x1001) << "only three metric bits";
}

TEST_F(RecordsTest, NewNeighbourIsUnconfirmedAndStampedNow)
{
   // Moves the clock first, so a stamp left at a fixed starting value would be noticed.
   bed.clock.advance(1234);
   neighbour_type n(&p1, 2, 7);
   EXPECT_TRUE(n.is_new);
   EXPECT_EQ(n.needs_hello, 1);
   EXPECT_FALSE(n.is_router);
   EXPECT_EQ(n.verify_interval, 0);
   EXPECT_EQ(n.hello_delay, 0u);
   EXPECT_EQ(n.last_heard, bed.clock.tick());
   EXPECT_EQ(n.hello_start, bed.clock.tick());
}

// Intervals are in seconds and the period in milliseconds. With 20 from the neighbour it is 20 *
// 2500 = 50000, with 60 from the port alone 60 * 3000 = 180000. With neither known it is 65535 *
// 2500 = 163837500.
TEST_F(RecordsTest, VerificationPeriodAndBeaconTest)
{
   struct Case { std::uint16_t neighbour_verify, port_verify, beacon; std::uint32_t period; bool beacon_within; };
   Case const cases[] = {
      {0, 60, 30, 180000, true},     // no interval from the neighbour: the port's three times
      {20, 60, 30, 50000, true},     // two and a half of the neighbour's
      {20, 60, 51, 50000, false},    // beacons too rare for that neighbour
      {20, 0, 50, 50000, true},
      {0, 0, 0, 163837500, true},    // both unknown: the longest
   };
   for(Case const &c: cases)
   {
      p1.verify_interval = c.port_verify;
      p1.beacon_interval = c.beacon;
      neighbour_type n(&p1, 1, 2);
      n.verify_interval = c.neighbour_verify;
      EXPECT_EQ(n.verification_period(), c.period) << c.neighbour_verify << "/" << c.port_verify;
      // The bound is inclusive: for a neighbour interval of 20, a beacon of 50 passes and 51 does
      // not.
      EXPECT_EQ(n.beacon_within_verify(), c.beacon_within) << c.beacon;
   }
}

TEST_F(RecordsTest, RouterLinkAndRouteRecords)
{
   router_type r(9, 4);
   EXPECT_EQ(r.address, 9);
   EXPECT_EQ(r.change_count, 4);
   EXPECT_TRUE(r.send_again && r.get_pending && r.exchange_allowed) << "a new record asks for a fetch and a whole-list send";
   EXPECT_FALSE(r.send_pending);
   EXPECT_EQ(r.last_exchange, 0u);

   link_type link(1, 2, 3);
   EXPECT_EQ(link.other_end(1), 2);
   EXPECT_EQ(link.other_end(2), 1);
   // An address that is at neither end gives 0.
   EXPECT_EQ(link.other_end(3), 0);
   EXPECT_TRUE(link.joins(2, 1));
   link.set_hop_metric(6);
   EXPECT_EQ(link.get_hop_metric(), 6);

   route_type none;
   EXPECT_EQ(none.port, nullptr);
   EXPECT_EQ(none.cost, 0u);
   route_type route(5, 6, &p1, 700);
   // The copy shares the port pointer; the port itself is neither copied nor owned by the route.
   route_type copy = route;
   EXPECT_EQ(copy.destination, 5);
   EXPECT_EQ(copy.neighbour, 6);
   EXPECT_EQ(copy.port, &p1);
   EXPECT_EQ(copy.cost, 700u);
}
