/*
 * Tests the simulator server from the outside: most cases start a server with a scenario, connect
 * a RawClient to its port, send numbered messages on chosen sessions and compare the replies byte
 * for byte. The helpers build request bodies and take replies strictly in the order of arrival, so
 * a message that a test does not consume makes its next expectation fail. Replies show what the
 * client sees, while queries such as received, is_logged_on and live_connections show the server's
 * own state. That state changes on the server's side, so where no reply marks the change the tests
 * poll it with wait_until. The frame parser is also tested alone, and one server is driven without
 * being started.
 */
#include "tools/tdwlsim/Server.h"

#include "core/MD5.h"
#include "tools/tdwlsim/tests/RawClient.h"
#include "platform/Mutex.h"

#include <gtest/gtest.h>

#include <future>

using namespace std::chrono_literals;
using tdwlsim::ByteReader;
using tdwlsim::ByteWriter;
using tdwlsim::Bytes;
using tdwlsim::Message;
using tdwlsim::Server;
using tdwlsim::testing::RawClient;

namespace
{
   struct Started
   {
      // Starts the server in the constructor, so that a test can ask for the port and connect as
      // soon as the object exists.
      explicit Started(tdwlsim::Scenario scenario = {}):
         server(std::move(scenario))
      { server.start(); }
      Server server;
   };

   // Takes the next message whatever it is and checks its session and type; it does not search for
   // a match. When nothing comes it records a failure and returns an empty message, so callers go
   // on with an empty body.
   Message expect_message(RawClient &client, std::uint32_t session, std::uint32_t type)
   {
      auto message = client.receive();
      // EXPECT is needed here because the ASSERT macros return without a value, which does not
      // compile in a function that returns one.
      EXPECT_TRUE(message.has_value()) << "nothing came for type " << type;
      if(!message)
         return {};
      EXPECT_EQ(message->session, session);
      EXPECT_EQ(message->type, type);
      return *message;
   }

   // transaction, accepted
   std::pair<std::uint32_t, bool> logon_outcome(Message const &reply)
   {
      // Both reads give optionals, and the fallbacks turn an unreadable reply into transaction 0,
      // refused. Only a byte of exactly 1 counts as accepted, and bytes left over after it fail
      // the check.
      ByteReader body(reply.body);
      auto const transaction = body.u4();
      auto const accepted = body.u1();
      EXPECT_TRUE(transaction && accepted && body.remaining() == 0);
      return {transaction.value_or(0), accepted.value_or(0) == 1};
   }

   // The body of message 124: transaction, account name, password and a fixed "app", in that
   // order.
   Bytes plain_logon(std::uint32_t transaction, char const *name, char const *password)
   { return ByteWriter().u4(transaction).wstr(name).wstr(password).wstr("app").take(); }

   // MD5 over the client's four random bytes, the server's four challenge bytes and the password,
   // in that order. Both arrays must hold at least four bytes, as the length is fixed here and not
   // taken from them.
   Bytes digest_of(Bytes const &random, Bytes const &challenge, std::u16string const &password)
   {
      Qel::MD5_CTX context;
      Qel::MD5Init(&context);
      Qel::MD5Update(&context, random.data(), 4);
      Qel::MD5Update(&context, challenge.data(), 4);
      for(char16_t unit: password)
      {
         // Each UTF-16 unit goes in high byte first whatever the byte order of the host: 's' is
         // hashed as 00 73. "secret" thus adds 12 bytes to the 8 before it.
         std::uint8_t const bytes[2] = {std::uint8_t(unit >> 8), std::uint8_t(unit)};
         Qel::MD5Update(&context, bytes, 2);
      }
      Bytes digest(16);
      Qel::MD5Final(&context, digest.data());
      return digest;
   }

   // Runs the challenge logon on session 1 up to 930 and returns its outcome.
   std::pair<std::uint32_t, bool> challenge_logon(
      RawClient &client, std::u16string const &password, bool use_next_transaction = false)
   {
      client.send(1, 927, ByteWriter().u4(1).wstr("admin").wstr("app").take());
      auto const challenge_reply = expect_message(client, 1, 928);
      ByteReader body(challenge_reply.body);
      auto const transaction = body.u4();
      auto const challenge = body.raw(4);
      auto const count = body.u4();
      // The order of the operands matters: count is dereferenced only once it is known to be
      // there, and the counted block must be consumed before remaining can be compared with zero.
      EXPECT_TRUE(transaction && challenge && count && body.raw(*count) && body.remaining() == 0);
      // The digest below dereferences the challenge, so the helper ends here without one; the
      // failure is already recorded above.
      if(!challenge)
         return {0, false};
      Bytes const random{0x11, 0x22, 0x33, 0x44};
      client.send(
         1, 929,
         ByteWriter()
            .u4(use_next_transaction ? *transaction + 1 : *transaction)
            .wstr("admin")
            .raw(random)
            .u4(16)
            .raw(digest_of(random, *challenge, password))
            .take());
      return logon_outcome(expect_message(client, 1, 930));
   }
}

