/*
 * Drives a router through test ports on simulated time and checks how it sends, answers and gives
 * up hellos, and how it reacts to goodbyes, resets and unreachable reports. In the byte lists the
 * first byte is the command and the second the transaction number; an answer carries the command
 * plus 0x80, so 0x89 answers 9. Tests let time pass with run_for, feed bytes in with arrive, and
 * then look at the router's tables, its log and what the ports have sent.
 */
#include "routerengine/routerhelpers/HelloTran.h"
#include "routerengine/tests/RouterFixture.h"

#include <algorithm>

using namespace routertest;
using Qel::Zarvel::RouterHelpers::HelloTran;

using CommandsTest = RouterFixture;

// The neighbour's last_heard begins at the tick of hearing, 1000 ms before the checks, so its
// equality with the present tick shows that the skip stamped it anew. is_new must survive, as no
// answer has confirmed the node.
TEST_F(CommandsTest, AHelloOverAnOpenLinkThatIsNotUpIsSkippedAndCountsAsHeard)
{
   p1.set_link_up(false);
   router.on_neighbour_heard(&p1, 2, false);
   bed.clock.advance(400);
   bed.run_for(600);
   EXPECT_TRUE(logged(router, "open 0 Zarvel Hello: 2 requesting focus"));
   EXPECT_TRUE(logged(router, "status 0 skipped"));
   auto const &n = router.get_neighbours().at(2);
   EXPECT_EQ(n->needs_hello, 0);
   EXPECT_EQ(n->last_heard, platform::tick_count());
   EXPECT_TRUE(n->is_new) << "skipped, not confirmed";
   EXPECT_TRUE(p1.ready.empty()) << "nothing sent";
}

TEST_F(CommandsTest, AnUnconfirmedNeighbourGoesAtItsFirstFailedHelloAConfirmedOneAtTheFourthMark)
{
   router.on_neighbour_heard(&p1, 2, false);
   bed.run_for(1000);
   auto const hello = last_sent(p1, 9);
   // The transaction number is taken from the message itself, so any number passes and only the
   // other five bytes are really compared.
   EXPECT_EQ(hello, (Bytes{9, hello.at(1), 1, 1, 0, 60})) << "router, the port's metric and verify interval";
   EXPECT_TRUE(p1.sent.back()->get_port_bound());
   EXPECT_EQ(p1.sent.back()->get_physical_destination(), 2);
   // The watchdog takes the expected response of 5000, a quarter of it and the hello's own 1000,
   // 7250 in all. At 7249 the neighbour must still be there, and one millisecond later it is gone.
   bed.run_for(7249); // 5000 + 1250 + 1000
   EXPECT_EQ(router.get_neighbours().count(2), 1u);
   bed.run_for(1);
   EXPECT_EQ(router.get_neighbours().count(2), 0u);
   EXPECT_TRUE(logged(router, "status 0 failed"));

   // Confirmed: a hello is still due; each failure marks it once more.
   router.on_neighbour_info(&p2, 3, true, 1, 60);
   ASSERT_EQ(router.get_neighbours().at(3)->needs_hello, 1);
   int most = 0;
   // At most 400 steps of 100 ms, 40 seconds, which leaves room for three watchdogs of 7250 ms and
   // the waits between them.
   for(int i = 0; i < 400 && router.get_neighbours().count(3) != 0; ++i)
   {
      most = std::max<int>(most, router.get_neighbours().at(3)->needs_hello);
      bed.run_for(100);
   }
   EXPECT_EQ(router.get_neighbours().count(3), 0u);
   // The mark starts at 1 and two failures bring it to 3. The third makes it 4 and removes the
   // neighbour in the same call, so 4 is not seen from outside.
   EXPECT_EQ(most, 3);
   EXPECT_EQ(of_type(p2.sent, 9).size(), 3u);
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"1\",\"3"));
}

// Two and a half times 60 seconds is 150000 ms, less than three times the port's own 60. Silence
// of exactly that length is still allowed, so the log must stay empty until the next second has
// passed.
TEST_F(CommandsTest, ANeighbourSilentLongerThanItsPeriodIsGreetedAgain)
{
   confirmed(p1, 2, false);
   ASSERT_EQ(router.get_neighbours().at(2)->verification_period(), 150000u);
   bed.run_for(150000);
   EXPECT_TRUE(router.tran_log.empty());
   bed.run_for(1000);
   EXPECT_TRUE(logged(router, "open 0 Zarvel Hello: 2 requesting focus"));
}

