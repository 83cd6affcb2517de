// The network-following clients against messages made by hand: what the
// loopback tests cannot make the simulated server send (short and odd
// replies, replies out of turn, clients that go away).
#include "messaging/MessageTypes.h"
#include "messaging/Packet.h"
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/tdwl/ServerTimeEstimator.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"

#include "testsupport/FakeRouterFixture.h"
#include "testsupport/RecordingClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Qel::Messaging::Message;
namespace types = Qel::Messaging::MessageTypes;

namespace
{
   // Builds a message field by field. Each adder returns the same Body, so a chain reads like the
   // wire layout, and its order must match the order in which the client reads. A temporary Body
   // lives to the end of the full expression, long enough for the receive call it is passed to.
   struct Body
   {
      Message message;
      Body(std::uint32_t session, std::uint32_t type):
         message(session, type)
      { }
      Body &u1(std::uint8_t v)
      { message.add_byte(v); return *this; }
      Body &u2(std::uint16_t v)
      { message.add_uint2(v, true); return *this; }
      Body &u4(std::uint32_t v)
      { message.add_uint4(v, true); return *this; }
      Body &text(wchar_t const *v)
      { message.add_wstr(Qel::StrUni(v)); return *this; }
   };

   using MapClient = testsupport::RecordingMapClient;
   using NotifyClient = testsupport::RecordingNotifyClient;
   using LinkClient = testsupport::RecordingLinkClient;
   using ListClient = testsupport::RecordingListClient;

   class ClientsTest: public testsupport::FakeRouterFixture
   {
   protected:
      // Sets the credentials on the client; the tests do this before start.
      void log_on(Ivra::ClientBase &client)
      {
         client.set_logon_name(Qel::StrUni(L"admin"));
         client.set_logon_password(Qel::StrUni(L"pw"));
      }

      // After a start on the router: the server's answers to the logon.
      void answer_logon(Ivra::ClientBase &client)
      {
         // Both replies are addressed to the session the client holds after start, so calling this
         // earlier would send them to the wrong number. The interface reply goes first, then the
         // logon reply.
         receive(Body(client.get_session(), types::interface_reply).text(L"S").text(L"1.3.13").message);
         receive(Body(client.get_session(), types::plain_logon_reply).u4(1).u1(1).message);
      }

      // Echoes the client's last transaction number, so it has to follow answer_logon directly,
      // while the attach request is still the latest one.
      void attach(Ivra::ZvRouter::ZvRouterBase &client)
      { receive(Body(client.get_session(), types::router_attach_reply).u4(client.get_last_transaction()).u4(1).message); }

      std::vector<std::uint32_t> sent_types() const
      {
         std::vector<std::uint32_t> rtn;
         for(std::size_t i = 0; i < connection->sent.size(); ++i)
            rtn.push_back(sent(i).get_message_type());
         return rtn;
      }

      // Writes just the header of a map; the caller appends the devices, each as a number, an
      // identifier, a name and a level. The count is written as given and need not match what
      // follows, which is how the tests make messages that promise too much.
      static Body map(std::uint32_t session, std::uint32_t version, std::uint32_t count)
      {
         Body rtn(session, types::network_map);
         rtn.u4(version).u4(0).u4(count);
         return rtn;
      }
   };
}