TEST(FrameParser, ReassemblesFramesInAnySplit)
{
   // The first frame takes 12 bytes, four each for length, session and type; the second takes 15
   // with its three body bytes, which makes 27 in all.
   Bytes stream = tdwlsim::make_frame(1, 5);
   Bytes const second = tdwlsim::make_frame(7, 124, {1, 2, 3});
   stream.insert(stream.end(), second.begin(), second.end());
   // Chunks of 1 and 3 cut through the numbers of a header. Chunks of 12 deliver the first frame
   // exactly and then the second in pieces of 12 and 3, and the last size hands over both frames
   // in one call.
   for(std::size_t chunk: {std::size_t(1), std::size_t(3), std::size_t(12), stream.size()})
   {
      tdwlsim::FrameParser parser;
      std::vector<tdwlsim::FrameParser::Frame> frames;
      for(std::size_t i = 0; i < stream.size(); i += chunk)
         ASSERT_TRUE(parser.feed(stream.data() + i, std::min(chunk, stream.size() - i), frames));
      ASSERT_EQ(frames.size(), 2u) << chunk;
      EXPECT_EQ(frames[0].message.session, 1u);
      EXPECT_EQ(frames[0].message.type, 5u);
      EXPECT_TRUE(frames[0].message.body.empty());
      EXPECT_EQ(frames[1].message.session, 7u);
      EXPECT_EQ(frames[1].message.type, 124u);
      EXPECT_EQ(frames[1].message.body, (Bytes{1, 2, 3}));
      // The parser also gives back the raw bytes of a frame, with its length field, and keeps
      // nothing once the last frame is complete.
      EXPECT_EQ(frames[1].frame, second);
      EXPECT_EQ(parser.buffered(), 0u);
   }
}

TEST(FrameParser, RefusesLengthsOutsideTheMessageBounds)
{
   // The length counts session and type but not itself, so 8 is the least that works and 7 falls
   // just short. At the upper end (16 << 20) + 1 is 16777217, one past 16 MiB.
   for(std::uint32_t length: {0u, 3u, 4u, 7u, (16u << 20) + 1, 0xFFFFFFFFu})
   {
      tdwlsim::FrameParser parser;
      std::vector<tdwlsim::FrameParser::Frame> frames;
      auto const bytes = ByteWriter().u4(length).u4(1).u4(5).take();
      EXPECT_FALSE(parser.feed(bytes.data(), bytes.size(), frames)) << length;
      EXPECT_TRUE(parser.failed());
      EXPECT_TRUE(frames.empty());
      // Failure lasts: the same parser refuses a further feed too.
      EXPECT_FALSE(parser.feed(bytes.data(), bytes.size(), frames));
   }
}

TEST(Server, AnswersTheInterfaceQueryAndRecordsWhatItReceives)
{
   tdwlsim::Scenario scenario;
   scenario.server_name = Qel::StrUni(L"Harbour");
   scenario.interface_version = Qel::StrUni(L"1.3.13");
   Started sim(scenario);
   RawClient client(sim.server.get_port());
   // The query is answered on the session it came in on, here 3, and needs no logon.
   client.send(3, 5);
   auto const reply = expect_message(client, 3, 6);
   ByteReader body(reply.body);
   EXPECT_EQ(body.wstr(), Qel::StrUni(L"Harbour"));
   EXPECT_EQ(body.wstr(), Qel::StrUni(L"1.3.13"));
   EXPECT_EQ(body.remaining(), 0u);

   client.send(0, 1);
   client.send(3, 2);
   // Neither of the last two messages is followed by a reply to wait for, so the test polls until
   // the third one is on record.
   ASSERT_TRUE(sim.server.wait_until([&] { return sim.server.received().size() == 3; }, 2s));
   auto const records = sim.server.received();
   EXPECT_EQ(records[0].message.type, 5u);
   // The record keeps the frame as it came over the wire: length 8, session 3, type 5, and no
   // body.
   EXPECT_EQ(records[0].frame, (Bytes{0, 0, 0, 8, 0, 0, 0, 3, 0, 0, 0, 5}));
   EXPECT_EQ(records[1].message.session, 0u);
   EXPECT_EQ(records[1].message.type, 1u);
   EXPECT_EQ(records[2].message.type, 2u);
   // Message 5 had opened session 3; after message 2 on it no session is left open.
   EXPECT_TRUE(sim.server.open_sessions().empty());
   EXPECT_EQ(sim.server.received_of_type(5).size(), 1u);
}

// Before logon a frame is no larger than a logon needs; after it, as large as
// the protocol allows.
TEST(Server, AFrameBeforeLogonIsBoundedByWhatALogonNeeds)
{
   Bytes const big = tdwlsim::make_frame(1, 5, Bytes(100000, 0));
   {
      // The inner scope ends the first server and client before the second pair starts, so the
      // refused frame cannot affect the case that follows.
      Started sim;
      RawClient client(sim.server.get_port());
      client.send_raw(big);
      EXPECT_TRUE(client.wait_closed());
   }
   Started sim;
   RawClient client(sim.server.get_port());
   client.send(1, 124, plain_logon(1, "admin", "secret"));
   ASSERT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
   client.send_raw(big);
   expect_message(client, 1, 6);   // the big interface query is answered
}

