// The clients about Zarvel nodes and the neighbour finder against a fake
// connection: the refusals of a start and the cases a real server does not
// easily give.
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "testsupport/Exceptions.h"
#include "testsupport/FakeRouterFixture.h"
#include "testsupport/RecordingClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Ivra::ZvRouter;
using Ivra::Device::ZarvelNeighbourFinder;
using Ivra::Device::ZarvelNeighbourFinderClient;
using Qel::Messaging::Message;
using testsupport::what_of;

namespace
{
   using SendClient = testsupport::RecordingSendClient;
   using PingClient = testsupport::RecordingPingClient;
   using ResourceClient = testsupport::RecordingResourceClient;
   using FinderClient = testsupport::RecordingFinderClient;

   // Plays the server's part of a logon and an attach, with message types written as plain
   // numbers. A test starts its client, then calls log_on, then attach where a router session is
   // needed, since each step answers what the client sent in the step before.
   class NodeClientsTest: public testsupport::FakeRouterFixture
   {
   protected:
      // Answers the interface query and accepts the plain logon.
      void log_on(std::uint32_t session)
      {
         Message reply(session, 6);
         reply.add_wstr(Qel::StrUni(L"Server"));
         reply.add_wstr(Qel::StrUni(L"1.3.13"));
         receive(reply);
         Message accepted(session, 125);
         accepted.add_uint4(1, true);
         accepted.add_byte(1);
         receive(accepted);
      }

      // The first number stands where the client's transaction number is echoed. It is a fixed 2,
      // which suits a client that attaches once, right after its logon.
      void attach(ZvRouterBase &client)
      {
         Message attached(client.get_session(), 198);
         attached.add_uint4(2, true);
         attached.add_uint4(1, true);
         receive(attached);
      }

      // At least one message must have been sent, because the index is the size less one.
      Message last_sent() const
      { return sent(connection->sent.size() - 1); }

      static Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> empty_command()
      { return Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage>(new Qel::Zarvel::ZvCtrlMessage); }
   };
}

