// The clients about Zarvel nodes (control message sender, pinger, comm
// resource, node settings getter and setter) and the neighbour finder
// against the simulated server over loopback, in both of its serving modes.
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/SettingsGetter.h"
#include "messaging/zvrouter/SettingsSetter.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "testsupport/FakeConnection.h"
#include "testsupport/RecordingClients.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Ivra::ZvRouter;
using Ivra::Device::ZarvelNeighbourFinder;
using Ivra::Device::ZarvelNeighbourFinderClient;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteReader;
using tdwlsim::ByteWriter;
using tdwlsim::Fault;
using tdwlsim::Scenario;
using tdwlsim::Server;
namespace type = tdwlsim::protocol::type;

namespace
{
   // with_nodes gives node its entry in node_answers, so the server knows it from the start.
   // echoing_node has none until a test calls answers for it.
   constexpr std::uint16_t node = 5;
   constexpr std::uint16_t echoing_node = 9;

   using testsupport::PingHeard;
   using PingClient = testsupport::RecordingPingClient;
   using SendClient = testsupport::RecordingSendClient;
   using ResourceClient = testsupport::RecordingResourceClient;
   using FinderClient = testsupport::RecordingFinderClient;

   // Keeps each completion in a vector instead of a flag, so a test can pump until the first
   // arrives and then, by comparing the whole vector, see that it came just once.
   class GetClient: public SettingsGetterClient
   {
   public:
      void on_complete(SettingsGetter *, std::uint32_t outcome, NodeSettings &settings_) override
      {
         outcomes.push_back(outcome);
         // The texts are copied out of the getter's own strings, so they can be compared as plain
         // std::string pairs. They are appended, so a client used for two reads would hold both.
         for(auto const &[name, value]: settings_)
            settings.emplace_back(name.c_str(), value.c_str());
      }
      std::vector<std::uint32_t> outcomes;
      std::vector<std::pair<std::string, std::string>> settings;
   };

   class SetClient: public SettingsSetterClient
   {
   public:
      void on_complete(SettingsSetter *, std::uint32_t outcome, std::uint32_t value_) override
      {
         outcomes.push_back(outcome);
         value = value_;
      }
      std::vector<std::uint32_t> outcomes;
      // Starts at a number no test expects, so a value that was never delivered can't pass for one
      // that was.
      std::uint32_t value = 99;
   };

   // One router "North" whose node 5 is known, and a device "Port1".
   Scenario with_nodes(wchar_t const *version = L"1.3.13.1")
   {
      Scenario rtn;
      rtn.interface_version = Qel::StrUni(version);
      tdwlsim::ZarvelRouter router;
      router.name = Qel::StrUni(L"North");
      router.address = 4094;
      rtn.routers.push_back(router);
      tdwlsim::NodeAnswers answers;
      answers.settings = {{"Name", "Logger5"}, {"PakBusAddress", "5"}};
      // The entry in node_answers is what makes a node known to the server: a ping to 77, which
      // has none, ends as an invalid node address.
      rtn.node_answers[node] = answers;
      tdwlsim::Device port;
      port.name = Qel::StrUni(L"Port1");
      rtn.devices.push_back(port);
      return rtn;
   }

   // start_server has to come first in a test, since answers and the checks on received requests
   // go through server. Each transaction made by ping gets a router of its own from make_router.
   class NodesLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // A template, so that one function serves each transaction type with these three setters. It
      // is for transactions that log on by themselves; those started on a client already logged on
      // set only the router name.
      template <class Transaction>
      void prepare(Transaction &transaction)
      {
         transaction.set_logon_name(Qel::StrUni(L"admin"));
         transaction.set_logon_password(Qel::StrUni(L"secret"));
         transaction.set_router_name(Qel::StrUni(router_name));
      }

      // Older servers name the router by its address.
      wchar_t const *router_name = L"North";