TEST(Server, PlainLogonChecksTheAccount)
{
   struct Case
   {
      char const *name;
      char const *password;
      bool refuse_all;
      bool accepted;
   };
   for(auto const &c: {
          // The stock account is matched by name without regard to case, but its password must
          // match exactly. The last case gives the right pair and is refused only because the
          // scenario refuses every logon.
          Case{"admin", "secret", false, true},
          Case{"ADMIN", "secret", false, true},
          Case{"admin", "Secret", false, false},
          Case{"nobody", "secret", false, false},
          Case{"admin", "secret", true, false},
       })
   {
      tdwlsim::Scenario scenario;
      // With an access level set on the account, a successful logon sends message 189 before the
      // 125 reply. Tests that leave the level alone expect 125 straight away.
      scenario.accounts.front().access_level = 3000;
      scenario.refuse_logons = c.refuse_all;
      Started sim(scenario);
      RawClient client(sim.server.get_port());
      client.send(1, 124, plain_logon(4, c.name, c.password));
      if(c.accepted)
      {
         // This must be read before the outcome because it arrives first, and a refused logon
         // sends none. 0x0BB8 is 3000, the level set above.
         auto const level = expect_message(client, 1, 189);
         EXPECT_EQ(level.body, (Bytes{0, 0, 0x0B, 0xB8}));
      }
      auto const [transaction, accepted] = logon_outcome(expect_message(client, 1, 125));
      // The transaction comes back in a refusal as well as in an acceptance.
      EXPECT_EQ(transaction, 4u);
      EXPECT_EQ(accepted, c.accepted) << c.name << " " << c.password;
      EXPECT_EQ(sim.server.is_logged_on(1), c.accepted);
   }
}

TEST(Server, MalformedPlainLogonIsRefused)
{
   Started sim;
   RawClient client(sim.server.get_port());
   // Where the password should begin stands the number 1000 with nothing behind it, so the body
   // cannot be read to its end. The server still answers with a refusal and does not leave the
   // client waiting.
   client.send(1, 124, ByteWriter().u4(1).wstr("admin").u4(1000).take());
   EXPECT_FALSE(logon_outcome(expect_message(client, 1, 125)).second);
}

TEST(Server, ChallengeLogonChecksTheDigest)
{
   {
      Started sim;
      RawClient client(sim.server.get_port());
      EXPECT_EQ(challenge_logon(client, u"secret"), std::make_pair(1u, true));
      EXPECT_TRUE(sim.server.is_logged_on(1));
   }
   {
      Started sim;
      RawClient client(sim.server.get_port());
      // The server also takes a 929 whose transaction is one higher than that of the challenge: 1
      // went out in 927, 2 comes back in 930.
      EXPECT_EQ(challenge_logon(client, u"secret", true), std::make_pair(2u, true));
   }
   {
      Started sim;
      RawClient client(sim.server.get_port());
      EXPECT_FALSE(challenge_logon(client, u"Secret").second);
      EXPECT_FALSE(sim.server.is_logged_on(1));
   }
}

TEST(Server, ChallengeReplyWithoutAChallengeIsRefused)
{
   Started sim;
   RawClient client(sim.server.get_port());
   // The body has the same layout as in challenge_logon, with four bytes of random and a counted
   // digest of 16. What it lacks is a 927 before it on this session.
   client.send(1, 929, ByteWriter().u4(1).wstr("admin").u4(0).u4(16).raw(Bytes(16)).take());
   EXPECT_FALSE(logon_outcome(expect_message(client, 1, 930)).second);
}

TEST(Server, ClonesShareTheLogon)
{
   tdwlsim::Scenario scenario;
   scenario.accounts.front().access_level = 1000;
   Started sim(scenario);
   RawClient client(sim.server.get_port());
   client.send(2, 127, ByteWriter().u4(3).take());
   // The refusal comes on the session that was asked for, 3, and not on session 2 that asked for
   // it, since session 2 is not logged on.
   auto const refused = expect_message(client, 3, 3);
   EXPECT_EQ(refused.body, (Bytes{0, 0, 0, 1}));

   client.send(1, 124, plain_logon(1, "admin", "secret"));
   expect_message(client, 1, 189);
   ASSERT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
   client.send(1, 127, ByteWriter().u4(5).take());
   // The new session is told its access level like one that logged on itself, though no password
   // was sent for it.
   expect_message(client, 5, 189);
   // The message may reach the client before the state can be seen from this thread, so the state
   // is polled.
   ASSERT_TRUE(sim.server.wait_until([&] { return sim.server.is_logged_on(5); }, 2s));
}

TEST(Server, RequestsOutsideALogonAreRejected)
{
   Started sim;
   sim.server.set_handler(600, [](tdwlsim::Exchange &exchange) {
      exchange.reply(601, ByteWriter().u4(exchange.get_request().session).take());
   });
   RawClient client(sim.server.get_port());
   client.send(4, 600, {9});
   auto const orphaned = expect_message(client, 4, 4);
   // The rejection holds reason 3, a byte count, then the refused message itself: 9 is 4 for
   // session 4, 4 for type 600 and 1 for the body byte 9.
   EXPECT_EQ(orphaned.body, ByteWriter().u4(3).u4(9).u4(4).u4(600).u1(9).take());

   client.send(1, 124, plain_logon(1, "admin", "secret"));
   ASSERT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
   client.send(1, 600);
   EXPECT_EQ(expect_message(client, 1, 601).body, (Bytes{0, 0, 0, 1}));
   // Once logged on, a type without a handler is rejected with reason 1, and no copy of the
   // request follows.
   client.send(1, 777);
   EXPECT_EQ(expect_message(client, 1, 4).body, (Bytes{0, 0, 0, 1}));
}

