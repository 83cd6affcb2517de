/*
 * Exercises the router's message queue: its order, forwarding and local delivery, and the
 * one-second sweep that fails stale messages. Messages enter through send_message for the node's
 * own traffic or on_port_message for arrivals. Results are read from the pending list, or from
 * what a port has sent once the bed has settled. Setting collect to false on a port leaves its
 * messages in the router's queue, where order and counts can be checked; otherwise the port
 * fetches them. Link state, static routes and port flags are set before time is run, because the
 * sweep judges each message by the state it finds at the tick.
 */
#include "routerengine/tests/RouterFixture.h"

#include "core/LgrDate.h"

#include <algorithm>

using namespace routertest;

namespace
{
   // The 0x81 messages among what the port collected.
   std::vector<message_handle> failures_in(std::vector<message_handle> const &sent)
   {
      // Returns handles to the same messages in the order they were sent, so an index into the
      // result stays valid after the port's list is cleared.
      std::vector<message_handle> rtn;
      for(auto const &m: sent)
      {
         // The length is tested before byte 0 is read, so an empty body is passed over. The
         // protocol test keeps a 0x81 byte of another protocol from being counted.
         if(m->get_protocol() == 0 && m->length() >= 2 && m->get_storage()[0] == 0x81)
            rtn.push_back(m);
      }
      return rtn;
   }
}

class QueueTest: public RouterFixture
{
protected:
   QueueTest()
   {
      // Each next-hop address is ten times the destination, so a test can tell a physical address
      // from a final one: a message for 5 leaves for 50.
      router.add_static_route(5, &p1, 50);
      router.add_static_route(6, &p1, 60);
      router.add_static_route(7, &p2, 70);
   }

   // Sends a two-byte message and returns its handle for later cancelling or age checks. The tag
   // travels as the transaction number, the second byte, which is where tags() finds it. The check
   // on send_message is an EXPECT because an ASSERT can't be used in a function that returns a
   // value.
   message_handle queue(std::uint16_t destination, std::uint32_t priority, bool replaceable = false, std::uint8_t tag = 0)
   {
      auto const m = command(destination, 0x99, tag);
      m->set_priority(priority);
      m->set_link_must_be_up(replaceable);
      EXPECT_TRUE(router.send_message(m));
      return m;
   }

   // Gives the pending messages in queue order. It reads byte 1 without a length check, so every
   // pending message must have at least two bytes, as those from queue() do.
   std::vector<std::uint8_t> tags() const
   {
      std::vector<std::uint8_t> rtn;
      for(auto const &m: router.get_pending_messages())
         rtn.push_back(m->get_storage()[1]);
      return rtn;
   }
};

// Priorities are compared as signed numbers: 2 comes first, then the three of priority 1 in order
// of arrival, then 0xFFFFFFFF, which counts as -1.
TEST_F(QueueTest, HigherPriorityFirstAndFirstComeWithinOne)
{
   p1.collect = false;
   queue(5, 1, false, 1);
   queue(5, 1, false, 2);
   queue(5, 2, false, 3);
   queue(6, 1, false, 4);
   queue(6, 0xFFFFFFFF, false, 5); // a negative priority in the signed order
   EXPECT_EQ(tags(), (std::vector<std::uint8_t>{3, 1, 2, 4, 5}));
   // Address 0 counts the messages for every neighbour of the port. Address 50 counts just tags 1,
   // 2 and 3, since tags 4 and 5 go to 60.
   EXPECT_EQ(router.count_port_messages(&p1, 0), 5u);
   EXPECT_EQ(router.count_port_messages(&p1, 50), 3u);
   // This equals the largest queued value taken as unsigned, although the same message stands last
   // in the queue.
   EXPECT_EQ(router.get_port_priority(&p1), 0xFFFFFFFFu);
   EXPECT_TRUE(router.port_has_traffic(&p1));
   EXPECT_FALSE(router.port_has_traffic(&p2));
   // The port is told once per queued message, in the order of sending and not of the queue, so
   // index 2 is tag 3 with priority 2.
   ASSERT_EQ(p1.ready.size(), 5u);
   EXPECT_EQ(p1.ready[2], (std::pair<std::uint16_t, std::uint32_t>{50, 2}));

   message_handle out;
   // The fetch takes the first message in queue order for that neighbour and stamps the physical
   // addresses and the port on it. The source is the node's own address, 1.
   ASSERT_TRUE(router.get_next_port_message(&p1, 50, out));
   EXPECT_EQ(out->get_storage()[1], 3);
   EXPECT_EQ(out->get_physical_source(), 1);
   EXPECT_EQ(out->get_physical_destination(), 50);
   EXPECT_EQ(out->get_port(), &p1);
   EXPECT_FALSE(router.get_next_port_message(&p2, 50, out)) << "another port";
   // A failed fetch clears the handle, so a message from an earlier fetch can't be mistaken for a
   // new one.
   EXPECT_EQ(out.get_rep(), nullptr);
   // Tags 1 and 2 still stand ahead in the queue, but they are for neighbour 50 and are passed
   // over.
   ASSERT_TRUE(router.get_next_port_message(&p1, 60, out));
   EXPECT_EQ(out->get_storage()[1], 4) << "the first for that neighbour";
}

