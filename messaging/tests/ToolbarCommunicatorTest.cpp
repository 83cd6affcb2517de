/*
 * Plays the far side of a ToolbarCommunicator over a fake connection and compares the calls its
 * client hears and the bytes it sends. The communicator starts in state 0, goes to 1 when start
 * sends its 1501 registration, and to 2 when a complete, accepting 1502 reply arrives. Most tests
 * go through register_program first, since forwarding is refused before that. The client's heard
 * list and the connection's sent list grow across steps, so they are cleared before each exchange
 * that is compared.
 */
#include "messaging/ToolbarCommunicator.h"

#include "messaging/Router.h"
#include "testsupport/Exceptions.h"
#include "testsupport/FakeRouterFixture.h"
#include "testsupport/RecordingClients.h"

#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace testsupport;
using Qel::StrAsc;
using Qel::ToolbarCommunicator;
using Qel::ToolbarCommunicatorClient;
using Qel::Messaging::Message;
using Qel::Messaging::Router;
namespace forwarded = Qel::ForwardedToolbarMessage;

namespace
{
   using Client = testsupport::RecordingToolbarClient;

   class ToolbarCommunicatorTest: public testsupport::FakeRouterFixture
   {
   protected:
      void SetUp() override
      {
         // The base goes first because the router and connection that the tests use belong to it.
         FakeRouterFixture::SetUp();
         communicator.emplace();
         communicator->set_application_name("ZarvelGraph");
      }

      void TearDown() override
      {
         // The communicator goes before the base fixture is torn down, so it is never left holding
         // a router whose fixture has already been dismantled.
         communicator.reset();
         FakeRouterFixture::TearDown();
      }

      // Session 0 stands for the communicator's.
      void from_launcher(Message message)
      {
         // The session number is known only after start, so tests build their messages with 0 and
         // have it filled in here. Any other number is left alone, which lets a test address a
         // different communicator on the same router.
         if(message.get_session_no() == 0)
            message.set_session_no(communicator->get_session());
         receive(message);
      }

      // Builds a 1502 reply in one of three lengths. A refusal is the single false value; an
      // acceptance without a mode stops after the directory; with a mode it goes on through host,
      // port, two wide strings and the mode itself.
      Message registration_reply(std::optional<std::uint32_t> mode, bool accepted = true)
      {
         Message reply(0, 1502);
         reply.add_bool(accepted);
         if(!accepted)
            return reply;
         reply.add_astr("/work");
         if(mode)
         {
            reply.add_astr("host");
            // The upper half of this number is set on purpose: 0x10000 + 7000 is 72536, yet the
            // tests expect port 7000, so only the low 16 bits may count.
            reply.add_uint4(0x10000 + 7000, true);
            reply.add_wstr(Qel::StrUni(L"a"));
            reply.add_wstr(Qel::StrUni(L"b"));
            reply.add_uint4(*mode, true);
         }
         return reply;
      }

      // Leaves the communicator in state 2 with the registration traffic cleared, so that sent()
      // afterwards holds just what the test itself provokes.
      void register_program()
      {
         communicator->start(&client, router);
         from_launcher(registration_reply(std::nullopt));
         ASSERT_EQ(communicator->get_state(), 2u);
         connection->sent.clear();
      }

      // The types and bodies sent since the last clear.
      std::vector<std::pair<std::uint32_t, Bytes>> sent() const
      {
         std::vector<std::pair<std::uint32_t, Bytes>> rtn;
         for(auto const &bytes: connection->sent)
         {
            // The recorded bytes are parsed again as a message to get the type; the body is then
            // taken from behind the header. Session numbers are therefore not part of what the
            // tests compare.
            Message message(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
            rtn.emplace_back(message.get_message_type(), Bytes(bytes.begin() + Message::header_size, bytes.end()));
         }
         return rtn;
      }

      // Declared before the communicator that reports to it, so by member order it is also
      // destroyed later.
      Client client;
      std::optional<ToolbarCommunicator> communicator;
   };