      // Runs one ping from start to end and returns what the client heard first. The transaction
      // must be back in state 0 by then. If nothing arrives in time, the expectation fails and an
      // outcome of 99 is returned, so the caller's comparison fails too and front() is not called
      // on an empty vector.
      PingHeard ping(std::uint16_t address = node, std::uint16_t control_destination = 0)
      {
         Pinger pinger;
         prepare(pinger);
         pinger.set_node_address(address);
         pinger.set_packet_size(200);
         // With 0 the ping goes out as a ping_node request; with a node address it is sent as a
         // control message to that node instead.
         pinger.set_control_destination(control_destination);
         PingClient client;
         pinger.start(&client, make_router());
         EXPECT_TRUE(pump_for([&] { return !client.heard.empty(); }));
         EXPECT_EQ(pinger.get_transaction_state(), 0u);
         return client.heard.empty() ? PingHeard{99, 0, 0} : client.heard.front();
      }

      // Changes the answers of one node while the server runs. The index creates a missing entry,
      // so an empty change is enough to make a new address known. Changes stay in force: a later
      // call starts from what the earlier ones left.
      void answers(std::function<void(tdwlsim::NodeAnswers &)> const &change, std::uint16_t address = node)
      {
         server->update_scenario([&](Scenario &scenario) { change(scenario.node_answers[address]); });
      }
   };
}

TEST_P(NodesLoopback, APingTakesTheServersOutcomeTimesAndBytes)
{
   start_server(with_nodes());
   // The 20 ms come from the default send and return times of NodeAnswers, which with_nodes leaves
   // alone, and the 200 bytes match the packet size set in ping.
   EXPECT_EQ(ping(), (PingHeard{PingerClient::outcome_success, 20, 200}));
   auto const requests = server->received_of_type(type::ping_node);
   ASSERT_EQ(requests.size(), 1u);
   EXPECT_EQ(requests[0].message.body, ByteWriter().u4(3).u2(node).u2(200).take());

   // The server's codes and the client's outcomes are numbered apart, so each case pairs one with
   // the other.
   struct Case
   {
      std::uint32_t server_outcome;
      std::uint32_t outcome;
   };
   for(auto const &c: {Case{3, PingerClient::outcome_communication_failed},
                       Case{5, PingerClient::outcome_invalid_node_address},
                       Case{6, PingerClient::outcome_corrupt_echo}, Case{7, PingerClient::outcome_unknown}})
   {
      answers([&](tdwlsim::NodeAnswers &a) {
         a.ping_outcome = c.server_outcome;
         a.ping_bytes = 0;
         // The times are in nanoseconds: 5001999999 - 5000000000 = 1999999, which is cut, not
         // rounded, to 1 ms. Both values are above 4294967295, so they also need 64 bits on the
         // whole way.
         a.ping_sent = 5000000000;
         a.ping_back = 5001999999; // a round trip below 2 ms is 1 ms
      });
      EXPECT_EQ(ping(), (PingHeard{c.outcome, 1, 0})) << c.server_outcome;
   }
   EXPECT_EQ(ping(77).outcome, PingerClient::outcome_invalid_node_address) << "a node the server does not know";
}

TEST_P(NodesLoopback, AnOlderServerCountsNoBytes)
{
   // To this version the ping still succeeds with its 20 ms, but the byte count is 0 although 200
   // were asked for.
   start_server(with_nodes(L"1.3.4.2"));
   // 4094 is the address with_nodes gives the router. It must be set before ping, as prepare reads
   // router_name each time.
   router_name = L"4094";
   EXPECT_EQ(ping(), (PingHeard{PingerClient::outcome_success, 20, 0}));
}