// A replaceable message is one sent with link_must_be_up set. The drop goes by destination and
// ignores priority: tag 4 with priority 1 removes tag 3 with priority 3 as well as tag 1, while
// tag 2 for destination 6 stays.
TEST_F(QueueTest, ANonReplaceableMessageDropsReplaceableOnesToItsDestination)
{
   p1.collect = false;
   queue(5, 1, true, 1);
   queue(6, 1, true, 2);
   queue(5, 3, true, 3);
   queue(5, 1, false, 4);
   EXPECT_EQ(tags(), (std::vector<std::uint8_t>{2, 4}));
   queue(5, 1, true, 5);
   queue(5, 1, true, 6);
   EXPECT_EQ(tags(), (std::vector<std::uint8_t>{2, 4, 5, 6})) << "replaceable ones drop nothing";
   // Removes tag 2 but leaves 5 and 6, which are replaceable too but go to destination 5.
   queue(6, 1, false, 7);
   EXPECT_EQ(tags(), (std::vector<std::uint8_t>{4, 5, 6, 7}));
}

// A count of 0 is passed on unchanged, 1 to 13 go up by one, 14 stays at 14, and 15 is not
// forwarded.
TEST_F(QueueTest, ForwardingByHopCount)
{
   p1.collect = false;
   struct Case { std::uint8_t hops; bool forwarded; std::uint8_t leaves_with; };
   Case const cases[] = {{0, true, 0}, {1, true, 2}, {13, true, 14}, {14, true, 14}, {15, false, 0}};
   for(Case const &c: cases)
   {
      // Arrives on p2 for destination 5, so the static route sends it out on p1 to 50. The fetch
      // below takes it out of the queue again, which keeps the cases independent.
      router.on_port_message(&p2, incoming(0, 7, 5, {0x99, 1}, c.hops, 70));
      message_handle out;
      EXPECT_EQ(router.get_next_port_message(&p1, 50, out), c.forwarded) << int(c.hops);
      if(c.forwarded)
      {
         EXPECT_EQ(out->get_hop_count(), c.leaves_with);
         EXPECT_EQ(out->get_source(), 7) << "a forwarded message keeps its source";
      }
   }
   EXPECT_TRUE(router.get_pending_messages().empty()) << "hop count 15 dropped without a failure";
}

// No route leads to 99, so the router answers the sender itself. The failure goes back over the
// static route to 7 and carries the whole undelivered body.
TEST_F(QueueTest, NoWayOnGivesUnreachableToTheSender)
{
   router.on_port_message(&p2, incoming(0, 7, 99, {0x99, 4, 0xAB}, 3, 70));
   bed.settle();
   auto const failures = failures_in(p2.sent);
   ASSERT_EQ(failures.size(), 1u);
   Message const &f = *failures[0];
   EXPECT_EQ(f.get_destination(), 7);
   EXPECT_EQ(f.get_source(), 1);
   EXPECT_EQ(f.get_priority(), 3u);
   // After the type, a zero number and code 1 come two 16-bit words. The first is the destination
   // 99. The second, 0x3007, has the source 7 in its low twelve bits and 3 in the top four,
   // matching the hop count on arrival. The original three bytes follow.
   EXPECT_EQ(bytes_of(f), (Bytes{0x81, 0, 1, 0x00, 99, 0x30, 7, 0x99, 4, 0xAB}));
}

// A message to 4095 bypasses the queue: each port gets it at once, and the node's own on_message
// receives it too.
TEST_F(QueueTest, BroadcastGoesToEveryPortAndHere)
{
   auto const m = command(4095, 0x99, 1);
   EXPECT_TRUE(router.send_message(m));
   ASSERT_EQ(p1.sent_at_once.size(), 1u);
   ASSERT_EQ(p2.sent_at_once.size(), 1u);
   EXPECT_EQ(p1.sent_at_once[0]->get_physical_source(), 1);
   EXPECT_EQ(m->get_expect_more(), 0u) << "no continuation for a broadcast";
   ASSERT_EQ(router.seen.size(), 1u);
   // Local delivery hands over the sender's own message object and not a copy.
   EXPECT_EQ(router.seen[0].get_rep(), m.get_rep());
   EXPECT_TRUE(router.get_pending_messages().empty());
}

