/*
 * Runs a message router over a fake connection whose link object records what is opened, sent,
 * finalized, abandoned and freed. Sessions and proxies register with the router and get a number;
 * incoming messages are handed to the connection, which passes them to the router, which finds the
 * handler by session number. Recording subclasses turn what they hear into strings, so a test can
 * compare codes, texts and order in one step. Most tests close their sessions before the end,
 * because the sessions are locals while the router belongs to the fixture and is destroyed later.
 */
#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelProxy.h"
#include "plotwell/runtime/TQelSession.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include "testsupport/plotwell/FakeQelConnection.h"
#include "testsupport/plotwell/FreedObjects.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;
using testsupport::plotwell::FakeQelConnection;
using testsupport::plotwell::FakeQelLink;

namespace
{
   using Bytes = std::vector<std::uint8_t>;
   using Sent = FakeQelLink::Sent;

   // Lays the values out as four bytes each, highest byte first, by shifting 24, 16, 8 and 0 bits:
   // 77 becomes 00 00 00 4D. The cast to unsigned before the shift keeps negative values well
   // defined, so -1 becomes FF FF FF FF.
   Bytes BigEndian(std::initializer_list<std::int32_t> values)
   {
      Bytes bytes;
      for(std::int32_t v: values)
         for(int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
      return bytes;
   }

   // A session that writes down what reaches its callbacks.
   struct RecordingSession: TQelSession
   {
      std::vector<std::string> heard;

      RecordingSession()
      {
         // The lambdas capture this, so a session must stay at its address while they are set. A
         // test that wants other behaviour assigns its own callback over these after construction.
         OnClosedSessionNotification = [this](std::int32_t code, std::string const &text) {
            heard.push_back("closed " + std::to_string(code) + " " + text);
         };
         OnMessageRejectedNotification = [this](TQelMsg *msg, std::int32_t code, std::string const &text) {
            // The qualified call picks the stream's own text of the bytes, which prints a body of
            // the one byte 0xAB as "AB " with a trailing space. The session number is included so
            // that a test can see which number the rebuilt message carries.
            heard.push_back("rejected " + std::to_string(code) + " " + text + " type " + std::to_string(msg->msgType)
               + " session " + std::to_string(msg->sesNbr) + " body " + msg->TQelStream::toStr());
         };
         OnMessageNotHandledNotification = [this](TQelMsg *msg) {
            heard.push_back("not handled " + std::to_string(msg->msgType));
         };
      }
   };

   // Records in the same wording as RecordingSession, but by overriding virtual methods instead of
   // setting callbacks. That lets one test compare the two paths side by side, including where
   // their texts differ.
   struct RecordingProxy: TQelProxy
   {
      std::vector<std::string> heard;
      std::vector<std::string> *order = nullptr;   // shared with others, when set

      void SessionClosedNotification(std::int32_t code, std::string const &text) override
      {
         heard.push_back("closed " + std::to_string(code) + " " + text);
         // The number is read inside the callback, so the entry in the shared list also proves
         // that a closing proxy still has its number while it is being told.
         if(order != nullptr)
            order->push_back(std::to_string(m_sessionNumber) + ": " + std::to_string(code) + " " + text);
      }
      void MessageRejectedNotification(std::int32_t code, std::string const &text, TQelMsg *msg) override
      {
         heard.push_back("rejected " + std::to_string(code) + " " + text + " type " + std::to_string(msg->msgType));
      }
      void QuerySvrResp(std::u16string const &name, std::u16string const &version) override
      {
         // Copies each UTF-16 unit into one char, which keeps the text intact only for ASCII names
         // and versions such as the ones used here.
         heard.push_back("server " + std::string(name.begin(), name.end()) + " " + std::string(version.begin(), version.end()));
      }
   };

   struct SessionRouterTest: testsupport::plotwell::MessageServicesFixture
   {
      // Declared before the router so that it is destroyed after it: the connection reports its
      // own end into this link when the router frees it.
      FakeQelLink link;
      // The router takes ownership in the next member's initializer. This plain pointer is only
      // for driving the connection and dangles once the router has let go of it, for example after
      // ReleaseConnection.
      FakeQelConnection *connection = new FakeQelConnection(link);
      std::unique_ptr<TQelMsgRouter> router = std::make_unique<TQelMsgRouter>(connection);
   };

   // Two sessions open before the connection is up and each asks for it, hence two opens; the
   // third joins an existing connection and asks for nothing. Session 1 closes before the third
   // opens, yet the third gets 3, so a late message for 1 can't reach a newcomer.
   TEST_F(SessionRouterTest, SessionsAreNumberedFromOneAndAFreedNumberIsNeverGivenAgain)
   {
      RecordingSession s1, s2, s3;
      s1.openSession(router.get());
      s2.openSession(router.get());
      EXPECT_EQ(s1.SessionNumber(), 1u);
      EXPECT_EQ(s2.SessionNumber(), 2u);
      EXPECT_EQ(link.opens, 2);   // each registration while not connected asks
      connection->Connect();
      EXPECT_TRUE(router->Connected());
      s1.closeSession();
      EXPECT_FALSE(s1.isConnected());
      EXPECT_EQ(link.sent, (std::vector<Sent>{{QelMsgType::SessionCloseCommand, 1, {}}}));
      s3.openSession(router.get());
      EXPECT_EQ(s3.SessionNumber(), 3u);
      EXPECT_EQ(link.opens, 2);
      EXPECT_EQ(router->getSessionCount(), 2);
      EXPECT_EQ(router->getHandler(1), nullptr);
      EXPECT_EQ(router->getHandler(3), &s3);
      s2.closeSession();
      s3.closeSession();
   }

   // Connecting first gives the empty send list its meaning, since a close for a registered number
   // would be sent now. Neither 7, which was not handed out, nor 0 may remove the session that is
   // registered as 1, even though its own pointer is passed along.
   TEST_F(SessionRouterTest, DeregisteringAnUnknownNumberSendsNothing)
   {
      connection->Connect();
      RecordingSession s;
      s.openSession(router.get());
      router->deregisterSession(7, &s);
      router->deregisterSession(0, &s);
      EXPECT_TRUE(link.sent.empty());
      EXPECT_EQ(router->getSessionCount(), 1);
      s.closeSession();
   }

   struct MsgTraceFixture: SessionRouterTest
   {
      testsupport::plotwell::TraceChannels channels;
   };

   TEST_F(MsgTraceFixture, AHeartbeatIsTracedAndDropped)
   {
      // The listener has to exist before the first delivery, or the trace line would have nobody
      // to receive it.
      TTraceListener listener("msgtrace");
      ASSERT_TRUE(listener.Listening());
      RecordingSession s;
      s.openSession(router.get());
      connection->Deliver(QelMsgType::Heartbeat, 0);
      EXPECT_EQ(listener.Receive(1s), "-->    1    0    0 " + GetMessageText(1) + ": ");
      // Session 9 does not exist, so a trace line here shows that tracing does not depend on
      // finding a handler. The session that is open must still hear nothing.
      connection->Deliver(QelMsgType::Heartbeat, 9);   // no such session
      EXPECT_TRUE(listener.Receive(1s).has_value());
      EXPECT_TRUE(s.heard.empty());
      s.closeSession();
   }

   TEST_F(SessionRouterTest, AMessageReachesItsTableEntryRewoundAndEveryOtherTypeIsNotHandled)
   {
      RecordingSession s;
      s.openSession(router.get());
      std::vector<std::int32_t> read;
      s.AddMessage(1510, [&](TQelMsg *msg) { read.push_back(msg->readInt4()); });
      std::atomic<int> freed{0};
      // FreedMsg counts its destruction in freed. The hold keeps the test's one reference, so the
      // object can be examined after delivery and is destroyed only at the reset further down.
      TQelMsgHold<TQelMsg> msg(new testsupport::plotwell::FreedMsg(freed, 1510));
      msg->sesNbr = 1;
      msg->appendInt4(42);   // leaves the position at the end
      // The router must rewind the message before the handler runs. With the position still behind
      // the four appended bytes, readInt4 would not find the 42.
      connection->Deliver(msg.get());
      EXPECT_EQ(read, std::vector<std::int32_t>{42});
      EXPECT_EQ(msg->debuggetrefcnt(), 1);   // the handler gave back its own
      connection->Deliver(1511, 1);
      EXPECT_EQ(s.heard, std::vector<std::string>{"not handled 1511"});
      s.RemoveMessage(1510);
      connection->Deliver(1510, 1);
      EXPECT_EQ(s.heard.back(), "not handled 1510");
      msg.reset();
      EXPECT_EQ(freed, 1);
      s.closeSession();
   }

   // Types 3 and 4 have built-in handling that turns the body into a callback with code and text.
   // Entries in the table are looked up first: both bodies are well formed, and still neither
   // callback is heard.
   TEST_F(SessionRouterTest, ATableEntryForType3Or4TakesThePlaceOfTheBuiltInHandling)
   {
      RecordingSession s;
      s.openSession(router.get());
      std::vector<std::int32_t> entries;
      s.AddMessage(QelMsgType::SessionClosedNotification, [&](TQelMsg *msg) { entries.push_back(msg->msgType); });
      s.AddMessage(QelMsgType::MessageRejectedNotification, [&](TQelMsg *msg) { entries.push_back(msg->msgType); });
      connection->Deliver(QelMsgType::SessionClosedNotification, 1, BigEndian({4}));
      connection->Deliver(QelMsgType::MessageRejectedNotification, 1, BigEndian({2, 0, 0, 77}));
      EXPECT_EQ(entries, (std::vector<std::int32_t>{3, 4}));
      EXPECT_TRUE(s.heard.empty());
      s.closeSession();
   }

   // Each round sends the same code to a session and to a proxy, whose texts differ for code 4:
   // the session has a wording, the proxy an empty string. Code 5 has no text in either, but the
   // code itself still gets through.
   TEST_F(SessionRouterTest, SessionClosedNotificationsGiveTheirCodesTexts)
   {
      struct Case
      {
         std::int32_t code;
         char const *session;
         char const *proxy;
      } const cases[] = {
         {1, "open failed, specified object does not exist", "open failed, specified object does not exist"},
         {2, "insufficient resources to open session", "insufficient resources to open session"},
         {3, "server object was deleted or shut down", "server object was deleted or shut down"},
         {4, "Normal deregister session", ""},
         {5, "", ""},
      };
      connection->Connect();
      for(Case const &c: cases)
      {
         // The link is shared by all rounds, so it is emptied for the two closes of this round to
         // be compared alone. Numbers keep rising, 1 and 2, then 3 and 4, which is why the
         // expectations ask the sessions for theirs.
         link.sent.clear();
         RecordingSession s;
         RecordingProxy p;
         s.openSession(router.get());
         p.openSession(router.get());
         connection->Deliver(QelMsgType::SessionClosedNotification, s.SessionNumber(), BigEndian({c.code}));
         connection->Deliver(QelMsgType::SessionClosedNotification, p.SessionNumber(), BigEndian({c.code}));
         EXPECT_EQ(s.heard, std::vector<std::string>{"closed " + std::to_string(c.code) + " " + c.session});
         EXPECT_EQ(p.heard, std::vector<std::string>{"closed " + std::to_string(c.code) + " " + c.proxy});
         // Both deregistered, so the peer hears a close of each; they keep
         // their numbers until they close themselves.
         EXPECT_EQ(link.sent, (std::vector<Sent>{{2, s.SessionNumber(), {}}, {2, p.SessionNumber(), {}}}));
         EXPECT_EQ(router->getSessionCount(), 0);
         EXPECT_TRUE(s.isConnected());
         s.closeSession();
         p.closeSession();
         // Still the two closes sent on notification: closing a session that was already
         // deregistered must not tell the peer a second time.
         EXPECT_EQ(link.sent.size(), 2u);
      }
   }

   // The proxy's texts end in a full stop and the session's do not. The full stop belongs to the
   // known texts and is not added afterwards, as code 0 shows: its text stays empty in both.
   TEST_F(SessionRouterTest, RejectedMessagesGiveTheirCodesTextsAndTheRejectedMessage)
   {
      struct Case
      {
         std::int32_t code;
         char const *session;
         char const *proxy;
      } const cases[] = {
         {1, "unsupported message type", "unsupported message type."},
         {2, "malformed message", "malformed message."},
         {3, "orphaned session", "orphaned session."},
         {4, "security violation", "security violation."},
         {0, "", ""},
      };
      for(Case const &c: cases)
      {
         RecordingSession s;
         RecordingProxy p;
         s.openSession(router.get());
         p.openSession(router.get());
         // The code comes first, then two values, then the type of the rejected message; what
         // follows these 16 bytes is its body. The two -1 must not turn up in the result: the
         // rebuilt message carries the receiving session's number, type 1515 and the single byte
         // AB.
         Bytes body = BigEndian({c.code, -1, -1, 1515});
         body.push_back(0xAB);
         connection->Deliver(QelMsgType::MessageRejectedNotification, s.SessionNumber(), body);
         connection->Deliver(QelMsgType::MessageRejectedNotification, p.SessionNumber(), body);
         std::string const number = std::to_string(c.code);
         EXPECT_EQ(s.heard, std::vector<std::string>{"rejected " + number + " " + c.session + " type 1515 session "
                               + std::to_string(s.SessionNumber()) + " body AB "});
         EXPECT_EQ(p.heard, std::vector<std::string>{"rejected " + number + " " + c.proxy + " type 1515"});
         s.closeSession();
         p.closeSession();
      }
   }

   // The order of opening fixes the numbers 1, 2 and 3, and the list shared by the callbacks shows
   // them told as 3, 2, 1 with the router's own callback last. Numbers drop to 0 only after the
   // telling. No close commands are sent, because the peer can no longer be reached.
   TEST_F(SessionRouterTest, ALostConnectionTellsTheHighestSessionFirstThenTheClosedCallback)
   {
      connection->Connect();
      std::vector<std::string> order;
      RecordingSession s1, s3;
      RecordingProxy p2;
      p2.order = &order;
      s1.OnClosedSessionNotification = [&](std::int32_t code, std::string const &text) {
         order.push_back("1: " + std::to_string(code) + " " + text);
      };
      s3.OnClosedSessionNotification = [&](std::int32_t code, std::string const &text) {
         order.push_back("3: " + std::to_string(code) + " " + text);
      };
      s1.openSession(router.get());
      p2.openSession(router.get());
      s3.openSession(router.get());
      router->SetOnConnectionClosed([&](std::int32_t code, std::string const &text) {
         order.push_back("router: " + std::to_string(code) + " " + text);
      });
      connection->Close(5, "heart beat failed");
      EXPECT_EQ(order, (std::vector<std::string>{"3: 5 heart beat failed", "2: 5 heart beat failed",
                          "1: 5 heart beat failed", "router: 5 heart beat failed"}));
      EXPECT_FALSE(router->Connected());
      EXPECT_EQ(router->getSessionCount(), 0);
      EXPECT_FALSE(s1.isConnected());
      EXPECT_FALSE(p2.isConnected());
      EXPECT_EQ(s1.SessionNumber(), 0u);
      EXPECT_TRUE(link.sent.empty());
   }

   // Session and proxy report the same code and text but differ in ownership. A session's sendMsg
   // leaves the caller's reference alone, so the caller uses a hold; a proxy's sendMsg uses up the
   // reference, so it is given a bare new object.
   TEST_F(SessionRouterTest, AClosedSessionOrProxyReportsThatItIsNotOpenAndSendsNothing)
   {
      RecordingSession s;
      RecordingProxy p;
      TQelMsgHold<TQelMsg> msg(TQelMsg::createMsg(1509));
      s.sendMsg(msg.get());
      EXPECT_EQ(s.heard, std::vector<std::string>{"closed 4 Session is not open"});
      EXPECT_EQ(msg->debuggetrefcnt(), 1);   // the session leaves the caller's reference

      std::atomic<int> freed{0};
      p.sendMsg(new testsupport::plotwell::FreedMsg(freed, 1509));
      EXPECT_EQ(p.heard, std::vector<std::string>{"closed 4 Session is not open"});
      EXPECT_EQ(freed, 1);   // the proxy releases it
      EXPECT_TRUE(link.sent.empty());
   }

   // The message is created without a session number and the session fills in its own, 1, on
   // sending. The acknowledgement goes the other way: its number 2 selects the proxy, which reads
   // name and version in the order they were appended.
   TEST_F(SessionRouterTest, OpenSessionsStampTheirNumbersAndTheProxyQueriesTheServer)
   {
      connection->Connect();
      RecordingSession s;
      RecordingProxy p;
      s.openSession(router.get());
      p.openSession(router.get());
      TQelMsgHold<TQelMsg> msg(TQelMsg::createMsg(1501));
      msg->appendByte(1);
      s.sendMsg(msg.get());
      p.querySvrCmd();
      EXPECT_EQ(link.sent, (std::vector<Sent>{{1501, 1, {1}}, {QelMsgType::QueryServerCmd, 2, {}}}));

      TQelMsgHold<TQelMsg> ack(TQelMsg::createMsg(QelMsgType::QueryServerAck));
      ack->sesNbr = 2;
      ack->appendUnicodeString(u"Tidewell");
      ack->appendUnicodeString(u"4.2");
      connection->Deliver(ack.get());
      EXPECT_EQ(p.heard, std::vector<std::string>{"server Tidewell 4.2"});
      s.closeSession();
      p.closeSession();
   }

   TEST_F(SessionRouterTest, ReleaseConnectionTellsEverySessionItWasManuallyDisconnected)
   {
      connection->Connect();
      RecordingSession s;
      RecordingProxy p;
      s.openSession(router.get());
      p.openSession(router.get());
      // No closeSession calls follow, because this already deregisters the session and the proxy.
      // The connection is finalized once and freed before the call returns, so the test's
      // connection pointer must not be used from here on.
      router->ReleaseConnection();
      EXPECT_EQ(s.heard, std::vector<std::string>{"closed 9 Manually disconnected"});
      EXPECT_EQ(p.heard, std::vector<std::string>{"closed 9 Manually disconnected"});
      EXPECT_EQ(link.finalized, 1);
      EXPECT_TRUE(link.freed);
      EXPECT_EQ(router->Connection(), nullptr);
      EXPECT_FALSE(router->Connected());
      EXPECT_EQ(router->getSessionCount(), 0);
   }

   // Differs from releasing only in what happens to the connection: it is abandoned once and not
   // finalized. The sessions hear the same code 9 and text either way.
   TEST_F(SessionRouterTest, CancelConnectionAbandonsTheConnectionInsteadOfFinishingIt)
   {
      connection->Connect();
      RecordingSession s;
      s.openSession(router.get());
      router->CancelConnection();
      EXPECT_EQ(s.heard, std::vector<std::string>{"closed 9 Manually disconnected"});
      EXPECT_EQ(link.abandoned, 1);
      EXPECT_EQ(link.finalized, 0);
      EXPECT_EQ(router->Connection(), nullptr);
   }

   TEST_F(SessionRouterTest, SetConnectionRefusesWhileConnected)
   {
      connection->Connect();
      FakeQelLink other_link;
      auto *const other = new FakeQelConnection(other_link);
      // A refusal does not take ownership of the new connection, so the test still holds it and
      // can offer it again. The old one is freed all the same, while the router goes on counting
      // itself connected.
      EXPECT_FALSE(router->SetConnection(other));
      EXPECT_TRUE(link.freed);   // the held one goes first
      // The old connection is gone and can't report its end, so the test tells the router
      // directly. Only then is the same object accepted.
      router->OnConnectionClosed(3, "closed");
      EXPECT_TRUE(router->SetConnection(other));
      EXPECT_EQ(other->Router, router.get());
      // Must happen inside the test: the router now owns the second connection, which reports
      // being freed into other_link, a local that ends before the fixture does.
      router.reset();
      EXPECT_TRUE(other_link.freed);
   }

   TEST_F(SessionRouterTest, AFreedHandlerGetsNothingOfWhatWasQueuedForIt)
   {
      auto s = std::make_unique<RecordingSession>();
      RecordingSession other;
      std::atomic<int> freed{0};
      auto *const msg = new testsupport::plotwell::FreedMsg(freed, 1);
      SendQELAsynchronousMessage(s.get(), msg);
      TQelMsgHold<TQelMsg> for_other(TQelMsg::createMsg(1510));
      // Sending gives one reference away to the queue. The extra one keeps the hold's own valid
      // after the router has released the delivered message.
      for_other->incRefCnt();
      SendQELAsynchronousMessage(&other, for_other.get());
      // The handler goes while its message is still queued. The message for the other handler was
      // queued behind it, so once that one arrives, the turn of the withdrawn message has passed.
      s.reset();
      ASSERT_TRUE(Pump([&] { return !other.heard.empty(); }));
      EXPECT_EQ(other.heard, std::vector<std::string>{"not handled 1510"});
      EXPECT_EQ(freed, 0);   // withdrawn, not freed by the router
      msg->release();
   }
}
