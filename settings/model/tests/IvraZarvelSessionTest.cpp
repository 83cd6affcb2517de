// The session through the server against the simulated server over
// loopback, in both of its serving modes: forwarding to a node that answers
// the protocol itself, and the session's own answers from the node's
// settings as texts.
#include "settings/model/IvraZarvelSession.h"
#include "settings/model/SettingsManager.h"

#include "settings/model/tests/ModelSupport.h"
#include "settings/model/tests/SessionSupport.h"

#include "testsupport/Exceptions.h"
#include "testsupport/FakeConnection.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace model_support;
using Qel::Prydon::IvraZarvelSession;
using Qel::Prydon::Message;
using Qel::Prydon::SettingsManager;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;
namespace type = tdwlsim::protocol::type;

namespace
{
   // Used both as the key of the node's answers in the scenario and as the address given to the
   // session. The two must agree for the session to reach those answers.
   constexpr std::uint16_t node = 5;

   // Writes down each callback; keeps the replies.
   class Recorder: public Qel::Prydon::TransactionClient
   {
   public:
      void on_message(Qel::SharedPtr<Message> &, Qel::SharedPtr<Message> &reply) override
      {
         // The reply types seen in these tests are the request's type plus 128: 15 is answered by
         // 143, 17 by 145 and 19 by 147.
         heard.push_back("message " + std::to_string(reply->get_message_type()));
         replies.push_back(reply);
      }
      void on_failure(Qel::SharedPtr<Message> &, std::uint32_t code) override
      { heard.push_back("failure " + std::to_string(code)); }

      // The reply's body.
      Bytes body(std::size_t index = 0) const
      {
         // length() counts the header as well, so the body runs from header_size to length().
         // Asking for a reply that never came throws from at() and does not read past the vector.
         auto const &r = replies.at(index);
         return Bytes(r->get_storage() + Message::header_size, r->get_storage() + r->length());
      }

      std::vector<std::string> heard;
      std::vector<Qel::SharedPtr<Message>> replies;
   };

   // Builds a request from its type and raw body. The bodies used here start with a two-byte
   // security code, so 0x12, 0x34 stands for 0x1234.
   Qel::SharedPtr<Message> request(std::uint8_t message_type, Bytes const &body, std::uint8_t number = 0)
   {
      Qel::SharedPtr<Message> rtn(new Message);
      rtn->set_message_type(message_type);
      rtn->set_transaction_no(number);
      rtn->add_bytes(body.data(), static_cast<std::uint32_t>(body.size()));
      return rtn;
   }

   // Settings 5 to 25 of a model the server names, for the local answers.
   std::string const local_xml =
      "<device-description device-type=\"44\" model-no=\"Tobley Series\"><setting-catalog major-version=\"0\">"
      "<setting name=\"S5\" id=\"5\" default=\"50\"><int4 name=\"v\"/></setting>"
      "<setting name=\"S10\" id=\"10\"><int4 name=\"v\"/></setting>"
      "<setting name=\"S15\" id=\"15\"><int4 name=\"v\"/></setting>"
      "<setting name=\"S20\" id=\"20\" read-only=\"true\"><int4 name=\"v\"/></setting>"
      "<setting name=\"S25\" id=\"25\"><int4 name=\"v\"/></setting>"
      "<setting name=\"Gone\" id=\"30\" ignore-not-present=\"true\"><int4 name=\"v\"/></setting>"
      "</setting-catalog></device-description>";

   class SessionLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Lets go of the session before the logon it was built on, and of both before the base
      // fixture tears down its own part.
      void TearDown() override
      {
         session = Qel::SharedPtr<IvraZarvelSession>();
         logon = Qel::SharedPtr<Ivra::ClientBase>();
         SimulatorLoopback::TearDown();
      }

