// The routers enumerator and the router resetter against the simulated
// server over loopback, in both of its serving modes.
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/RouterResetter.h"

#include "testsupport/Exceptions.h"
#include "testsupport/LogonTimerScope.h"
#include "testsupport/RecordingClients.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Ivra::Tdwl::ZarvelRoutersEnumerator;
using Ivra::Tdwl::ZarvelRoutersEnumeratorClient;
using Ivra::ZvRouter::RouterResetter;
using Ivra::ZvRouter::RouterResetterClient;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteReader;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;
using tdwlsim::TimedChange;
using tdwlsim::ZarvelRouter;

namespace
{
   using EnumClient = testsupport::RecordingEnumeratorClient;
   using ResetClient = testsupport::RecordingResetterClient;

   ZarvelRouter named(wchar_t const *name, std::uint16_t address)
   {
      ZarvelRouter rtn;
      rtn.name = Qel::StrUni(name);
      rtn.address = address;
      return rtn;
   }

   // The second router's name and address differ, so a listing by address ("+4094") can be told
   // from a listing by name ("+North"). Router "1" reads the same either way.
   Scenario with_routers(wchar_t const *version)
   {
      Scenario rtn;
      rtn.interface_version = Qel::StrUni(version);
      rtn.routers = {named(L"1", 1), named(L"North", 4094)};
      return rtn;
   }

   // Holds one enumerator and the client that records what it reports. The client is declared
   // before the enumerator, so it is destroyed after it.
   class RoutersLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Returns once "started" is the last entry, so the routers listed at the start are in
      // client.heard already. A failing ASSERT_TRUE leaves only this helper, not the test that
      // called it.
      void start_enumeration(wchar_t const *version)
      {
         start_server(with_routers(version));
         router = make_router();
         enumerator.set_logon_name(Qel::StrUni(L"admin"));
         enumerator.set_logon_password(Qel::StrUni(L"secret"));
         enumerator.start(&client, router);
         ASSERT_TRUE(pump_for([&] { return !client.heard.empty() && client.heard.back() == "started"; }));
      }

      void TearDown() override
      {
         // The enumerator is finished while its router is still held, and both are done with
         // before the base class takes down its part.
         enumerator.finish();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      // What the client heard once it heard the count.
      std::vector<std::string> heard_when(std::size_t count)
      {
         // Waits for at least that many entries. Callers that look at back() rely on nothing more
         // being due at that point.
         EXPECT_TRUE(pump_for([&] { return client.heard.size() >= count; }));
         return client.heard;
      }

      Qel::SharedPtr<Qel::Messaging::Router> router;
      EnumClient client;
      ZarvelRoutersEnumerator enumerator;
   };
}

TEST_P(RoutersLoopback, AnOlderServerListsRoutersByAddress)
{
   start_enumeration(L"1.3.4.7");
   EXPECT_EQ(client.heard, (std::vector<std::string>{"+1", "+4094", "started"}));
   ASSERT_EQ(server->received_of_type(177).size(), 1u);
   EXPECT_TRUE(server->received_of_type(192).empty());

   // routers that come and go after the start
   server->schedule_change(TimedChange::adding(20ms, named(L"East", 17)));
   EXPECT_EQ(heard_when(4).back(), "+17");
   // Applied by hand to the scenario rather than scheduled, so it adds no job. The zero below
   // therefore shows that the 20 ms change has been used up.
   server->update_scenario([](Scenario &scenario) { TimedChange::removing(0ms, Qel::StrUni(L"1")).apply(scenario); });
   EXPECT_EQ(heard_when(5).back(), "-1");
   EXPECT_EQ(server->scheduled_jobs(), 0u);
}