   using Sent = std::vector<std::pair<std::uint32_t, Bytes>>;
}

TEST_F(ToolbarCommunicatorTest, RegistersByNameAndReadsEachReply)
{
   struct Case
   {
      std::optional<std::uint32_t> mode;
      std::uint16_t port;
      bool equals_2;
      bool is_1_or_2;
   };
   // A reply without the optional tail gives port 6789 and sets both flags, just as mode 2 does.
   // Mode 1 sets only the second flag and mode 3 neither, while their port comes from the reply.
   for(auto const &c: {Case{std::nullopt, 6789, true, true}, Case{1, 7000, false, true}, Case{2, 7000, true, true},
                       Case{3, 7000, false, false}})
   {
      client.heard.clear();
      connection->sent.clear();
      // A new object for each case, so no port or mode carries over from the one before. The name
      // has to be set again for the same reason.
      communicator.emplace();
      communicator->set_application_name("ZarvelGraph");
      communicator->start(&client, router);
      EXPECT_EQ(communicator->get_state(), 1u);
      EXPECT_THROW(communicator->set_application_name("x"), Qel::exc_invalid_state);
      // The body is the name behind a four-byte length, high byte first: 11 for the eleven letters
      // of ZarvelGraph.
      EXPECT_EQ(sent(), (Sent{{1501, {0, 0, 0, 11, 'Z', 'a', 'r', 'v', 'e', 'l', 'G', 'r', 'a', 'p', 'h'}}}));
      EXPECT_EQ(communicator->get_server_port(), 0u);
      from_launcher(registration_reply(c.mode));
      // The order matters: the client learns its directory before it is told that it is
      // registered.
      EXPECT_EQ(client.heard, (std::vector<std::string>{"directory /work", "registered"}));
      EXPECT_EQ(communicator->get_state(), 2u);
      EXPECT_EQ(communicator->get_server_port(), c.port);
      EXPECT_EQ(communicator->get_mode_equals_2(), c.equals_2);
      EXPECT_EQ(communicator->get_mode_is_1_or_2(), c.is_1_or_2);
      communicator->finish();
   }
}

TEST_F(ToolbarCommunicatorTest, RefusedAndCutShortRegistrationsFail)
{
   auto cut = [](Message full, std::uint32_t keep) {
      return Message(full.get_storage(), keep, true);
   };
   auto const full = registration_reply(2);
   // The last cut removes one byte of the mode. A reply may end right after the directory, but
   // once the tail has begun it must be complete.
   for(auto const &reply: {registration_reply(std::nullopt, false), cut(full, 8), cut(full, 9), cut(full, 15),
                           cut(full, full.length() - 1)})
   {
      client.heard.clear();
      communicator.emplace();
      communicator->start(&client, router);
      from_launcher(reply);
      // The failure is the only call heard, even for the cut that still holds the whole directory.
      // The reply is thus read to its end before the client is told of any part of it.
      EXPECT_EQ(client.heard, std::vector<std::string>{"failure 2"}) << reply.length();
      EXPECT_EQ(communicator->get_state(), 1u) << "left registering until finish";
      EXPECT_EQ(communicator->get_server_port(), 0u);
      communicator->finish();
      EXPECT_EQ(communicator->get_state(), 0u);
   }
}

TEST_F(ToolbarCommunicatorTest, OrdersAreAnswered)
{
   register_program();
   struct Case
   {
      std::uint32_t order;
      bool done;
      char const *call;
      std::uint8_t answer;
   };
   // The answer byte is 255 when the client reports the order done and 0 when it does not. Order 7
   // is unknown: it reaches no client method and is answered 0 although orders_done is true.
   for(auto const &c: {Case{0, true, "hide", 255}, Case{1, true, "restore", 255}, Case{2, false, "show", 0},
                       Case{7, true, nullptr, 0}})
   {
      client.heard.clear();
      connection->sent.clear();
      client.orders_done = c.done;
      from_launcher(make_message(0, 1503, {c.order}));
      EXPECT_EQ(client.heard, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
      EXPECT_EQ(sent(), (Sent{{1504, {c.answer}}})) << c.order;
   }
   // an order cut short is no order
   client.heard.clear();
   connection->sent.clear();
   // The message has no body, so there is no order number to read. It must not be taken for order
   // 0, which would call hide.
   from_launcher(make_message(0, 1503));
   EXPECT_TRUE(client.heard.empty());
   EXPECT_EQ(sent(), (Sent{{1504, {0}}}));
}

TEST_F(ToolbarCommunicatorTest, CloseRequests)
{
   register_program();
   struct Case
   {
      bool agree;
      bool refuse_at_once;
      Sent answers;
   };
   // Every request is acknowledged with 1521 first. The verdict follows in a 1506, with 0 for
   // agreement and 1 for a refusal at once; a client that does neither leaves the request pending
   // without a 1506. That case stays last because the checks after the loop use its pending
   // request.
   for(auto const &c: {Case{true, true, {{1521, {}}, {1506, {0, 0, 0, 0}}}},
                       Case{false, true, {{1521, {}}, {1506, {0, 0, 0, 1}}}}, Case{false, false, {{1521, {}}}}})
   {
      connection->sent.clear();
      client.agree_to_close = c.agree;
      client.refuse_at_once = c.refuse_at_once;
      from_launcher(make_message(0, 1505));
      EXPECT_EQ(sent(), c.answers);
   }
   EXPECT_TRUE(communicator->get_close_pending());
   connection->sent.clear();
   communicator->allow_close();
   // The first call sent the verdict and ended the pending request, so this one has nothing to
   // answer.
   communicator->allow_close();
   EXPECT_EQ(sent(), (Sent{{1506, {0, 0, 0, 0}}})) << "once";
   EXPECT_FALSE(communicator->get_close_pending());
}

TEST_F(ToolbarCommunicatorTest, AClientThatGoesInsideOnCloseGetsNoAnswerSent)
{
   // the client owns the communicator, as the main frame does
   struct Owner: Client
   {
      // As a member of the derived struct it is destroyed before the Client base, so the
      // communicator still has its client while it closes its session.
      std::optional<ToolbarCommunicator> owned;
   };
   auto owner = std::make_unique<Owner>();
   owner->owned.emplace();
   owner->owned->start(owner.get(), router);
   auto const session = owner->owned->get_session();
   auto reply = registration_reply(std::nullopt);
   // The number is set here because from_launcher would replace 0 with the session of the
   // fixture's communicator, which has not been started.
   reply.set_session_no(session);
   from_launcher(reply);
   connection->sent.clear();
   // Destroys client and communicator together while the communicator is still handling the
   // request. After this call returns it may touch neither its client nor its own members.
   owner->inside_close = [&] { owner.reset(); };
   from_launcher(make_message(session, 1505));
   EXPECT_EQ(owner, nullptr);
   EXPECT_EQ(sent(), (Sent{{1521, {}}, {2, {}}})) << "the close of the session, no 1506";

   // a client that goes on its own leaves the communicator to finish
   client.inside_close = nullptr;
   register_program();
   std::optional<Client> other(std::in_place);
   ToolbarCommunicator second;
   // A router of its own keeps this exchange apart from the fixture's connection, which sent()
   // reads.
   Qel::SharedPtr<Router> second_router(new Router(new FakeConnection));
   auto *second_connection = static_cast<FakeConnection *>(second_router->get_connection());
   second.start(&*other, second_router);
   other->inside_close = [&] { other.reset(); };
   // Session 1 is the first number a new router gives out. No 1502 has been delivered, so the
   // close request arrives while registration is still open.
   auto close_request = make_message(1, 1505);
   second_router->on_connection_message(close_request);
   settle();
   Sent got;
   for(auto const &bytes: second_connection->sent)
   {
      Message message(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
      got.emplace_back(message.get_message_type(), Bytes(bytes.begin() + Message::header_size, bytes.end()));
   }
   // The first entry is the registration sent by start, which is not compared here. The count is
   // asserted because the lines below index into the list.
   ASSERT_EQ(got.size(), 3u);
   EXPECT_EQ(got[1], (std::pair<std::uint32_t, Bytes>{1521, {}}));
   EXPECT_EQ(got[2], (std::pair<std::uint32_t, Bytes>{2, {}}));
   EXPECT_EQ(second.get_state(), 0u);
}

TEST_F(ToolbarCommunicatorTest, ForwardedRequestsBothWays)
{
   EXPECT_THROW(communicator->forward("Plotwell", forwarded::GaugerFileOpenMessage("a.dat")), Qel::exc_invalid_state);
   try
   {
      // The call is repeated to check the text. If it did not throw, this block would pass
      // silently, which is why the type is checked separately above.
      communicator->forward("Plotwell", forwarded::GaugerFileOpenMessage("a.dat"));
   }
   catch(std::exception &e)
   {
      EXPECT_STREQ(e.what(), "ToolbarCommunicatorClient::Invalid state for attempted operation");
   }
   register_program();
   communicator->forward("Plotwell", forwarded::GaugerFileOpenMessage("a.dat"));
   communicator->forward("Tool", forwarded::FastcapConnectMessage(9, "x"));
   // Each body holds the receiver's name, a running number, the kind and the kind's own fields,
   // with a length before each text. The numbers are 1 and 2, so the two forwards refused before
   // registration used none.
   EXPECT_EQ(sent(), (Sent{{1515, {0, 0, 0, 8, 'P', 'l', 'o', 't', 'w', 'e', 'l', 'l', 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 5,
                                   'a', '.', 'd', 'a', 't'}},
                           {1515, {0, 0, 0, 4, 'T', 'o', 'o', 'l', 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 1, 'x'}}}));

   struct Case
   {
      std::vector<std::uint32_t> words;
      StrAsc text;
      bool with_text;
      char const *heard;
   };
   // Missing fields read as zero and empty text, so a bare kind 3 is still delivered as "fastcap 0
   // ". Kind 5 is unknown and is dropped.
   for(auto const &c: {Case{{3, 12}, "host", true, "fastcap 12 host"}, Case{{3}, "", false, "fastcap 0 "},
                       Case{{4}, "b.dat", true, "file b.dat"}, Case{{5, 1}, "", false, nullptr}})
   {
      client.heard.clear();
      connection->sent.clear();
      Message request(0, 1516);
      request.add_astr("Sender");
      // The answer to a delivered request carries this number back, as the four bytes 0, 0, 0, 41.
      request.add_uint4(41, true);
      for(auto word: c.words)
         request.add_uint4(word, true);
      if(c.with_text)
         request.add_astr(c.text);
      from_launcher(request);
      if(c.heard)
      {
         EXPECT_EQ(client.heard, std::vector<std::string>{c.heard});
         EXPECT_EQ(sent(), (Sent{{1518, {0, 0, 0, 41}}}));
      }
      else
      {
         EXPECT_TRUE(client.heard.empty());
         EXPECT_TRUE(sent().empty()) << "no answer to an unknown kind";
      }
   }
}

TEST_F(ToolbarCommunicatorTest, StartsAreCheckedAndLossesReported)
{
   std::optional<Client> gone(std::in_place);
   // Keeps the address of a client that is about to be destroyed. Start has to recognise it as
   // gone and refuse it before it sends anything or leaves state 0.
   auto *dead = &*gone;
   gone.reset();
   EXPECT_EQ(
      testsupport::what_of([&] { communicator->start(dead, router); }),
      "ToolbarCommunicatorClient::Invalid client pointer");
   EXPECT_THROW(communicator->start(&client, Qel::SharedPtr<Router>()), std::invalid_argument);
   EXPECT_EQ(communicator->get_state(), 0u);
   EXPECT_TRUE(connection->sent.empty());

   register_program();
   EXPECT_THROW(communicator->start(&client, router), Qel::exc_invalid_state);
   router->on_connection_closed(false);
   settle();
   // Only the last entry is compared, since the list still holds the calls made during
   // registration.
   EXPECT_EQ(client.heard.back(), "failure 1");
   EXPECT_EQ(communicator->get_state(), 0u);
   EXPECT_EQ(communicator->get_session(), 0u);

   // a client gone while the link runs: the next message finishes it
   std::optional<Client> brief(std::in_place);
   // After a loss the same communicator can be started again, because it went back to state 0 and
   // gave up its session.
   communicator->start(&*brief, router);
   brief.reset();
   connection->sent.clear();
   from_launcher(make_message(communicator->get_session(), 1503, {0}));
   EXPECT_EQ(communicator->get_state(), 0u);
   // An order to a living client would get a 1504. With the client gone, only the close of the
   // session goes out.
   EXPECT_EQ(sent(), (Sent{{2, {}}}));
}
