/*
 * Plays the server's side of the client-base protocol against a fake connection and checks the
 * frames sent, the failures heard and the state left behind. Replies are put into the router by
 * hand, and the message loop is pumped until the client reacts. State 0 is idle, 1 logging on and
 * 2 started. The first group of tests covers logon, rejection and cloning; the LogonTimeout group
 * adds a timer service that moves only when a test advances it. Many tests reuse one client in a
 * loop, so they finish it and clear its records before each start.
 */
#include "messaging/ClientBase.h"

#include "core/MD5.h"
#include "platform/MessageLoop.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeConnection.h"
#include "testsupport/LogonTimerScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace testsupport;
using Ivra::ClientBase;
using Qel::Messaging::Message;
using Qel::Messaging::Router;

namespace
{
   using TestClient = RecordingClient;

   // Reads a sent frame's body back.
   struct SentMessage
   {
      // Parses the frame as the server would, leaving the body ready to be read field by field in
      // the order it was written.
      explicit SentMessage(Bytes const &bytes):
         message(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true)
      { }
      std::uint32_t type() const
      { return message.get_message_type(); }
      Message message;
   };

   class ClientBaseTest: public DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         // The raw pointer is kept only to look at what was sent; the fixture hands the connection
         // to the router and does not delete it.
         connection = new FakeConnection;
         router = Qel::SharedPtr<Router>(new Router(connection));
         client.set_account(L"admin", L"ab");
         client.set_application_name(Qel::StrUni(L"app"));
      }

      void TearDown() override
      {
         // The client is a member and outlives this method, so it is finished while the router is
         // still held here, and the base fixture is torn down last.
         client.finish();
         router = Qel::SharedPtr<Router>();
         DispatchFixture::TearDown();
      }

      // Delivers a message from the server and waits until the client sent
      // or heard something more.
      void from_server(Message message)
      {
         // Frames sent, failures and starts only grow here, so a larger sum means that the client
         // reacted. If nothing happens the wait ends after 300 ms without failing the test; the
         // caller's checks have to notice.
         auto const before = connection->sent.size() + client.failures.size() + client.started;
         router->on_connection_message(message);
         platform::pump_until(
            [&] { return connection->sent.size() + client.failures.size() + client.started > before; }, 300ms);
      }

      void interface_reply(wchar_t const *version)
      {
         Message reply(client.get_session(), 6);
         reply.add_wstr(Qel::StrUni(L"Server"));
         reply.add_wstr(Qel::StrUni(version));
         from_server(reply);
      }

      void log_on(wchar_t const *version = L"1.3.13")
      {
         client.start(router);
         interface_reply(version);
         // The default version leads to logon 124, which is answered by 125: the logon's
         // transaction 1, then a byte of 1 for accepted.
         auto accepted = make_message(client.get_session(), 125, {1});
         accepted.add_byte(1);
         from_server(accepted);
      }

      // Needs at least one sent frame, as back() on an empty list is undefined.
      SentMessage last_sent() const
      { return SentMessage(connection->sent.back()); }

      FakeConnection *connection = nullptr;
      Qel::SharedPtr<Router> router;
      TestClient client;
   };

   // Works out the expected MD5 digest from the raw input, independently of the client.
   Bytes digest(Bytes const &input)
   {
      Qel::MD5_CTX context;
      Qel::MD5Init(&context);
      Qel::MD5Update(&context, input.data(), static_cast<std::int32_t>(input.size()));
      Bytes rtn(16);
      Qel::MD5Final(&context, rtn.data());
      return rtn;
   }
}

