/*
 * Drives a Router between a fake connection and recording nodes, and checks session numbering,
 * message routing and the ways a session can end. Tests feed messages in through deliver(), which
 * calls the router as the connection would and then runs the message loop, because nodes are told
 * through posted events. What nodes hear is appended to a log shared by the fixture, while what
 * the router sends or does to the connection is read from the fake. When no entry is expected, a
 * sentinel event queued behind the router's own shows that the queue has been worked through.
 */
#include "messaging/Router.h"

#include "platform/MessageLoop.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace testsupport;
using Qel::Messaging::Router;

namespace
{
   // Gives tests write access to the inherited session counter, so that numbering can be checked
   // near its limits without opening billions of sessions.
   class TestRouter: public Router
   {
   public:
      explicit TestRouter(Qel::Messaging::Connection *connection):
         Router(connection)
      { }
      void set_last_session(std::uint32_t number)
      { last_session = number; }
   };

   // Sets a flag owned by the caller when its event arrives. It holds only a reference, so the
   // flag has to outlive the receiver.
   class SentinelReceiver: public Qel::EventReceiver
   {
   public:
      static std::uint32_t const event_id;
      explicit SentinelReceiver(bool &done):
         done(done)
      { }
      void receive(Qel::SharedPtr<Qel::Event> &) override
      { done = true; }
      bool &done;
   };
   std::uint32_t const SentinelReceiver::event_id = Qel::Event::registerType("RouterTest::sentinel");

   class RouterTest: public DispatchFixture
   {
   protected:
      void SetUp() override
      {
         // The base fixture comes first, so that its dispatching is in place before a router
         // exists that posts events.
         DispatchFixture::SetUp();
         // The raw pointer is kept so that tests can read the fake's counters and sent bytes after
         // handing it to the router.
         connection = new FakeConnection;
         router = std::make_unique<TestRouter>(connection);
      }

      void TearDown() override
      {
         // The router goes while the base fixture is still set up, the reverse of SetUp, because
         // its destructor still notifies nodes. Nodes are locals of the test bodies, so they are
         // already gone by now.
         router.reset();
         DispatchFixture::TearDown();
      }

      // Hands the message to the router as the connection would and waits
      // until the log grows by the number of entries.
      void deliver(Qel::Messaging::Message message, std::size_t expect_heard = 1)
      {
         // The target is taken before the router is called, so that entries logged during the call
         // count as well. With 2 entries in the log and 3 expected, the wait ends at 5.
         auto const wanted = log.size() + expect_heard;
         router->on_connection_message(message);
         // With nothing expected the size condition would hold at once and the loop would never
         // run, so an unwanted entry could go unnoticed. Draining makes the queued events run
         // first.
         if(expect_heard == 0)
            drain();
         else
            platform::pump_until([&] { return log.size() >= wanted; }, 2000ms);
      }

      // Delivers what the router posted to itself, through an event of our
      // own that queues behind it.
      void drain()
      {
         bool done = false;
         SentinelReceiver sentinel(done);
         (new Qel::Event(SentinelReceiver::event_id, &sentinel))->post();
         platform::pump_until([&] { return done; }, 2000ms);
      }

      // Nodes append here by reference. As a fixture member it outlives the nodes that the test
      // bodies create.
      std::vector<Heard> log;
      FakeConnection *connection = nullptr;
      std::unique_ptr<TestRouter> router;
   };
}