// Shows which messages for this node draw a failure reply. Bodies shorter than two bytes get none,
// whatever their type, and neither does 0x83, so a failure is not answered by another failure in
// these cases.
TEST_F(QueueTest, ConsumedWithoutAnswerAndUnansweredResponses)
{
   struct Case { std::uint32_t protocol; Bytes body; bool answered; };
   Case const cases[] = {
      {0, {0x83, 1}, false},
      {0, {0x99}, false},
      {1, {0x05}, false},
      {0, {}, false},
      {1, {20, 9}, false},          // an unmatched BMP5 type 20 counts as handled
      {0, {20, 1, 0, 5, 0, 1}, false}, // echo waits for the next stage
      {0, {0x99, 1}, true},         // a response no transaction waits for
      {1, {0x89, 1}, true},
      {2, {1, 2, 3}, true},
   };
   for(Case const &c: cases)
   {
      // Cleared for each case so that a reply to the case before isn't counted again.
      p2.sent.clear();
      router.on_port_message(&p2, incoming(c.protocol, 7, 1, c.body, 0, 70));
      bed.settle();
      auto const failures = failures_in(p2.sent);
      // Must stop the test on a mismatch, because the block below reads failures[0].
      ASSERT_EQ(failures.size(), c.answered ? 1u : 0u) << c.protocol << " " << c.body.size();
      if(c.answered)
      {
         // Byte 2 holds the failure code. An unreachable destination gives 1 in the same place.
         EXPECT_EQ(failures[0]->get_storage()[2], 4) << "unsupported message type";
      }
   }
}