TEST(Server, AHandlerMayWaitOnAThreadThatCallsTheServer)
{
   Started sim;
   sim.server.set_handler(600, [&sim](tdwlsim::Exchange &exchange) {
      // held across the handler, the server's lock would keep this thread out for good
      auto asked = std::async(std::launch::async, [&sim] {
         sim.server.update_scenario([](tdwlsim::Scenario &scenario) { scenario.server_name = Qel::StrUni(L"Changed"); });
         // A request is recorded before its handler runs, so the count already includes the
         // request being handled and the reply carries 1.
         return static_cast<std::uint32_t>(sim.server.received_of_type(600).size());
      });
      // The handler blocks here until the other thread has finished both calls.
      exchange.reply(601, ByteWriter().u4(asked.get()).take());
   });
   RawClient client(sim.server.get_port());
   client.send(1, 124, plain_logon(1, "admin", "secret"));
   ASSERT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
   client.send(1, 600);
   EXPECT_EQ(expect_message(client, 1, 601).body, (Bytes{0, 0, 0, 1}));
   // The new name in the reply shows that the change made from the other thread took effect.
   client.send(1, 5);
   auto const identification = expect_message(client, 1, 6);
   ByteReader body(identification.body);
   EXPECT_EQ(body.wstr(), Qel::StrUni(L"Changed"));
}

TEST(Server, InjectedMessagesAndFaults)
{
   Started sim;
   RawClient client(sim.server.get_port());
   client.send(1, 5);
   expect_message(client, 1, 6);
   ASSERT_EQ(sim.server.open_sessions(), std::vector<std::uint32_t>{1});

   sim.server.close_session(1, 2);
   // The close is announced with its reason, 2, and the session is gone from the open ones.
   EXPECT_EQ(expect_message(client, 1, 3).body, (Bytes{0, 0, 0, 2}));
   EXPECT_TRUE(sim.server.open_sessions().empty());
   sim.server.reject(2, 3, {1, 2});
   // With detail bytes the body is reason, count and bytes; without them, as in the next call,
   // only the reason is sent and no zero count.
   EXPECT_EQ(expect_message(client, 2, 4).body, (Bytes{0, 0, 0, 3, 0, 0, 0, 2, 1, 2}));
   sim.server.reject(2, 4);
   EXPECT_EQ(expect_message(client, 2, 4).body, (Bytes{0, 0, 0, 4}));

   // a long message written a few bytes at a time still arrives whole
   sim.server.set_split_writes(3);
   Bytes big(40);
   for(std::size_t i = 0; i < big.size(); ++i)
      big[i] = std::uint8_t(i);
   // The frame is 40 bytes of body and 12 of header, 52 in all, so writes of 3 bytes make 18 of
   // them. The client may get several in one read, which is why the check below asks only for more
   // than 3 calls.
   auto const reads_before = client.read_calls();
   sim.server.send_message(8, 700, big);
   EXPECT_EQ(expect_message(client, 8, 700).body, big);
   EXPECT_GT(client.read_calls() - reads_before, 3u);
   sim.server.set_split_writes(0);

   // A length of 2 cannot cover session and type, and the client's receive reports that by
   // throwing.
   sim.server.send_frame_length(2);
   EXPECT_THROW(client.receive(), std::runtime_error);

   sim.server.drop_connection();
   EXPECT_TRUE(client.wait_closed());
   EXPECT_TRUE(sim.server.wait_until([&] { return sim.server.live_connections() == 0; }, 2s));
}

TEST(Server, ABadFrameFromTheClientEndsItsConnection)
{
   Started sim;
   RawClient client(sim.server.get_port());
   client.send(1, 5);
   expect_message(client, 1, 6);
   // The frame claims 5 bytes and brings 5, but session and type need 8, so it can never be valid
   // and the server closes the connection.
   client.send_raw({0, 0, 0, 5, 0, 0, 0, 1, 0});
   EXPECT_TRUE(client.wait_closed());
   // A connection that has ended still counts as accepted, unlike in live_connections.
   EXPECT_EQ(sim.server.accepted_connections(), 1u);
}

TEST(Server, ServesSeveralConnectionsApart)
{
   Started sim;
   RawClient first(sim.server.get_port());
   RawClient second(sim.server.get_port());
   first.send(1, 124, plain_logon(1, "admin", "secret"));
   ASSERT_TRUE(logon_outcome(expect_message(first, 1, 125)).second);
   second.send(1, 600);
   // Reason, count, then session and type of a request without a body: 16 bytes.
   EXPECT_EQ(expect_message(second, 1, 4).body.size(), 4u + 4u + 8u);
   EXPECT_EQ(sim.server.live_connections(), 2u);
   // Connections are numbered from 1 in the order they were accepted. Both clients use session 1,
   // and the logon of one must not show on the other.
   EXPECT_TRUE(sim.server.is_logged_on(1, 1));
   EXPECT_FALSE(sim.server.is_logged_on(1, 2));
}

namespace
{
   // A server with limits of the test's own, started on its thread.
   struct Limited
   {
      explicit Limited(Server::Limits const &limits)
      {
         // The limits are set before start, so they hold from the first connection on.
         server.set_limits(limits);
         server.start();
      }
      Server server;
   };
}

TEST(Server, AConnectionThatNeverLogsOnIsClosedAfterTheTimeOut)
{
   Server::Limits limits;
   limits.logon_timeout = 300ms;
   Limited sim(limits);
   RawClient logged_on(sim.server.get_port());
   logged_on.send(1, 124, plain_logon(1, "admin", "secret"));
   ASSERT_TRUE(logon_outcome(expect_message(logged_on, 1, 125)).second);
   RawClient idle(sim.server.get_port());
   // The query is answered but is no logon, so it does not keep the connection from timing out.
   idle.send(1, 5);
   expect_message(idle, 1, 6);

   // The wait is far longer than the 300 ms limit, to leave room for a slow machine.
   EXPECT_TRUE(idle.wait_closed(5000ms));
   // accepted first, so its time was up first: a logon keeps it
   EXPECT_EQ(sim.server.live_connections(), 1u);
   logged_on.send(2, 5);
   expect_message(logged_on, 2, 6);
}