      // Router "North" with node 5; forwarding nodes answer with the
      // device-configuration device of the CR6.
      Scenario scenario(char const *codes, bool device)
      {
         // The tests pair the codes "1 15 16" with a device, which gives a forwarding session, and
         // "15 16" with plain texts, which gives one that answers locally.
         Scenario rtn;
         tdwlsim::ZarvelRouter router;
         router.name = Qel::StrUni(L"North");
         router.address = 4094;
         rtn.routers.push_back(router);
         tdwlsim::NodeAnswers answers;
         answers.settings = {{"ZvCtrlCodes", codes}};
         if(device)
         {
            answers.settings["Model"] = "CR6";
            tdwlsim::DeviceConfig config;
            // The type, version and values set here come back in the forwarded reply: 30 as the
            // bytes 0, 30, then 5, and the settings 1 and 2 with 12 and 3.
            config.device_type = 30;
            config.major_version = 5;
            config.security_code = 0x1234;
            config.settings[1].value = int4_bytes(12);
            config.settings[2].value = int4_bytes(3);
            answers.device_config = config;
         }
         else
         {
            // The session maps this name to "Tobley Series", the model-no in local_xml. S5 is left
            // without a value so that its default of 50 can be told from a value of the server.
            // "Note" is a name the catalogue does not have.
            answers.settings["Model"] = "tobleyxx";
            answers.settings["S10"] = "1";
            answers.settings["S15"] = "2";
            answers.settings["S20"] = "3";
            answers.settings["S25"] = "4";
            answers.settings["Note"] = "made";
         }
         rtn.node_answers[node] = answers;
         return rtn;
      }

      // The order matters: the server must run before the client connects, and the session is
      // built once the logon has started. The session itself contacts the node only when its first
      // request is added.
      void open(char const *codes, bool device, std::string const &xml = cr6_xml, wchar_t const *router = L"North")
      {
         start_server(scenario(codes, device));
         auto *client = new testsupport::RecordingClient;
         logon = Qel::SharedPtr<Ivra::ClientBase>(client);
         client->set_account(L"admin", L"secret");
         client->start(make_router());
         ASSERT_TRUE(pump_for([&] { return client->started > 0; }));
         library = cr6_library(xml);
         session = Qel::SharedPtr<IvraZarvelSession>(new IvraZarvelSession(library, logon, Qel::StrUni(router), node));
      }

      // Sends one request and waits for its callback.
      Recorder &send(std::uint8_t message_type, Bytes const &body, std::uint8_t number = 0)
      {
         // Each recorder is allocated on its own, so references returned by earlier calls stay
         // valid when the vector grows. A test can therefore hold several replies side by side.
         recorders.push_back(std::make_unique<Recorder>());
         Recorder &rtn = *recorders.back();
         // The last argument must be false, because this session throws when asked to use a given
         // server transaction number.
         session->add_transaction(&rtn, request(message_type, body, number), 3, 3000, false);
         EXPECT_TRUE(pump_for([&] { return !rtn.heard.empty(); }));
         return rtn;
      }

      // Holds a copy of the node's answers, so what a test reads from it does not change while the
      // server goes on running.
      std::vector<tdwlsim::NodeAnswers> answers_now()
      { return {server->get_scenario().node_answers.at(node)}; }

      Qel::SharedPtr<Ivra::ClientBase> logon;
      Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
      Qel::SharedPtr<IvraZarvelSession> session;
      std::vector<std::unique_ptr<Recorder>> recorders;
   };
}

TEST_P(SessionLoopback, ForwardedRequestsTravelAsControlMessages)
{
   open("1 15 16", true);
   auto &first = send(15, {0x12, 0x34, 0, 1}, 9);
   ASSERT_EQ(first.heard, std::vector<std::string>{"message 143"});
   EXPECT_EQ(first.replies[0]->get_transaction_no(), 9) << "the request's number";
   EXPECT_TRUE(session->get_forward_messages());
   EXPECT_EQ(first.body(), (Bytes{1, 0, 30, 5, 0, 0, 0, 1, 0, 4, 0, 0, 0, 12, 0, 2, 0, 4, 0, 0, 0, 3}));
   auto const carried = server->received_of_type(type::carry_control);
   ASSERT_EQ(carried.size(), 1u);
   // The session picks this number itself, so it is read back from the carried message and put
   // into the expected bytes. The rest, including the request's type, the node and the unchanged
   // body, is compared exactly.
   auto const transaction = tdwlsim::ByteReader(carried[0].message.body).u4().value_or(0);
   EXPECT_EQ(carried[0].message.body,
             ByteWriter().u4(transaction).u1(15).u1(2).u1(255).u2(node).u4(1000).u4(3).u4(4).raw(Bytes{0x12, 0x34, 0, 1})
                .take());
   // Opening takes one hold on the node and one read of its settings. The read supplies the codes
   // that decide between forwarding and local answers.
   EXPECT_EQ(server->received_of_type(type::hold_node).size(), 1u);
   EXPECT_EQ(server->received_of_type(type::read_node_settings).size(), 1u);
}