TEST_P(RoutersLoopback, ANewerServerListsRoutersByName)
{
   start_enumeration(L"1.3.5");
   EXPECT_EQ(client.heard, (std::vector<std::string>{"+1", "+North", "started"}));
   ASSERT_EQ(server->received_of_type(192).size(), 1u);
   EXPECT_TRUE(server->received_of_type(177).empty());

   server->schedule_change(TimedChange::adding(0ms, named(L"East", 17)));
   server->schedule_change(TimedChange::removing(30ms, Qel::StrUni(L"North")));
   auto const heard = heard_when(5);
   // Skips the three entries of the start, "+1", "+North" and "started", which leaves the two
   // changes. Their delays of 0 and 30 ms fix the order in which they come.
   EXPECT_EQ(std::vector<std::string>(heard.begin() + 3, heard.end()), (std::vector<std::string>{"+East", "-North"}));

   // the server ends the listing
   server->send_message(enumerator.get_session(), 196);
   // The end of the listing reaches the client as a failure, not as removals of the routers still
   // listed, and the enumerator falls back to state 0.
   EXPECT_EQ(heard_when(6).back(), "failure 1");
   EXPECT_EQ(enumerator.get_state(), 0u);
}

// The server takes the logon, then answers nothing: the router list it owes
// fails the enumeration as a lost session once the time-out has passed, and
// the silent connection is closed.
TEST_P(RoutersLoopback, ARouterListTheServerNeverSendsFailsAfterTheTimeOut)
{
   testsupport::HandLogonTimer hand;
   auto scenario = with_routers(L"1.3.5");
   scenario.quiet_after_logon = true;
   // start_enumeration can't be used here: it waits for "started", which never comes. The steps
   // are spelled out instead, and the test waits until request 192 has reached the server.
   start_server(scenario);
   router = make_router();
   enumerator.set_logon_name(Qel::StrUni(L"admin"));
   enumerator.set_logon_password(Qel::StrUni(L"secret"));
   enumerator.start(&client, router);
   ASSERT_TRUE(pump_for([&] { return server->received_of_type(192).size() == 1; }));
   // Moving the timer by hand makes the limit exact: one step short of it the session still
   // stands, and the next step ends it, however slow the machine is.
   hand.advance(Ivra::ClientBase::logon_timeout - 1);
   EXPECT_NE(enumerator.get_session(), 0u) << "not a moment early";
   hand.advance(1);
   EXPECT_EQ(enumerator.get_session(), 0u);
   EXPECT_EQ(heard_when(1), (std::vector<std::string>{"failure 1"}));
   EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; })) << "the silent connection is closed";
}

TEST_P(RoutersLoopback, TheScenariosTimedChangesComeInTimeOrder)
{
   Scenario scenario = with_routers(L"1.3.5");
   // listed in the other order: in time order West is removed, then added
   scenario.timed_changes = {
      TimedChange::adding(30ms, named(L"West", 9)),
      TimedChange::removing(10ms, Qel::StrUni(L"West")),
      TimedChange::removing(20ms, Qel::StrUni(L"1")),
   };
   start_server(std::move(scenario));
   // how many are still waiting at this point depends on the machine's load
   ASSERT_TRUE(pump_for([&] { return server->scheduled_jobs() == 0; }));
   auto const routers = server->get_scenario().routers;
   // Traced in time order: at 10 ms there is no West to remove, at 20 ms router 1 goes, at 30 ms
   // West is added, which leaves North and West. In listed order West would be added and then
   // removed, leaving North alone.
   ASSERT_EQ(routers.size(), 2u);
   EXPECT_EQ(routers[0].name, Qel::StrUni(L"North"));
   EXPECT_EQ(routers[1].name, Qel::StrUni(L"West"));
   EXPECT_EQ(routers[1].address, 9u);
}

namespace
{
   // Carries out of reset() what the tests check afterwards, as the resetter and its client are
   // locals there and gone by then.
   struct Reset
   {
      std::vector<std::uint32_t> outcomes;
      // Body of the first reset request the server got. It stays empty, and router_session stays
      // 0, when none was sent.
      Bytes request;
      std::uint32_t router_session = 0;
   };
}