TEST_F(CommandsTest, OnlyAHelloAnswerCompletesTheHello)
{
   router.on_neighbour_heard(&p1, 2, false);
   bed.run_for(1000);
   std::uint8_t const n = last_sent(p1, 9).at(1);
   // 0x8A has the right number and sender but answers command 10, not 9, so the transaction stays
   // open and its watchdog keeps running.
   arrive(p1, 2, {0x8A, n});
   EXPECT_EQ(router.get_transactions().size(), 1u) << "still waiting";
   EXPECT_FALSE(router.get_maintenance_tran()->is_closing());
   bed.run_for(7250);
   EXPECT_TRUE(logged(router, "status 0 failed")) << "the watchdog decides";

   // Too short for its fields: logged, closed, the neighbour left as it was.
   router.on_neighbour_heard(&p1, 3, false);
   bed.run_for(1000);
   std::uint8_t const m = last_sent(p1, 9).at(1);
   // Only the router flag is there. Reading the metric throws, so the hello closes before the
   // record is changed and the neighbour stays new.
   arrive(p1, 3, {0x89, m, 1});
   EXPECT_FALSE(router.debug_from("Qel::Zarvel::RouterHelpers::HelloTran").empty());
   EXPECT_TRUE(router.get_maintenance_tran()->is_closing());
   EXPECT_TRUE(router.get_neighbours().at(3)->is_new);

   // The constructor reads the neighbour's address and must throw on the empty handle.
   EXPECT_THROW(HelloTran(&router, bed.timer(), Qel::SharedPtr<Qel::Zarvel::RouterHelpers::neighbour_type>(), false, nullptr),
                Qel::SharedPtrException<Qel::Zarvel::RouterHelpers::neighbour_type>);
}

TEST_F(CommandsTest, AHelloFromAnUnknownNodeIsAnsweredAndMakesARouterOnlyAtItsNextHello)
{
   // Command 9 with number 7 from a router with metric 3 and a verify interval of 20 seconds. The
   // answer must repeat the 7 but carry this router's own metric 1 and interval 60.
   arrive(p1, 2, {9, 7, 1, 3, 0, 20});
   auto const &n = router.get_neighbours().at(2);
   EXPECT_FALSE(n->is_router);
   EXPECT_FALSE(n->is_new);
   EXPECT_EQ(n->hop_metric, 3) << "the larger of its and the port's";
   EXPECT_EQ(n->verify_interval, 20);
   EXPECT_EQ(router.get_routers().count(2), 0u);
   bed.settle();
   auto const answers = of_type(p1.sent, 0x89);
   ASSERT_EQ(answers.size(), 1u);
   EXPECT_EQ(bytes_of(*answers[0]), (Bytes{0x89, 7, 1, 1, 0, 60}));
   EXPECT_TRUE(answers[0]->get_port_bound());
   EXPECT_EQ(answers[0]->get_physical_destination(), 2);
   ASSERT_NE(router.get_maintenance_tran().get_rep(), nullptr) << "our own hello follows at once";
   EXPECT_EQ(router.get_maintenance_tran()->get_destination(), 2);

   // The same node greets again under number 8. Only now does its router flag count, and a router
   // record appears beside the neighbour.
   arrive(p1, 2, {9, 8, 1, 3, 0, 20});
   EXPECT_TRUE(n->is_router);
   EXPECT_EQ(router.get_routers().count(2), 1u);

   // Refused by the port, or from physical address 0: no neighbour, no answer.
   p2.refused.insert(5);
   router.on_port_message(&p2, incoming(0, 5, 1, {9, 1, 1, 1, 0, 60}, 0, 5));
   router.on_port_message(&p2, incoming(0, 6, 1, {9, 1, 1, 1, 0, 60}, 0, 0));
   router.on_neighbour_heard(&p2, 0, true);
   bed.settle();
   EXPECT_EQ(router.get_neighbours().count(5), 0u);
   EXPECT_EQ(router.get_neighbours().count(0), 0u);
   EXPECT_TRUE(of_type(p2.sent, 0x89).empty());
}

