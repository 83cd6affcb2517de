/*
 * Checks how a router writes and reads delivery failures, what it gives up when a port fails, and
 * when a message travels sealed by a cipher. The first fixture has one router with node 5 behind
 * p1 and node 7 behind p2, so the port a message leaves by tells which node it is meant for. The
 * second joins two routers by one link, so that what one seals the other has to open. Sending only
 * queues a message, so the bed must settle before the sent lists are read.
 */
#include "routerengine/tests/RouterFixture.h"

#include "tools/zarvelnet/TestCipher.h"

#include "messaging/zarvel/Bmp5Message.h"

#include "core/Checksums.h"

#include <algorithm>

using namespace routertest;
using zarvelnet::TestCipher;

class FailureTest: public RouterFixture
{
protected:
   FailureTest()
   {
      // Node 5 is reached through the neighbour with physical address 50 on p1, and node 7 through
      // 70 on p2. The neighbour table is keyed by these physical addresses.
      router.add_static_route(5, &p1, 50);
      router.add_static_route(7, &p2, 70);
   }

   // Empties the port's sent list after reading it, so a call returns just the failures since the
   // call before. Other messages sent meanwhile are thrown away too.
   std::vector<Bytes> failures_sent(zarvelnet::InMemoryPort &port)
   {
      bed.settle();
      std::vector<Bytes> rtn;
      for(auto const &m: port.sent)
      {
         if(m->length() >= 2 && m->get_storage()[0] == 0x81)
            rtn.push_back(bytes_of(*m));
      }
      port.sent.clear();
      return rtn;
   }
};

TEST_F(FailureTest, AFailureQuotesAtMostSixteenBytesAndNeverAnswersAFailure)
{
   Bytes long_body{0x99, 1};
   for(std::uint8_t i = 0; i < 20; ++i)
      long_body.push_back(i);
   // The arguments are protocol 1, source 7, destination 300, the body and 9 hops; the expected
   // header below is built from them.
   auto const failed = incoming(1, 7, 300, long_body, 9);
   router.send_delivery_failure(failed, 6);
   auto sent = failures_sent(p2);
   ASSERT_EQ(sent.size(), 1u);
   // After type, number and reason come two words with four bits on top of a 12-bit address.
   // Protocol 1 over destination 300 (0x12C) gives 0x112C, and 9 hops over source 7 gives 0x9007.
   Bytes expected{0x81, 0, 6, 0x11, 0x2C, 0x90, 7};
   expected.insert(expected.end(), long_body.begin(), long_body.begin() + 16);
   EXPECT_EQ(sent[0], expected);
   ASSERT_EQ(p2.ready.back().second, 3u) << "priority 3";

   router.send_delivery_failure(incoming(0, 7, 1, {0x99}), 4);
   EXPECT_EQ(failures_sent(p2), (std::vector<Bytes>{{0x81, 0, 4, 0x00, 1, 0x00, 7, 0x99}})) << "short bodies whole";

   // Answering a failure with a failure could set two nodes replying to each other without end.
   router.send_delivery_failure(incoming(0, 7, 1, {0x81, 0, 1}), 4);
   router.send_delivery_failure(incoming(0, 7, 1, {0x99, 1}, 15), 4);
   EXPECT_TRUE(failures_sent(p2).empty()) << "none about a failure or past 14 hops";
   // The hop limit lies exactly between 14, still answered here, and 15, dropped above.
   router.send_delivery_failure(incoming(0, 7, 1, {0x99, 1}, 14), 4);
   EXPECT_EQ(failures_sent(p2).size(), 1u);
}