TEST(Server, ConnectionsBeyondTheCapAreClosedAtOnce)
{
   Server::Limits limits;
   limits.max_connections = 2;
   Limited sim(limits);
   RawClient first(sim.server.get_port());
   RawClient second(sim.server.get_port());
   // Both places must be taken before the third client connects, or it might be let in.
   ASSERT_TRUE(sim.server.wait_until([&] { return sim.server.live_connections() == 2; }, 2s));
   RawClient third(sim.server.get_port());
   EXPECT_TRUE(third.wait_closed());
   // A connection over the cap is counted as turned away and not as accepted, so the other count
   // stays at 2.
   EXPECT_EQ(sim.server.turned_away(), 1u);
   EXPECT_EQ(sim.server.accepted_connections(), 2u);
   second.send(1, 5);
   expect_message(second, 1, 6);

   // a place freed is taken again
   first.send_raw({0, 0, 0, 1});
   ASSERT_TRUE(first.wait_closed());
   // The server must have noticed that the place is free, or the fourth client would be turned
   // away like the third.
   ASSERT_TRUE(sim.server.wait_until([&] { return sim.server.live_connections() == 1; }, 2s));
   RawClient fourth(sim.server.get_port());
   fourth.send(1, 5);
   expect_message(fourth, 1, 6);
}

TEST(Server, AClientThatNeverReadsIsCutOffAtTheUnsentCap)
{
   Server::Limits limits;
   limits.max_unsent = 256 * 1024;
   Limited sim(limits);
   // Small buffers make the unsent bytes pile up in the server soon, where the cap applies, and
   // not in the operating system.
   sim.server.set_socket_buffers(4096);
   RawClient deaf(sim.server.get_port());
   ASSERT_TRUE(sim.server.wait_until([&] { return sim.server.live_connections() == 1; }, 2s));
   // far more than the socket buffers can hold: the output must pass the cap
   Bytes const body(64 * 1024, 0x5a);
   // Four frames of 65548 bytes are 262192, already just over the cap of 262144. The limit of 1024
   // rounds only keeps the loop from running forever if the cut never comes.
   for(int i = 0; i < 1024 && sim.server.live_connections() == 1; ++i)
      sim.server.send_message(1, 700, body);
   EXPECT_TRUE(sim.server.wait_until([&] { return sim.server.live_connections() == 0; }, 5s));
}

TEST(Server, TheRecordKeepsTheNewestMessagesUpToItsLimit)
{
   Server::Limits limits;
   limits.record_limit = 3;
   Limited sim(limits);
   RawClient client(sim.server.get_port());
   for(std::uint32_t type = 601; type <= 605; ++type)
      client.send(0, type);
   // Waiting for a count of 3 would not do, as the record already holds three messages after 603.
   // Type 605 is sent last, so the earlier ones have been recorded by then.
   ASSERT_TRUE(sim.server.wait_until([&] { return !sim.server.received_of_type(605).empty(); }, 2s));
   auto const records = sim.server.received();
   ASSERT_EQ(records.size(), 3u);
   // Of 601 to 605 the two oldest were dropped, which leaves 603, 604 and 605 with the oldest
   // first.
   EXPECT_EQ(records[0].message.type, 603u);
   EXPECT_EQ(records[2].message.type, 605u);
}

TEST(Server, MessagesInjectedOnAnUnconnectedConnectionAreAnswered)
{
   // This server is never started. The injected messages are handled within the call itself, so
   // their effect can be checked at once without polling.
   Server server;
   auto const connection = server.add_unconnected();
   server.inject(connection, Message{1, 124, plain_logon(7, "admin", "secret")});
   EXPECT_TRUE(server.is_logged_on(1, connection));
   server.inject(connection, Message{1, 5, {}});
   // Taking the output hands over the framed replies and empties the store, so a second call finds
   // nothing.
   Bytes const output = server.take_output(connection);
   tdwlsim::FrameParser parser;
   std::vector<tdwlsim::FrameParser::Frame> frames;
   ASSERT_TRUE(parser.feed(output.data(), output.size(), frames));
   std::vector<std::uint32_t> types;
   for(auto const &frame: frames)
      types.push_back(frame.message.type);
   EXPECT_EQ(types, (std::vector<std::uint32_t>{125, 6}));
   EXPECT_TRUE(server.take_output(connection).empty());
   EXPECT_EQ(server.received().size(), 2u);
}

namespace
{
   tdwlsim::Scenario with_devices()
   {
      tdwlsim::Scenario rtn;
      rtn.accounts.front().access_level = 1000;
      tdwlsim::Device logger;
      logger.name = Qel::StrUni(L"CR1000");
      logger.access_level = 3000;
      // The second value is the code with which a change to this setting is answered. Code 0 lets
      // the new bytes in; any other code used here, such as 3 below, leaves the stored ones as
      // they are.
      logger.settings[79] = tdwlsim::StoredSetting{{0x00, 0x01}, 0};
      logger.settings[80] = tdwlsim::StoredSetting{{0x01}, 3};
      tdwlsim::Device gate;
      // Gate has no access level set, so a session on it shows the 1000 of the account, while the
      // logger shows its own 3000.
      gate.name = Qel::StrUni(L"Gate");
      rtn.devices = {logger, gate};
      rtn.server_settings[11] = tdwlsim::StoredSetting{{0x00, 0x02}, 0};
      rtn.server_settings[12] = tdwlsim::StoredSetting{{0x00, 0x00, 0x00, 0x05}, 4};
      return rtn;
   }