TEST_P(SessionLoopback, TheManagerLoadsAndCommitsThroughAForwardingSession)
{
   open("1 15 16", true);
   SettingsManager manager(library);
   ManagerRecorder client;
   manager.add_client(&client);
   // Start returns before the settings are loaded, so the manager's settings may be used only
   // after "started" has been heard. The code is the one the device was configured with.
   manager.start(session, 0x1234);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   ASSERT_EQ(client.heard, std::vector<std::string>{"started"});
   EXPECT_EQ(manager.get_setting(1)->get_comp_int4(0), 12);
   manager.get_setting(2)->set_comp_int4(0, 8);
   manager.commit();
   // "started" is already the first entry, so the result of the commit is the second.
   ASSERT_TRUE(pump_for([&] { return client.heard.size() > 1; }));
   EXPECT_EQ(client.heard.back(), "ended saved");
   auto const applied = server->get_scenario().node_answers.at(node).device_config->get_applied();
   EXPECT_EQ(applied.at(2), int4_bytes(8));
}

TEST_P(SessionLoopback, ASecondRequestWaitsForTheFirstAnswer)
{
   open("1 15 16", true);
   // the node's answers are held back
   server->set_handler(type::carry_control, [](tdwlsim::Exchange &) {});
   Recorder first;
   Recorder second;
   session->add_transaction(&first, request(15, {0x12, 0x34}), 3, 3000, false);
   session->add_transaction(&second, request(15, {0x12, 0x34}), 3, 3000, false);
   ASSERT_TRUE(server_received(type::carry_control));
   // The condition is never true, so this just runs events for 200 ms, giving a second message
   // time to go out if the session were to send one too early.
   pump_for([] { return false; }, std::chrono::milliseconds(200));
   EXPECT_EQ(server->received_of_type(type::carry_control).size(), 1u);
   // The count includes the request still awaiting its answer, not just the one behind it.
   EXPECT_EQ(session->queued(), 2u);
}

TEST_P(SessionLoopback, LocalAnswersPlayTheDevice)
{
   open("15 16", false, local_xml);
   // A body with only the security code asks for all settings. This first request also opens the
   // session and loads the settings checked next.
   auto &all = send(15, {0, 0});
   ASSERT_EQ(all.heard, std::vector<std::string>{"message 143"});
   EXPECT_FALSE(session->get_forward_messages());
   ASSERT_NE(session->get_device_desc().get_rep(), nullptr);
   // "Gone" is missing from the list because it is marked ignore-not-present and the server has no
   // value for it. S5 has no value either but lacks that mark, so it stays.
   std::vector<std::string> names;
   for(auto const &entry: session->get_settings())
      names.push_back(text(entry.setting->get_desc()->get_name()));
   // ids: the catalogue's, then the server's unknown names in the server's order
   EXPECT_EQ(names, (std::vector<std::string>{"S5", "S10", "S15", "S20", "S25", "Model", "Note", "ZvCtrlCodes"}));
   EXPECT_TRUE(session->supports_defaults());

   // Asks for ids 10 to 20. The reply carries 10 with value 1 and 15 with value 2, each as id,
   // length and four bytes; 20 is not in it.
   auto &range = send(15, {0, 0, 0, 10, 0, 20});
   EXPECT_EQ(range.body(), (Bytes{1, 0, 44, 0, 0, 1, 0, 10, 0, 4, 0, 0, 0, 1, 0, 15, 0, 4, 0, 0, 0, 2}));
   // No setting has an id from 0x8000 up, which is still answered normally, with the header fields
   // and no entries.
   auto &high = send(15, {0, 0, 0x80, 0x00});
   EXPECT_EQ(high.body(), (Bytes{1, 0, 44, 0, 0, 0}));

   // Sets id 10 to 7 and the unknown id 99 to 1. Each id gets its own outcome, 1 for the accepted
   // one and 2 for the unknown one, so one bad id does not spoil the others.
   auto &set = send(16, {0, 0, 0, 10, 0, 4, 0, 0, 0, 7, 0, 99, 0, 4, 0, 0, 0, 1});
   EXPECT_EQ(set.body(), (Bytes{1, 0, 10, 1, 0, 99, 2}));
   // Local answers turn fragments down with outcome 3 in a regular reply, and the 7 set before is
   // left as it was.
   auto &fragment = send(17, {0, 0, 0, 10, 0, 0, 0, 0});
   EXPECT_EQ(fragment.heard, std::vector<std::string>{"message 145"});
   EXPECT_EQ(fragment.body(), Bytes{3});

   // Action 3 gives S5 its default of 50, while S10 has no default and keeps the 7. The session
   // stays open, and nothing is written until the commit.
   auto &defaults = send(19, {0, 0, 3});
   EXPECT_EQ(defaults.body(), Bytes{5});
   EXPECT_EQ(session->get_state(), IvraZarvelSession::state_ready);

   auto &commit = send(19, {0, 0, 1});
   EXPECT_EQ(commit.heard, std::vector<std::string>{"message 147"});
   EXPECT_EQ(commit.body(), Bytes{1});
   EXPECT_EQ(session->get_state(), IvraZarvelSession::state_closed);
   auto const writes = answers_now().front().writes;
   ASSERT_EQ(writes.size(), 1u);
   // Only what changed is sent, in a single write: S5 from its default and S10 from the set
   // request. The values travel as texts.
   EXPECT_EQ(writes[0], (std::vector<std::pair<std::string, std::string>>{{"S5", "50"}, {"S10", "7"}}));
}

