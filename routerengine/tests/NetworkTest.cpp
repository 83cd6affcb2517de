/*
 * Runs networks of two and three complete routers on simulated links and checks that they find
 * each other, agree on routes and recover when links fail, return or change price. No static
 * routes are set, so what a router knows it learned by hello and by neighbour lists. The tests
 * build the network, bring it up and wait until it is quiet before they read routes, because
 * half-spread news would give passing results. The last test sends an echo request across and
 * measures its round trip.
 */
#include "routerengine/tests/RouterFixture.h"

#include "tools/zarvelnet/Network.h"

#include <algorithm>

using namespace routertest;
using zarvelnet::Network;

namespace
{
   bool has_line(std::vector<std::string> const &lines, std::string const &prefix)
   {
      // Searching backwards from position 0 can match only at the start of the line. The prefix
      // suffices because the lines end in a transaction number that is not fixed.
      return std::any_of(lines.begin(), lines.end(), [&](std::string const &l) { return l.rfind(prefix, 0) == 0; });
   }

   std::uint32_t u4_at(Bytes const &b, std::size_t at)
   {
      // The high byte comes first, and at() throws when the answer is too short.
      return (std::uint32_t(b.at(at)) << 24) | (std::uint32_t(b.at(at + 1)) << 16) | (std::uint32_t(b.at(at + 2)) << 8) | b.at(at + 3);
   }

   // Every route leaves by a live port of its router toward a neighbour, and
   // every link end is this node or a destination.
   void expect_consistent(Network const &net)
   {
      // Meant for a network that has gone quiet; while lists are still under way, a router may
      // rightly hold links or routes that are about to change.
      for(auto const &[address, r]: net.get_routers())
      {
         auto const &ports = r->get_ports();
         for(auto const &[destination, route]: r->get_routes())
         {
            EXPECT_NE(std::find(ports.begin(), ports.end(), route.port), ports.end()) << address << " to " << destination;
            EXPECT_TRUE(route.port->link_is_up()) << address << " to " << destination;
            EXPECT_EQ(r->get_neighbours().count(route.neighbour), 1u) << address << " to " << destination;
         }
         for(auto const &link: r->get_links())
         {
            // A link with an end that no route reaches would be left over from a lost part of the
            // network.
            for(std::uint16_t end: {link.get_address1(), link.get_address2()})
               EXPECT_TRUE(end == address || r->get_routes().count(end) != 0) << address << ": link end " << end;
         }
      }
   }
}

TEST(NetworkTest, TwoRoutersFindEachOtherByHelloAndSwapTheirLists)
{
   Network net;
   auto &a = net.add_router(1);
   auto &b = net.add_router(2);
   net.connect(1, 2);
   net.bring_up();
   net.bed.settle();
   // Settling delivers what is queued without letting time pass, and hellos wait for the tick.
   EXPECT_TRUE(net.port(1, 2).sent.empty()) << "nothing before the first tick";

   net.bed.run_for(1000);
   auto const hellos = of_type(net.port(1, 2).sent, 9);
   ASSERT_EQ(hellos.size(), 1u);
   EXPECT_TRUE(hellos[0]->get_port_bound());
   // The number is copied from the message itself, as its value is not what is tested.
   EXPECT_EQ(bytes_of(*hellos[0]), (Bytes{9, hellos[0]->get_storage()[1], 1, 1, 0, 60}));
   auto const answers = of_type(net.port(2, 1).sent, 0x89);
   ASSERT_EQ(answers.size(), 1u);
   EXPECT_TRUE(answers[0]->get_port_bound());
   EXPECT_TRUE(a.get_neighbours().at(2)->is_router);
   EXPECT_TRUE(b.get_neighbours().at(1)->is_router);

   ASSERT_TRUE(net.run_until_quiet());
   auto const pushed = of_type(net.port(1, 2).sent, 10);
   ASSERT_EQ(pushed.size(), 1u);
   EXPECT_EQ(pushed[0]->get_storage()[2], 0) << "the whole list";
   EXPECT_EQ(of_type(net.port(2, 1).sent, 10).size(), 1u);
   // The fetch by node 2 and the answer by node 1 are two halves of one exchange, so they are
   // looked for on opposite ports.
   EXPECT_EQ(of_type(net.port(2, 1).sent, 11).size(), 1u);
   EXPECT_EQ(of_type(net.port(1, 2).sent, 0x8B).size(), 1u);
   for(auto *r: {&a, &b})
   {
      std::uint16_t const other = r == &a ? 2 : 1;
      auto const &n = r->get_neighbours().at(other);
      EXPECT_FALSE(n->is_new);
      EXPECT_EQ(n->needs_hello, 0);
      EXPECT_EQ(r->get_routers().count(other), 1u);
      ASSERT_EQ(r->get_routes().count(other), 1u);
      EXPECT_EQ(r->get_routes().at(other).cost, 1000u);
   }

   // Names and descriptions in the logs.
   EXPECT_TRUE(logged(a, "open 0 Zarvel Hello: 2 requesting focus"));
   EXPECT_TRUE(logged(a, "status 0 sending command"));
   EXPECT_TRUE(logged(a, "status 0 complete"));
   EXPECT_TRUE(logged(a, "open 1 Zarvel send neighbours: 2 requesting focus"));
   EXPECT_TRUE(logged(a, "status 1 sending message"));
   EXPECT_TRUE(logged(b, "open 1 Zarvel get neighbours: 1 requesting focus"));
   auto const a_focus = a.debug_from("Transaction focus start");
   EXPECT_TRUE(has_line(a_focus, "ZvCtrl::Hello\",\"2\",\""));
   EXPECT_TRUE(has_line(a_focus, "ZvCtrl::SendNeighbours\",\"2\",\""));
   EXPECT_TRUE(has_line(b.debug_from("Transaction focus start"), "ZvCtrl::GetNeighbours\",\"1\",\""));
}