TEST_F(ClientBaseTest, TheInterfaceVersionChoosesTheLogon)
{
   struct Case
   {
      wchar_t const *version;
      std::uint32_t logon;
   };
   for(auto const &c: {Case{L"1.3.13", 124}, Case{L"1.3.13.1", 927}, Case{L"1.4", 927}, Case{L"", 124},
                       Case{L"1.2.1", 124}, Case{L"1..3", 124}})
   {
      client.finish();
      connection->sent.clear();
      client.start(router);
      ASSERT_EQ(connection->sent.size(), 1u);
      EXPECT_EQ(connection->sent[0], bytes_of(make_message(client.get_session(), 5)));
      interface_reply(c.version);
      ASSERT_EQ(connection->sent.size(), 2u);
      auto sent = last_sent();
      EXPECT_EQ(sent.type(), c.logon) << c.version;
      std::uint32_t transaction = 0;
      Qel::StrUni name, second, third;
      ASSERT_TRUE(sent.message.try_read_uint4(transaction));
      // The transaction count begins again with each start, so every pass sees 1.
      EXPECT_EQ(transaction, 1u);
      ASSERT_TRUE(sent.message.try_read_wstr(name));
      ASSERT_TRUE(sent.message.try_read_wstr(second));
      EXPECT_EQ(name, Qel::StrUni(L"admin"));
      // Logon 124 carries the password between the name and the application. Logon 927 leaves it
      // out, and the challenge deals with it later.
      if(c.logon == 124)
      {
         EXPECT_EQ(second.compare(Qel::StrUni(L"ab"), true), 0);
         ASSERT_TRUE(sent.message.try_read_wstr(third));
         EXPECT_EQ(third, Qel::StrUni(L"app"));
      }
      else
         EXPECT_EQ(second, Qel::StrUni(L"app"));
      EXPECT_EQ(sent.message.remaining(), 0u);
      EXPECT_EQ(client.get_server_name(), Qel::StrUni(L"Server"));
   }
}

TEST_F(ClientBaseTest, TheChallengeReplyCarriesTheDigest)
{
   for(auto const *password: {L"ab", L""})
   {
      client.finish();
      client.set_logon_password(Qel::StrUni(password));
      client.start(router);
      interface_reply(L"1.3.13.1");
      Message challenge(client.get_session(), 928);
      // Transaction 7 differs from the logon's own 1, so the reply shows which of the two it
      // repeats.
      challenge.add_uint4(7, true);
      unsigned char const challenge_bytes[4] = {1, 2, 3, 4};
      challenge.add_bytes(challenge_bytes, 4, false);
      // These counted bytes are part of the message but not of the digest, as the input built
      // below leaves them out.
      challenge.add_counted_bytes("xy", 2);
      from_server(challenge);

      auto reply = last_sent();
      ASSERT_EQ(reply.type(), 929u);
      std::uint32_t transaction = 0, length = 0;
      Qel::StrUni name;
      unsigned char random[4], sent_digest[16];
      ASSERT_TRUE(reply.message.try_read_uint4(transaction));
      ASSERT_TRUE(reply.message.try_read_wstr(name));
      ASSERT_TRUE(reply.message.try_read_bytes(random, 4));
      ASSERT_TRUE(reply.message.try_read_uint4(length));
      ASSERT_TRUE(reply.message.try_read_bytes(sent_digest, 16));
      EXPECT_EQ(reply.message.remaining(), 0u);
      EXPECT_EQ(transaction, 7u) << "the challenge's own transaction";
      EXPECT_EQ(length, 16u);
      // The digest covers the client's 4 random bytes, the 4 challenge bytes and then the password
      // as two bytes per character, high byte first. An empty password adds nothing, which leaves
      // 8 bytes.
      Bytes input(random, random + 4);
      input.insert(input.end(), challenge_bytes, challenge_bytes + 4);
      if(*password)
         input.insert(input.end(), {0, 'a', 0, 'b'});
      EXPECT_EQ(Bytes(sent_digest, sent_digest + 16), digest(input));
      EXPECT_EQ(client.get_last_transaction(), 1u) << "929 takes no new transaction";

      Message accepted(client.get_session(), 930);
      accepted.add_uint4(7, true);
      accepted.add_bool(true);
      from_server(accepted);
      // The count is not cleared between passes: the first, with ab, brings it to 1 and the empty
      // password to 2.
      EXPECT_EQ(client.started, *password ? 1 : 2);
   }
}