// One node may hold several sessions, and all share one connection: the first session opens it and
// closing the last one closes it. Each local close sends a message of type 2 for that session.
TEST_F(RouterTest, SessionsAreNumberedAndCloseTheConnectionWithTheLast)
{
   RecordingNode node(log);
   EXPECT_EQ(router->open_session(&node), 1u);
   EXPECT_EQ(router->open_session(&node), 2u);
   EXPECT_EQ(router->open_session(&node), 3u);
   EXPECT_EQ(connection->opens, 1);
   EXPECT_TRUE(connection->sent.empty()) << "nothing is sent on opening";

   router->close_session(2);
   router->close_session(1);
   EXPECT_EQ(connection->closes, 0);
   router->close_session(3);
   EXPECT_EQ(connection->closes, 1);
   ASSERT_EQ(connection->sent.size(), 3u);
   EXPECT_EQ(connection->sent[0], bytes_of(make_message(2, 2)));
   EXPECT_EQ(connection->sent[2], bytes_of(make_message(3, 2)));
   // Closing a session that is already closed sends nothing.
   router->close_session(3);
   EXPECT_EQ(connection->sent.size(), 3u);

   // Numbers are not reused after the connection closes: the counter goes on from 3 to 4.
   EXPECT_EQ(router->open_session(&node), 4u);
   EXPECT_EQ(connection->opens, 2);
}

TEST_F(RouterTest, NumbersWrapPastTheLastAndSkipOpenSessions)
{
   RecordingNode node(log);
   EXPECT_EQ(router->open_session(&node), 1u);
   // The next increment wraps from 0xFFFFFFFF to 0, which is the refusal value of open_session(),
   // and 1 is still open, so 2 is the first usable number.
   router->set_last_session(0xFFFFFFFF);
   EXPECT_EQ(router->open_session(&node), 2u);
}

TEST_F(RouterTest, DeadNodesAndMissingConnectionsGetNoSession)
{
   auto node = std::make_unique<RecordingNode>(log);
   auto *dead = node.get();
   node.reset();
   // A refused node must not cause the connection to be opened either.
   EXPECT_EQ(router->open_session(dead), 0u);
   EXPECT_EQ(connection->opens, 0);

   Router without(nullptr);
   RecordingNode live(log);
   EXPECT_EQ(without.open_session(&live), 0u);
   EXPECT_EQ(without.get_remote_address(), "");
}

// Type 2 closes with code 0, and type 3 passes its body's code on, or 0 without a body. Type 4
// closes only with code 3, which the node hears as code 1, "Orphaned session".
TEST_F(RouterTest, ThePeerClosesSessionsForReasons)
{
   struct Case
   {
      std::uint32_t type;
      std::initializer_list<std::uint32_t> body;
      Heard heard;
   };
   for(auto const &c: {
          Case{2, {}, {1, "closed", 0, ""}},
          Case{3, {2}, {1, "closed", 2, "Insufficient resources"}},
          Case{3, {1}, {1, "closed", 1, "Specified object does not exist"}},
          Case{3, {3}, {1, "closed", 3, "The server object was deleted or shut down"}},
          Case{3, {7}, {1, "closed", 7, ""}},
          Case{3, {}, {1, "closed", 0, ""}},
          Case{4, {3}, {1, "closed", 1, "Orphaned session"}},
       })
   {
      RecordingNode node(log);
      log.clear();
      ASSERT_EQ(router->open_session(&node), 1u);
      // Rewinding the counter lets each round get session 1 again. That works only if the peer's
      // close has freed the number; otherwise it would be skipped and the next round would get 2.
      router->set_last_session(0);
      deliver(make_message(1, c.type, c.body));
      ASSERT_EQ(log.size(), 1u) << c.type;
      EXPECT_EQ(log[0], c.heard) << c.type;
      EXPECT_FALSE(router->is_routed(1));
   }
   EXPECT_EQ(connection->closes, 0) << "a session closed by the peer leaves the connection";
}

// Type 4 with a code other than 3, or with no code, is an ordinary message to the node and leaves
// the session open.
TEST_F(RouterTest, OtherRejectionsAndMessagesReachTheNode)
{
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   deliver(make_message(1, 4, {5}));
   deliver(make_message(1, 4));
   deliver(make_message(1, 600, {42}));
   EXPECT_EQ(log, (std::vector<Heard>{{1, "message", 4, "5"}, {1, "message", 4, ""}, {1, "message", 600, "42"}}));
   EXPECT_TRUE(router->is_routed(1));
}

