// The router nodes lister and the router links enumerator against the
// simulated server over loopback, in both of its serving modes.
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"

#include "testsupport/Exceptions.h"
#include "testsupport/RecordingClients.h"
#include "testsupport/ScenarioParts.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using Ivra::ZvRouter::LinksEnumerator;
using Ivra::ZvRouter::LinksEnumeratorClient;
using Ivra::ZvRouter::NodesLister;
using Ivra::ZvRouter::NodesListerClient;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;
using tdwlsim::TimedChange;
using tdwlsim::ZarvelLink;
using tdwlsim::ZarvelNode;
using tdwlsim::ZarvelRouter;

namespace
{
   namespace type = tdwlsim::protocol::type;

   using testsupport::scenario::device;
   using testsupport::scenario::link;
   using testsupport::scenario::node;
   using LinkClient = testsupport::RecordingLinkClient;
   using ListClient = testsupport::RecordingListClient;

   // Device ids reach the client through names: a router or node names a device, and the map gives
   // its id. Node 1 is thus device 11 and the router at 4094 is device 10, while node 3 names no
   // device and shows up with id 0. The router called Empty has neither nodes nor links, for the
   // cases where a list holds nothing.
   Scenario network()
   {
      Scenario rtn;
      rtn.devices = {device(10, 41, L"North", 0), device(11, 41, L"CR1", 1), device(12, 41, L"CR2", 1)};
      ZarvelRouter north;
      north.name = Qel::StrUni(L"North");
      north.address = 4094;
      north.device = Qel::StrUni(L"North");
      north.nodes = {node(1, 1, 20, L"CR1"), node(2, 1, 45, L"CR2"), node(3, 3, 15, L"")};
      north.links = {link(4094, 1, 20, true), link(1, 2, 25)};
      ZarvelRouter empty;
      empty.name = Qel::StrUni(L"Empty");
      empty.address = 7;
      rtn.routers = {north, empty};
      return rtn;
   }

   // The enumerator and its client belong to the fixture because an enumeration goes on after its
   // first list. A lister is done after one answer, so list keeps its own on the stack.
   class NetworkLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // A template, since the lister and the enumerator take the same three settings. It has to
      // run before start.
      template <class Transaction>
      void log_on(Transaction &transaction, wchar_t const *router_name)
      {
         transaction.set_logon_name(Qel::StrUni(L"admin"));
         transaction.set_logon_password(Qel::StrUni(L"secret"));
         transaction.set_router_name(Qel::StrUni(router_name));
      }

      // Runs one listing from start to end on a server of its own and returns what the client
      // recorded. The lister is declared after the client and so is destroyed before it. Once the
      // client was called, the lister must be idle and hold no router session, whether the listing
      // succeeded or failed.
      ListClient list(Scenario scenario, wchar_t const *router_name)
      {
         start_server(std::move(scenario));
         ListClient client;
         NodesLister lister;
         log_on(lister, router_name);
         lister.start(&client, make_router());
         // An EXPECT and not an ASSERT, because a function that returns a value cannot use the
         // fatal form.
         EXPECT_TRUE(pump_for([&] { return client.calls > 0; }));
         EXPECT_EQ(lister.get_lister_state(), 0u);
         EXPECT_EQ(lister.get_router_session(), 0u);
         return client;
      }

      void start_links(Scenario scenario, wchar_t const *router_name = L"North")
      {
         start_server(std::move(scenario));
         router = make_router();
         log_on(enumerator, router_name);
         enumerator.start(&links, router);
      }

      // Waits for at least count entries, counted from the start of the list, and returns a copy
      // of the whole list. More may have come by then, so a test that needs an exact number checks
      // the size itself.
      std::vector<std::string> heard_when(std::size_t count)
      {
         EXPECT_TRUE(pump_for([&] { return links.heard.size() >= count; }));
         return links.heard;
      }

      // The enumerator is finished while its router and server are still there.
      void TearDown() override
      {
         enumerator.finish();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      Qel::SharedPtr<Qel::Messaging::Router> router;
      LinkClient links;
      LinksEnumerator enumerator;
   };
}