TEST_P(NodesLoopback, APingThroughAControlDestinationReadsTheEchoOfThatNode)
{
   start_server(with_nodes());
   // The change does nothing; the call is there to create the entry for node 9 with its default
   // answers.
   answers([](tdwlsim::NodeAnswers &) {}, echoing_node);
   EXPECT_EQ(ping(node, echoing_node), (PingHeard{PingerClient::outcome_success, 20, 200}));
   // The node to be pinged travels in the body of the control message, while the message itself is
   // addressed to node 9. The body is two 2-byte numbers, the node and the packet size, hence the
   // length of 4 before them.
   auto const carried = server->received_of_type(type::carry_control);
   ASSERT_EQ(carried.size(), 1u);
   // type 20, priority 2, an answer wanted, to node 9, 1000 ms, no retry, the body
   EXPECT_EQ(carried[0].message.body,
      ByteWriter().u4(3).u1(20).u1(2).u1(255).u2(echoing_node).u4(1000).u4(0).u4(4).u2(node).u2(200).take());
   EXPECT_TRUE(server->received_of_type(type::ping_node).empty());

   struct Case
   {
      std::uint8_t result;
      std::uint32_t outcome;
   };
   // A failed echo reports neither time nor bytes, so both are 0, unlike a failed direct ping,
   // which still gives its round trip.
   for(auto const &c: {Case{1, PingerClient::outcome_unreachable}, Case{2, PingerClient::outcome_communication_failed}})
   {
      answers([&](tdwlsim::NodeAnswers &a) { a.echo_result = c.result; }, echoing_node);
      // The result is cast because a std::uint8_t would be streamed as a character.
      EXPECT_EQ(ping(node, echoing_node), (PingHeard{c.outcome, 0, 0})) << int(c.result);
   }
   // the server's code 3 for the control message: the node is unreachable
   EXPECT_EQ(ping(node, 77).outcome, PingerClient::outcome_unreachable);
}

TEST_P(NodesLoopback, TheSenderHandsBackTheNodesAnswer)
{
   start_server(with_nodes());
   answers([](tdwlsim::NodeAnswers &a) { a.control_value = 0x01020304; });
   Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command(new Qel::Zarvel::ZvCtrlMessage);
   command->set_message_type(0x0B);
   command->set_destination(node);
   command->add_uint2(0xBEEF, true);
   command->read_byte(); // read or not, the whole body goes
   ZvCtrlMessageSender sender;
   prepare(sender);
   sender.set_command(command);
   SendClient client;
   sender.start(&client, make_router());
   ASSERT_TRUE(pump_for([&] { return !client.outcomes.empty(); }));
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{ZvCtrlMessageSenderClient::outcome_success});
   // Has to be an ASSERT, since the lines below dereference the answer.
   ASSERT_NE(client.answer.get_rep(), nullptr);
   EXPECT_EQ(client.answer->get_message_type(), 0x0B);
   // Source and destination are swapped against the command: it went to node 5, so the answer
   // comes from 5 and goes to the router at 4094. Type and body come back as they were sent.
   EXPECT_EQ(client.answer->get_source(), node);
   EXPECT_EQ(client.answer->get_destination(), 4094) << "the router's own address";
   EXPECT_EQ(client.answer->read_uint2(true), 0xBEEF);
   // This is the control_value set above; it reaches the client beside the answer message, not
   // within its body.
   EXPECT_EQ(client.value, 0x01020304u);
   // The fields stand in the same order as in the message the pinger sends. The command set no
   // priority, so it goes as 0; the retry count is 3 where the pinger sends 0; the length is 2 for
   // the single 2-byte number.
   auto const carried = server->received_of_type(type::carry_control);
   ASSERT_EQ(carried.size(), 1u);
   EXPECT_EQ(carried[0].message.body,
      ByteWriter().u4(3).u1(0x0B).u1(0).u1(255).u2(node).u4(1000).u4(3).u4(2).u2(0xBEEF).take());
}