TEST_F(RouterTest, MessagesForUnknownSessionsAreAnswered)
{
   deliver(make_message(9, 6), 0);
   ASSERT_EQ(connection->sent.size(), 1u);
   // As big-endian 32-bit words the answer reads 9, 4, 3, 8, 9, 6. It is a type 4 message with
   // code 3, the code that a router takes as an orphaned session, and the last two words repeat
   // the session and type of the message refused.
   EXPECT_EQ(
      connection->sent[0],
      (Bytes{0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 6}));
   // Closes and rejections for an unknown session get no answer. Answering a rejection with a
   // rejection could keep two peers replying to each other without end.
   deliver(make_message(9, 2), 0);
   deliver(make_message(9, 4, {1}), 0);
   EXPECT_EQ(connection->sent.size(), 1u);
}

TEST_F(RouterTest, AMessageForADeadNodeDropsItsRoute)
{
   auto node = std::make_unique<RecordingNode>(log);
   ASSERT_EQ(router->open_session(node.get()), 1u);
   node.reset();
   // Unlike an unknown session, a route whose node has died is removed silently.
   deliver(make_message(1, 600), 0);
   EXPECT_FALSE(router->is_routed(1));
   EXPECT_TRUE(connection->sent.empty()) << "nothing goes to the peer";
}

TEST_F(RouterTest, ALostConnectionTellsLiveNodesInSessionOrder)
{
   RecordingNode first(log);
   auto gone = std::make_unique<RecordingNode>(log);
   RecordingNode third(log);
   // Sessions are opened in a different order from the nodes' declaration, so the expected log
   // proves ordering by session number. Session 2 is missing from it because its node is deleted
   // before the loss.
   ASSERT_EQ(router->open_session(&third), 1u);
   ASSERT_EQ(router->open_session(gone.get()), 2u);
   ASSERT_EQ(router->open_session(&first), 3u);
   gone.reset();
   router->on_connection_closed(false);
   platform::pump_until([&] { return log.size() >= 2; }, 2000ms);
   EXPECT_EQ(log, (std::vector<Heard>{{1, "closed", 4, "remote disconnect"}, {3, "closed", 4, "remote disconnect"}}));
   EXPECT_EQ(router->session_count(), 0u);

   log.clear();
   ASSERT_NE(router->open_session(&first), 0u);
   EXPECT_EQ(connection->opens, 2) << "the next session opens the connection again";
   // The flag selects the reason: false gave code 4 above, true gives code 5.
   router->on_connection_closed(true);
   platform::pump_until([&] { return !log.empty(); }, 2000ms);
   EXPECT_EQ(log, (std::vector<Heard>{{4, "closed", 5, "heart beat failed"}}));
}

TEST_F(RouterTest, AnExceptionFromANodeClosesEverySession)
{
   RecordingNode thrower(log);
   RecordingNode other(log);
   thrower.on_message_action = [] { throw std::runtime_error("node failed"); };
   ASSERT_EQ(router->open_session(&thrower), 1u);
   ASSERT_EQ(router->open_session(&other), 2u);
   // Three entries are expected: the message itself, logged although the node throws, and then a
   // close for each session, including that of the node that did not throw.
   deliver(make_message(1, 600), 3);
   EXPECT_EQ(
      log, (std::vector<Heard>{
              {1, "message", 600, ""}, {1, "closed", 4, "remote disconnect"}, {2, "closed", 4, "remote disconnect"}}));
}

TEST_F(RouterTest, DestroyingTheRouterTellsTheNodes)
{
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   router.reset();
   // The log is compared without running the loop, so the destructor has to notify nodes before it
   // returns.
   EXPECT_EQ(log, (std::vector<Heard>{{1, "closed", 4, "remote disconnect"}}));
}