TEST_F(NodeClientsTest, StartsAreCheckedInTheirOrder)
{
   ZvCtrlMessageSender sender;
   sender.set_router_name(Qel::StrUni(L"North"));
   // The optional keeps its storage after reset, so the pointer, taken while the client lived,
   // still names the same place but no living object. That gives start a dead client at an address
   // nothing else has taken over.
   std::optional<SendClient> gone(std::in_place);
   auto *dead = &*gone;
   gone.reset();
   // No command is set yet either, so the text shows which check comes first.
   EXPECT_EQ(what_of([&] { sender.start(dead, router); }), "Invalid client pointer") << "before the command";
   SendClient client;
   EXPECT_EQ(what_of([&] { sender.start(&client, router); }), "invalid command pointer");
   ZvCtrlMessageSender other;
   // The two forms of start differ in the first letter of their text, and the comparison is exact,
   // so each has its own expectation.
   EXPECT_EQ(what_of([&] { sender.start(&client, &other); }), "Invalid command pointer");
   // A refused start leaves no trace, and so the same sender can be started properly below.
   EXPECT_EQ(sender.get_transaction_state(), 0u);
   EXPECT_TRUE(connection->sent.empty());

   sender.set_command(empty_command());
   sender.start(&client, router);
   // While the sender runs, neither its command nor its client can be changed; both calls throw
   // and the first start goes on.
   EXPECT_THROW(sender.set_command(empty_command()), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(sender.start(&client, router), Ivra::ClientBase::exc_invalid_state);
   sender.finish();

   ZarvelNeighbourFinder finder;
   finder.set_device_name(Qel::StrUni(L"Port1"));
   std::optional<FinderClient> gone_finder(std::in_place);
   auto *dead_finder = &*gone_finder;
   gone_finder.reset();
   EXPECT_EQ(what_of([&] { finder.start(dead_finder, router); }), "invalid client pointer");
   EXPECT_EQ(finder.get_finder_state(), 0u);
}

TEST_F(NodeClientsTest, ARunningPingKeepsItsSettings)
{
   Pinger pinger;
   pinger.set_router_name(Qel::StrUni(L"North"));
   pinger.set_packet_size(64);
   PingClient client;
   pinger.start(&client, router);
   EXPECT_THROW(pinger.set_packet_size(1000), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(pinger.set_node_address(7), Ivra::ClientBase::exc_invalid_state);
   // The refused setters changed nothing, and the ping still sends its request once attached.
   EXPECT_EQ(pinger.get_packet_size(), 64);
   log_on(pinger.get_session());
   attach(pinger);
   EXPECT_EQ(last_sent().get_message_type(), 514u);
   pinger.finish();
   // Finishing on the caller's side is not reported to the client.
   EXPECT_TRUE(client.heard.empty());
}

TEST_F(NodeClientsTest, TheSenderTakesItsReplyOnlyOnceTheRequestIsOut)
{
   ZvCtrlMessageSender sender;
   sender.set_router_name(Qel::StrUni(L"North"));
   sender.set_command(empty_command());
   SendClient client;
   sender.start(&client, router);
   log_on(sender.get_session());
   // a reply before the router session is ready is not the reply
   Message early(sender.get_session(), 523);
   early.add_uint4(1, true);
   early.add_uint4(3, true);
   receive(early);
   EXPECT_TRUE(client.outcomes.empty());
   attach(sender);
   Message request = last_sent();
   ASSERT_EQ(request.get_message_type(), 522u);
   // a command without a body: length 0 and nothing behind it
   EXPECT_EQ(request.length(), Message::header_size + 4 + 3 + 2 + 4 + 4 + 4);
   Message reply(sender.get_router_session(), 523);
   reply.add_uint4(3, true);
   reply.add_uint4(4, true);
   receive(reply);
   // The outcome comes from the second number of the reply, here 4.
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{ZvCtrlMessageSenderClient::outcome_server_code_4});
   EXPECT_EQ(sender.get_transaction_state(), 0u);
   EXPECT_EQ(router->session_count(), 0u) << "finished before the client heard";
}

TEST_F(NodeClientsTest, AResourceWhoseClientIsGoneIsNotAskedFor)
{
   CommResourceManager manager;
   manager.set_router_name(Qel::StrUni(L"North"));
   {
      ResourceClient client;
      manager.start(&client, router);
      log_on(manager.get_session());
   }
   // Drops the logon traffic, so the loop below looks just at what the attach sets off.
   connection->sent.clear();
   attach(manager);
   EXPECT_TRUE(connection->sent.size() <= 2u);
   for(std::size_t i = 0; i < connection->sent.size(); ++i)
      EXPECT_NE(sent(i).get_message_type(), 516u);
   EXPECT_EQ(manager.get_transaction_state(), 0u);
   EXPECT_EQ(router->session_count(), 0u);
}

TEST_F(NodeClientsTest, AFinderStartsAgainAfterItsFailure)
{
   ZarvelNeighbourFinder finder;
   finder.set_device_name(Qel::StrUni(L"Port1"));
   FinderClient client;
   finder.start(&client, router);
   log_on(finder.get_session());
   EXPECT_EQ(last_sent().get_message_type(), 1012u);
   // Device messages arrive on this session, which is asked for separately from the one used for
   // the logon.
   auto const device_session = finder.get_device_session();
   Message started(device_session, 1013);
   receive(started);
   // The same notice twice is passed on twice; the finder does not merge repeats.
   receive(started);
   Message failed(device_session, 1015);
   failed.add_uint4(2, true);
   failed.add_uint4(1, true);
   receive(failed);
   EXPECT_EQ(client.heard, (std::vector<std::string>{"started", "started", "failed 0"}));
   // The failure ends the finder by itself and gives back its sessions, so no finish is needed
   // before the next start.
   EXPECT_EQ(finder.get_finder_state(), 0u);
   EXPECT_EQ(router->session_count(), 0u);

   // A router with a connection of its own; what is sent there does not show up in the fixture's
   // connection.
   auto fresh = Qel::SharedPtr<Qel::Messaging::Router>(new Qel::Messaging::Router(new testsupport::FakeConnection));
   finder.start(&client, fresh);
   EXPECT_EQ(finder.get_finder_state(), 1u);
   // The device name outlives the failure and is not set again for the second start.
   EXPECT_EQ(finder.get_device_name(), Qel::StrUni(L"Port1"));
   finder.finish();
}