TEST_P(SessionLoopback, LocalControlActions)
{
   struct Case
   {
      std::uint8_t action;
      std::uint8_t outcome;
      bool closed;
   };
   open("15 16", false, local_xml);
   // Action 1 gives outcome 3 here, not 1, since there is nothing to commit. All but action 4
   // close the session, and the next send opens it again, so each case starts without pending
   // changes.
   for(auto const &c: {Case{1, 3, true}, Case{6, 7, true}, Case{2, 4, true}, Case{5, 4, true}, Case{4, 6, false}})
   {
      auto &reply = send(19, {0, 0, c.action});
      ASSERT_EQ(reply.heard, std::vector<std::string>{"message 147"}) << int(c.action);
      EXPECT_EQ(reply.body(), Bytes{c.outcome}) << int(c.action);
      EXPECT_EQ(session->get_state() == IvraZarvelSession::state_closed, c.closed) << int(c.action);
   }
   EXPECT_TRUE(server->get_scenario().node_answers.at(node).writes.empty());
}

TEST_P(SessionLoopback, TheManagerOverLocalAnswers)
{
   open("15 16", false, local_xml);
   SettingsManager manager(library);
   ManagerRecorder client;
   manager.add_client(&client);
   manager.start(session, 0);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   ASSERT_EQ(client.heard, std::vector<std::string>{"started"});
   EXPECT_EQ(manager.get_setting(15)->get_comp_int4(0), 2);
   manager.get_setting(15)->set_comp_int4(0, 21);
   manager.commit();
   ASSERT_TRUE(pump_for([&] { return client.heard.size() > 1; }));
   EXPECT_EQ(client.heard.back(), "ended saved");
   auto const writes = answers_now().front().writes;
   ASSERT_EQ(writes.size(), 1u);
   // Only the edited setting is written. S5 has a default but no value on the server, and loading
   // alone does not cause it to be written.
   EXPECT_EQ(writes[0], (std::vector<std::pair<std::string, std::string>>{{"S15", "21"}}));
}

TEST_P(SessionLoopback, FailuresReachEveryQueuedClient)
{
   open("15 16", false, local_xml);
   Recorder ignored;
   // The refusal is thrown at the caller and the request never enters the queue, so its client
   // hears nothing.
   EXPECT_EQ(testsupport::what_of([&] { session->add_transaction(&ignored, request(15, {0, 0}), 3, 3000, true); }),
             "Cannot specify the server transaction number");
   EXPECT_EQ(session->queued(), 0u);

   server->update_scenario([](Scenario &s) { s.node_answers[node].resource_failure = 3; });
   Recorder first;
   Recorder second;
   // Deleted while its request is still queued, before any event runs. The session must pass over
   // it and still reach the client behind it.
   auto *gone = new Recorder;
   session->add_transaction(&first, request(15, {0, 0}), 3, 3000, false);
   session->add_transaction(gone, request(15, {0, 0}), 3, 3000, false);
   session->add_transaction(&second, request(15, {0, 0}), 3, 3000, false);
   delete gone;
   // The second client is last in the queue, so once it has heard, the first has too.
   ASSERT_TRUE(pump_for([&] { return !second.heard.empty(); }));
   EXPECT_EQ(first.heard, std::vector<std::string>{"failure 1"});
   EXPECT_EQ(second.heard, std::vector<std::string>{"failure 1"});
   EXPECT_EQ(session->queued(), 0u);
   EXPECT_EQ(session->get_state(), IvraZarvelSession::state_closed);

   // the next request opens the session again
   server->update_scenario([](Scenario &s) { s.node_answers[node].resource_failure.reset(); });
   EXPECT_EQ(send(15, {0, 0}).heard, std::vector<std::string>{"message 143"});
}

