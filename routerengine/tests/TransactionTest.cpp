/*
 * Drives a router with probe transactions over a test port and simulated time, checking the life
 * of a transaction from focus to removal. A probe sends its command when it gets the focus, a
 * watchdog runs from the last message sent, and closing removes the transaction 10 ms later. The
 * tests step time to one millisecond before a deadline and then onto it, so both an early and a
 * late firing fail. Later tests cover the terminator that follows the last transaction on a link
 * that needs closing, and the supply of transaction numbers for an address.
 */
#include "routerengine/routerhelpers/TerminateTran.h"
#include "routerengine/tests/RouterFixture.h"

#include "testsupport/Exceptions.h"

#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"

#include <algorithm>

using namespace routertest;
using zarvelnet::ProbeTran;

using TransactionTest = RouterFixture;

// The wait is the worst-case response, a quarter of it and the transaction's own time-out: 40000 +
// 10000 + 1000 = 51000.
TEST_F(TransactionTest, WatchdogIsResponseAndAQuarterPlusTheTimeOutCappedWhereTheRouteLimits)
{
   p1.worst_case_response = 40000;
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5, 1000);
   EXPECT_EQ(p->watchdog_interval(), 51000u);
   bed.settle();
   // Has to stop the test on failure, because sent[0] is indexed below.
   ASSERT_EQ(p1.sent.size(), 1u) << "sent on the focus";
   EXPECT_EQ(bed.timers().interval_of(p->get_watchdog_id()), 51000u);
   EXPECT_EQ(p1.sent[0]->get_response_time(), 51000u) << "the port learns the wait";
   EXPECT_NE(std::find(router.tran_log.begin(), router.tran_log.end(), "time-out 0 51000"), router.tran_log.end());
   EXPECT_NE(std::find(router.tran_log.begin(), router.tran_log.end(), "sent 0"), router.tran_log.end());
   // The same open transaction now answers 35000, so the interval is worked out anew on a call and
   // the cap follows the port's current state.
   p1.limits = true;
   EXPECT_EQ(p->watchdog_interval(), 35000u);
   // Address 77 has no route, so it adds no response time: the wait would be 0 + 0 + 40000, and
   // the cap brings it to 35000.
   EXPECT_EQ(router.expected_response_time(77), 0u);
   ProbeTran unrouted(&router, bed.timer(), 1, 77);
   unrouted.set_time_out(40000);
   EXPECT_EQ(unrouted.watchdog_interval(), 35000u) << "no route limits time-outs";
}

// With a time-out of 0 no timer is armed, so a waiting transaction would hold the focus for good.
// The router's periodic check sees a focus that is no longer valid, fails it with code 3 and lets
// the focus go.
TEST_F(TransactionTest, WithoutTimeOutNoWatchdogAndTheTickFailsTheFocus)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5, 0);
   bed.settle();
   ASSERT_EQ(p1.sent.size(), 1u);
   EXPECT_EQ(p->get_watchdog_id(), 0u);
   EXPECT_TRUE(p->is_waiting());
   EXPECT_FALSE(p->is_focus_valid());
   bed.run_for(1000);
   EXPECT_EQ(p->failures, (std::vector<std::uint32_t>{3}));
   auto const lines = router.debug_from("Qel::Zarvel::Router::onOneShotFired");
   EXPECT_NE(std::find(lines.begin(), lines.end(), "current focus invalid"), lines.end());
   EXPECT_EQ(router.get_focus().get_rep(), nullptr);
}

// A second send 5000 ms after the first must push the deadline back. Counted from the first
// message, the watchdog would fire 2250 ms into the next wait; restarted, it fires at exactly
// 7250.
TEST_F(TransactionTest, WatchdogRunsFromTheLastSentMessage)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5, 1000); // 5000 + 1250 + 1000
   bed.settle();
   std::uint32_t const watchdog = p->get_watchdog_id();
   ASSERT_NE(watchdog, 0u);
   bed.run_for(5000);
   p->send_command();
   bed.settle();
   EXPECT_EQ(p->get_watchdog_id(), watchdog) << "restarted, not armed twice";
   EXPECT_EQ(bed.timers().elapsed(watchdog), 0u);
   bed.run_for(7249);
   EXPECT_TRUE(p->failures.empty());
   bed.run_for(1);
   EXPECT_EQ(p->failures, (std::vector<std::uint32_t>{3}));
   // One entry for two sends: the first start is not logged as a reset, only the restart is.
   auto const lines = router.debug_from("reset transaction watchdog");
   EXPECT_EQ(lines, (std::vector<std::string>{"Probe\",\"5"}));
}