// The inherited enumerator stays idle except in the test of the shared logon; TearDown finishes it
// in either case.
class ResetLoopback: public RoutersLoopback
{
protected:
   // Resets through a resetter of its own logon on a fresh server.
   Reset reset(
      Scenario scenario, wchar_t const *router_name, std::function<void(RouterResetter &)> const &setup = {},
      std::function<void(Server &)> const &prepare = {})
   {
      start_server(std::move(scenario));
      // Runs after the server is up and before the resetter starts, so a replaced handler is in
      // place for the resetter's first message.
      if(prepare)
         prepare(*server);
      auto const router = make_router();
      ResetClient reset_client;
      // Declared after the router and the client, so it is destroyed first, while both of them
      // still exist.
      RouterResetter resetter;
      resetter.set_logon_name(Qel::StrUni(L"admin"));
      resetter.set_logon_password(Qel::StrUni(L"secret"));
      resetter.set_router_name(Qel::StrUni(router_name));
      if(setup)
         setup(resetter);
      resetter.start(&reset_client, router);
      // An ASSERT_ macro needs a function that returns void. Here a time-out is recorded as a
      // failure and the caller gets empty outcomes.
      EXPECT_TRUE(pump_for([&] { return !reset_client.outcomes.empty(); }));
      Reset rtn;
      rtn.outcomes = reset_client.outcomes;
      auto const requests = server->received_of_type(tdwlsim::protocol::type::reset_routes);
      // A refused attachment means no reset request at all, and front() must not be called on an
      // empty list.
      if(!requests.empty())
      {
         rtn.request = requests.front().message.body;
         rtn.router_session = requests.front().message.session;
      }
      // both sessions are closed, and with them the connection
      EXPECT_EQ(resetter.get_session(), 0u);
      EXPECT_EQ(resetter.get_router_session(), 0u);
      EXPECT_EQ(router->session_count(), 0u);
      // The server notices the close in its own time, so this is waited for, while the client's
      // side above is checked at once.
      EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; }));
      return rtn;
   }
};

TEST_P(ResetLoopback, ADefaultResetOfAReadyRouter)
{
   auto const done = reset(with_routers(L"1.3.5"), L"North");
   EXPECT_EQ(done.outcomes, std::vector<std::uint32_t>{1});
   // The number 3 in four bytes, high byte first, then the node address 0x0FFF, which is 4095 and
   // the default, then the reset-node flag. The second reset below clears that flag and only the
   // last byte changes, to 0x00.
   EXPECT_EQ(done.request, (Bytes{0, 0, 0, 3, 0x0F, 0xFF, 0xFF}));
   EXPECT_EQ(done.router_session, 2u);
   auto const attach = server->received_of_type(197);
   ASSERT_EQ(attach.size(), 1u);
   // The body opens with the transaction number, here 2, followed by the router's name.
   EXPECT_EQ(attach[0].message.body, ByteWriter().u4(2).wstr("North").u4(2).take());
   EXPECT_EQ(server->received_of_type(2).size(), 2u);

   auto const verify = reset(with_routers(L"1.3.5"), L"North", [](RouterResetter &resetter) { resetter.set_reset_node(false); });
   EXPECT_EQ(verify.outcomes, std::vector<std::uint32_t>{1});
   EXPECT_EQ(verify.request, (Bytes{0, 0, 0, 3, 0x0F, 0xFF, 0x00}));
}

TEST_P(ResetLoopback, AnOlderServerAttachesByAddress)
{
   auto const done = reset(with_routers(L"1.3.4.7"), L"4094", [](RouterResetter &resetter) { resetter.set_node_address(12); });
   EXPECT_EQ(done.outcomes, std::vector<std::uint32_t>{1});
   EXPECT_EQ(done.request, (Bytes{0, 0, 0, 3, 0, 12, 0xFF}));
   auto const attach = server->received_of_type(182);
   ASSERT_EQ(attach.size(), 1u);
   // The name "4094" travels as a number: 0x0F, 0xFE is 15 * 256 + 254 = 4094, in two bytes where
   // type 197 has the name.
   EXPECT_EQ(attach[0].message.body, (Bytes{0, 0, 0, 2, 0x0F, 0xFE, 0, 0, 0, 2}));
   EXPECT_TRUE(server->received_of_type(197).empty());
}