TEST_F(FailureTest, AReceivedFailureReachesTheTransactionWithItsText)
{
   // The code is the third byte of the failure, and the reason is what the transaction is told.
   // Codes 14 and 200 are not recognised and become 0. The value 0xFFFF is this test's own mark
   // for a transaction that must be told nothing.
   struct Case { std::uint8_t code; std::uint32_t quoted_protocol; std::uint32_t reason; char const *text; };
   Case const cases[] = {
      {3, 0, 3, "timed out or resource error"},
      {14, 0, 0, "unrecognised failure"},
      {200, 0, 0, "unrecognised failure"},
      {13, 0, 13, "encryption is required"},
      {2, 3, 0xFFFF, "encryption is not supported"},
      {12, 0, 12, "an unsupported cipher or an invalid encryption key was used"},
   };
   for(Case const &c: cases)
   {
      auto const p = probe(5);
      // The probe is to stay open after the failure, so that the loop can read its failures and
      // finish it in the same way for each case.
      p->close_on_failure = false;
      std::uint8_t const n = p->get_transaction_no();
      router.comms.clear();
      // The protocol belongs in the top four bits: 3 gives 0x30, and with the 5 that follows the
      // quoted word is 0x3005, protocol 3 to node 5.
      std::uint8_t const word_high = std::uint8_t(c.quoted_protocol << 4);
      // The quote is of a command from node 1 to node 5 with type 1 and number n. The number is
      // how the router finds the probe, and it can't be read from a sealed quote.
      router.on_port_message(&p1, incoming(0, 5, 1, {0x81, 0, c.code, word_high, 5, 0x00, 1, 0x01, n}, 0, 50));
      EXPECT_TRUE(router.has_comms(2, std::string("delivery failure received\",\"") + c.text)) << int(c.code);
      if(c.reason == 0xFFFF)
         EXPECT_TRUE(p->failures.empty()) << "an encrypted quote names no transaction";
      else
         EXPECT_EQ(p->failures, (std::vector<std::uint32_t>{c.reason})) << int(c.code);
      p->finish();
      bed.run_for(10);
   }
   router.comms.clear();
   // The body ends inside the quoted destination, so there is no source and no number to act on,
   // and nothing is logged.
   router.on_port_message(&p1, incoming(0, 5, 1, {0x81, 0, 1, 0}, 0, 50));
   EXPECT_TRUE(router.comms.empty()) << "a cut-off failure is dropped";
}

TEST_F(FailureTest, UnreachableReportedMarksThePassingNeighbour)
{
   router.on_neighbour_heard(&p1, 50, false);
   router.on_neighbour_heard(&p1, 50, false);
   // The flag must be clear beforehand, or finding it set below would prove nothing.
   ASSERT_EQ(router.get_neighbours().at(50)->needs_hello, 0);
   // The failure is about node 9 and comes from node 5, but it is neighbour 50, which handed it
   // over, that gets a new hello.
   router.on_port_message(&p1, incoming(0, 5, 1, {0x81, 0, 1, 0, 9, 0, 1}, 0, 50));
   EXPECT_EQ(router.get_neighbours().at(50)->needs_hello, 1);
}

TEST_F(FailureTest, APortGivingUpFailsItsQueueNeighboursAndWaitingTransactions)
{
   // With collecting off, the command for node 5 stays in the port's queue, where the port failure
   // has to find it.
   p1.collect = false;
   router.add_static_route(6, &p1, 60);
   router.on_neighbour_heard(&p1, 50, false);
   router.on_neighbour_heard(&p1, 60, false);
   router.on_neighbour_heard(&p2, 70, false);
   // The first probe gets the focus and queues its command. The other two wait unsent, one behind
   // the same port and one behind p2.
   auto const to5 = probe(5);
   auto const to6 = probe(6);
   auto const to7 = probe(7);
   ASSERT_EQ(router.get_focus().get_rep(), to5.get_rep());
   // Giving up one physical address touches what goes through it: neighbour 60 and the probe for
   // node 6, which fails although it never sent anything. Node 5, behind address 50 on the same
   // port, is left alone.
   router.on_port_delivery_failure(&p1, 60);
   EXPECT_EQ(router.get_neighbours().count(60), 0u);
   EXPECT_EQ(router.get_neighbours().count(50), 1u);
   EXPECT_EQ(to6->failures, (std::vector<std::uint32_t>{1})) << "waiting behind that neighbour";
   EXPECT_TRUE(to5->failures.empty());

   // Address 0 stands for the whole port. Neighbour 50 goes as well, and 70 stays because it
   // belongs to p2.
   router.on_port_delivery_failure(&p1, 0);
   EXPECT_EQ(router.get_neighbours().size(), 1u) << "every neighbour of the port";
   // The order matters: the queued command fails first with reason 3, then the probe itself with 1
   // for its lost neighbour.
   EXPECT_EQ(to5->failures, (std::vector<std::uint32_t>{3, 1})) << "its queued command, then as the focus";
   EXPECT_TRUE(to7->failures.empty());
   EXPECT_EQ(router.count_port_messages(&p1, 0), 0u);
   EXPECT_EQ(router.get_focus().get_rep(), to7.get_rep()) << "the focus went on";
   auto const lines = router.debug_from("Qel::Zarvel::Router::on_port_delivery_failure");
   EXPECT_EQ(lines.back(), "leaving method");
}