TEST_P(SessionLoopback, LocalAnswersEdgesFailOrAnswerNeverHalfWay)
{
   // the last entry of a set-settings may have an empty value: it is read, not dropped
   open("15 16", false, local_xml);
   auto &empty_last = send(16, {0, 0, 0, 10, 0, 4, 0, 0, 0, 7, 0, 99, 0, 0});
   // If the empty entry were dropped, the reply would end after 0, 10, 1 and say nothing about id
   // 99.
   EXPECT_EQ(empty_last.body(), (Bytes{1, 0, 10, 1, 0, 99, 2}));

   // requests queued behind the one that ends the session are told it went
   Recorder commit;
   Recorder behind;
   // Action 2 closes the session with a normal reply, so its own client hears a message and only
   // the request behind it fails.
   session->add_transaction(&commit, request(19, {0, 0, 2}), 3, 3000, false);
   session->add_transaction(&behind, request(15, {0, 0}), 3, 3000, false);
   ASSERT_TRUE(pump_for([&] { return !behind.heard.empty(); }));
   EXPECT_EQ(commit.heard, std::vector<std::string>{"message 147"});
   EXPECT_EQ(behind.heard, std::vector<std::string>{"failure 1"});
}

TEST_P(SessionLoopback, ALocalValueTooLongForAReplyFailsItsRequest)
{
   std::string xml = local_xml;
   xml.insert(xml.find("</setting-catalog>"), "<setting name=\"Big\" id=\"40\"><string name=\"v\" length=\"20000\"/></setting>");
   open("15 16", false, xml);
   // One character over the limit. The change comes before the first request, so it is in place
   // when the session reads the node's settings.
   server->update_scenario([](Scenario &s) {
      s.node_answers[node].settings["Big"] = std::string(IvraZarvelSession::max_local_value + 1, 'x');
   });
   EXPECT_EQ(send(15, {0, 0}).heard, std::vector<std::string>{"failure 1"});
   // the settings below it are still answered
   EXPECT_EQ(send(15, {0, 0, 0, 10, 0, 20}).heard, std::vector<std::string>{"message 143"});
}

TEST_P(SessionLoopback, AnEmptyRouterNameFailsBeforeTheCallReturns)
{
   open("15 16", false, local_xml, L"");
   Recorder client;
   session->add_transaction(&client, request(15, {0, 0}), 3, 3000, false);
   // No events are run before this check, so the failure arrived from inside add_transaction.
   // Clients must be ready to be called back before that call returns.
   EXPECT_EQ(client.heard, std::vector<std::string>{"failure 1"});
   EXPECT_EQ(session->get_state(), IvraZarvelSession::state_closed);

   SettingsManager manager(library);
   ManagerRecorder recorder;
   // The client has to be added before start, as the failure is reported while start is still
   // running.
   manager.add_client(&recorder);
   manager.start(session, 0);
   EXPECT_EQ(recorder.heard, std::vector<std::string>{"start failure 3"}) << "before start returns";
}

TEST_P(SessionLoopback, AModelTheLibraryLacksFailsTheLocalSession)
{
   // The node's model maps to "Tobley Series", but this library describes only the CR6, so no
   // description is found.
   open("15 16", false, cr6_xml);
   EXPECT_EQ(send(15, {0, 0}).heard, std::vector<std::string>{"failure 1"});
}

// Bool() runs each TEST_P twice, once for each serving mode.
INSTANTIATE_TEST_SUITE_P(Modes, SessionLoopback, ::testing::Bool(), testsupport::serving_mode_name);

TEST(SessionModelNames, MapModelName)
{
   // Mapping a name needs no server, so an empty logon is enough.
   IvraZarvelSession session(cr6_library(), Qel::SharedPtr<Ivra::ClientBase>(), Qel::StrUni(L"North"), 1);
   struct Case
   {
      char const *model;
      char const *mapped;
   };
   // "Mardale" is mapped but "Mardale2" is not, so a name that merely starts like a known one is
   // not enough there. Names without a mapping, such as "CR6", stay as they are.
   for(auto const &c: {Case{"xyzPC:1", "ivralib3.dll"}, Case{"tobleyxx", "Tobley Series"}, Case{"Welmar", "Tobley Series"},
                       Case{"Mardale", "Mardale Series"}, Case{"Mardale2", "Mardale2"}, Case{"CR6", "CR6"}})
   {
      Qel::StrAsc model(c.model);
      session.map_model_name(model);
      EXPECT_EQ(text(model), c.mapped) << c.model;
   }
   // Becomes true once settings are loaded, as the local answers test shows.
   EXPECT_FALSE(session.supports_defaults()) << "no settings yet";
}