   // Session 1 logged on with the plain logon of the account that has an access level.
   void log_on_with_level(RawClient &client)
   {
      client.send(1, 124, plain_logon(1, "admin", "secret"));
      expect_message(client, 1, 189);
      // A failed ASSERT leaves only this helper, and the calling test goes on.
      ASSERT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
   }

   Bytes device_name_and_session(char const *name, std::uint32_t session)
   { return ByteWriter().wstr(name).u4(session).take(); }
}

TEST(Server, DeviceSessionsAreAttachedToKnownDevicesOnly)
{
   Started sim(with_devices());
   RawClient client(sim.server.get_port());
   log_on_with_level(client);

   client.send(1, 114, device_name_and_session("CR6", 2));
   // The refusal comes on the session that was to be opened, not on the one that asked.
   EXPECT_EQ(expect_message(client, 2, 3).body, (Bytes{0, 0, 0, 1}));
   EXPECT_EQ(sim.server.open_sessions(), std::vector<std::uint32_t>{1}) << "the session is forgotten";

   // requests it cannot take are let be: the query behind them is answered first
   client.send(1, 114, ByteWriter().wstr("CR1000").take());
   // The request before this one lacks the session number, this one asks for session 0, and the
   // next asks for 1, which is already in use.
   client.send(1, 114, device_name_and_session("CR1000", 0));
   client.send(1, 114, device_name_and_session("CR1000", 1));
   client.send(1, 5);
   expect_message(client, 1, 6);

   struct Case
   {
      char const *name;
      std::uint32_t session;
      std::uint32_t level;
   };
   // The device name is matched without regard to case. The levels are 3000, set on the device,
   // and 1000, taken from the logon.
   for(auto const &c: {Case{"cr1000", 3, 3000}, Case{"Gate", 4, 1000}})
   {
      client.send(1, 114, device_name_and_session(c.name, c.session));
      EXPECT_EQ(expect_message(client, c.session, 392).body, ByteWriter().u4(c.level).take()) << c.name;
      EXPECT_TRUE(sim.server.is_logged_on(c.session)) << c.name;
   }
   // a session that is not logged on names nothing
   client.send(7, 114, device_name_and_session("Gate", 8));
   EXPECT_EQ(ByteReader(expect_message(client, 7, 4).body).u4(), 3u);
   EXPECT_FALSE(sim.server.is_logged_on(8));
}

TEST(Server, DeviceSettingChangesKeepTheBytesByTheirCodes)
{
   Started sim(with_devices());
   RawClient client(sim.server.get_port());
   log_on_with_level(client);
   client.send(1, 114, device_name_and_session("CR1000", 2));
   expect_message(client, 2, 392);
   // Returns a fresh copy of the first device's settings on each call, so a check after a request
   // sees the state at that moment.
   auto settings = [&] { return sim.server.get_scenario().devices.front().settings; };

   // Transaction 7 with three changes, each an id, a length and that many bytes. Setting 79 takes
   // 0F FE, 80 is refused with its code 3, and 500 is unknown, so it gets code 1 and is not
   // created.
   client.send(
      2, 203,
      ByteWriter().u4(7).u4(3).u4(79).u4(2).u2(0x0FFE).u4(80).u4(1).u1(0).u4(500).u4(0).take());
   EXPECT_EQ(
      expect_message(client, 2, 231).body, ByteWriter().u4(7).u4(3).u4(79).u4(0).u4(80).u4(3).u4(500).u4(1).take());
   EXPECT_EQ(settings()[79].value, (Bytes{0x0F, 0xFE}));
   EXPECT_EQ(settings()[80].value, (Bytes{0x01})) << "refused with its code";
   EXPECT_EQ(settings().count(500), 0u);

   // a request that does not read to its end changes nothing
   struct Case
   {
      char const *what;
      Bytes request;
      std::uint32_t transaction;
   };
   // In the first case the change of 79 to AA AA is whole and only the second entry is cut short,
   // yet neither is applied: the request must be read completely before anything is stored.
   Case const broken[] = {
      {"value cut short", ByteWriter().u4(8).u4(2).u4(79).u4(2).u2(0xAAAA).u4(79).u4(5).u1(1).take(), 8},
      {"count beyond the body", ByteWriter().u4(9).u4(0xFFFFFFFF).u4(79).u4(2).u2(0xBBBB).take(), 9},
      {"no count", ByteWriter().u4(10).take(), 10},
      {"empty", {}, 0}};
   for(auto const &c: broken)
   {
      client.send(2, 203, c.request);
      // The reply repeats the transaction, or 0 if there was none to read, with a count of 0.
      EXPECT_EQ(expect_message(client, 2, 231).body, ByteWriter().u4(c.transaction).u4(0).take()) << c.what;
      EXPECT_EQ(settings()[79].value, (Bytes{0x0F, 0xFE})) << c.what;
   }

   // settings of no device on the logon session; the device gone from the map
   client.send(1, 203, ByteWriter().u4(11).u4(0).take());
   EXPECT_EQ(expect_message(client, 1, 4).body, (Bytes{0, 0, 0, 1}));
   // The first device is CR1000, the one session 2 is attached to. The session is not ended by
   // this change but by its next request.
   sim.server.update_scenario([](tdwlsim::Scenario &scenario) { scenario.devices.erase(scenario.devices.begin()); });
   client.send(2, 203, ByteWriter().u4(12).u4(0).take());
   EXPECT_EQ(expect_message(client, 2, 3).body, (Bytes{0, 0, 0, 1}));
   EXPECT_FALSE(sim.server.is_logged_on(2));
}