// The answer's type is the request's with 0x80 added, 5 becoming 0x85, and the number and priority
// are copied from the request. The eight bytes after these two give way to the clock, and whatever
// follows them is returned.
TEST_F(QueueTest, TimeEchoAnswersWithTheClockAndTheBytesAfterEight)
{
   bed.clock.advance(250);
   Bytes request{5, 9, 1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b', 'c'};
   auto const m = incoming(0, 7, 1, request, 0, 70);
   m->set_priority(2);
   router.on_port_message(&p2, m);
   bed.settle();
   ASSERT_EQ(p2.sent.size(), 1u);
   Message const &answer = *p2.sent[0];
   EXPECT_EQ(answer.get_destination(), 7);
   EXPECT_EQ(answer.get_priority(), 2u);
   // The seconds go out high byte first. The next four bytes, 0x0EE6B280, are 250000000, the 250
   // ms advanced above expressed in nanoseconds.
   std::uint32_t const seconds = zarvelnet::ManualClock::default_wall_seconds - 631152000;
   EXPECT_EQ(bytes_of(answer), (Bytes{0x85, 9, std::uint8_t(seconds >> 24), std::uint8_t(seconds >> 16),
                                      std::uint8_t(seconds >> 8), std::uint8_t(seconds), 0x0E, 0xE6, 0xB2, 0x80,
                                      'a', 'b', 'c'}));

   p2.sent.clear();
   // Three bytes after the header are not returned at all: the length of 10 is two header bytes
   // and eight of time.
   router.on_port_message(&p2, incoming(0, 7, 1, {5, 10, 1, 2, 3}, 0, 70));
   bed.settle();
   ASSERT_EQ(p2.sent.size(), 1u);
   EXPECT_EQ(p2.sent[0]->length(), 10u) << "fewer than eight: the time alone";
}

// The answer lists the port names in order, each ended by a zero byte. A routing node sends it by
// its routes; a leaf has to use the port and physical address the request came from.
TEST_F(QueueTest, PortNamesRoutedOrOnALeafFixedToTheRequestsPort)
{
   router.on_port_message(&p2, incoming(0, 7, 1, {21, 3}, 0, 70));
   bed.settle();
   ASSERT_EQ(p2.sent.size(), 1u);
   EXPECT_EQ(bytes_of(*p2.sent[0]), (Bytes{0x95, 3, 'p', '1', 0, 'p', '2', 0}));
   EXPECT_EQ(p2.sent[0]->get_physical_destination(), 70) << "by the static route";

   router.set_leaf_node(true);
   p2.sent.clear();
   // Source 8 has no route and physical source 33 matches no static next hop, so the answer can
   // reach it only by being fixed to p2 and 33.
   router.on_port_message(&p2, incoming(0, 8, 1, {21, 4}, 0, 33));
   bed.settle();
   ASSERT_EQ(p2.sent.size(), 1u) << "no route to 8, yet answered";
   EXPECT_TRUE(p2.sent[0]->get_port_bound());
   EXPECT_EQ(p2.sent[0]->get_physical_destination(), 33);
   EXPECT_EQ(p2.sent[0]->get_destination(), 8);
}

TEST_F(QueueTest, CancelTellsThePortAndMovedFixedMessagesFollow)
{
   p1.collect = false;
   auto const a = queue(5, 1);
   // The port is told the physical address 50, not the destination 5.
   router.cancel_message(a);
   EXPECT_TRUE(router.get_pending_messages().empty());
   EXPECT_EQ(p1.cancelled, (std::vector<std::uint16_t>{50}));
   router.cancel_message(a);
   EXPECT_EQ(p1.cancelled.size(), 1u) << "no longer queued";

   p2.collect = false;
   // Destination 300 has no route. With the port bound, the port and physical address set here are
   // used instead.
   auto const fixed = command(300, 0x99, 1);
   fixed->set_port(&p2);
   fixed->set_physical_destination(44);
   fixed->set_port_bound(true);
   ASSERT_TRUE(router.send_message(fixed));
   EXPECT_EQ(router.count_port_messages(&p2, 44), 1u);
   // The first argument is the port that receives the messages, the second the one that gives them
   // up. The physical destination 44 is kept.
   router.move_port_messages(&p1, &p2);
   message_handle out;
   EXPECT_FALSE(router.get_next_port_message(&p2, 44, out));
   ASSERT_TRUE(router.get_next_port_message(&p1, 44, out));
   EXPECT_EQ(out.get_rep(), fixed.get_rep());
}

// The limit is strict: at an age of exactly 1200000 ms the message stays, and the next one-second
// tick fails it.
TEST_F(QueueTest, SweepFailsALiveLinksMessageAfterTwentyMinutes)
{
   p1.collect = false;
   auto const m = queue(5, 1, false, 1);
   bed.run_for(1200000);
   ASSERT_EQ(router.get_pending_messages().size(), 1u) << "1200000 ms is not more";
   bed.run_for(1000);
   EXPECT_TRUE(router.get_pending_messages().empty());
   EXPECT_TRUE(router.has_comms(2, "delivery failure received\",\"timed out or resource error"));
   auto const lines = router.debug_from("Qel::Zarvel::Router::onOneShotFired");
   EXPECT_NE(std::find(lines.begin(), lines.end(), "sending delivery fault"), lines.end());
}

// Both messages outlive the 1200000 ms limit, for different reasons: the one on p1 because the
// port sets limits, the one on p2 because its link is down.
TEST_F(QueueTest, SweepKeepsMessagesOfALimitingPortOrADownLink)
{
   p1.collect = false;
   p1.limits = true;
   auto const kept = queue(5, 1, false, 1);
   p2.set_link_up(false);
   auto const waits = queue(7, 1, false, 2);
   bed.run_for(1300000);
   EXPECT_EQ(router.get_pending_messages().size(), 2u);
   EXPECT_LT(waits->get_age(), 1000u) << "every tick on a down link starts the age again";
   // 1300000 ms make about 1300 ticks, each adding an entry, so more than 1000 are certain.
   EXPECT_GT(p2.ready.size(), 1000u) << "announced again each tick";
   // Once the link is up the waiting message leaves, while the one on p1 remains because that port
   // still doesn't collect.
   p2.set_link_up(true);
   bed.settle();
   EXPECT_EQ(router.get_pending_messages().size(), 1u);
   EXPECT_EQ(p2.sent.size(), 1u);
}

// Three messages that can't be delivered fail at the first tick, without waiting for the
// twenty-minute limit.
TEST_F(QueueTest, SweepFailsReplaceableOnADownLinkAndOrphans)
{
   p1.set_link_up(false);
   // Being replaceable is what makes this one fail on a down link; an ordinary message would wait,
   // as the test above shows.
   queue(5, 1, true, 1);
   auto const fixed = command(300, 0x99, 2);
   {
      // The port is destroyed at the end of this block while its message stays queued, as the
      // count of three below confirms.
      zarvelnet::InMemoryPort gone{bed.wire, router, "gone"};
      gone.collect = false;
      fixed->set_port(&gone);
      fixed->set_port_bound(true);
      router.send_message(fixed);
   }
   router.remove_static_route(6);
   p2.collect = false;
   // Queued while the route exists. Removing the route afterwards leaves the message in the queue
   // until the sweep looks for its way again.
   queue(7, 1, false, 3);
   router.remove_static_route(7);
   EXPECT_EQ(router.get_pending_messages().size(), 3u);
   bed.run_for(1000);
   EXPECT_TRUE(router.get_pending_messages().empty()) << "replaceable on a down link, a gone port, no route";
}