TEST_F(CommandsTest, HelloRequestsAndPortHelloRequests)
{
   // No time is run between the request and the check, so the hello has to leave while the request
   // is being handled.
   arrive(p2, 3, {14, 0});
   ASSERT_EQ(router.get_neighbours().count(3), 1u);
   EXPECT_TRUE(router.get_neighbours().at(3)->is_new);
   EXPECT_EQ(last_sent(p2, 9).size(), 6u) << "the hello goes at once";

   confirmed(p1, 2, false);
   arrive(p1, 2, {14, 0});
   EXPECT_EQ(router.get_neighbours().at(2)->needs_hello, 1);

   zarvelnet::InMemoryPort port1{bed.wire, router, "port1"};
   heard_route(9, p2, 9);
   // The name runs up to a 0 byte and matches port1 whatever its case. The answer 0x96 repeats the
   // number 4 and ends in 1 for a port that was found.
   arrive(p2, 9, {22, 4, 'P', 'O', 'R', 'T', '1', 0});
   ASSERT_EQ(port1.sent_at_once.size(), 1u);
   auto const &request = *port1.sent_at_once[0];
   EXPECT_EQ(bytes_of(request).at(0), 14);
   EXPECT_EQ(request.get_source(), 1);
   EXPECT_EQ(request.get_destination(), 4095);
   EXPECT_EQ(request.get_physical_source(), 1) << "stamped as the goodbye is";
   EXPECT_EQ(last_sent(p2, 0x96), (Bytes{0x96, 4, 1}));
   // The start of a name is not enough: "port" does not find port1, so the answer ends in 0 and
   // the port sends nothing more.
   arrive(p2, 9, {22, 5, 'p', 'o', 'r', 't', 0});
   EXPECT_EQ(last_sent(p2, 0x96), (Bytes{0x96, 5, 0}));
   EXPECT_EQ(port1.sent_at_once.size(), 1u);
   arrive(p2, 9, {22, 6, 'p', '1'});
   EXPECT_EQ(of_type(p2.sent, 0x96).size(), 2u) << "a name without its end is dropped";
}

TEST_F(CommandsTest, AGoodbyeDropsTheNeighbourAndTellsItsPort)
{
   confirmed(p1, 2, true);
   // The source address 2 is that of a real neighbour, but the physical source is 0. The goodbye
   // has to be judged by the physical one and so changes nothing.
   router.on_port_message(&p1, incoming(0, 2, 1, {13, 0}, 0, 0));
   EXPECT_EQ(router.get_neighbours().count(2), 1u) << "physical address 0 is no one";
   arrive(p1, 2, {13, 0});
   EXPECT_EQ(p1.goodbyes, (std::vector<std::uint16_t>{2}));
   EXPECT_EQ(router.get_neighbours().count(2), 0u);
   EXPECT_EQ(router.get_routers().count(2), 0u);
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"1\",\"2"));
}

TEST_F(CommandsTest, AVerifyOnlyResetMarksEveryNeighbourAndRecord)
{
   confirmed(p1, 2, true);
   confirmed(p2, 3, false);
   // Cleared first, so that finding them set afterwards can only be the work of the reset.
   for(auto const &[address, record]: router.get_routers())
      record->get_pending = record->send_again = false;
   // The third byte, 1, asks for verification only. Neighbours and records stay in their tables
   // and are merely marked, while the two-byte form in the next test drops them.
   arrive(p2, 3, {12, 0, 1});
   EXPECT_EQ(router.get_neighbours().at(2)->needs_hello, 1);
   EXPECT_EQ(router.get_neighbours().at(3)->needs_hello, 1);
   EXPECT_TRUE(router.get_routers().at(2)->get_pending);
   EXPECT_TRUE(router.get_routers().at(2)->send_again);
   ASSERT_NE(router.get_maintenance_tran().get_rep(), nullptr);
   EXPECT_EQ(router.get_maintenance_tran()->get_destination(), 2) << "the lowest address first";
}