TEST_P(NetworkLoopback, TheListerListsTheRoutersNodes)
{
   auto const listed = list(network(), L"North");
   EXPECT_EQ(listed.calls, 1);
   EXPECT_EQ(listed.outcome, NodesListerClient::outcome_success);
   // The lister is idle already inside the client's call.
   EXPECT_EQ(listed.state_when_complete, 0u);
   ASSERT_EQ(listed.nodes.size(), 3u);
   // Node 2 is looked at because its address, via address and response time all differ, so two
   // fields swapped in the decoding would show.
   EXPECT_EQ(listed.nodes[1].address, 2u);
   EXPECT_EQ(listed.nodes[1].via_address, 1u);
   EXPECT_EQ(listed.nodes[1].response_time, 45u);
   EXPECT_EQ(listed.nodes[1].name, Qel::StrUni(L"CR2"));
   // Node 3 names no device, so its name arrives empty and the node is still listed.
   EXPECT_EQ(listed.nodes[2].name.length(), 0u);
   auto const requests = server->received_of_type(type::list_nodes);
   ASSERT_EQ(requests.size(), 1u);
   EXPECT_EQ(requests[0].message.session, 2u) << "on the router session";
   // The body is a single four-byte number. The links request below has the same body, and the
   // link notices begin with it.
   EXPECT_EQ(requests[0].message.body, ByteWriter().u4(3).take());

   // a count of 0
   auto const none = list(network(), L"Empty");
   // No nodes is a success with an empty list, not a failure.
   EXPECT_EQ(none.outcome, NodesListerClient::outcome_success);
   EXPECT_TRUE(none.nodes.empty());
}

TEST_P(NetworkLoopback, TheListersFailures)
{
   // the server refuses the router session
   auto const refused = list(network(), L"Nowhere");
   EXPECT_EQ(refused.outcome, NodesListerClient::outcome_invalid_router_name);
   // The listing stops at the refused router session, so no request for nodes is ever sent.
   EXPECT_TRUE(server->received_of_type(type::list_nodes).empty());

   // the connection is lost while the request is out
   start_server(network());
   // A handler that does nothing leaves the request unanswered, which holds the lister in its
   // waiting state for the steps below.
   server->set_handler(type::list_nodes, [](tdwlsim::Exchange &) { });
   ListClient client;
   NodesLister lister;
   log_on(lister, L"North");
   lister.start(&client, make_router());
   // Without this wait the connection could be dropped before the request was sent, and another
   // failure might be tested.
   ASSERT_TRUE(server_received(type::list_nodes));
   // The refused second start must not disturb the first one, which still reports its own outcome
   // to the same client below.
   EXPECT_THROW(lister.start(&client, make_router()), Ivra::ClientBase::exc_invalid_state);
   server->drop_connection();
   ASSERT_TRUE(pump_for([&] { return client.calls > 0; }));
   EXPECT_EQ(client.outcome, NodesListerClient::outcome_session_failed);
   EXPECT_TRUE(client.nodes.empty());

   // a logon that is refused
   Scenario refusing = network();
   refusing.refuse_logons = true;
   EXPECT_EQ(list(refusing, L"North").outcome, NodesListerClient::outcome_invalid_logon);
}