TEST_F(ClientBaseTest, RefusedAndMalformedLogonsFail)
{
   struct Case
   {
      std::uint32_t type;
      Bytes body;
   };
   // In order: refused, the accepted byte missing, refused after a challenge, a challenge that
   // announces 9 counted bytes but holds 1, and a challenge cut off within its 4 bytes.
   for(auto const &c: {Case{125, {0, 0, 0, 1, 0}}, Case{125, {0, 0, 0, 1}}, Case{930, {0, 0, 0, 1, 0}},
                       Case{928, {0, 0, 0, 1, 1, 2, 3, 4, 0, 0, 0, 9, 1}}, Case{928, {0, 0, 0, 1, 1, 2}}})
   {
      client.finish();
      client.failures.clear();
      connection->sent.clear();
      client.start(router);
      // Kept because a failed logon resets the client's session to 0, while the closing frame
      // still carries the old number.
      auto const session = client.get_session();
      // The version has to fit the reply under test: 125 answers the older logon, while 928 and
      // 930 belong to the one with a challenge.
      interface_reply(c.type == 125 ? L"1.3" : L"1.3.13.1");
      Message reply(session, c.type);
      reply.add_bytes(c.body.data(), static_cast<std::uint32_t>(c.body.size()), false);
      from_server(reply);
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{1}) << c.type;
      EXPECT_EQ(client.get_state(), 0u);
      EXPECT_EQ(client.get_session(), 0u);
      EXPECT_EQ(connection->sent.back(), bytes_of(make_message(session, 2))) << "the session is closed";
      EXPECT_EQ(router->session_count(), 0u);
      client.finish();
      EXPECT_EQ(client.get_router().get_rep(), nullptr) << "finish lets the router go";
   }
   EXPECT_EQ(client.started, 0);
}

TEST_F(ClientBaseTest, RejectionsMapToFailureCodes)
{
   log_on();
   ASSERT_EQ(client.started, 1);
   struct Case
   {
      std::initializer_list<std::uint32_t> body;
      std::uint32_t failure;
   };
   // The body's number is the server's reason: 1 becomes failure 3 and 4 stays 4. An unknown
   // reason such as 9, or none at all, becomes 0.
   for(auto const &c: {Case{{1}, 3}, Case{{4}, 4}, Case{{9}, 0}, Case{{}, 0}})
   {
      client.failures.clear();
      from_server(make_message(1, 4, c.body));
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{c.failure});
      // A rejection after the logon is reported but does not end the session.
      EXPECT_EQ(client.get_state(), 2u);
   }
}

TEST_F(ClientBaseTest, LateInterfaceRepliesAndAccessLevels)
{
   log_on();
   auto const sent = connection->sent.size();
   interface_reply(L"1.3.13.1");
   // The condition is never true, so this simply pumps for 20 ms to let an unwanted answer show
   // itself.
   platform::pump_until([] { return false; }, 20ms);
   EXPECT_EQ(connection->sent.size(), sent) << "message 6 after the start is ignored";
   EXPECT_EQ(client.get_access_level(), 5000u);
   auto level = make_message(1, 189, {1200});
   // Sent past from_server, which would wait its full 300 ms: a new access level changes none of
   // the counts it watches.
   router->on_connection_message(level);
   platform::pump_until([&] { return client.get_access_level() != 5000; }, 300ms);
   EXPECT_EQ(client.get_access_level(), 1200u);
}

