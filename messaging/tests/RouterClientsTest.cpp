// The routers enumerator, the router-level base and the router resetter
// against a fake connection: the cases a real server does not easily give.
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/RouterResetter.h"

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
using Ivra::Tdwl::ZarvelRoutersEnumerator;
using Ivra::Tdwl::ZarvelRoutersEnumeratorClient;
using Ivra::ZvRouter::RouterResetter;
using Ivra::ZvRouter::RouterResetterClient;
using Qel::Messaging::Message;
using Qel::Messaging::Router;

namespace
{
   using EnumClient = testsupport::RecordingEnumeratorClient;
   using ResetClient = testsupport::RecordingResetterClient;

   class RouterClientsTest: public testsupport::FakeRouterFixture
   {
   protected:
      // Takes the message by value so that callers can pass a temporary and receive() still gets a
      // named object.
      void from_server(Message message)
      { receive(message); }

      // Answers the interface query and accepts the plain logon.
      void log_on(std::uint32_t session, wchar_t const *version)
      {
         Message reply(session, 6);
         reply.add_wstr(Qel::StrUni(L"Server"));
         reply.add_wstr(Qel::StrUni(version));
         from_server(reply);
         auto accepted = make_message(session, version == std::wstring(L"1.3.13.1") ? 930 : 125, {1});
         accepted.add_byte(1);
         from_server(accepted);
      }

      // Something must have been sent already: with an empty list the index would wrap around.
      Message last_sent() const
      { return sent(connection->sent.size() - 1); }
   };

   // Drops the 8 bytes of session and type, so that expected bodies do not depend on session
   // numbers.
   Bytes body_of(Message const &message)
   { return Bytes(message.get_storage() + Message::header_size, message.get_storage() + message.length()); }
}

TEST_F(RouterClientsTest, TheInterfaceVersionChoosesTheEnumerationForm)
{
   struct Case
   {
      wchar_t const *version;
      std::uint32_t request;
   };
   // The newer request starts at 1.3.4.8. A missing fourth part counts as lower, so 1.3.4 still
   // gets 177, while the higher third part of 1.3.5 outweighs its missing fourth.
   for(auto const &c: {Case{L"1.3.4.7", 177}, Case{L"1.3.4", 177}, Case{L"1.3.4.8", 192}, Case{L"1.3.5", 192}})
   {
      EnumClient client;
      ZarvelRoutersEnumerator enumerator;
      enumerator.start(&client, router);
      log_on(enumerator.get_session(), c.version);
      auto const request = last_sent();
      EXPECT_EQ(request.get_message_type(), c.request) << Qel::StrUni(c.version).to_utf8().c_str();
      EXPECT_EQ(body_of(request), (Bytes{0, 0, 0, 2})) << "the logon took transaction 1";
      EXPECT_EQ(enumerator.get_enum_state(), 2u);
      // The next case starts on the same router, and a router that still has sessions is refused.
      enumerator.finish();
   }
}