// The second close must neither arm another timer nor move the first one, so removal comes 10 ms
// after the first call and is recorded once.
TEST_F(TransactionTest, CloseTwiceRemovesOnceTenMillisecondsLater)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5);
   p->close();
   // Taken after the first close, so an unchanged count shows that the second armed nothing.
   std::size_t const arms = bed.timers().arms();
   p->close();
   EXPECT_EQ(bed.timers().arms(), arms);
   EXPECT_TRUE(p->is_closing());
   bed.run_for(9);
   EXPECT_TRUE(is_open(p));
   bed.run_for(1);
   EXPECT_FALSE(is_open(p));
   EXPECT_EQ(router.closed.size(), 1u);
   bed.run_for(100);
   EXPECT_EQ(router.closed.size(), 1u);
}

// The refusal is reported by a timer and not from inside the send, so the probe is not called back
// while still in its own send. Failure code 1 comes at 50 ms and removal 10 ms after that.
TEST_F(TransactionTest, ARefusedMessageStaysQueuedAndFailsWithOneAfterFiftyMilliseconds)
{
   auto const p = probe(77);
   ASSERT_EQ(p->commands.size(), 1u) << "no route: the focus comes at once";
   // The message stays with the transaction until removal, although it can't be routed.
   EXPECT_EQ(p->get_queued_messages().size(), 1u);
   EXPECT_TRUE(p->failures.empty()) << "not during send_message";
   bed.run_for(49);
   EXPECT_TRUE(p->failures.empty());
   bed.run_for(1);
   EXPECT_EQ(p->failures, (std::vector<std::uint32_t>{1}));
   bed.run_for(10);
   EXPECT_FALSE(is_open(p));
   EXPECT_TRUE(p->get_queued_messages().empty()) << "flushed at removal";
}

// Matching needs both the number in the second body byte and the source address. The first message
// carries the right number from address 6 and must be ignored; the second comes from 5 and is
// delivered.
TEST_F(TransactionTest, AnAnswerReachesItsTransactionByNumberAndSource)
{
   router.add_static_route(5, &p1, 5);
   auto const p = probe(5);
   bed.settle();
   std::uint8_t const n = p->get_transaction_no();
   router.on_port_message(&p1, incoming(0, 6, 1, {0x99, n}));
   EXPECT_TRUE(p->answers.empty()) << "another source";
   router.on_port_message(&p1, incoming(0, 5, 1, {0x99, n, 42}));
   ASSERT_EQ(p->answers.size(), 1u);
   // Reading starts after the two leading bytes, so the first byte read is the payload 42.
   EXPECT_EQ(p->answers[0]->read_byte(), 42);
   EXPECT_NE(std::find(router.tran_log.begin(), router.tran_log.end(), "received 0"), router.tran_log.end());
}

// The holder keeps the focus even when requests of higher priority arrive; priority only orders
// those waiting. Requests made as low (1), high1 (3), high2 (3) wait as high1, high2, low.
TEST_F(TransactionTest, FocusGoesHighestPriorityFirstAndFirstComeWithinOne)
{
   router.add_static_route(5, &p1, 5);
   auto const holder = probe(5, 1000, 1);
   // The holder must not give up the focus by itself, or the queue would move before it is
   // examined.
   holder->close_on_answer = false;
   auto const low = probe(5, 1000, 1);
   auto const high1 = probe(5, 1000, 3);
   auto const high2 = probe(5, 1000, 3);
   ASSERT_EQ(router.get_focus().get_rep(), holder.get_rep());
   std::vector<Qel::Zarvel::ZarvelTran *> order;
   for(auto const &r: router.get_focus_requests())
      order.push_back(r.get_rep());
   EXPECT_EQ(order, (std::vector<Qel::Zarvel::ZarvelTran *>{high1.get_rep(), high2.get_rep(), low.get_rep()}));
   // The focus passes on within this call, with no time run in between.
   holder->finish();
   EXPECT_EQ(router.get_focus().get_rep(), high1.get_rep());
   EXPECT_EQ(router.debug_from("Current Focus").front(), "Probe\",\"5");
   EXPECT_EQ(router.debug_from("Transaction focus start").back(),
             "Probe\",\"5\",\"" + std::to_string(high1->get_transaction_no()));
}