TEST_F(ClientBaseTest, StatesAndArgumentsAreChecked)
{
   EXPECT_THROW(client.start(Qel::SharedPtr<Router>()), std::invalid_argument);
   TestClient other;
   EXPECT_THROW(other.start(&client), std::invalid_argument) << "not started";
   // Left without a reply, so the client stays in state 1 for the checks that follow.
   client.start(router);
   EXPECT_THROW(client.start(router), ClientBase::exc_invalid_state);
   EXPECT_THROW(client.set_logon_name(Qel::StrUni(L"x")), ClientBase::exc_invalid_state);
   try
   {
      // One router takes one first session; a second client has to be started from the first
      // client instead. The exception's text is compared as well, hence the try block.
      other.start(router);
      FAIL() << "a router with a session";
   }
   catch(std::invalid_argument &e)
   {
      EXPECT_STREQ(e.what(), "Invalid router");
   }
   try
   {
      // A client can be cloned only once its own logon is through.
      other.start(&client);
      FAIL() << "a client still logging on";
   }
   catch(std::invalid_argument &e)
   {
      EXPECT_STREQ(e.what(), "Invalid other_client parameter");
   }
   EXPECT_STREQ(ClientBase::exc_invalid_state().what(), "Invalid state for attempted operation");

   // the session closed while logging on
   from_server(make_message(1, 2));
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{2});
   // A session lost during the logon returns the client to idle, whereas one lost after it leaves
   // the state at 2.
   EXPECT_EQ(client.get_state(), 0u);
}

TEST_F(ClientBaseTest, ClonesShareOrRepeatTheLogon)
{
   log_on();
   ASSERT_EQ(client.started, 1);

   struct Case
   {
      wchar_t const *name;
      wchar_t const *password;
      bool re_logon;
      bool logs_on_again;
   };
   // Without re_logon the clone's own name and password do not matter. With it the logon is still
   // shared if they match, the name regardless of case but the password exactly: ADMIN with ab
   // shares, admin with AB logs on again.
   for(auto const &c: {Case{L"x", L"y", false, false}, Case{L"ADMIN", L"ab", true, false},
                       Case{L"admin", L"AB", true, true}, Case{L"other", L"ab", true, true}})
   {
      TestClient clone;
      clone.set_logon_name(Qel::StrUni(c.name));
      clone.set_logon_password(Qel::StrUni(c.password));
      connection->sent.clear();
      clone.start(&client, c.re_logon);
      ASSERT_GE(connection->sent.size(), 1u);
      // The clone's session is opened by a message on the first client's session 1 that carries
      // the new session number.
      EXPECT_EQ(connection->sent[0], bytes_of(make_message(1, 127, {clone.get_session()})));
      // No message has been pumped since the start, so a shared logon must report started before
      // start returns.
      EXPECT_EQ(clone.started, c.logs_on_again ? 0 : 1) << c.name;
      EXPECT_EQ(clone.get_state(), c.logs_on_again ? 1u : 2u);
      if(c.logs_on_again)
      {
         ASSERT_EQ(connection->sent.size(), 2u);
         EXPECT_EQ(SentMessage(connection->sent[1]).type(), 124u);
         EXPECT_EQ(SentMessage(connection->sent[1]).message.get_session_no(), clone.get_session());
      }
      else if(!c.re_logon)
      {
         // A clone that shares without re_logon takes over the other client's name in place of the
         // x it was given.
         EXPECT_EQ(clone.get_logon_name(), Qel::StrUni(L"admin"));
      }
      clone.finish();
   }
}

TEST_F(ClientBaseTest, CloningAClientWhoseSessionIsGoneSendsNothing)
{
   log_on();
   ASSERT_EQ(client.started, 1);
   // the server ends the session: the client stays started, without a session
   from_server(make_message(1, 2));
   ASSERT_EQ(client.failures, std::vector<std::uint32_t>{2});
   ASSERT_EQ(client.get_state(), 2u);
   ASSERT_EQ(client.get_session(), 0u);

   // Counted before the attempt, so that a reopened connection is noticed even if no frame goes
   // out on it.
   auto const opens = connection->opens;
   connection->sent.clear();
   TestClient clone;
   try
   {
      clone.start(&client);
      FAIL() << "cloned a session that is gone";
   }
   catch(std::invalid_argument &e)
   {
      EXPECT_STREQ(e.what(), "Invalid router");
   }
   EXPECT_TRUE(connection->sent.empty());
   EXPECT_EQ(connection->opens, opens) << "the connection was not opened again";
   EXPECT_EQ(clone.started, 0);
   // The refused clone stays idle and leaves no session behind in the router.
   EXPECT_EQ(clone.get_state(), 0u);
   EXPECT_EQ(router->session_count(), 0u);
}