TEST(Server, ServerSettingChangesNeedALogon)
{
   Started sim(with_devices());
   RawClient client(sim.server.get_port());
   Bytes const change = ByteWriter().u4(1).u4(2).u4(11).u4(2).u2(0x0FFE).u4(12).u4(4).u4(1).take();
   client.send(1, 103, change);
   // The same bytes are sent before and after the logon, so the refusal with reason 3 is due to
   // the missing logon alone.
   EXPECT_EQ(ByteReader(expect_message(client, 1, 4).body).u4(), 3u);

   log_on_with_level(client);
   client.send(1, 103, change);
   // Setting 11 has code 0 and takes the new bytes; 12 answers with its code 4 and keeps its 5.
   EXPECT_EQ(expect_message(client, 1, 123).body, ByteWriter().u4(1).u4(2).u4(11).u4(0).u4(12).u4(4).take());
   auto const settings = sim.server.get_scenario().server_settings;
   EXPECT_EQ(settings.at(11).value, (Bytes{0x0F, 0xFE}));
   EXPECT_EQ(settings.at(12).value, (Bytes{0, 0, 0, 5}));
}

namespace
{
   tdwlsim::ZarvelRouter router_named(char const *name, std::uint16_t address)
   {
      tdwlsim::ZarvelRouter rtn;
      rtn.name = Qel::StrUni(name);
      rtn.address = address;
      return rtn;
   }

   // A server of the interface with two routers, and a client logged on at
   // session 1 with access level 1000.
   struct RoutersServer
   {
      explicit RoutersServer(char const *version):
         sim([&] {
            tdwlsim::Scenario scenario;
            scenario.interface_version = Qel::StrUni(version);
            scenario.accounts.front().access_level = 1000;
            scenario.routers = {router_named("North", 4094), router_named("South", 7)};
            // South gets a level of its own and North none, so the router tests can tell the two
            // sources of a level apart.
            scenario.routers[1].access_level = 300;
            return scenario;
         }()),
         client(sim.server.get_port())
      {
         client.send(1, 124, plain_logon(1, "admin", "secret"));
         expect_message(client, 1, 189);
         // ASSERT cannot be used in a constructor because of its return statement, hence EXPECT.
         EXPECT_TRUE(logon_outcome(expect_message(client, 1, 125)).second);
      }
      // The server must be declared before the client: members are initialized in this order, and
      // the client needs the port of a running server.
      Started sim;
      RawClient client;
   };
}

TEST(Server, EachInterfaceListsRoutersInItsOwnForm)
{
   {
      RoutersServer newer("1.3.5");
      newer.client.send(1, 192, ByteWriter().u4(8).take());
      // The newer form sends one 194 with a name for each router and closes the list with 193. The
      // older one below puts both addresses, 4094 and 7, into a single 178.
      EXPECT_EQ(expect_message(newer.client, 1, 194).body, ByteWriter().u4(8).u4(1).wstr("North").take());
      EXPECT_EQ(expect_message(newer.client, 1, 194).body, ByteWriter().u4(8).u4(1).wstr("South").take());
      EXPECT_EQ(expect_message(newer.client, 1, 193).body, ByteWriter().u4(8).take());
      newer.client.send(1, 177, ByteWriter().u4(9).take());
      EXPECT_EQ(expect_message(newer.client, 1, 4).body, (Bytes{0, 0, 0, 1})) << "the older form is not served";
   }
   RoutersServer older("1.3.4.7");
   older.client.send(1, 177, ByteWriter().u4(8).take());
   EXPECT_EQ(expect_message(older.client, 1, 178).body, ByteWriter().u4(8).u4(1).u4(2).u2(4094).u2(7).take());
   older.client.send(1, 192, ByteWriter().u4(9).take());
   EXPECT_EQ(expect_message(older.client, 1, 4).body, (Bytes{0, 0, 0, 1}));
   older.client.send(1, 197, ByteWriter().u4(10).wstr("North").u4(2).take());
   EXPECT_EQ(expect_message(older.client, 1, 4).body, (Bytes{0, 0, 0, 1}));

   // a change reaches the listing session in its form, and only that one
   older.sim.server.update_scenario([](tdwlsim::Scenario &scenario) { scenario.routers.pop_back(); });
   // The 8 is the transaction of the 177 request that listed the routers, and 7 is the address of
   // South, the router just removed.
   EXPECT_EQ(expect_message(older.client, 1, 179).body, ByteWriter().u4(8).u4(2).u2(7).take());
}