TEST_P(ResetLoopback, RefusedRoutersAndResults)
{
   // an unknown router: the server answers 198 with outcome 2
   EXPECT_EQ(reset(with_routers(L"1.3.5"), L"Nowhere").outcomes, std::vector<std::uint32_t>{3});
   EXPECT_TRUE(server->received_of_type(512).empty());
   ASSERT_EQ(server->received_of_type(2).size(), 2u) << "both sessions closed";

   // another outcome of the attachment: a replaced handler gives it
   auto const other = reset(with_routers(L"1.3.5"), L"North", {}, [](Server &replaced) {
      // Sends the request's transaction number back, as it stands in the first four bytes, with
      // outcome 5. The resetter reports that as 0, whereas the unknown router above was reported
      // as 3.
      replaced.set_handler(197, [](tdwlsim::Exchange &exchange) {
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         exchange.reply(198, ByteWriter().u4(transaction).u4(5).take());
      });
   });
   EXPECT_EQ(other.outcomes, std::vector<std::uint32_t>{0});

   // results of the reset itself, by the router's answer and the node
   struct Case
   {
      std::uint32_t router_result;
      std::uint16_t node;
      std::uint32_t outcome;
   };
   // The first two rows vary the router's answer: 3 is reported as 6, and 2 as 8. The last two
   // keep the answer at 1 and vary the node: 0 and 4096 are reported as 8, while 4095, the highest
   // that fits twelve bits, was accepted in the default reset.
   for(auto const &c: {Case{3, 4095, 6}, Case{2, 12, 8}, Case{1, 0, 8}, Case{1, 4096, 8}})
   {
      Scenario scenario = with_routers(L"1.3.5");
      // Index 1 is North, the router that the reset below names.
      scenario.routers[1].reset_result = c.router_result;
      auto const done = reset(scenario, L"North", [&](RouterResetter &resetter) { resetter.set_node_address(c.node); });
      EXPECT_EQ(done.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.router_result << " " << c.node;
   }
}

TEST_P(ResetLoopback, AnEmptyRouterNameSendsNothing)
{
   start_server(with_routers(L"1.3.5"));
   auto const router = make_router();
   ResetClient reset_client;
   RouterResetter resetter;
   // start checks the name before it opens a session, and reports the fault by throwing rather
   // than through the client.
   EXPECT_EQ(
      testsupport::what_of([&] { resetter.start(&reset_client, router); }), "Zarvel Router name not specified");
   EXPECT_EQ(router->session_count(), 0u) << "no session, so no connection was opened";
   // Called although start threw; the two counts after it show that neither call reached the
   // server.
   resetter.finish();
   EXPECT_EQ(server->accepted_connections(), 0u);
   EXPECT_TRUE(server->received().empty());
}

TEST_P(ResetLoopback, AResetterSharesTheEnumeratorsLogon)
{
   start_enumeration(L"1.3.5");
   ResetClient reset_client;
   RouterResetter resetter;
   resetter.set_router_name(Qel::StrUni(L"North"));
   // Given the enumerator in place of a router, the resetter needs no logon name or password. The
   // single message of type 127 and the single connection below show that it did not log on by
   // itself.
   resetter.start(&reset_client, &enumerator);
   ASSERT_TRUE(pump_for([&] { return !reset_client.outcomes.empty(); }));
   EXPECT_EQ(reset_client.outcomes, std::vector<std::uint32_t>{1});
   ASSERT_EQ(server->received_of_type(127).size(), 1u);
   EXPECT_EQ(server->accepted_connections(), 1u);
   // the router session had the logon: the server told it the access level
   EXPECT_EQ(resetter.get_router_access_level(), 5000u);
   EXPECT_EQ(enumerator.get_enum_state(), 2u) << "the enumeration goes on";
}

// A derived fixture is a test suite of its own to GoogleTest, so each of the two needs its line
// here to run in both modes.
INSTANTIATE_TEST_SUITE_P(Simulator, ResetLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
INSTANTIATE_TEST_SUITE_P(Simulator, RoutersLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
