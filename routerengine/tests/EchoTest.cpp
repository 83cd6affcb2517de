/*
 * Drives an echo transaction through a router on simulated ports and checks the command bytes it
 * sends, the outcome codes its client gets and the report lines it leaves. The helpers queue an
 * echo towards node 2, and the test then plays node 2 by feeding an answer or a delivery failure
 * back into port p1. Time moves when the bed is run, so a finished echo needs a short run before
 * the next one can rely on the focus being free. The later tests start an echo by a message from
 * another node, and let a client die while its echo still waits.
 */
#include "routerengine/TranEcho.h"
#include "routerengine/tests/RouterFixture.h"

#include "core/Checksums.h"

using namespace routertest;
using Qel::Zarvel::TranEcho;

namespace
{
   class Client: public Qel::Zarvel::TranEchoClient
   {
   public:
      void on_complete(TranEcho *, std::uint32_t outcome) override { outcomes.push_back(outcome); }
      std::vector<std::uint32_t> outcomes;
   };
}

class EchoTest: public RouterFixture
{
protected:
   EchoTest()
   {
      heard_route(2, p1, 2);
   }

   // The client goes in as a plain pointer, so its lifetime is up to the caller; the last test
   // ends it early on purpose.
   Qel::SharedPtr<TranEcho> echo(std::uint16_t size, Client *client)
   {
      Qel::SharedPtr<TranEcho> e(new TranEcho(&router, bed.timer(), 2, 2, client, size, 0, 0, 0, nullptr));
      router.add_transaction(e);
      return e;
   }

   // The answer of node 2: a clock, then what followed the eight zero bytes.
   void answer(Bytes const &command, std::size_t keep = std::size_t(-1))
   {
      // The type is 5 with the high bit set, and the second byte repeats the command's number. The
      // clock fills bytes 2 to 9, so the filler starts at index 10 in the answer as in the
      // command.
      Bytes body{0x85, command.at(1), 0x3A, 0, 0, 0, 0, 0, 0, 1};
      // With keep at its default the whole filler comes back; with 0 the answer ends after the
      // clock.
      for(std::size_t i = 10; i < command.size() && i - 10 < keep; ++i)
         body.push_back(command[i]);
      arrive(p1, 2, body);
   }
};

TEST_F(EchoTest, TheCommandTakesItsSizeAndItsFillerComesToZero)
{
   struct Case
   {
      std::uint16_t size;
      std::size_t length;
   };
   // Sizes are held between 12 and 998: 0 gives 12 bytes and 2000 gives 998, while the sizes
   // between are kept as asked.
   for(Case const c: {Case{0, 12}, Case{12, 12}, Case{13, 13}, Case{50, 50}, Case{998, 998}, Case{2000, 998}})
   {
      SCOPED_TRACE(c.size);
      Client client;
      auto const e = echo(c.size, &client);
      Bytes const command = last_sent(p1, 5);
      ASSERT_EQ(command.size(), c.length);
      EXPECT_EQ(Bytes(command.begin() + 2, command.begin() + 10), Bytes(8, 0));
      EXPECT_EQ(Qel::calc_signature(command.data() + 10, std::uint32_t(command.size() - 10), 0xAAAA), 0);
      answer(command);
      EXPECT_EQ(client.outcomes, (std::vector<std::uint32_t>{0}));
      bed.run_for(10);
      EXPECT_TRUE(router.get_transactions().empty());
   }
   // Report numbers start at 0, so these lines belong to the first case, the one of size 0.
   EXPECT_TRUE(logged(router, "open 0 Zarvel Ping: 2 requesting focus"));
   EXPECT_TRUE(logged(router, "status 0 sending command"));
   EXPECT_TRUE(logged(router, "status 0 complete"));
   EXPECT_EQ(router.debug_from("Transaction focus start").at(0).rfind("ZvCtrl::Echo\",\"", 0), 0u);
}

