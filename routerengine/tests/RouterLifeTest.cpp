/*
 * Follows a router through its life: construction, the periodic report, address and leaf changes,
 * port and neighbour upkeep, and shutdown. Changing the address or the leaf mode drops what was
 * learned about neighbours, while setting the same value again changes nothing. After shutdown the
 * calls tried here are refused or ignored. Time-driven behaviour hangs on a single one-second
 * timer, so tests run the bed in whole seconds.
 */
#include "routerengine/tests/RouterFixture.h"

#include "testsupport/Exceptions.h"

using namespace routertest;

using RouterLifeTest = RouterFixture;

TEST_F(RouterLifeTest, ConstructionArmsTheSecondTimerAndNeedsATimerService)
{
   EXPECT_NE(router.get_timer_id(), 0u);
   EXPECT_EQ(bed.timers().interval_of(router.get_timer_id()), 1000u);
   // A null timer handle makes the constructor throw, and the message names the missing type.
   EXPECT_EQ(testsupport::what_of([] { zarvelnet::HookRouter r{Qel::SharedPtr<OneShot>()}; }),
             "attempt to reference null pointer of type class OneShot");
   EXPECT_LT(router.get_last_transaction_no(), 255);
}

// The first report comes at 1000 ms. At 601000 ms exactly 600000 have passed, which is not enough,
// so the second comes one tick later, at 602000 ms.
TEST_F(RouterLifeTest, TheFirstTickReportsAndTheNextReportComesAfterTenMinutes)
{
   // Counts debug lines and not reports; one report adds two of them.
   auto count_reports = [&] { return router.debug_from("Qel::Zarvel::Router").size(); };
   router.onOneShotFired(router.get_timer_id() + 1000);
   EXPECT_TRUE(router.debug.empty()) << "a foreign id changes nothing";
   bed.run_for(1000);
   ASSERT_FALSE(router.last_report().empty());
   std::size_t const first = count_reports();
   EXPECT_NE(router.get_timer_id(), 0u) << "armed again";
   bed.run_for(600000);
   EXPECT_EQ(count_reports(), first) << "600000 ms is not more than 600000";
   bed.run_for(1000);
   EXPECT_EQ(count_reports(), first + 2) << "start and stop of the second report";
}

// A second call must find nothing left to stop. The probe is still held by the test, so the router
// has to detach it, or it would keep a pointer to a router that no longer serves it.
TEST_F(RouterLifeTest, ShutDownStopsEverythingOnce)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5);
   ASSERT_TRUE(is_open(p));
   router.shut_down();
   router.shut_down();
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_EQ(p->get_router(), nullptr) << "detached";
   EXPECT_EQ(router.get_timer_id(), 0u);
   EXPECT_EQ(bed.timers().armed_count(), 0u) << "the probe's watchdog and the router's tick are gone";

   // Taken after shutdown, to show that neither the refused send nor the ignored arrival below
   // adds to the queue.
   std::size_t const pending = router.get_pending_messages().size();
   router.add_transaction(Qel::SharedPtr<Qel::Zarvel::ZarvelTran>(new zarvelnet::ProbeTran(&router, bed.timer(), 1, 5)));
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_FALSE(router.send_message(command(5, 1)));
   router.on_port_message(&p2, incoming(0, 7, 1, {0x99, 1}));
   router.set_own_address(9);
   EXPECT_EQ(router.get_own_address(), 1);
   EXPECT_EQ(router.get_pending_messages().size(), pending);
   EXPECT_FALSE(router.is_reachable(1));
   Qel::Zarvel::Router::message_handle out;
   EXPECT_FALSE(router.get_next_port_message(&p1, 5, out));
   bed.run_for(5000);
   // The test for an empty list comes first because back() on an empty vector is undefined.
   EXPECT_TRUE(router.debug_from("Qel::Zarvel::Router").empty() ||
               router.debug_from("Qel::Zarvel::Router").back() != "start debug report");
}

TEST_F(RouterLifeTest, SettingTheSameAddressKeepsEverythingAndZeroSaysNoGoodbye)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5);
   router.set_own_address(1);
   EXPECT_TRUE(p1.sent_at_once.empty());
   EXPECT_TRUE(is_open(p));
   EXPECT_TRUE(p->failures.empty());

   // A fresh router still has address 0, so taking address 3 is its first real one and there is no
   // old identity to take leave of.
   zarvelnet::HookRouter fresh{bed.timer()};
   zarvelnet::InMemoryPort port{bed.wire, fresh, "x"};
   fresh.set_own_address(3);
   EXPECT_TRUE(port.sent_at_once.empty()) << "no goodbye from address 0";
   EXPECT_EQ(fresh.get_routers().count(3), 1u) << "own router record";
}