TEST_F(RouterClientsTest, ListsByAddressBecomeDecimalNames)
{
   struct Case
   {
      Bytes body;
      std::vector<std::string> heard;
   };
   // A body is the transaction, an outcome (1 for success), a count, and then two bytes for each
   // address: 0x0F 0xFE is 4094. In the third case the outcome 3 rejects the list although an
   // address follows. In the fourth the count promises two addresses and only one is there, so not
   // even that one is reported. The count 0xFFFFFFFF has nothing behind it and must fail in the
   // same way.
   for(auto const &c: {
          Case{{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 0x0F, 0xFE}, {"+1", "+4094", "started"}},
          Case{{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0}, {"started"}},
          Case{{0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1}, {"failure 0"}},
          // cut short: a failed list, nothing added
          Case{{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1}, {"failure 0"}},
          Case{{0, 0, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, {"failure 0"}},
          Case{{0, 0, 0, 2, 0, 0}, {"failure 0"}},
       })
   {
      EnumClient client;
      ZarvelRoutersEnumerator enumerator;
      enumerator.start(&client, router);
      log_on(enumerator.get_session(), L"1.3.4.7");
      Message list(enumerator.get_session(), 178);
      // The body is added as raw bytes, because some cases end in the middle of a list or even of
      // a word.
      list.add_bytes(c.body.data(), static_cast<std::uint32_t>(c.body.size()), false);
      from_server(list);
      EXPECT_EQ(client.heard, c.heard);
      // A successful list leaves the enumerator running for later changes. A failure has closed
      // its sessions by itself, before finish() is called below.
      if(c.heard.back() == "started")
         EXPECT_EQ(client.state_when_started, 2u);
      else
      {
         EXPECT_EQ(client.state_when_failed, 0u) << "finished before the client hears";
         EXPECT_EQ(router->session_count(), 0u);
      }
      enumerator.finish();
   }
}

TEST_F(RouterClientsTest, ChangesAfterTheStartAndTheirEnd)
{
   EnumClient client;
   ZarvelRoutersEnumerator enumerator;
   enumerator.start(&client, router);
   log_on(enumerator.get_session(), L"1.3.5");
   auto const session = enumerator.get_session();
   // Builds a change by name: transaction, kind of change, then the name. Kind 1 adds a router; 2
   // removes one, and so does the 7 sent below, which is heard as "-South".
   auto named = [&](std::uint32_t change, wchar_t const *name) {
      Message message(session, 194);
      message.add_uint4(2, true);
      message.add_uint4(change, true);
      message.add_wstr(Qel::StrUni(name));
      return message;
   };
   // This arrives before the 193 that completes the initial list, so it is heard ahead of
   // "started". What comes after the 193 is a change to a list already complete.
   from_server(named(1, L"North"));
   from_server(make_message(session, 193));
   from_server(named(1, L"South"));
   from_server(named(2, L"North"));
   from_server(named(7, L"South"));
   // too short to name a router: dropped
   from_server(make_message(session, 194, {2, 1}));
   // A change by address is taken as well, although this version enumerates by name. Its address
   // is turned into the decimal name 77.
   auto by_address = make_message(session, 179, {2, 1});
   by_address.add_uint2(77, true);
   from_server(by_address);
   EXPECT_EQ(client.heard, (std::vector<std::string>{"+North", "started", "+South", "-North", "-South", "+77"}));

   from_server(make_message(session, 196));
   // The end sent by the server counts as a failure, and the enumerator has closed its session by
   // the time the client hears of it.
   EXPECT_EQ(client.heard.back(), "failure 1");
   EXPECT_EQ(client.state_when_failed, 0u);
   EXPECT_EQ(enumerator.get_session(), 0u);
   EXPECT_EQ(router->session_count(), 0u);
}

TEST_F(RouterClientsTest, AnEnumeratorEventOfAnEarlierStartLeavesTheNextOneRunning)
{
   ZarvelRoutersEnumerator enumerator;
   // Has to outlive the restarting client below, which keeps a reference to it and hands it to
   // start().
   EnumClient second;
   // starts the next enumeration, for another client, from its failure
   class Restarting: public EnumClient
   {
   public:
      Restarting(ZarvelRoutersEnumerator &enumerator, EnumClient &next, Qel::SharedPtr<Router> router):
         enumerator(enumerator), next(next), router(router)
      { }
      // Starting again from within the callback works because the enumerator has already finished
      // when it reports the failure. The failure is recorded first, so the list shows it even if
      // the new start throws.
      void on_failure(ZarvelRoutersEnumerator *failed, std::uint32_t failure) override
      {
         EnumClient::on_failure(failed, failure);
         enumerator.start(&next, router);
      }
      ZarvelRoutersEnumerator &enumerator;
      EnumClient &next;
      Qel::SharedPtr<Router> router;
   } first(enumerator, second, router);
   enumerator.start(&first, router);
   log_on(enumerator.get_session(), L"1.3.5");
   auto const session = enumerator.get_session();
   Message added(session, 194);
   added.add_uint4(2, true);
   added.add_uint4(1, true);
   added.add_wstr(Qel::StrUni(L"North"));
   // the server ends the enumeration, then reports a change before the end is delivered
   auto ended = make_message(session, 196);
   router->on_connection_message(ended);
   // Both messages are handed to the router before settle(), so the change is still waiting when
   // the end is handled. By its turn the enumerator belongs to the second client and has a new
   // session, and the old change must reach neither client.
   router->on_connection_message(added);
   settle();
   EXPECT_EQ(first.heard, (std::vector<std::string>{"failure 1"}));
   EXPECT_TRUE(second.heard.empty());
   // State 1 means started but not yet logged on. A stale event that got through would have
   // finished the new start or moved it on.
   EXPECT_EQ(enumerator.get_enum_state(), 1u) << "the second start goes on";
   EXPECT_NE(enumerator.get_session(), 0u);
}

TEST_F(RouterClientsTest, EnumeratorFailuresMapFromTheBase)
{
   struct Case
   {
      char const *what;
      std::function<void(std::uint32_t session)> happen;
      std::string heard;
   };
   // A rejection, type 4, is mapped by its code: 1 gives failure 3, 4 gives failure 4 and another
   // code such as 9 gives 0. A refused logon gives 2, while losing the connection, the session or
   // the enumeration gives 1. The last case uses version 1.3 because 181 ends an enumeration by
   // address, as 196 ends one by name.
   for(auto const &c: std::vector<Case>{
          {"refused logon",
           [&](std::uint32_t session) {
              Message reply(session, 6);
              reply.add_wstr(Qel::StrUni(L"S"));
              reply.add_wstr(Qel::StrUni(L"1.3"));
              from_server(reply);
              auto refused = make_message(session, 125, {1});
              refused.add_byte(0);
              from_server(refused);
           },
           "failure 2"},
          {"lost while logging on", [&](std::uint32_t) { router->on_connection_closed(false); settle(); }, "failure 1"},
          {"unsupported", [&](std::uint32_t session) { log_on(session, L"1.3.5"); from_server(make_message(session, 4, {1})); }, "failure 3"},
          {"too little access", [&](std::uint32_t session) { log_on(session, L"1.3.5"); from_server(make_message(session, 4, {4})); }, "failure 4"},
          {"other rejection", [&](std::uint32_t session) { log_on(session, L"1.3.5"); from_server(make_message(session, 4, {9})); }, "failure 0"},
          {"session closed", [&](std::uint32_t session) { log_on(session, L"1.3.5"); from_server(make_message(session, 3, {3})); }, "failure 1"},
          {"ended by address", [&](std::uint32_t session) { log_on(session, L"1.3"); from_server(make_message(session, 181)); }, "failure 1"},
       })
   {
      EnumClient client;
      ZarvelRoutersEnumerator enumerator;
      enumerator.start(&client, router);
      c.happen(enumerator.get_session());
      ASSERT_FALSE(client.heard.empty()) << c.what;
      EXPECT_EQ(client.heard.back(), c.heard) << c.what;
      // Exactly one report: the closing that follows a failure must not be reported as another.
      EXPECT_EQ(client.heard.size(), 1u) << c.what;
      EXPECT_EQ(client.state_when_failed, 0u) << c.what;
      EXPECT_EQ(enumerator.get_state(), 0u) << c.what;
      EXPECT_EQ(router->session_count(), 0u) << c.what;
   }
}

TEST_F(RouterClientsTest, EnumeratorStartsAreChecked)
{
   ZarvelRoutersEnumerator enumerator;
   std::optional<EnumClient> gone(std::in_place);
   // The optional keeps its storage after reset(), so the address still lies within a live object
   // while the client in it has been destroyed. The enumerator has to recognise this without
   // calling the client.
   auto *dead = &*gone;
   gone.reset();
   EXPECT_EQ(testsupport::what_of([&] { enumerator.start(dead, router); }), "Invalid client pointer") << "a dead client";
   // The client is checked before anything is recorded, so this refused start needs no finish().
   EXPECT_EQ(enumerator.get_enum_state(), 0u);
   EXPECT_TRUE(connection->sent.empty());

   EnumClient client;
   EnumClient first_client;
   ZarvelRoutersEnumerator first;
   // Gives the router a session, which is what makes the next start fail.
   first.start(&first_client, router);
   // the base refuses a router with sessions: the enumerator keeps its start
   EXPECT_EQ(testsupport::what_of([&] { enumerator.start(&client, router); }), "Invalid router") << "a router with a session";
   EXPECT_EQ(enumerator.get_enum_state(), 1u);
   EXPECT_EQ(enumerator.get_client(), &client);
   // The start refused by the router still counts: the enumerator holds its client in state 1 and
   // takes no other start until finish().
   EXPECT_THROW(enumerator.start(&client, router), Ivra::ClientBase::exc_invalid_state);
   enumerator.finish();
   EXPECT_EQ(enumerator.get_enum_state(), 0u);
   EXPECT_EQ(enumerator.get_client(), nullptr);

   // a clone asks at once
   log_on(first.get_session(), L"1.3.5");
   // Emptied so that the indexes 0 and 1 below are the clone's own messages.
   connection->sent.clear();
   // Starting from a logged-on client needs no logon of its own: 127 is followed directly by the
   // enumeration request on the new session.
   enumerator.start(&client, &first);
   ASSERT_EQ(connection->sent.size(), 2u);
   EXPECT_EQ(sent(0).get_message_type(), 127u);
   EXPECT_EQ(sent(1).get_message_type(), 192u);
   EXPECT_EQ(sent(1).get_session_no(), enumerator.get_session());
   // Transaction numbers begin anew on the clone's session. With no logon to use up 1, the request
   // gets it, where a start on a router gets 2.
   EXPECT_EQ(body_of(sent(1)), (Bytes{0, 0, 0, 1}));
}

TEST_F(RouterClientsTest, AnEnumeratorWhoseClientIsGoneFinishesQuietly)
{
   ZarvelRoutersEnumerator enumerator;
   {
      // This scope ends the client's life after the logon but before the list is complete.
      EnumClient client;
      enumerator.start(&client, router);
      log_on(enumerator.get_session(), L"1.3.5");
   }
   auto const session = enumerator.get_session();
   // Losing the client is not noticed at once; the session stays open until there is something to
   // report.
   ASSERT_NE(session, 0u);
   from_server(make_message(session, 193));
   // The 193 would have been reported as "started". With nobody to tell, the enumerator finishes
   // and closes its session instead.
   EXPECT_EQ(enumerator.get_enum_state(), 0u);
   EXPECT_EQ(enumerator.get_session(), 0u);
   EXPECT_EQ(router->session_count(), 0u);
}

namespace
{
   // The router-level base on its own, keeping what it is told.
   class RouterClient: public Ivra::ZvRouter::ZvRouterBase
   {
   public:
      // The callbacks all write text into one list, so a comparison also checks their order.
      void on_router_ready() override
      { heard.push_back("ready"); }
      void on_router_failure(std::uint32_t failure) override
      { heard.push_back("failure " + std::to_string(failure)); }
      void on_router_address(std::uint16_t address) override
      { heard.push_back("address " + std::to_string(address)); }
      std::vector<std::string> heard;
   };
}

TEST_F(RouterClientsTest, TheAttachmentByNameOrByAddress)
{
   struct Case
   {
      wchar_t const *version;
      wchar_t const *name;
      std::uint32_t request;
      Bytes body_after_transaction;
   };
   // Uses a throwaway message only to encode the name with its count, then cuts off the header.
   Bytes const by_name = [] {
      Message m(0, 0);
      m.add_wstr(Qel::StrUni(L"North"));
      return body_of(m);
   }();
   // The older request 182 carries a 16-bit address, so the name is read as a decimal number:
   // "12x" stops at the x and gives 12, "North" gives 0, and 70000, which is 0x11170, keeps its
   // low 16 bits, 0x1170. From 1.3.5 the name itself is sent with 197.
   for(auto const &c: {
          Case{L"1.3.4.7", L"4094", 182, {0x0F, 0xFE}},
          Case{L"1.3.4.7", L"12x", 182, {0, 12}},
          Case{L"1.3.4.7", L"North", 182, {0, 0}},
          Case{L"1.3.4.7", L"70000", 182, {0x11, 0x70}},
          Case{L"1.3.5", L"North", 197, by_name},
       })
   {
      RouterClient client;
      client.set_router_name(Qel::StrUni(c.name));
      client.start(router);
      log_on(client.get_session(), c.version);
      auto const request = last_sent();
      EXPECT_EQ(request.get_message_type(), c.request);
      EXPECT_EQ(request.get_session_no(), client.get_session()) << "asked on the logon session";
      // The expected body is transaction 2, the address or name, and the number of the router
      // session that the client has set aside for the attachment.
      Bytes expected{0, 0, 0, 2};
      expected.insert(expected.end(), c.body_after_transaction.begin(), c.body_after_transaction.end());
      auto const router_session = client.get_router_session();
      EXPECT_EQ(router_session, client.get_session() + 1);
      // Only the lowest byte is filled in, so this holds as long as session numbers stay below
      // 256.
      expected.insert(expected.end(), {0, 0, 0, static_cast<unsigned char>(router_session)});
      EXPECT_EQ(body_of(request), expected) << Qel::StrUni(c.name).to_utf8().c_str();
      EXPECT_EQ(client.get_router_state(), 2u);
      // Frees the router's sessions, without which the next start would be refused.
      client.finish();
   }
}

TEST_F(RouterClientsTest, TheRouterAddressAndAccessLevel)
{
   RouterClient client;
   client.set_router_name(Qel::StrUni(L"North"));
   client.start(router);
   log_on(client.get_session(), L"1.3.5");
   auto address = Message(client.get_router_session(), 521);
   address.add_uint2(17, true);
   // Address and access level may arrive on the router session before the attachment is confirmed.
   // They are stored, but no callback is made until the client is ready.
   from_server(address);
   from_server(make_message(client.get_router_session(), 520, {1500}));
   EXPECT_EQ(client.get_router_address(), 17u);
   EXPECT_EQ(client.get_router_access_level(), 1500u);
   EXPECT_TRUE(client.heard.empty()) << "not ready: only recorded";

   // The second word, 1, confirms the attachment. The first is accepted as 3 although the request
   // went out as 2, and another test here answers with 2.
   from_server(make_message(client.get_session(), 198, {3, 1}));
   EXPECT_EQ(client.heard, std::vector<std::string>{"ready"});
   EXPECT_EQ(client.get_router_state(), 3u);
   // Now that the client is ready, an address is passed on at once, and it is accepted on the
   // logon session too.
   Message later(client.get_session(), 521);
   later.add_uint2(4094, true);
   from_server(later);
   EXPECT_EQ(client.heard, (std::vector<std::string>{"ready", "address 4094"}));
   EXPECT_THROW(client.set_router_name(Qel::StrUni(L"x")), Ivra::ClientBase::exc_invalid_state);

   // the server ends the router session
   from_server(make_message(client.get_router_session(), 2));
   EXPECT_EQ(client.heard.back(), "failure 2");
   EXPECT_EQ(client.get_router_session(), 0u);
   // The failure alone does not clean up everything here: the base goes back to state 0 and
   // forgets the address when finish() is called.
   client.finish();
   EXPECT_EQ(client.get_router_state(), 0u);
   EXPECT_EQ(client.get_router_address(), 0u);
}

TEST_F(RouterClientsTest, AnEmptyRouterNameIsRefusedBeforeAnythingIsSent)
{
   ResetClient client;
   RouterResetter resetter;
   // The resetter records its client and goes to state 1 before its base checks the name. That is
   // why the reset state is 1 below while the router state is still 0, and why the connection has
   // not even been opened.
   EXPECT_EQ(testsupport::what_of([&] { resetter.start(&client, router); }), "Zarvel Router name not specified") << "no router name";
   EXPECT_TRUE(connection->sent.empty());
   EXPECT_EQ(connection->opens, 0);
   EXPECT_EQ(resetter.get_reset_state(), 1u) << "kept until finish";
   EXPECT_EQ(resetter.get_client(), &client);
   EXPECT_EQ(resetter.get_router_state(), 0u);
   // Settings are locked from the start until finish(), even when that start was refused.
   EXPECT_THROW(resetter.set_node_address(3), Ivra::ClientBase::exc_invalid_state);
   resetter.finish();
   EXPECT_EQ(resetter.get_client(), nullptr);

   std::optional<ResetClient> gone(std::in_place);
   auto *dead = &*gone;
   gone.reset();
   // With a name set, the client pointer is the only thing left to refuse.
   resetter.set_router_name(Qel::StrUni(L"North"));
   EXPECT_EQ(testsupport::what_of([&] { resetter.start(dead, router); }), "Invalid client pointer") << "a dead client";
   EXPECT_EQ(resetter.get_reset_state(), 0u);
}

namespace
{
   // One way for a reset to end. The function gets the resetter already logged on and waiting for
   // its attachment, and the outcome is the single value its client must hear.
   struct ResetCase
   {
      char const *what;
      std::function<void(RouterResetter &)> happen;
      std::uint32_t outcome;
   };
}

TEST_F(RouterClientsTest, ResetOutcomes)
{
   auto reply = [&](std::uint32_t type, std::vector<std::uint32_t> const &words, bool on_router_session) {
      // The message is built only when the case runs, since the session numbers do not exist
      // before start(). Type, words and flag are captured by copy because the arguments are gone
      // by then.
      return [=, this](RouterResetter &resetter) {
         Message message(on_router_session ? resetter.get_router_session() : resetter.get_session(), type);
         for(auto word: words)
            message.add_uint4(word, true);
         from_server(message);
      };
   };
   // Confirms the attachment first and then runs the given step, for cases in which the reset
   // request is already on its way.
   auto ready_then = [&](std::function<void(RouterResetter &)> then) {
      return [=, this](RouterResetter &resetter) {
         from_server(make_message(resetter.get_session(), 198, {3, 1}));
         // A failed assertion leaves only this lambda; the checks in the loop below still run for
         // the case.
         ASSERT_EQ(resetter.get_reset_state(), 2u);
         then(resetter);
      };
   };
   // The second word of the result 513 decides: 1 gives outcome 1, 2 gives 8, 3 gives 6, and 9 or
   // a missing word gives 0. For an attachment reply 2 gives outcome 3, and 5 or a missing word
   // gives 0. Losing the router session or the connection gives 5.
   for(auto const &c: std::vector<ResetCase>{
          {"done", ready_then(reply(513, {4, 1}, true)), 1},
          {"invalid address", ready_then(reply(513, {4, 2}, true)), 8},
          {"communication failed", ready_then(reply(513, {4, 3}, true)), 6},
          {"other result", ready_then(reply(513, {4, 9}, true)), 0},
          {"result cut short", ready_then(reply(513, {4}, true)), 0},
          {"router refused", reply(198, {3, 2}, false), 3},
          {"other attachment outcome", reply(198, {3, 5}, false), 0},
          {"attachment reply cut short", reply(198, {3}, false), 0},
          {"by address, refused", reply(183, {3, 2}, false), 3},
          {"unsupported", reply(4, {1}, false), 7},
          {"too little access", reply(4, {4}, false), 4},
          {"router session closed", ready_then(reply(3, {1}, true)), 5},
          {"connection lost", ready_then([&](RouterResetter &) { router->on_connection_closed(false); settle(); }), 5},
       })
   {
      // Keeps the messages of earlier cases out of the search for closed sessions below.
      connection->sent.clear();
      ResetClient client;
      RouterResetter resetter;
      resetter.set_router_name(Qel::StrUni(L"North"));
      resetter.start(&client, router);
      log_on(resetter.get_session(), L"1.3.5");
      // Both numbers are noted now, because the resetter lets go of its sessions on completion.
      auto const logon_session = resetter.get_session();
      auto const router_session = resetter.get_router_session();
      c.happen(resetter);
      EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.what;
      // The client looks at the session count from within its callback. A count of 0 means that it
      // could start something new on the router right there.
      EXPECT_EQ(client.sessions_when_complete, 0u) << c.what << ": finished before the client hears";
      EXPECT_EQ(resetter.get_reset_state(), 0u) << c.what;
      EXPECT_EQ(resetter.get_client(), nullptr) << c.what;
      EXPECT_EQ(router->session_count(), 0u) << c.what;
      // closed by us where the server had not closed them
      std::vector<std::uint32_t> closed;
      for(auto const &bytes: connection->sent)
      {
         // Rebuilds a message from the raw bytes to read its header; type 2 closes a session.
         Message message(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true);
         if(message.get_message_type() == 2)
            closed.push_back(message.get_session_no());
      }
      // Wrapped in a string because comparing the char pointers would compare addresses. In this
      // case the server closed neither session, so both must be closed by the resetter, the router
      // session before the logon session it was requested on.
      if(std::string(c.what) == "router refused")
      {
         EXPECT_EQ(closed, (std::vector<std::uint32_t>{router_session, logon_session}));
      }
   }
}

TEST_F(RouterClientsTest, TheResetRequest)
{
   struct Case
   {
      std::optional<std::uint16_t> node;
      bool reset;
      Bytes body;
   };
   // The body is the transaction, the node address in two bytes and a flag byte, 0xFF to reset or
   // 0x00 not to. The transaction is 3 because the logon took 1 and the attachment 2. A node left
   // unset goes out as the default 4095, which is 0x0FFF.
   for(auto const &c: {Case{std::nullopt, true, {0, 0, 0, 3, 0x0F, 0xFF, 0xFF}},
                       Case{std::nullopt, false, {0, 0, 0, 3, 0x0F, 0xFF, 0x00}},
                       Case{std::uint16_t(17), true, {0, 0, 0, 3, 0, 17, 0xFF}}})
   {
      ResetClient client;
      RouterResetter resetter;
      EXPECT_EQ(resetter.get_node_address(), 4095u);
      EXPECT_TRUE(resetter.get_reset_node());
      resetter.set_router_name(Qel::StrUni(L"North"));
      if(c.node)
         resetter.set_node_address(*c.node);
      resetter.set_reset_node(c.reset);
      resetter.start(&client, router);
      log_on(resetter.get_session(), L"1.3.5");
      // The reset request is not sent until the attachment is confirmed, so without this reply the
      // last message sent would still be the 197.
      from_server(make_message(resetter.get_session(), 198, {2, 1}));
      auto const request = last_sent();
      EXPECT_EQ(request.get_message_type(), 512u);
      EXPECT_EQ(request.get_session_no(), resetter.get_router_session());
      EXPECT_EQ(body_of(request), c.body);
      resetter.finish();
   }
}

TEST_F(RouterClientsTest, AResetterWhoseClientIsGoneCallsNobody)
{
   RouterResetter resetter;
   resetter.set_router_name(Qel::StrUni(L"North"));
   std::optional<ResetClient> client(std::in_place);
   resetter.start(&*client, router);
   log_on(resetter.get_session(), L"1.3.5");
   from_server(make_message(resetter.get_session(), 198, {3, 1}));
   auto const router_session = resetter.get_router_session();
   // The client goes while the reset is pending. The successful result that follows has nobody to
   // hear it, but it must still finish the resetter and close both sessions.
   client.reset();
   from_server(make_message(router_session, 513, {4, 1}));
   EXPECT_EQ(resetter.get_reset_state(), 0u);
   EXPECT_EQ(router->session_count(), 0u);

   // and a resetter started from a logged-on client asks at once
   RouterClient other;
   other.set_router_name(Qel::StrUni(L"North"));
   other.start(router);
   log_on(other.get_session(), L"1.3.5");
   ResetClient second;
   connection->sent.clear();
   // The resetter can be used again after finishing, and it still has the router name set at the
   // top. An empty name would have made this start fail.
   resetter.start(&second, &other);
   ASSERT_EQ(connection->sent.size(), 2u) << "127, then 197 on the new session";
   EXPECT_EQ(sent(0).get_message_type(), 127u);
   EXPECT_EQ(sent(1).get_message_type(), 197u);
   EXPECT_EQ(sent(1).get_session_no(), resetter.get_session());
}