TEST_F(FailureTest, EncryptionDecisionsAndBodyLimits)
{
   auto flagged = [](std::uint8_t type) {
      auto m = command(5, type, 1, {1, 2});
      m->set_encrypted(true);
      return message_handle(m);
   };
   // The list pairs request types with their answers, which have the high bit set: 7 with 0x87, 15
   // with 0x8F, 19 with 0x93.
   for(std::uint8_t type: {7, 8, 15, 16, 17, 18, 19, 0x87, 0x88, 0x8F, 0x90, 0x91, 0x92, 0x93})
      EXPECT_TRUE(router.must_encrypt(flagged(type))) << int(type);
   // These types go plain even when flagged, among them hello (9), echo (5) and delivery failure
   // (0x81).
   for(std::uint8_t type: {9, 0x89, 5, 20, 0x81})
      EXPECT_FALSE(router.must_encrypt(flagged(type))) << int(type);
   // The type alone is not enough: 7 is in the list above, but without the flag it is not sealed.
   auto unflagged = command(5, 7, 1);
   EXPECT_FALSE(router.must_encrypt(unflagged));
   // The type byte 0x09 equals that of a hello, but the message is of another protocol. The list
   // of control types does not apply to it, and the flag alone decides.
   Qel::SharedPtr<Qel::Zarvel::Bmp5Message> bmp(new Qel::Zarvel::Bmp5Message(0x09));
   EXPECT_FALSE(router.must_encrypt(bmp));
   bmp->set_encrypted(true);
   EXPECT_TRUE(router.must_encrypt(bmp));

   EXPECT_EQ(router.get_max_body_len(5), 998u);
   // Address 4095 holds the default cipher, used for nodes without one of their own. Node 5 gets
   // its own with a limit of 500, node 6 falls back to 900, and so does node 5 once its cipher is
   // removed.
   router.set_cipher(4095, Qel::SharedPtr<Qel::Zarvel::CipherBase>(new TestCipher("k", 1, 900)));
   router.set_cipher(5, Qel::SharedPtr<Qel::Zarvel::CipherBase>(new TestCipher("k", 2, 500)));
   EXPECT_EQ(router.get_max_body_len(5), 500u);
   EXPECT_EQ(router.get_max_body_len(6), 900u);
   router.remove_cipher(5);
   EXPECT_EQ(router.get_max_body_len(5), 900u);
}

TEST_F(FailureTest, AFlaggedMessageLeavesPlainWithoutAnyCipher)
{
   Qel::SharedPtr<Qel::Zarvel::Bmp5Message> bmp(new Qel::Zarvel::Bmp5Message(0x09));
   bmp->set_destination(5);
   bmp->set_encrypted(true);
   // The flag asks for sealing, but neither node 5 nor the default address has a cipher. The
   // message is still sent, under protocol 1 and not under 3, the protocol of sealed messages.
   router.send_message(bmp);
   bed.settle();
   ASSERT_EQ(p1.sent.size(), 1u);
   EXPECT_EQ(p1.sent[0]->get_protocol(), 1u);
}

// Two nodes on one link, each routing to the other.
class CipherTest: public ::testing::Test
{
protected:
   CipherTest()
   {
      a.set_own_address(1);
      b.set_own_address(2);
      pa.join(pb);
      a.add_static_route(2, &pa, 2);
      b.add_static_route(1, &pb, 1);
   }