// The terminator belongs to the address, not to a transaction: closing a while b is open brings
// none, and closing b does. It closes as soon as its empty message is sent, and its own removal
// must not start another, or the link would never come to rest.
TEST_F(TransactionTest, ClosingTheLastTransactionOnALinkThatNeedsClosingSendsTheTerminator)
{
   p1.needs_closing = true;
   router.add_static_route(5, &p1, 5);
   auto const a = probe(5);
   auto const b = probe(5);
   a->finish();
   bed.run_for(10);
   EXPECT_EQ(router.get_transactions().size(), 1u) << "another transaction to 5 is open";
   // Drops what the probes sent, so the single message found below is the terminator's.
   p1.sent.clear();
   b->finish();
   bed.run_for(10);
   ASSERT_EQ(router.get_transactions().size(), 1u);
   auto const terminator = router.get_transactions().begin()->second;
   EXPECT_TRUE(terminator->is_terminator());
   EXPECT_EQ(terminator->get_priority(), 3u);
   EXPECT_TRUE(terminator->is_closing()) << "sent at once on the focus";
   ASSERT_EQ(p1.sent.size(), 1u);
   Message const &last = *p1.sent[0];
   EXPECT_EQ(last.length(), 0u);
   EXPECT_TRUE(last.get_link_must_be_up());
   EXPECT_EQ(last.get_response_time(), 10000u);
   EXPECT_EQ(last.get_expect_more(), 0u);
   EXPECT_TRUE(terminator->get_queued_messages().empty());
   bed.run_for(10);
   EXPECT_TRUE(router.get_transactions().empty()) << "the terminator does not bring another";
   Qel::OStrAscStream name;
   terminator->format_name(name);
   EXPECT_EQ(name.str(), "Terminate\",\"5");
}

// A terminator that can't get the focus must not wait for ever. It is created when the probe is
// removed, gives up 40000 ms later (39990 + 10) and is gone after the usual 10 ms.
TEST_F(TransactionTest, TerminatorClosesUnsentWithoutFocusInFortySeconds)
{
   p1.needs_closing = true;
   router.add_static_route(5, &p1, 5);
   router.add_static_route(6, &p1, 6);
   Qel::SharedPtr<ProbeTran> const holder(new ProbeTran(&router, bed.timer(), 1, 6));
   // The holder sits on the focus without sending, so a message at the port could only come from
   // the probe or the terminator.
   holder->send_on_focus = false;
   router.add_transaction(holder);
   ASSERT_EQ(router.get_focus().get_rep(), holder.get_rep());
   auto const first = probe(5);
   first->finish();
   bed.run_for(10);
   ASSERT_EQ(router.get_transactions().size(), 2u) << "the holder and the terminator";
   bed.run_for(39990);
   EXPECT_EQ(router.get_transactions().size(), 2u);
   bed.run_for(10);
   EXPECT_EQ(router.get_transactions().size(), 2u) << "gives up now, closes 10 ms later";
   bed.run_for(10);
   EXPECT_EQ(router.get_transactions().size(), 1u);
   bed.settle();
   EXPECT_TRUE(p1.sent.empty());
}