TEST_P(NodesLoopback, TheCommResourceIsHeldUntilFinish)
{
   start_server(with_nodes());
   // The server confirms the hold twice, and the client must be told each time, so the wait below
   // is for two entries.
   answers([](tdwlsim::NodeAnswers &a) { a.resource_confirmations = 2; });
   CommResourceManager manager;
   prepare(manager);
   manager.set_node_address(node);
   ResourceClient client;
   manager.start(&client, make_router());
   ASSERT_TRUE(pump_for([&] { return client.heard.size() >= 2; }));
   EXPECT_EQ(client.heard, (std::vector<std::string>{"started", "started"}));
   EXPECT_EQ(manager.get_transaction_state(), 2u) << "still holding";
   EXPECT_EQ(server->received_of_type(type::hold_node).at(0).message.body, ByteWriter().u4(3).u2(node).u4(1).take());
   manager.finish();
   // The closing has to travel to the server first, so the test pumps until no session is open
   // instead of checking at once.
   EXPECT_TRUE(pump_for([&] { return server->open_sessions().empty(); })) << "finish lets the resource go";

   struct Case
   {
      std::uint32_t reason;
      std::string heard;
   };
   // Reasons 3 and 4 become outcomes 6 and 7, and 0 stays 0. The node's entry still asks for two
   // confirmations, yet the client hears the failure with no "started" before it.
   for(auto const &c: {Case{3, "failed 6"}, Case{4, "failed 7"}, Case{0, "failed 0"}})
   {
      answers([&](tdwlsim::NodeAnswers &a) { a.resource_failure = c.reason; });
      CommResourceManager failing;
      prepare(failing);
      failing.set_node_address(node);
      ResourceClient heard;
      failing.start(&heard, make_router());
      ASSERT_TRUE(pump_for([&] { return !heard.heard.empty(); }));
      EXPECT_EQ(heard.heard, std::vector<std::string>{c.heard}) << c.reason;
      EXPECT_EQ(failing.get_transaction_state(), 0u);
   }
}

TEST_P(NodesLoopback, TheNeighbourFinderHearsTheSearchStartAndItsFailure)
{
   Scenario scenario = with_nodes();
   tdwlsim::NeighbourSearch search;
   search.device = Qel::StrUni(L"Port1");
   search.confirmations = 2;
   scenario.neighbour_searches.push_back(search);
   start_server(scenario);
   // Runs one search with a finder of its own and waits for count notices. prepare doesn't fit
   // here, as the finder is given a device name and no router name. The list is returned by value,
   // so it outlives the client.
   auto run = [&](wchar_t const *device, std::size_t count) {
      ZarvelNeighbourFinder finder;
      finder.set_logon_name(Qel::StrUni(L"admin"));
      finder.set_logon_password(Qel::StrUni(L"secret"));
      finder.set_device_name(Qel::StrUni(device));
      FinderClient client;
      finder.start(&client, make_router());
      EXPECT_TRUE(pump_for([&] { return client.heard.size() >= count; }));
      // 99 means that no failure was heard. Otherwise the client noted the finder's state during
      // the failure call, and it must already have been 0, so that a client could start the finder
      // again from there.
      if(client.state_when_failed != 99)
      {
         EXPECT_EQ(client.state_when_failed, 0u) << "finished before it hears";
      }
      return client.heard;
   };
   EXPECT_EQ(run(L"Port1", 2), (std::vector<std::string>{"started", "started"}));
   EXPECT_EQ(server->received_of_type(type::search_neighbours).at(0).message.body, ByteWriter().u4(2).take());
   EXPECT_EQ(run(L"Nowhere", 1), std::vector<std::string>{"failed 4"});

   struct Case
   {
      std::uint32_t reason;
      std::string heard;
   };
   // Reasons 3, 4 and 5 become outcomes 5, 6 and 7, while 1 becomes 0. Each must be the first
   // thing heard, though the search still has its two confirmations set.
   for(auto const &c: {Case{1, "failed 0"}, Case{3, "failed 5"}, Case{4, "failed 6"}, Case{5, "failed 7"}})
   {
      server->update_scenario([&](Scenario &s) { s.neighbour_searches.front().failure = c.reason; });
      EXPECT_EQ(run(L"Port1", 1), std::vector<std::string>{c.heard}) << c.reason;
   }
}