TEST_F(ClientsTest, ADeviceMapBuildsItsTreeByLevel)
{
   MapClient client;
   Ivra::Tdwl::DeviceMapper mapper;
   log_on(mapper);
   mapper.start(&client, router);
   answer_logon(mapper);
   EXPECT_EQ(sent_types().back(), types::network_map_request);
   // Valid until finish; a restarted mapper has to be asked for its session again.
   auto const session = mapper.get_session();
   // levels 0, 2, 1: both hang below the root
   receive(map(session, 1, 3).u4(1).u4(10).text(L"r").u4(0).u4(1).u4(11).text(L"x").u4(2).u4(1).u4(12).text(L"y").u4(1).message);
   // Additions come first and parents after them, once the devices are known. The root 10 becomes
   // its own parent. Device 11 skips from level 0 to 2 and still hangs below 10, and 12 at level 1
   // goes there too.
   EXPECT_EQ(client.heard, (std::vector<std::string>{"start", "added 10", "added 11", "added 12", "parent 10 0>10", "parent 11 0>10", "parent 12 0>10", "complete"}));

   // a notification shorter than its count: the devices not read are gone
   client.heard.clear();
   receive(map(session, 2, 0xFFFFFFFF).u4(1).u4(10).text(L"r").u4(0).u4(1).u4(11).message);
   // Device 10 was read whole and is unchanged, so nothing is said of it. Device 11 breaks off
   // after its identifier and counts as not read, and 12 is not mentioned, so both are deleted.
   EXPECT_EQ(client.heard, (std::vector<std::string>{"start", "deleted 11", "deleted 12", "complete"}));
   // one too short for its header changes nothing
   client.heard.clear();
   receive(Body(session, types::network_map).u4(3).u4(0).message);
   // Two numbers instead of the header's three: not even a start is reported. The next map shows
   // that device 10 was kept, because it is deleted only there.
   EXPECT_TRUE(client.heard.empty());
   // no entries: everything is deleted and no tree is built
   receive(map(session, 4, 0).message);
   EXPECT_EQ(client.heard, (std::vector<std::string>{"start", "deleted 10", "complete"}));
   EXPECT_TRUE(mapper.get_devices().empty());

   // a mapper finished keeps its map and compares with it when restarted
   receive(map(session, 5, 1).u4(1).u4(10).text(L"r").u4(0).message);
   mapper.finish();
   client.heard.clear();
   mapper.start(&client, router);
   answer_logon(mapper);
   receive(map(mapper.get_session(), 6, 1).u4(1).u4(10).text(L"r").u4(0).message);
   // Device 10 is known from before the restart, so it is not added again. An emptied map would
   // have given "added 10" and a parent.
   EXPECT_EQ(client.heard, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(ClientsTest, AGoneClientFinishesTheMapper)
{
   auto client = std::make_unique<MapClient>();
   Ivra::Tdwl::DeviceMapper mapper;
   log_on(mapper);
   mapper.start(client.get(), router);
   answer_logon(mapper);
   // The mapper was started with a raw pointer to this client. It is destroyed before the map
   // arrives, and handling that map must leave the mapper with state and session both 0.
   client.reset();
   receive(map(mapper.get_session(), 1, 0).message);
   EXPECT_EQ(mapper.get_mapper_state(), 0u);
   EXPECT_EQ(mapper.get_session(), 0u);
}

TEST_F(ClientsTest, TheNetworkMapperPassesOnWhatItReads)
{
   NotifyClient client;
   Ivra::Tdwl::NetworkMapper mapper;
   log_on(mapper);
   mapper.start(&client, router);
   answer_logon(mapper);
   auto const session = mapper.get_session();
   receive(map(session, 1, 0).message);
   // a count the message does not hold
   receive(map(session, 1, 0xFFFFFFFF).u4(1).u4(10).text(L"r").u4(0).u4(1).message);
   // The count is passed on as received, while the devices end with the last complete one: the
   // second entry has just its first number and is dropped.
   EXPECT_EQ(client.heard, (std::vector<std::string>{"first 0", "notify 4294967295", "1/10/r/0"}));

   // an event still queued for the client of an earlier start reaches nobody
   NotifyClient second;
   receive(map(session, 2, 1).u4(1).u4(10).text(L"r").u4(0).message);
   // the mapper posts its events for this one, which stay queued
   Body queued = map(session, 3, 1);
   queued.u4(1).u4(12).text(L"r").u4(0);
   mapper.on_message(router.get_rep(), queued.message);
   mapper.finish();
   mapper.start(&second, router);
   settle();
   // Three entries from above and two from map 2, its notice and its device. Device 12 of map 3
   // would have made it more.
   EXPECT_EQ(client.heard.size(), 5u);
   EXPECT_TRUE(second.heard.empty());
}

TEST_F(ClientsTest, TheLinksEnumeratorDecodesOnlyWhenAsked)
{
   LinkClient client;
   Ivra::ZvRouter::LinksEnumerator links;
   log_on(links);
   links.set_router_name(Qel::StrUni(L"North"));
   links.start(&client, router);
   answer_logon(links);
   // a notice before the request: not the enumerator's
   Body early(links.get_router_session(), types::link_change);
   early.u4(1).u2(1).u2(1).u4(0).u1(0).u2(2).u4(0).u1(0).u4(5);
   receive(early.message);
   EXPECT_TRUE(client.heard.empty());
   attach(links);
   EXPECT_EQ(sent(connection->sent.size() - 1).get_message_type(), types::links_enum);

   // a list shorter than its count: the links read, then the start
   Body list(links.get_router_session(), types::links_list);
   list.u4(3).u4(0xFFFFFFFF).u2(1).u4(0).u1(1).u2(2).u4(0).u1(0).u4(5).u2(3).u4(0);
   receive(list.message);
   // The first link is 1, 0, 1, 2, 0, 0, 5 on the wire: the byte 1 behind the first end shows as
   // R, the byte 0 behind the second as nothing. The second link stops after its first end and is
   // dropped.
   EXPECT_EQ(client.heard, (std::vector<std::string>{"+1/0R-2/0 5", "start"}));
   // a notice too short for its link tells nothing
   receive(Body(links.get_router_session(), types::link_change).u4(3).u2(1).u2(7).message);
   EXPECT_EQ(client.heard.size(), 2u);
}

TEST_F(ClientsTest, AClientGoneWhileLinksAreReportedFinishesTheEnumerator)
{
   auto client = std::make_unique<LinkClient>();
   Ivra::ZvRouter::LinksEnumerator links;
   log_on(links);
   links.set_router_name(Qel::StrUni(L"North"));
   links.start(client.get(), router);
   answer_logon(links);
   attach(links);
   Body list(links.get_router_session(), types::links_list);
   list.u4(3).u4(1).u2(1).u4(0).u1(1).u2(2).u4(0).u1(0).u4(5);
   // Bypasses receive so that the reports are still waiting when the client is destroyed; settle
   // then delivers them to nobody.
   links.on_message(router.get_rep(), list.message);
   client.reset();
   settle();
   EXPECT_EQ(links.get_enum_state(), 0u);
   EXPECT_EQ(links.get_router_session(), 0u);
}

TEST_F(ClientsTest, TheNodesListerKeepsTheNodesItReads)
{
   ListClient client;
   Ivra::ZvRouter::NodesLister lister;
   log_on(lister);
   lister.set_router_name(Qel::StrUni(L"North"));
   lister.start(&client, router);
   answer_logon(lister);
   // a reply before the request is not the lister's
   receive(Body(lister.get_router_session(), types::nodes_list).u4(1).u4(0).message);
   EXPECT_EQ(client.calls, 0);
   attach(lister);
   // The second node has just its first number. A count that is too high is no failure: the
   // outcome is success with the one node read whole.
   receive(Body(lister.get_router_session(), types::nodes_list).u4(1).u4(0xFFFFFFFF).u2(1).u2(1).u4(9).text(L"A").u2(2).message);
   EXPECT_EQ(client.calls, 1);
   EXPECT_EQ(client.outcome, Ivra::ZvRouter::NodesListerClient::outcome_success);
   EXPECT_EQ(client.nodes.size(), 1u);
   // The lister finishes by itself after one reply, which is why it can be started again below
   // without a call to finish.
   EXPECT_EQ(lister.get_lister_state(), 0u);

   // a client gone before the delivery hears nothing, and the lister is idle
   auto gone = std::make_unique<ListClient>();
   lister.start(gone.get(), router);
   answer_logon(lister);
   attach(lister);
   // Handed to the router without settling, so the client can go away between the arrival of the
   // reply and its delivery.
   router->on_connection_message(Body(lister.get_router_session(), types::nodes_list).u4(1).u4(0).message);
   gone.reset();
   settle();
   EXPECT_EQ(lister.get_lister_state(), 0u);
}

TEST_F(ClientsTest, TheTimeEstimatorAsksForEveryTimeEntryItReads)
{
   class Client: public Ivra::Tdwl::ServerTimeEstimatorClient
   {
   public:
      void on_failure(Ivra::Tdwl::ServerTimeEstimator *, std::uint32_t) override
      { }
   } client;
   Ivra::Tdwl::ServerTimeEstimator estimator;
   log_on(estimator);
   estimator.start(&client, router);
   answer_logon(estimator);
   EXPECT_EQ(sent_types().back(), types::server_settings_enum);
   // Taken after the settings request went out, so it is also the index of the next message sent.
   auto const before = connection->sent.size();
   // the second time entry's value is cut short: the list ends there
   receive(Body(estimator.get_session(), types::server_settings_notice).u4(3).u4(9).u4(0).u4(9).u4(8).u4(0).message);
   // One request for the one time entry that was read whole, and none for the entry cut short.
   ASSERT_EQ(connection->sent.size(), before + 1);
   EXPECT_EQ(sent(before).get_message_type(), types::server_time_request);
}

TEST_F(ClientsTest, TheSettingsEnumeratorKeepsItsMarksAndFactory)
{
   class Client: public Ivra::Device::SettingsEnumeratorClient
   {
   public:
      void on_failure(Ivra::Device::SettingsEnumerator *, std::uint32_t failure) override
      { failures.push_back(failure); }
      void on_setting_changed(Ivra::Device::SettingsEnumerator *, Qel::SharedPtr<Ivra::Setting> &setting) override
      { ids.push_back(setting->get_identifier()); }
      std::vector<std::uint32_t> failures;
      std::vector<std::uint32_t> ids;
   } client;
   // a factory that knows only setting 16
   class Only16: public Ivra::Device::DeviceSettingFactory
   {
   public:
      std::unique_ptr<Ivra::Setting> make_setting(std::uint32_t identifier) override
      { return identifier == 16 ? DeviceSettingFactory::make_setting(identifier) : nullptr; }
   };
   Ivra::Device::SettingsEnumerator enumerator;
   log_on(enumerator);
   enumerator.set_setting_factory(new Only16);
   enumerator.set_device_name(Qel::StrUni(L"CR1"));
   // Marks can't be asked for before start, and the factory can't be replaced after it; both throw
   // the same exception.
   EXPECT_THROW(enumerator.is_setting_marked(1), Ivra::ClientBase::exc_invalid_state);
   enumerator.start(&client, router);
   EXPECT_THROW(enumerator.set_setting_factory(new Only16), Ivra::ClientBase::exc_invalid_state);
   answer_logon(enumerator);
   auto const device_session = enumerator.get_device_session();
   // Two settings, each as identifier, length and value: 10 with one byte, 16 with two. The
   // factory refuses 10, so its value must be skipped by its length for 16 to be read from the
   // right place.
   receive(Body(device_session, types::device_settings).u4(1).u4(2).u4(10).u4(1).u1(0xFF).u4(16).u4(2).u2(4).message);
   EXPECT_EQ(client.ids, std::vector<std::uint32_t>{16});
   // the server ends the enumeration
   receive(Body(device_session, types::device_settings_ended).message);
   // The end sent by the server reaches the client as failure 1 and leaves the enumerator idle.
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{1});
   EXPECT_EQ(enumerator.get_enum_state(), 0u);
}