namespace
{
   // Logons on a hand-driven timer service: the time-out fires only when the
   // test moves the clock past it.
   class LogonTimeout: public ClientBaseTest
   {
   protected:
      void TearDown() override
      {
         ClientBaseTest::TearDown();
         // The time-out is shared by all clients, so a changed value would carry over into later
         // tests.
         ClientBase::set_logon_timeout(ClientBase::logon_timeout);
      }

      void advance(std::uint32_t milliseconds)
      { hand.advance(milliseconds); }

      void challenge()
      {
         Message challenge(client.get_session(), 928);
         challenge.add_uint4(7, true);
         unsigned char const bytes[4] = {1, 2, 3, 4};
         challenge.add_bytes(bytes, 4, false);
         challenge.add_counted_bytes("", 0);
         from_server(challenge);
      }

      testsupport::HandLogonTimer hand;
      // Refers into hand and must stay declared after it, because members are initialised in the
      // order of declaration.
      Qel::SharedPtr<testsupport::FakeOneShot> const &timer = hand.timer;
   };
}

// Wherever the server falls silent before the logon's answer, the logon fails
// as a lost session once the time-out has passed, and not a moment before.
TEST_F(LogonTimeout, ASilentServerFailsTheLogonAsALostSession)
{
   struct Case
   {
      char const *silent_after;
      std::function<void()> road;
   };
   // Each road plays the server up to the point where it falls silent: after no reply at all,
   // after the version, and after the challenge.
   Case const cases[] = {
      {"the connection", [] {}},
      {"the interface reply", [this] { interface_reply(L"1.3"); }},
      {"the challenge", [this] {
          interface_reply(L"1.3.13.1");
          challenge();
       }},
   };
   for(auto const &c: cases)
   {
      client.finish();
      client.failures.clear();
      client.start(router);
      auto const session = client.get_session();
      c.road();
      ASSERT_EQ(client.get_state(), 1u) << c.silent_after;
      // One millisecond short of the time-out nothing may have happened; the next single step must
      // fail the logon.
      advance(ClientBase::logon_timeout - 1);
      EXPECT_TRUE(client.failures.empty()) << c.silent_after;
      advance(1);
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{ClientBase::client_failure_session_failed})
         << c.silent_after;
      EXPECT_EQ(client.get_state(), 0u);
      EXPECT_EQ(client.get_session(), 0u);
      EXPECT_EQ(connection->sent.back(), bytes_of(make_message(session, 2))) << "the session is closed";
      EXPECT_EQ(router->session_count(), 0u);
      // once only
      advance(10 * ClientBase::logon_timeout);
      // Ten further time-outs add no second failure, so the timer does not repeat.
      EXPECT_EQ(client.failures.size(), 1u) << c.silent_after;
   }
   EXPECT_EQ(client.started, 0);
}

TEST_F(LogonTimeout, AClonesOwnLogonTimesOutAndLeavesTheOtherSession)
{
   log_on();
   ASSERT_EQ(client.started, 1);
   TestClient clone;
   // A different name forces a logon of the clone's own; a shared one would start at once and have
   // nothing to time out.
   clone.set_logon_name(Qel::StrUni(L"other"));
   clone.start(&client, true);
   ASSERT_EQ(clone.get_state(), 1u);
   advance(ClientBase::logon_timeout);
   EXPECT_EQ(clone.failures, std::vector<std::uint32_t>{ClientBase::client_failure_session_failed});
   EXPECT_EQ(clone.get_state(), 0u);
   EXPECT_TRUE(client.failures.empty());
   EXPECT_EQ(client.get_state(), 2u);
   // Only the clone's session is closed, and the first client's remains in the router.
   EXPECT_EQ(router->session_count(), 1u);
}

