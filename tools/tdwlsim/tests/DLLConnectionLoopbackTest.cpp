// The viewer's loopback transport through the library stand-in to the
// simulated server: relaying both ways, the library's buffers, pausing,
// failed starts and the heartbeat on the hand-set tick count.
#include "platform/SharedLibrary.h"
#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/serverclient/TQelDLLConnection.h"

#include "tools/tdwlsim/tests/PlotwellLoopback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Plotwell;
using plotwell_loopback::Listening;

namespace
{
   // A buffer as the library hands it over (freed by its buffer delete).
   std::uint8_t *LibraryBuffer(std::uint32_t session, std::uint32_t type, std::vector<std::uint8_t> const &body = {})
   {
      // Allocated with malloc, not new, to match how the library's buffer delete frees it. Eight
      // bytes of header come before the body.
      auto *buffer = static_cast<std::uint8_t *>(std::malloc(8 + body.size()));
      std::uint32_t const words[] = {session, type};
      // Both words are written with the highest byte first, whatever the machine's own order: type
      // 77 becomes 0, 0, 0, 77.
      for(std::size_t w = 0; w < 2; ++w)
         for(std::size_t b = 0; b < 4; ++b)
            buffer[w * 4 + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
      // An empty vector may give a null pointer, which memcpy must not get even for a length of 0.
      if(!body.empty())
         std::memcpy(buffer + 8, body.data(), body.size());
      return buffer;
   }

   class DLLConnectionLoopback: public plotwell_loopback::Fixture
   {
   protected:
      // Not owned here. The router takes the connection with it when it goes, so this pointer must
      // not be used after router.reset().
      TQelDLLConnection *connection = nullptr;
      std::unique_ptr<TQelMsgRouter> router;
      Listening session;
      std::vector<std::string> router_closed;

      void TearDown() override
      {
         // The session is closed while its router still exists, and the router with its connection
         // goes before the base fixture takes down the rest.
         session.closeSession();
         router.reset();
         Fixture::TearDown();
      }

      void Open(std::string const &library = connection_library())
      {
         connection = new TQelDLLConnection(library);
         router = std::make_unique<TQelMsgRouter>(connection);
         // Set before the session is opened, so that a start that fails is recorded too.
         router->SetOnConnectionClosed(
            [this](std::int32_t code, std::string const &text) { router_closed.push_back(std::to_string(code) + " " + text); });
         session.openSession(router.get());
      }

      void Inject(std::uint32_t count, std::uint8_t *buffer)
      {
         // Enters where the library would, with the connection's number instead of a pointer. Kind
         // 1 brings a message, and the buffer passes to the connection.
         EXPECT_EQ(TQelDLLConnection::ConnectionCallback(connection->ConnectionId(), 1, count, buffer), 1);
      }

      void InjectType(std::uint32_t type, std::vector<std::uint8_t> const &body = {})
      {
         // The count covers the header as well as the body, so a message without a body counts 8.
         Inject(static_cast<std::uint32_t>(8 + body.size()), LibraryBuffer(session.SessionNumber(), type, body));
      }
   };

   TEST_P(DLLConnectionLoopback, RelaysMessagesBothWays)
   {
      start();
      Open();
      ASSERT_TRUE(connection->Connected());
      ASSERT_TRUE(router->Connected());
      TQelMsgHold<TQelMsg> const query(TQelMsg::createMsg(QelMsgType::QueryServerCmd));
      session.sendMsg(query.get());
      ASSERT_TRUE(testsupport::pump_for([&] { return !session.heard.empty(); }));
      EXPECT_EQ(session.heard[0]->msgType, QelMsgType::QueryServerAck);
      // The answer carries the number of the session that asked, which is how the router finds
      // whom to give it to.
      EXPECT_EQ(session.heard[0]->sesNbr, session.SessionNumber());
      EXPECT_EQ(session.heard[0]->readUnicodeString(), u"TdwlSim");
      auto const seen = server->received_of_type(QelMsgType::QueryServerCmd);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].message.session, session.SessionNumber());
   }

   TEST_P(DLLConnectionLoopback, ServerClosingIsANormalClose)
   {
      start();
      Open();
      ASSERT_TRUE(connection->Connected());
      // Destroying the server ends the connection from the far side.
      server.reset();
      ASSERT_TRUE(testsupport::pump_for([&] { return !router_closed.empty(); }));
      EXPECT_EQ(router_closed, (std::vector<std::string>{"4 normal, deregisterSession()"}));
   }

   TEST_P(DLLConnectionLoopback, LibraryBuffers)
   {
      struct Case
      {
         std::uint32_t count;
         bool delivered;
         std::size_t body;
      };
      // The buffer is the same 12 bytes in each case and only the count differs. 8 is a bare
      // header, 12 brings four bytes of body, and 7 and 0 are too short for a header and are
      // dropped.
      Case const cases[] = {{8, true, 0}, {12, true, 4}, {7, false, 0}, {0, false, 0}};
      start();
      Open();
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.count);
         session.heard.clear();
         auto *buffer = LibraryBuffer(session.SessionNumber(), 77, {1, 2, 3, 4});
         Inject(c.count, buffer);
         // A marker behind it: once it is in, the case's buffer was processed.
         InjectType(78);
         ASSERT_TRUE(testsupport::pump_for([&] { return !session.heard.empty() && session.heard.back()->msgType == 78; }));
         // The case's own message and the marker make 2. A dropped buffer leaves the marker alone,
         // which also shows that the connection goes on after it.
         ASSERT_EQ(session.heard.size(), c.delivered ? 2u : 1u);
         if(c.delivered)
         {
            EXPECT_EQ(session.heard[0]->msgType, 77);
            EXPECT_EQ(session.heard[0]->Size(), c.body);
            // Reading starts at the body, with the header already taken off.
            EXPECT_EQ(session.heard[0]->Position(), 0u);
         }
      }
   }

   TEST_P(DLLConnectionLoopback, MessagesWaitForThePauseToEnd)
   {
      start();
      Open();
      connection->SetPaused(true);
      for(std::uint32_t type: {81u, 82u, 83u})
         InjectType(type);
      // Each paused message is posted again instead of being delivered. Three reposts prove that
      // the pump ran during the pause, so the empty list below means something.
      ASSERT_TRUE(testsupport::pump_for([&] { return connection->PausedReposts() >= 3; }));
      EXPECT_TRUE(session.heard.empty());
      connection->SetPaused(false);
      ASSERT_TRUE(testsupport::pump_for([&] { return session.heard.size() == 3; }));
      // Going round the queue during the pause must not change the order: 81, 82, 83 as they were
      // handed over.
      for(std::size_t i = 0; i < 3; ++i)
         EXPECT_EQ(session.heard[i]->msgType, static_cast<std::int32_t>(81 + i));
   }

   TEST_P(DLLConnectionLoopback, CloseWhilePausedComesAtOnce)
   {
      start();
      Open();
      connection->SetPaused(true);
      InjectType(81);
      // Kind 2 reports the closing and has no buffer. It comes after message 81 but is not held
      // back by the pause.
      EXPECT_EQ(TQelDLLConnection::ConnectionCallback(connection->ConnectionId(), 2, 0, nullptr), 1);
      ASSERT_TRUE(testsupport::pump_for([&] { return !router_closed.empty(); }));
      EXPECT_EQ(router_closed, (std::vector<std::string>{"4 normal, deregisterSession()"}));
      // The message still waiting when the connection closed is not delivered late.
      EXPECT_TRUE(session.heard.empty());
   }

   TEST_P(DLLConnectionLoopback, FailedStartsLeaveItUnconnected)
   {
      struct Case
      {
         char const *name;
         bool refuse;
         std::string library;
      };
      // Three stages of failure: the library is there but refuses to start, it loads but lacks the
      // functions needed, or it cannot be found at all.
      Case const cases[] = {
         {"start refused", true, connection_library()},
         {"exports missing", false, server_library()},
         {"no library", false, "libno-such-server-library.so"},
      };
      start();
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         testsupport::EnvGuard const refuse("IVRALIBSTUB_START_FAIL", c.refuse ? "1" : "0");
         router_closed.clear();
         // Clears away the round before, session first and then router, as in TearDown. In the
         // first round there is nothing to clear.
         session.closeSession();
         router.reset();
         Open(c.library);
         EXPECT_FALSE(connection->Connected());
         EXPECT_FALSE(connection->getIsOpened());
         EXPECT_EQ(router_closed, (std::vector<std::string>{"1 Failed to connect to server DLL."}));
         // Nothing goes to the library, but the heartbeat timer still runs.
         TQelMsgHold<TQelMsg> const query(TQelMsg::createMsg(QelMsgType::QueryServerCmd));
         // Sent on the connection itself, past session and router, to show that sending while
         // unconnected does no harm.
         connection->sendMsg(query.get());
         EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      }
      // The refused start did not get as far as the server either.
      EXPECT_EQ(server->accepted_connections(), 0u);
   }

   TEST_P(DLLConnectionLoopback, HeartBeatAfterAMinuteWithoutSending)
   {
      start();
      Open();
      TQelMsgHold<TQelMsg> const query(TQelMsg::createMsg(QelMsgType::QueryServerCmd));
      session.sendMsg(query.get());
      // The answer in, so that nothing is on its way when the test ends.
      ASSERT_TRUE(testsupport::pump_for([&] { return !session.heard.empty(); }));
      // Stops one tick short of the interval, counted from the query. The timer is then still
      // waiting, and the next tick makes it due.
      clock.advance(TQelDLLConnection::HeartBeatInterval - 1);
      timer_pass();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      clock.advance(1);
      timer_pass();
      ASSERT_TRUE(server_received(QelMsgType::Heartbeat));
      auto const beats = server->received_of_type(QelMsgType::Heartbeat);
      // The heartbeat belongs to the connection and not to a session, so its session number is 0.
      EXPECT_EQ(beats[0].message.session, 0u);
      // Restarted by its own sending.
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
   }

   TEST_P(DLLConnectionLoopback, CallbacksFindOnlyLiveConnections)
   {
      start();
      EXPECT_EQ(TQelDLLConnection::LiveConnections(), 0u);
      Open();
      // Made without a router and never opened, yet it is counted and has a number of its own from
      // the start.
      auto second = std::make_unique<TQelDLLConnection>(connection_library());
      EXPECT_EQ(TQelDLLConnection::LiveConnections(), 2u);
      EXPECT_NE(second->ConnectionId(), connection->ConnectionId());
      // A number that no connection has is answered with 1 like the others, and nothing is called
      // for it.
      EXPECT_EQ(TQelDLLConnection::ConnectionCallback(0xFFFFFFu, 2, 0, nullptr), 1);
      second.reset();
      EXPECT_EQ(TQelDLLConnection::LiveConnections(), 1u);
      session.closeSession();
      router.reset();
      EXPECT_EQ(TQelDLLConnection::LiveConnections(), 0u);
   }

   // A message the library hands over for a connection that has gone, or
   // before the new identifier of an opening is known, still goes back to
   // the library's buffer delete.
   TEST_P(DLLConnectionLoopback, AMessageForAConnectionThatHasGoneIsFreed)
   {
      platform::SharedLibrary const stub{connection_library()};
      // Loaded from the same path as the connection's own library, so the counter read here is the
      // one that its buffer delete raises. Holding the library keeps the counter alive after the
      // connection has gone.
      auto const deleted = platform::library_function<std::uint32_t (*)()>(stub, "ivralibstub_buffers_deleted");
      start();
      Open();
      std::uint32_t const first = connection->ConnectionId();
      ASSERT_NE(first, 0u);
      // Opening again may bring a new number, so both are kept and tried once the connection is
      // gone.
      ASSERT_TRUE(connection->Open());
      std::uint32_t const second = connection->ConnectionId();
      session.closeSession();
      router.reset();
      ASSERT_EQ(TQelDLLConnection::LiveConnections(), 0u);
      for(std::uint32_t id: {first, second})
      {
         SCOPED_TRACE(id);
         // The count runs on over the whole life of the library, so only the difference made by
         // this one call is compared.
         std::uint32_t const before = deleted();
         EXPECT_EQ(TQelDLLConnection::ConnectionCallback(id, 1, 8, LibraryBuffer(1, 77)), 1);
         EXPECT_EQ(deleted(), before + 1);
      }
   }

   INSTANTIATE_TEST_SUITE_P(ServingModes, DLLConnectionLoopback, ::testing::Bool(), testsupport::serving_mode_name);
}