TEST(NetworkTest, ALineRoutesThroughTheMiddleUntilItsPortGivesUp)
{
   Network net;
   auto &a = net.add_router(1);
   auto &b = net.add_router(2);
   net.add_router(3);
   // The third argument sets the price of the link: in these tests 0 costs 200, 1 costs 1000, 2
   // costs 5000 and 4 costs 20000.
   net.connect(1, 2, 1);
   net.connect(2, 3, 2);
   net.bring_up();
   ASSERT_TRUE(net.run_until_quiet());
   ASSERT_EQ(a.get_routes().count(3), 1u);
   auto const &route = a.get_routes().at(3);
   EXPECT_EQ(route.neighbour, 2);
   EXPECT_EQ(route.port, &net.port(1, 2));
   EXPECT_EQ(route.cost, 1000u + 5000u);
   expect_consistent(net);

   // A time echo crosses with no static route anywhere.
   Qel::SharedPtr<zarvelnet::ProbeTran> echo(new zarvelnet::ProbeTran(&a, net.bed.timer(), 2, 3, 1000, 5));
   // Eight bytes for the clock, then one byte of filler.
   echo->payload = {0, 0, 0, 0, 0, 0, 0, 0, 'x'};
   a.add_transaction(echo);
   net.bed.run_for(10);
   ASSERT_EQ(echo->answers.size(), 1u);
   // Source 3 shows that the far node answered and not the middle one, so both directions have a
   // route.
   EXPECT_EQ(echo->answers[0]->get_source(), 3);

   // Address 0 gives up the whole port. Node 1 sees nothing of this itself and must learn it from
   // the list node 2 pushes.
   b.on_port_delivery_failure(&net.port(2, 3), 0);
   EXPECT_TRUE(b.has_comms(3, "link lost\",\"2\",\"3"));
   ASSERT_TRUE(net.run_until_quiet());
   EXPECT_EQ(a.get_routes().count(3), 0u) << "told by the middle node";
   EXPECT_TRUE(a.has_comms(3, "link lost\",\"3\",\"2")) << "the removal names the entry first";
   expect_consistent(net);
}