TEST_P(NodesLoopback, NodeSettingsAreReadAndWrittenAsText)
{
   start_server(with_nodes());
   // An outcome other than success doesn't hold the settings back: the client gets code 3 together
   // with both of them.
   answers([](tdwlsim::NodeAnswers &a) { a.read_outcome = 3; });
   SettingsGetter getter;
   prepare(getter);
   getter.set_node_address(node);
   GetClient got;
   getter.start(&got, make_router());
   ASSERT_TRUE(pump_for([&] { return !got.outcomes.empty(); }));
   EXPECT_EQ(got.outcomes, std::vector<std::uint32_t>{SettingsGetterClient::outcome_server_code_3});
   EXPECT_EQ(got.settings, (std::vector<std::pair<std::string, std::string>>{{"Name", "Logger5"}, {"PakBusAddress", "5"}}));
   EXPECT_EQ(server->received_of_type(type::read_node_settings).at(0).message.body,
      ByteWriter().u4(3).u2(node).u4(0).take()) << "no names: a count of 0";

   answers([](tdwlsim::NodeAnswers &a) { a.write_value = 42; });
   SettingsSetter setter;
   prepare(setter);
   setter.set_node_address(node);
   // add_setting itself takes off a single trailing line feed: "12\n" is kept as "12" and
   // "Far\n\n" as "Far\n". get_settings shows it before anything is sent.
   setter.add_setting(Qel::StrAsc("PakBusAddress"), Qel::StrAsc("12\n"));
   setter.add_setting(Qel::StrAsc("Name"), Qel::StrAsc("Far\n\n"));
   EXPECT_EQ(setter.get_settings().back().second, Qel::StrAsc("Far\n")) << "one line feed goes";
   SetClient set;
   setter.start(&set, make_router());
   ASSERT_TRUE(pump_for([&] { return !set.outcomes.empty(); }));
   EXPECT_EQ(set.outcomes, std::vector<std::uint32_t>{SettingsSetterClient::outcome_success});
   EXPECT_EQ(set.value, 42u);
   // After the node comes the count of 2, then name and value in the order they were added, not
   // sorted by name.
   EXPECT_EQ(server->received_of_type(type::write_node_settings).at(0).message.body,
      ByteWriter().u4(3).u2(node).u4(2).text("PakBusAddress").text("12").text("Name").text("Far\n").take());
   // A write changes the server's own scenario: it is noted in writes, and the node's settings
   // hold the new text for later reads.
   auto const written = server->get_scenario().node_answers.at(node);
   ASSERT_EQ(written.writes.size(), 1u);
   EXPECT_EQ(written.settings.at("PakBusAddress"), "12");

   // server codes as the setter passes them on
   struct Case
   {
      std::uint32_t code;
      std::uint32_t outcome;
   };
   // The mapping follows no formula and can't be turned back: codes 4 and 9 both give outcome 9.
   for(auto const &c: {Case{2, 7}, Case{3, 6}, Case{4, 9}, Case{8, 13}, Case{9, 9}, Case{0, 0}})
   {
      answers([&](tdwlsim::NodeAnswers &a) { a.write_outcome = c.code; });
      SetClient heard;
      // The same setter is started again once it has completed. The client is new for each case
      // because its outcomes are compared as a whole.
      setter.start(&heard, make_router());
      ASSERT_TRUE(pump_for([&] { return !heard.outcomes.empty(); }));
      EXPECT_EQ(heard.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.code;
   }
}

// A reply cut short ends its own transaction with the unknown outcome; the
// other clients on the connection go on.
TEST_P(NodesLoopback, ACutReplyEndsOnlyItsTransaction)
{
   start_server(with_nodes());
   auto router = make_router();
   // A single logon carries all the transactions of this test. They are started on it instead of
   // on the router, which is why none of them sets an account.
   testsupport::RecordingClient logged_on;
   logged_on.set_account(L"admin", L"secret");
   logged_on.start(router);
   ASSERT_TRUE(pump_for([&] { return logged_on.started == 1; }));
   CommResourceManager holder;
   holder.set_router_name(Qel::StrUni(L"North"));
   holder.set_node_address(node);
   ResourceClient held;
   holder.start(&held, &logged_on);
   // The holder must have its confirmation before cut_answers is switched on below, since it asks
   // the same node and its own reply could be cut as well.
   ASSERT_TRUE(pump_for([&] { return !held.heard.empty(); }));

   answers([](tdwlsim::NodeAnswers &a) { a.cut_answers = true; });
   Pinger pinger;
   pinger.set_router_name(Qel::StrUni(L"North"));
   pinger.set_node_address(node);
   PingClient pinged;
   pinger.start(&pinged, &logged_on);
   SettingsGetter getter;
   getter.set_router_name(Qel::StrUni(L"North"));
   getter.set_node_address(node);
   GetClient got;
   getter.start(&got, &logged_on);
   SettingsSetter setter;
   setter.set_router_name(Qel::StrUni(L"North"));
   setter.set_node_address(node);
   SetClient set;
   setter.start(&set, &logged_on);
   ZvCtrlMessageSender sender;
   sender.set_router_name(Qel::StrUni(L"North"));
   Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command(new Qel::Zarvel::ZvCtrlMessage);
   command->set_destination(node);
   sender.set_command(command);
   SendClient sent;
   sender.start(&sent, &logged_on);
   // Waits for all four together, so the test doesn't depend on the order in which they end.
   ASSERT_TRUE(pump_for([&] {
      return !pinged.heard.empty() && !got.outcomes.empty() && !set.outcomes.empty() && !sent.outcomes.empty();
   }));
   EXPECT_EQ(pinged.heard.front().outcome, PingerClient::outcome_unknown);
   EXPECT_EQ(got.outcomes, std::vector<std::uint32_t>{0});
   // Settings read before the cut are not handed on.
   EXPECT_TRUE(got.settings.empty());
   EXPECT_EQ(set.outcomes, std::vector<std::uint32_t>{0});
   EXPECT_EQ(sent.outcomes, std::vector<std::uint32_t>{0});
   EXPECT_EQ(held.heard, std::vector<std::string>{"started"}) << "the holder heard nothing more";
   EXPECT_EQ(holder.get_transaction_state(), 2u);
   EXPECT_EQ(logged_on.get_state(), 2u) << "the logon lives on";
   // The holder goes first, because it runs on the session of the logon finished after it.
   holder.finish();
   logged_on.finish();
}

// The server's fault calls reach the clients as the loss of their session.
TEST_P(NodesLoopback, FaultsEndTheTransactionAsALostSession)
{
   start_server(with_nodes());
   struct Case
   {
      Fault fault;
      std::uint32_t outcome;
   };
   // A closed session and a dropped connection look the same to the client; only a rejected
   // request has an outcome of its own. Since ping makes a new router each time, a connection lost
   // in one case doesn't reach into the next.
   for(auto const &c: {Case{Fault::close_session, PingerClient::outcome_server_session_failed},
                       Case{Fault::drop_connection, PingerClient::outcome_server_session_failed},
                       Case{Fault::reject, PingerClient::outcome_unsupported}})
   {
      answers([&](tdwlsim::NodeAnswers &a) { a.fault = c.fault; });
      EXPECT_EQ(ping().outcome, c.outcome) << int(c.fault);
   }
   answers([](tdwlsim::NodeAnswers &a) { a.fault = Fault::close_session; });
   CommResourceManager manager;
   prepare(manager);
   manager.set_node_address(node);
   ResourceClient client;
   manager.start(&client, make_router());
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   EXPECT_EQ(client.heard, std::vector<std::string>{"failed 1"});
}

// Each test above runs once per value, so its expectations must hold in both serving modes.
INSTANTIATE_TEST_SUITE_P(Simulator, NodesLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