TEST(Server, ARouterSessionTakesTheLogonOfItsParent)
{
   RoutersServer server("1.3.5");
   auto &client = server.client;
   client.send(1, 197, ByteWriter().u4(2).wstr("south").u4(4).take());
   // The outcome goes to the parent session first; only then do the level and the address follow
   // on the new session 4.
   EXPECT_EQ(expect_message(client, 1, 198).body, (Bytes{0, 0, 0, 2, 0, 0, 0, 1}));
   // 0x012C is 300, which takes the place of the 1000 of the logon.
   EXPECT_EQ(expect_message(client, 4, 520).body, (Bytes{0, 0, 1, 0x2C})) << "the router's own level";
   EXPECT_EQ(expect_message(client, 4, 521).body, (Bytes{0, 7}));
   auto const state = server.sim.server.session_state(4);
   ASSERT_TRUE(state.has_value());
   EXPECT_TRUE(state->logged_on);
   EXPECT_EQ(state->logon_name, Qel::StrUni("admin"));
   // The state holds the name as the scenario spells it, although the request asked for "south".
   EXPECT_EQ(state->router, Qel::StrUni("South"));

   client.send(1, 197, ByteWriter().u4(3).wstr("North").u4(5).take());
   expect_message(client, 1, 198);
   EXPECT_EQ(expect_message(client, 5, 520).body, (Bytes{0, 0, 0x03, 0xE8})) << "the session's level";
   expect_message(client, 5, 521);

   struct Case
   {
      Bytes body;
      std::uint32_t outcome;
   };
   // Outcome 2 is an unknown router. Outcome 3 covers a session number that cannot be used: 0, the
   // asking session 1 itself, or none at all.
   for(auto const &c: {Case{ByteWriter().u4(4).wstr("Nowhere").u4(6).take(), 2},
                       Case{ByteWriter().u4(4).wstr("North").u4(0).take(), 3},
                       Case{ByteWriter().u4(4).wstr("North").u4(1).take(), 3},
                       Case{ByteWriter().u4(4).wstr("North").take(), 3}})
   {
      client.send(1, 197, c.body);
      EXPECT_EQ(expect_message(client, 1, 198).body, ByteWriter().u4(4).u4(c.outcome).take());
   }
   EXPECT_FALSE(server.sim.server.is_logged_on(6));

   // a session that is not logged on opens no router
   client.send(9, 197, ByteWriter().u4(1).wstr("North").u4(10).take());
   auto const refused = expect_message(client, 9, 4).body;
   ASSERT_GE(refused.size(), 4u);
   // Only the reason is compared here; a copy of the refused request follows it.
   EXPECT_EQ(Bytes(refused.begin(), refused.begin() + 4), (Bytes{0, 0, 0, 3}));
}

TEST(Server, ResetsOnARouterSession)
{
   RoutersServer server("1.3.5");
   auto &client = server.client;
   client.send(1, 512, ByteWriter().u4(2).u2(4095).u1(255).take());
   EXPECT_EQ(expect_message(client, 1, 4).body, (Bytes{0, 0, 0, 1})) << "not a router session";
   client.send(1, 197, ByteWriter().u4(3).wstr("North").u4(2).take());
   expect_message(client, 1, 198);
   expect_message(client, 2, 520);
   expect_message(client, 2, 521);
   struct Case
   {
      Bytes body;
      std::uint32_t result;
   };
   // Addresses 12 and 4095 are taken, 0 and 4096 are refused with 2, so 4095 is the highest that
   // works. The last body lacks its final byte and also gets 2, with its transaction still
   // returned.
   for(auto const &c: {Case{ByteWriter().u4(4).u2(4095).u1(255).take(), 1}, Case{ByteWriter().u4(4).u2(12).u1(0).take(), 1},
                       Case{ByteWriter().u4(4).u2(0).u1(255).take(), 2}, Case{ByteWriter().u4(4).u2(4096).u1(255).take(), 2},
                       Case{ByteWriter().u4(4).u2(12).take(), 2}})
   {
      client.send(2, 512, c.body);
      EXPECT_EQ(expect_message(client, 2, 513).body, ByteWriter().u4(4).u4(c.result).take());
   }
   // the router went away meanwhile
   server.sim.server.update_scenario([](tdwlsim::Scenario &scenario) { scenario.routers.clear(); });
   client.send(2, 512, ByteWriter().u4(5).u2(4095).u1(255).take());
   // The session outlives its router and answers with result 3, whereas a device session is closed
   // once its device is gone.
   EXPECT_EQ(expect_message(client, 2, 513).body, ByteWriter().u4(5).u4(3).take());
}

TEST(Server, JobsRunAtTheirTimeInTheirOrder)
{
   Started sim;
   std::vector<int> order;
   platform::Mutex guard;
   std::promise<void> all_ran;
   // The three times are counted from one fixed moment, so the order does not depend on how long
   // the scheduling itself takes.
   auto const now = tdwlsim::FrameServer::Clock::now();
   // Scheduled as 30, 10 and 20 ms, so running the jobs in the order they were added would give 3,
   // 1, 2 and fail.
   for(int i: {3, 1, 2})
      sim.server.schedule(now + std::chrono::milliseconds(10 * i), [&, i] {
         platform::LockGuard hold(guard);
         order.push_back(i);
         // The promise may be set only once, so only the job that finds all three entries sets it.
         if(order.size() == 3)
            all_ran.set_value();
      });
   ASSERT_EQ(all_ran.get_future().wait_for(5s), std::future_status::ready);
   // The last job sets the promise while it holds the mutex, so taking it here waits until that
   // job has let go of the list.
   platform::LockGuard hold(guard);
   EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
   EXPECT_EQ(sim.server.scheduled_jobs(), 0u);
}