TEST_F(CommandsTest, AFullResetFailsEveryTransactionAndEmptiesTheQueue)
{
   confirmed(p1, 2, true);
   confirmed(p2, 3, false);
   // The ports stop collecting, so that a message is still queued when the reset arrives. Two
   // probes are open by then, but only one message is pending.
   p1.collect = p2.collect = false;
   auto const first = probe(2);
   auto const second = probe(3);
   ASSERT_EQ(router.get_pending_messages().size(), 1u);
   std::uint8_t const changes = router.get_change_count();
   arrive(p2, 3, {12, 0});
   // Each probe must hear of its failure exactly once, with code 1, and be gone without any time
   // having been run.
   EXPECT_EQ(first->failures, (std::vector<std::uint32_t>{1}));
   EXPECT_EQ(second->failures, (std::vector<std::uint32_t>{1}));
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_TRUE(router.get_pending_messages().empty());
   EXPECT_TRUE(router.get_focus_requests().empty());
   EXPECT_EQ(router.get_focus().get_rep(), nullptr);
   EXPECT_TRUE(router.get_neighbours().empty());
   // The change count is a single byte, so the sum is cut to eight bits as well: from 254 it would
   // go on to 1.
   EXPECT_EQ(router.get_change_count(), std::uint8_t(changes + 3)) << "two losses and the reset";
   EXPECT_EQ(router.debug_from("Qel::Zarvel::Router::on_reset_routes_cmd"),
             (std::vector<std::string>{"Cancelling all transactions"}));
   EXPECT_TRUE(logged(router, "close 0"));
   EXPECT_TRUE(logged(router, "close 1"));
}

TEST_F(CommandsTest, AFocusRequestOnADownLinkOfALimitingPortDelaysItsHellosAMinute)
{
   // Node 5 is reached through neighbour 2, while neighbour 3 merely shares the port. Checking
   // both shows that the delay covers the port's neighbours and not just the next hop.
   heard_route(5, p1, 2);
   router.on_neighbour_heard(&p1, 3, false);
   router.on_neighbour_heard(&p1, 3, false);
   p1.limits = true;
   p1.set_link_up(false);
   std::uint32_t const now = platform::tick_count();
   probe(5);
   auto const &n = router.get_neighbours().at(3);
   EXPECT_EQ(n->needs_hello, 1);
   EXPECT_EQ(n->hello_start, now);
   EXPECT_EQ(n->hello_delay, 60000u);
   auto const &next = router.get_neighbours().at(2);
   EXPECT_EQ(next->hello_delay, 60000u) << "the route's next hop as well";
   // Which the focus hand-out greets at once, forced over the down link:
   // its hello waits in the queue for the link.
   ASSERT_NE(router.get_maintenance_tran().get_rep(), nullptr);
   EXPECT_EQ(router.get_maintenance_tran()->get_destination(), 2);
   EXPECT_EQ(router.count_port_messages(&p1, 2), 1u);
}

TEST_F(CommandsTest, AnUnreachableReportReverifiesThePassingNeighbourAndFetchesTheReportersList)
{
   confirmed(p1, 2, true);
   // The change count 1, then two entries: 0x9001 and 0x9006 are routers 1 and 6, each with metric
   // 1. Neighbour 2 thus reports 6, which gives the route checked below.
   Bytes const list{1, 0x90, 0x01, 0x90, 0x06};
   router.on_neighbour_list(2, message_handle(new Message(list.data(), 5, 0, true)), 0);
   ASSERT_EQ(router.get_routes().count(6), 1u);
   for(auto const &[address, record]: router.get_routers())
      record->get_pending = record->send_again = record->send_pending = false;
   // The report comes from node 6 but was passed on by neighbour 2. Neighbour 2 gets the new
   // hello, and the record of 6 is marked for a fetch.
   router.on_port_message(&p1, incoming(0, 6, 1, {0x81, 0, 1, 0x00, 0x09, 0x00, 0x01}, 0, 2));
   EXPECT_EQ(router.get_neighbours().at(2)->needs_hello, 1);
   EXPECT_TRUE(router.get_routers().at(6)->get_pending);

   bed.run_for(1000);
   Bytes const hello = last_sent(p1, 9);
   // The hello is answered first. The 10 ms that follow let its transaction be removed, after
   // which the fetch to 6 can go out through the same port.
   arrive(p1, 2, {0x89, hello.at(1), 1, 1, 0, 60});
   bed.run_for(10);
   auto const fetches = of_type(p1.sent, 11);
   ASSERT_EQ(fetches.size(), 1u);
   EXPECT_EQ(fetches[0]->get_destination(), 6);
}