   static Qel::SharedPtr<Qel::Zarvel::CipherBase> cipher(std::uint8_t code = 1, std::string key = "key")
   {
      return Qel::SharedPtr<Qel::Zarvel::CipherBase>(new TestCipher(key, code));
   }

   // The protocol-1 (BMP5) messages node B was handed.
   std::vector<message_handle> plain_seen() const
   {
      std::vector<message_handle> rtn;
      for(auto const &m: b.seen)
      {
         // Envelopes have protocol 3, so the filter leaves the messages that were opened or came
         // plain.
         if(m->get_protocol() == 1)
            rtn.push_back(m);
      }
      return rtn;
   }

   // Sends a nine-byte body: type 20, number 4 and the seven letters. The tests below rely on that
   // length and on these bytes.
   void send_flagged_bmp5()
   {
      Qel::SharedPtr<Qel::Zarvel::Bmp5Message> m(new Qel::Zarvel::Bmp5Message(20));
      m->set_transaction_no(4);
      m->add_bytes("payload", 7);
      m->set_destination(2);
      m->set_encrypted(true);
      a.send_message(m);
      bed.settle();
   }

   // The bed must come first: routers and ports take its timer and wire when they are built, and
   // members are destroyed in reverse order.
   zarvelnet::TestBed bed;
   SeeingRouter a{bed.timer(), 1};
   SeeingRouter b{bed.timer(), 2};
   zarvelnet::InMemoryPort pa{bed.wire, a, "a"};
   zarvelnet::InMemoryPort pb{bed.wire, b, "b"};
};

TEST_F(CipherTest, TheDefaultCipherOnBothSidesCarriesTheMessage)
{
   a.set_cipher(4095, cipher());
   b.set_cipher(4095, cipher());
   send_flagged_bmp5();
   ASSERT_EQ(pa.sent.size(), 1u);
   Message const &sealed = *pa.sent[0];
   EXPECT_EQ(sealed.get_protocol(), 3u);
   Bytes const plain{20, 4, 'p', 'a', 'y', 'l', 'o', 'a', 'd'};
   // The signature is taken over the plain bytes, so the receiver can check it only after
   // decoding.
   std::uint16_t const signature = Qel::calc_signature(plain.data(), 9, 0xAAAA);
   Bytes const wire = bytes_of(sealed);
   ASSERT_EQ(wire.size(), 5u + 9u);
   // The first byte is 0x11, the inner protocol 1 over the cipher code 1. Then come the plain
   // length 9 and the signature, both with the high byte first.
   EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 5),
             (Bytes{0x11, 0, 9, std::uint8_t(signature >> 8), std::uint8_t(signature)}));
   EXPECT_NE(Bytes(wire.begin() + 5, wire.end()), plain);

   auto const seen = plain_seen();
   ASSERT_EQ(seen.size(), 1u);
   EXPECT_EQ(bytes_of(*seen[0]), plain);
   // The opened message carries the flag again, so code behind the router can tell that it came
   // sealed.
   EXPECT_TRUE(seen[0]->get_encrypted());
   EXPECT_EQ(seen[0]->get_source(), 1);
   EXPECT_TRUE(b.comms.empty());
}

TEST_F(CipherTest, UndecodableMessagesAreLoggedAndDropped)
{
   // The codes differ, 1 against 2, so node B refuses the envelope by its first byte.
   a.set_cipher(2, cipher(1));
   b.set_cipher(4095, cipher(2));
   send_flagged_bmp5();
   EXPECT_TRUE(b.has_comms(2, "encrypted message decode failed\",\"unsupported cipher\""));
   EXPECT_TRUE(plain_seen().empty());
   EXPECT_TRUE(pb.sent.empty()) << "the sender is not told";

   // Now the codes match and the keys do not. Decoding yields wrong bytes, and the signature is
   // what gives them away.
   b.set_cipher(4095, cipher(1, "other key"));
   b.comms.clear();
   send_flagged_bmp5();
   EXPECT_TRUE(b.has_comms(2, "encrypted message decode failed\",\"invalid content signature\""));
   EXPECT_TRUE(plain_seen().empty());

   b.comms.clear();
   // The envelope announces nine bytes and holds two.
   b.on_port_message(&pb, incoming(3, 1, 2, {0x11, 0, 9, 0, 0, 1, 2}));
   EXPECT_TRUE(b.has_comms(2, "encrypted message decode failed\",\"invalid content length\""));
   b.comms.clear();
   b.on_port_message(&pb, incoming(3, 1, 2, {0x11, 0}));
   EXPECT_EQ(b.comms.size(), 1u) << "a cut-off envelope";
   EXPECT_TRUE(pb.sent.empty());
}