// Every answer ends the time-out: nothing more is heard when it would have run out.
TEST_F(LogonTimeout, AnAnswerEndsTheTimeOut)
{
   struct Case
   {
      char const *answer;
      std::function<void()> road;
      std::vector<std::uint32_t> failures;
   };
   // Version 1.3 leads to the older logon, whose answer 125 ends in the accepted byte, 1 or 0.
   auto const reply = [this](std::uint8_t accepted) {
      interface_reply(L"1.3");
      auto message = make_message(client.get_session(), 125, {1});
      message.add_byte(accepted);
      from_server(message);
   };
   // The roads run later, in the loop below, and use reply by reference, so it has to live as long
   // as they do.
   Case const cases[] = {
      {"accepted", [&] { reply(1); }, {}},
      {"refused", [&] { reply(0); }, {ClientBase::client_failure_invalid_logon}},
      {"session closed", [this] { from_server(make_message(client.get_session(), 2)); },
       {ClientBase::client_failure_session_failed}},
      {"rejected", [this] { from_server(make_message(client.get_session(), 4, {1})); },
       {ClientBase::client_failure_unsupported}},
      {"finished", [this] { client.finish(); }, {}},
   };
   for(auto const &c: cases)
   {
      client.finish();
      client.failures.clear();
      client.start(router);
      ASSERT_EQ(timer->armed_count(), 1u) << c.answer;
      // This holds in later passes too, after the clock has moved on, so the due time is counted
      // from the present and each start gets the full time-out.
      EXPECT_EQ(timer->next_due(), std::optional<std::uint32_t>(ClientBase::logon_timeout));
      c.road();
      // Checked before the clock moves: the answer itself must disarm the timer, not merely make
      // its firing harmless.
      EXPECT_EQ(timer->armed_count(), 0u) << c.answer;
      advance(ClientBase::logon_timeout);
      EXPECT_EQ(client.failures, c.failures) << c.answer;
   }
}

TEST_F(LogonTimeout, TheTimeOutCanBeSetAndDestroyingTheClientDisarmsIt)
{
   ClientBase::set_logon_timeout(500);
   {
      TestClient other;
      // The second client gets a router of its own, so the fixture's is free for the start at the
      // end.
      auto second = Qel::SharedPtr<Router>(new Router(new FakeConnection));
      other.start(second);
      ASSERT_EQ(timer->armed_count(), 1u);
      advance(499);
      EXPECT_TRUE(other.failures.empty());
      // Finishing and starting again arms a fresh timer, and the block then ends with the logon
      // still open, so the destructor has to disarm it.
      other.finish();
      other.start(second);
   }
   EXPECT_EQ(timer->armed_count(), 0u) << "the destroyed client's timer is gone";
   client.start(router);
   advance(500);
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{ClientBase::client_failure_session_failed});
}

// Without a service of the test's own, the clients' shared one times out.
TEST_F(ClientBaseTest, OnTheSharedTimerServiceASilentServerFailsTheLogon)
{
   // This runs on real time, so the time-out is cut to 20 ms.
   ClientBase::set_logon_timeout(20);
   client.start(router);
   // The 10 seconds are only an upper limit for a slow machine; pumping stops at the first
   // failure.
   EXPECT_TRUE(platform::pump_until([&] { return !client.failures.empty(); }, 10s));
   // Restored by hand, since this fixture's TearDown does not do it, and ahead of the remaining
   // checks.
   ClientBase::set_logon_timeout(ClientBase::logon_timeout);
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{ClientBase::client_failure_session_failed});
   EXPECT_EQ(client.get_state(), 0u);
}

TEST_F(ClientBaseTest, FailuresHaveTexts)
{
   struct Case
   {
      std::uint32_t code;
      char const *text;
   };
   // Code 99 stands for numbers without a text of their own and gets the same words as 0.
   for(auto const &c: {Case{0, "An unrecognized failure has occurred"},
                       Case{1, "Invalid logon information supplied to the server"},
                       Case{2, "Communication with the server has been lost"},
                       Case{3, "Attempted to use an unsupported transaction"},
                       Case{4, "The Tidewell account does not have enough access"},
                       Case{99, "An unrecognized failure has occurred"}})
   {
      std::ostringstream out;
      ClientBase::format_failure(out, c.code);
      EXPECT_EQ(out.str(), c.text);
   }
}