TEST(NetworkTest, ATriangleRoutesAroundACutLinkAndBackWithNothingLeftBehind)
{
   Network net;
   auto &a = net.add_router(1);
   net.add_router(2);
   net.add_router(3);
   net.connect(1, 2, 1);
   net.connect(2, 3, 1);
   net.connect(1, 3, 4);
   net.bring_up();
   ASSERT_TRUE(net.run_until_quiet());
   // Returns copies, so a result stays valid when the routes are rebuilt; at() throws if there is
   // no route at all.
   auto way = [&](std::uint16_t to) {
      auto const &r = a.get_routes().at(to);
      return std::make_pair(r.neighbour, r.cost);
   };
   // Through node 2 the way costs 1000 + 1000 = 2000, against 20000 for the direct link.
   EXPECT_EQ(way(3), std::make_pair(std::uint16_t(2), 2000u)) << "two cheap hops beat the dear one";

   net.cut(1, 2);
   ASSERT_TRUE(net.run_until_quiet());
   // With the link 1-2 cut, node 2 is reached through node 3 for 20000 + 1000.
   EXPECT_EQ(way(2), std::make_pair(std::uint16_t(3), 21000u));
   EXPECT_EQ(way(3), std::make_pair(std::uint16_t(3), 20000u));
   expect_consistent(net);

   net.restore(1, 2);
   ASSERT_TRUE(net.run_until_quiet());
   EXPECT_EQ(way(2), std::make_pair(std::uint16_t(2), 1000u));
   EXPECT_EQ(way(3), std::make_pair(std::uint16_t(2), 2000u));
   expect_consistent(net);

   net.reprice(1, 3, 0);
   ASSERT_TRUE(net.run_until_quiet());
   EXPECT_EQ(way(3), std::make_pair(std::uint16_t(3), 200u));
   // From node 2 the detour through node 1 would cost 1000 + 200 = 1200, more than its own link at
   // 1000.
   EXPECT_EQ(net.router(2).get_routes().at(3).cost, 1000u) << "the middle keeps its own link";
   expect_consistent(net);
   // After all these changes no router may still hold an open transaction, an unsent message or a
   // running maintenance job.
   for(auto const &[address, r]: net.get_routers())
   {
      EXPECT_TRUE(r->get_transactions().empty()) << address;
      EXPECT_TRUE(r->get_pending_messages().empty()) << address;
      EXPECT_EQ(r->get_maintenance_tran().get_rep(), nullptr) << address;
   }
}

TEST(NetworkTest, ARemoteEchoRequestIsAnsweredWithTheRoundTrip)
{
   Network net;
   auto &a = net.add_router(1);
   auto &b = net.add_router(2);
   net.add_router(3);
   net.connect(1, 2);
   net.connect(1, 3);
   net.bring_up();
   ASSERT_TRUE(net.run_until_quiet());

   // C's answer waits 37 ms on its port.
   net.port(3, 1).collect = false;
   // Node 2 asks node 1, by a request of type 20, to ping node 3 with 50 bytes; the payload is the
   // target followed by the size.
   Qel::SharedPtr<zarvelnet::ProbeTran> request(new zarvelnet::ProbeTran(&b, net.bed.timer(), 2, 1, 1000, 20));
   request->payload = {0, 3, 0, 50};
   b.add_transaction(request);
   net.bed.settle();
   auto const commands = of_type(net.port(1, 3).sent, 5);
   ASSERT_EQ(commands.size(), 1u);
   EXPECT_EQ(commands[0]->length(), 50u);
   // The ping is the transaction opened last, so its report number is one below the next to be
   // given out.
   EXPECT_TRUE(logged(a, "open " + std::to_string(a.next_report_id - 1) + " Zarvel Ping: 3 requesting focus"));
   EXPECT_TRUE(has_line(a.debug_from("Transaction focus start"), "ZvCtrl::Echo\",\""));
   // Node 3's answer sits in its port while the clock moves on, which makes the round trip exactly
   // 37 ms.
   net.bed.run_for(37);
   net.port(3, 1).collect = true;
   net.port(3, 1).pull(1);
   net.bed.settle();

   ASSERT_EQ(request->answers.size(), 1u);
   Bytes const answer = bytes_of(*request->answers[0]);
   // Type, number and result take three bytes, and the round trip in milliseconds takes four. A
   // failed echo is answered with the first three alone.
   ASSERT_EQ(answer.size(), 7u);
   EXPECT_EQ(answer[0], 0x94);
   EXPECT_EQ(answer[1], request->get_transaction_no()) << "the requester's number";
   EXPECT_EQ(answer[2], 0) << "success";
   EXPECT_EQ(u4_at(answer, 3), 37u);
   ASSERT_TRUE(net.run_until_quiet());
}