TEST_P(NetworkLoopback, TheEnumeratorListsThenFollowsTheLinks)
{
   start_links(network());
   // An entry gives each end as node/device id, with R for the router, then the response time. The
   // links already there come as additions, and "start" marks the end of that first list.
   EXPECT_EQ(heard_when(3), (std::vector<std::string>{"+4094/10R-1/11 20", "+1/11-2/12 25", "start"}));
   auto const requests = server->received_of_type(type::follow_links);
   ASSERT_EQ(requests.size(), 1u);
   EXPECT_EQ(requests[0].message.body, ByteWriter().u4(3).take());

   // the scenario's changes over time reach it as notices
   server->schedule_change(TimedChange::setting_link(0ms, Qel::StrUni(L"North"), link(2, 3, 60)));
   // The delays of 0, 10 and 20 ms put the three notices in a known order. Link 2-3 is new and
   // comes as "+", 1-2 exists and comes as "~" with its new time, and the removed 4094-1 comes as
   // "-" with no time.
   server->schedule_change(TimedChange::setting_link(10ms, Qel::StrUni(L"North"), link(1, 2, 90)));
   server->schedule_change(TimedChange::removing_link(20ms, Qel::StrUni(L"North"), 4094, 1));
   auto const heard = heard_when(6);
   EXPECT_EQ(
      std::vector<std::string>(heard.begin() + 3, heard.end()),
      (std::vector<std::string>{"+2/12-3/0 60", "~1/11-2/12 90", "-4094/10-1/11"}));
   EXPECT_EQ(enumerator.get_enum_state(), LinksEnumerator::enum_state_enumerating);

   // notices of kinds it does not know tell nothing; the end of the enumeration fails with 0
   auto const session = enumerator.get_router_session();
   // One link as it stands in a notice: node 1 with device 11, node 2 with device 12, each
   // followed by a zero byte, and a last number of 5.
   Bytes const a_link = ByteWriter().u2(1).u4(11).u1(0).u2(2).u4(12).u1(0).u4(5).take();
   for(std::uint16_t kind: {0, 4})
      server->send_message(session, type::link_notice, ByteWriter().u4(3).u2(kind).raw(a_link).take());
   // Kind 2 is a removal, as the "-" below shows. It follows the two unknown kinds on the same
   // session, so its entry arriving means that those were already passed over.
   server->send_message(session, type::link_notice, ByteWriter().u4(3).u2(2).raw(a_link).take());
   EXPECT_EQ(heard_when(7).back(), "-1/11-2/12");
   server->send_message(session, type::links_ended);
   heard_when(8);
   // The exact size matters, as heard_when only waits for at least that many: 3 for the first
   // list, 3 timed changes, 1 removal and 1 failure leave no room for an entry from an unknown
   // kind.
   EXPECT_EQ(links.heard.size(), 8u);
   EXPECT_EQ(links.heard.back(), "failure 0");
   // As with the lister, the state is back to 0 before the client is told.
   EXPECT_EQ(links.state_when_failed, 0u);
}

TEST_P(NetworkLoopback, AnEmptyListGivesOnlyTheStart)
{
   start_links(network(), L"Empty");
   // With no links to list, "start" is the first entry and still comes, so a client can tell an
   // empty list from one that is not there yet.
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"start"});
   // the router goes away: the server ends the enumeration
   server->schedule_change(TimedChange::removing(0ms, Qel::StrUni(L"Empty")));
   // The same failure as when links_ended was sent by hand above.
   EXPECT_EQ(heard_when(2).back(), "failure 0");
}

TEST_P(NetworkLoopback, TheEnumeratorsFailures)
{
   start_links(network(), L"Nowhere");
   // A router that the server does not know fails the enumeration before any "start".
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"failure 4"});
   EXPECT_EQ(enumerator.get_enum_state(), 0u);

   // Cleared so that the counts below begin at zero again. The failed enumerator is idle and can
   // be started a second time, against a new server and a new router.
   links.heard.clear();
   start_links(network());
   ASSERT_EQ(heard_when(3).back(), "start");
   server->drop_connection();
   // A lost connection has its own number, apart from the 4 for the refused router session and the
   // 0 for an ended enumeration.
   EXPECT_EQ(heard_when(4).back(), "failure 5");

   LinkClient other;
   // A separate enumerator, because the fixture's one already has its router name.
   LinksEnumerator without_name;
   // Client and router name are both missing here, and the text shows that the client is checked
   // first.
   EXPECT_EQ(testsupport::what_of([&] { without_name.start(nullptr, make_router()); }), "Invalid client pointer");
   EXPECT_EQ(testsupport::what_of([&] { without_name.start(&other, make_router()); }), "Zarvel Router name not specified");
   without_name.finish();
}

// Runs each test of the suite in both serving modes.
INSTANTIATE_TEST_SUITE_P(Simulator, NetworkLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