TEST_F(CipherTest, HelloIsNeverSealedAndASealedControlTypeIs)
{
   a.set_cipher(4095, cipher());
   b.set_cipher(4095, cipher());
   auto hello = command(2, 9, 1, {1, 1, 0, 60});
   hello->set_encrypted(true);
   a.send_message(hello);
   auto secured = command(2, 0x87, 1, {9});
   secured->set_encrypted(true);
   a.send_message(secured);
   bed.settle();
   // Both messages were queued before the bed settled, and the port sent them in that order, so
   // index 0 is the hello.
   ASSERT_EQ(pa.sent.size(), 2u);
   EXPECT_EQ(pa.sent[0]->get_protocol(), 0u);
   EXPECT_EQ(pa.sent[1]->get_protocol(), 3u);
   EXPECT_EQ(pa.sent[1]->get_storage()[0], 0x01) << "inner protocol 0, cipher 1";
}

TEST_F(CipherTest, ADebugReportListsPortsQueueTransactionsAndFocus)
{
   // The first probe's command must still lie in the port when the report is written. It accounts
   // for the waiting count of 1 and for the message line.
   pa.collect = false;
   Qel::SharedPtr<zarvelnet::ProbeTran> p(new zarvelnet::ProbeTran(&a, bed.timer(), 2, 2));
   a.add_transaction(p);
   Qel::SharedPtr<zarvelnet::ProbeTran> q(new zarvelnet::ProbeTran(&a, bed.timer(), 2, 2));
   a.add_transaction(q);
   a.write_debug_report();
   auto const report = a.last_report();
   // One start line, one port, one queued message, two transactions, the focus, one waiting entry
   // and one stop line.
   ASSERT_EQ(report.size(), 8u);
   EXPECT_EQ(report[0].text, "start debug report");
   EXPECT_EQ(report[1].source, "Qel::Zarvel::Router Port");
   EXPECT_EQ(report[1].text, sep({"a", "active", "beacon: 30", "verify: 60", "response: 5000", "waiting: 1"}));
   EXPECT_EQ(report[2].source, "Qel::Zarvel::Router Unrouted Message");
   std::string const pn = std::to_string(p->get_transaction_no());
   std::string const qn = std::to_string(q->get_transaction_no());
   EXPECT_EQ(report[2].text, sep({"src: 1", "dest: 2", "proto: ZvCtrl", "type: 0x01", "tran: " + pn}));
   // In key order: the transaction number first.
   bool const p_first = p->get_transaction_no() < q->get_transaction_no();
   // The first probe has the focus and its timer is running; the second has not started, so its
   // timeout is 0.
   std::string const p_line = sep({"Probe", "2", "dest: 2", "tran: " + pn, "timeout: 7250", "sent: 0"});
   std::string const q_line = sep({"Probe", "2", "dest: 2", "tran: " + qn, "timeout: 0", "sent: 0"});
   EXPECT_EQ(report[3].source, "Qel::Zarvel::Router Transaction");
   EXPECT_EQ(report[3].text, p_first ? p_line : q_line);
   EXPECT_EQ(report[4].text, p_first ? q_line : p_line);
   EXPECT_EQ(report[5].source, "Qel::Zarvel::Router current focus");
   EXPECT_EQ(report[5].text, sep({"Probe", "2", "dest: 2", "tran: " + pn}));
   EXPECT_EQ(report[6].source, "Qel::Zarvel::Router waiting");
   EXPECT_EQ(report[6].text, sep({"Probe", "2", "dest: 2", "tran: " + qn}));
   EXPECT_EQ(report[7].text, "stop debug report");
}