// The goodbye has to leave before the address changes, since it must carry the old address 1.
// After that the transactions fail and the neighbours go.
TEST_F(RouterLifeTest, ANewAddressSaysGoodbyeOnLivePortsAndFailsEveryTransaction)
{
   router.add_static_route(5, &p1, 5);
   router.add_static_route(6, &p1, 6);
   auto const focused = probe(5);
   auto const waiting = probe(6);
   // The first probe holds the focus and the second waits for it, so both states are covered by
   // the address change.
   ASSERT_EQ(router.get_focus().get_rep(), focused.get_rep());
   p2.set_link_up(false);
   router.on_neighbour_heard(&p1, 5, false);
   std::uint8_t const changes = router.get_change_count();
   // Cleared so that the count of closes at the end covers the address change alone.
   router.tran_log.clear();

   router.set_own_address(2);
   ASSERT_EQ(p1.sent_at_once.size(), 1u);
   EXPECT_TRUE(p2.sent_at_once.empty()) << "only ports whose link is up";
   Message const &goodbye = *p1.sent_at_once[0];
   EXPECT_EQ(bytes_of(goodbye), (Bytes{13, 0}));
   EXPECT_EQ(goodbye.get_source(), 1);
   EXPECT_EQ(goodbye.get_physical_source(), 1) << "stamped like a broadcast";
   EXPECT_EQ(goodbye.get_destination(), 4095);
   EXPECT_EQ(goodbye.get_priority(), 3u);

   EXPECT_EQ(focused->failures, (std::vector<std::uint32_t>{1})) << "once, although focus and open";
   EXPECT_EQ(waiting->failures, (std::vector<std::uint32_t>{1}));
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_TRUE(router.get_focus_requests().empty());
   EXPECT_EQ(router.get_focus().get_rep(), nullptr);
   EXPECT_TRUE(router.get_neighbours().empty());
   // The count is eight bits wide and wraps from 255 to 0. The cast makes the expected value wrap
   // too, as changes + 1 is computed as an int.
   EXPECT_EQ(router.get_change_count(), std::uint8_t(changes + 1));
   EXPECT_EQ(router.get_routers().count(2), 1u);
   EXPECT_EQ(std::count(router.tran_log.begin(), router.tran_log.end(), "close 0"), 1) << "one close per transaction log";
}

TEST_F(RouterLifeTest, PortsAndStaticRoutes)
{
   // The fixture's ports are registered already, so this is a repeat and must not make a second
   // entry.
   router.add_port(&p1);
   EXPECT_EQ(router.get_ports().size(), 2u) << "added once";
   router.add_static_route(5, &p1, 50);
   router.add_static_route(5, &p2, 51);
   ASSERT_NE(router.find_route(5), nullptr);
   EXPECT_EQ(router.find_route(5)->port, &p1) << "the first route stays";
   EXPECT_EQ(router.find_route(5)->cost, 5000u) << "the port's worst-case response";
   EXPECT_TRUE(router.is_reachable(5));
   EXPECT_TRUE(router.is_reachable(4095));
   EXPECT_TRUE(router.is_reachable(1));
   EXPECT_FALSE(router.is_reachable(6));
   EXPECT_EQ(router.expected_response_time(5), 5000u);

   router.query_route_port(5);
   EXPECT_EQ(p1.queries, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{1, 5}}));

   router.on_neighbour_heard(&p2, 9, false);
   ASSERT_EQ(router.get_neighbours().count(9), 1u);
   EXPECT_EQ(router.expected_response_time(9), 5000u) << "a neighbour's port answers";

   // The refused address is the next hop 50, not the destination 5, so the router has to compare
   // it with the route's physical address.
   p1.refused.insert(50);
   router.check_port_neighbours(&p1);
   EXPECT_EQ(router.find_route(5), nullptr) << "a refused next hop takes its static route";
   router.add_static_route(5, &p2, 51);
   // Takes both things tied to p2: the static route to 5 and neighbour 9, heard on it above.
   router.remove_port(&p2);
   EXPECT_EQ(router.find_route(5), nullptr);
   EXPECT_TRUE(router.get_neighbours().empty());
   EXPECT_EQ(router.get_ports().size(), 1u);
   router.add_port(&p2);
}

// Only a real change of mode drops the neighbours and raises the change count, by one.
TEST_F(RouterLifeTest, LeafModeLosesNeighboursOnChange)
{
   router.on_neighbour_heard(&p1, 9, false);
   std::uint8_t const changes = router.get_change_count();
   router.set_leaf_node(false);
   EXPECT_EQ(router.get_neighbours().size(), 1u) << "no change, nothing lost";
   router.set_leaf_node(true);
   EXPECT_TRUE(router.get_is_leaf_node());
   EXPECT_TRUE(router.get_neighbours().empty());
   EXPECT_EQ(router.get_change_count(), std::uint8_t(changes + 1));
}

TEST_F(RouterLifeTest, NeighboursHeardOnPorts)
{
   // Set before the neighbour is heard, because the hello delay is worked out from it when the
   // record is made.
   p1.worst_case_response = 0;
   router.on_neighbour_heard(&p1, 9, true);
   auto const &n = router.get_neighbours().at(9);
   EXPECT_TRUE(n->is_new);
   EXPECT_EQ(n->needs_hello, 1);
   EXPECT_EQ(n->hello_delay, 0u) << "a port without a response time gives no delay";
   // Hearing the same neighbour on the same port with false withdraws the need for a hello and
   // keeps the record.
   router.on_neighbour_heard(&p1, 9, false);
   EXPECT_EQ(n->needs_hello, 0);
   // Replaces the record, so from here on the map is searched again instead of using n, which
   // refers to the old entry.
   router.on_neighbour_heard(&p2, 9, false);
   EXPECT_EQ(router.get_neighbours().at(9)->port, &p2) << "heard on another port: a new record";
   p2.refused.insert(10);
   router.on_neighbour_heard(&p2, 10, false);
   EXPECT_EQ(router.get_neighbours().count(10), 0u);
   router.reverify_port_neighbours(&p2);
   EXPECT_EQ(router.get_neighbours().at(9)->needs_hello, 1);
   // Verification sets the start back to 0, where a new record would carry the current clock.
   EXPECT_EQ(router.get_neighbours().at(9)->hello_start, 0u);
}