// On a down link the probe's message waits as pending. Removal flushes it and cancels address 5 at
// the port; the terminator then closes without queueing anything, as a message left pending would
// outlive it.
TEST_F(TransactionTest, TerminatorClosesUnsentWhenTheLinkIsDown)
{
   p1.needs_closing = true;
   router.add_static_route(5, &p1, 5);
   p1.set_link_up(false);
   auto const p = probe(5);
   EXPECT_EQ(router.get_pending_messages().size(), 1u);
   p->finish();
   bed.run_for(10);
   EXPECT_TRUE(router.get_pending_messages().empty()) << "flushed";
   EXPECT_EQ(p1.cancelled, (std::vector<std::uint16_t>{5}));
   ASSERT_EQ(router.get_transactions().size(), 1u);
   EXPECT_TRUE(router.get_transactions().begin()->second->is_terminator());
   EXPECT_TRUE(router.get_pending_messages().empty()) << "nothing sent on a down link";
   bed.run_for(10);
   EXPECT_TRUE(router.get_transactions().empty());
}

// Numbers are counted for each address: 255 open transactions use up address 9, while address 10
// is still served. Running out must end in an exception, not in an endless search.
TEST_F(TransactionTest, NumbersRunOutPerAddressWithAReportAndNeverHang)
{
   std::vector<Qel::SharedPtr<ProbeTran>> held;
   for(int i = 0; i < 255; ++i)
      held.push_back(probe(9));
   EXPECT_EQ(router.get_transactions().size(), 255u);
   router.debug.clear();
   EXPECT_EQ(testsupport::what_of([&] { probe(9); }), "no available transaction numbers");
   EXPECT_FALSE(router.last_report().empty()) << "the report comes first";
   // The number last given is never tried, so its holder finds none free.
   std::uint8_t const last = held.back()->get_transaction_no();
   // The failed reassignment must leave the transaction registered under its old number, otherwise
   // answers could no longer find it.
   EXPECT_THROW(router.reassign_transaction_id(9, last), Qel::MsgExcept);
   EXPECT_TRUE(is_open(held.back())) << "kept under its number";
   EXPECT_EQ(held.back()->get_transaction_no(), last);
   auto const other = probe(10);
   EXPECT_NE(other->get_transaction_no(), 0) << "other addresses are served";

   // Address 11 has no transaction at all, so the number and address name nothing to reassign.
   EXPECT_EQ(testsupport::what_of([&] { router.reassign_transaction_id(11, 1); }),
             "Qel::Zarvel::Router::reassign_transaction_id -- invalid id");
   std::uint8_t const before = other->get_transaction_no();
   router.reassign_transaction_id(10, before);
   EXPECT_NE(other->get_transaction_no(), before);
   EXPECT_TRUE(is_open(other));
   // The old key has to go when the new one is entered, or one transaction would be found under
   // two numbers.
   EXPECT_EQ(router.get_transactions().count(Qel::Zarvel::ZarvelTran::key_of(before, 10)), 0u);


}

TEST_F(TransactionTest, WithOneAsTheLastNumberTheFullSearchEnds)
{
   // A seed whose first number is 1: after 255 transactions 1 is the last one given.
   std::uint32_t seed = 0;
   // The bound below ends the test with a failure if no seed fits, instead of looping on.
   for(;; ++seed)
   {
      zarvelnet::HookRouter probe_router{bed.timer(), seed};
      if(probe_router.get_last_transaction_no() == 1)
         break;
      ASSERT_LT(seed, 100000u);
   }
   zarvelnet::HookRouter r{bed.timer(), seed};
   r.set_own_address(1);
   // Declared after the router, so these references are released before the router they point to
   // is destroyed.
   std::vector<Qel::SharedPtr<Qel::Zarvel::ZarvelTran>> held;
   for(int i = 0; i < 255; ++i)
   {
      held.emplace_back(new ProbeTran(&r, bed.timer(), 1, 9));
      r.add_transaction(held.back());
   }
   EXPECT_EQ(r.get_last_transaction_no(), 1);
   Qel::SharedPtr<Qel::Zarvel::ZarvelTran> one_more(new ProbeTran(&r, bed.timer(), 1, 9));
   EXPECT_EQ(testsupport::what_of([&] { r.add_transaction(one_more); }), "no available transaction numbers");
}