TEST_F(EchoTest, OutcomesOfAnswersAndFailures)
{
   Client client;
   echo(0, &client);
   answer(last_sent(p1, 5), 0);
   bed.run_for(10);
   EXPECT_EQ(client.outcomes.back(), 0u) << "nothing after the clock";

   echo(40, &client);
   Bytes damaged = last_sent(p1, 5);
   // Byte 20 lies in the filler. One flipped bit stops the signature from coming to zero, which
   // the client sees as outcome 6.
   damaged[20] ^= 0x01;
   answer(damaged);
   bed.run_for(10);
   EXPECT_EQ(client.outcomes.back(), 6u);

   echo(40, &client);
   arrive(p1, 2, {0x85, last_sent(p1, 5).at(1), 0, 0, 0});
   bed.run_for(10);
   EXPECT_EQ(client.outcomes.back(), 1u) << "shorter than its clock";

   echo(40, &client);
   bed.run_for(7250);
   EXPECT_EQ(client.outcomes.back(), 1u) << "no answer";
   bed.run_for(10);

   echo(40, &client);
   Bytes const command = last_sent(p1, 5);
   // The failure quotes destination 2, source 1 and the first two bytes of the command, whose
   // number leads back to the waiting echo.
   arrive(p1, 2, {0x81, 0, 4, 0x00, 0x02, 0x00, 0x01, command[0], command[1]});
   EXPECT_EQ(client.outcomes.back(), 5u) << "not supported there";
   arrive(p1, 2, {0x81, 0, 3, 0x00, 0x02, 0x00, 0x01, command[0], command[1]});
   // The five entries are 0, 6, 1, 1 and 5, which also shows that the unanswered echo added a 1 of
   // its own.
   EXPECT_EQ(client.outcomes.size(), 5u) << "told once";
   bed.run_for(10);

   Qel::SharedPtr<TranEcho> far(new TranEcho(&router, bed.timer(), 2, 77, &client, 40, 0, 0, 0, nullptr));
   router.add_transaction(far);
   bed.run_for(50);
   EXPECT_EQ(client.outcomes.back(), 4u) << "no way there";
}

TEST_F(EchoTest, ARemoteRequesterHearsTheResult)
{
   heard_route(9, p2, 9);
   // The request holds type 20, its number 7, the target 2 and the size 20, the last two as high
   // byte and low byte.
   arrive(p2, 9, {20, 7, 0, 2, 0, 20});
   Bytes const command = last_sent(p1, 5);
   EXPECT_EQ(command.size(), 20u);
   // Reason 4 gives a local client outcome 5; the remote requester is told 2.
   arrive(p1, 2, {0x81, 0, 4, 0x00, 0x02, 0x00, 0x01, command[0], command[1]});
   EXPECT_EQ(last_sent(p2, 0x94), (Bytes{0x94, 7, 2}));
   bed.run_for(10);

   arrive(p2, 9, {20, 8, 0, 77, 0, 20});
   bed.run_for(50);
   EXPECT_EQ(last_sent(p2, 0x94), (Bytes{0x94, 8, 1})) << "unreachable";
   bed.run_for(10);

   // A leaf answers by the request's own port and physical address.
   router.set_leaf_node(true);
   router.on_port_message(&p2, incoming(0, 9, 1, {20, 9, 0, 77, 0, 20}, 0, 44));
   bed.run_for(50);
   auto const answers = of_type(p2.sent, 0x94);
   // The count covers the whole test: requests 7, 8 and 9 have one answer each.
   ASSERT_EQ(answers.size(), 3u);
   EXPECT_EQ(bytes_of(*answers.back()), (Bytes{0x94, 9, 1}));
   EXPECT_TRUE(answers.back()->get_port_bound());
   EXPECT_EQ(answers.back()->get_physical_destination(), 44);

   // Three bytes end in the middle of the target address.
   arrive(p2, 9, {20, 10, 0});
   bed.run_for(100);
   EXPECT_EQ(of_type(p2.sent, 0x94).size(), 3u) << "a short request is dropped";
}

TEST_F(EchoTest, AClientGoneBeforeTheFocusCancelsTheEchoUnsent)
{
   // The holder takes the focus for node 2 first, so the echo has to wait and its client can die
   // before anything is sent.
   auto const holder = probe(2);
   bed.settle();
   {
      Client gone;
      echo(30, &gone);
   }
   ASSERT_EQ(router.get_focus_requests().size(), 1u);
   // Finishing the holder passes the focus on. The echo then has to end by itself without sending
   // its command.
   holder->finish();
   bed.run_for(10);
   EXPECT_TRUE(of_type(p1.sent, 5).empty());
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_FALSE(logged(router, "status 1 sending command"));
}
