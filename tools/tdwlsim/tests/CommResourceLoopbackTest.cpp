// The device connection clients (the communication resource manager and,
// for older servers, the connection manager) against the simulated server
// over loopback, in both of its serving modes.
#include "messaging/device/CommResourceManager.h"
#include "messaging/device/ConnectionManager.h"

#include "testsupport/Exceptions.h"
#include "testsupport/LogonTimerScope.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/Handlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ivra::Device;
using testsupport::pump_for;
using testsupport::what_of;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;
namespace type = tdwlsim::protocol::type;

namespace
{
   // Tests here start the simulated server with the one station "Stn1", run real device clients
   // against it, and check both what the clients heard and what the server received. The two
   // client classes turn callbacks into strings in order of arrival, so a single comparison checks
   // which callbacks came and in what order. The fixture carries the usual path: start_server
   // first, then resource() to change the station's answers on the running server, then hold() to
   // log on, start a manager and pump until its first callback. A changed answer has to be in
   // place before the request it is meant for.
   class ResourceClient: public CommResourceManagerClient
   {
   public:
      void on_started(CommResourceManager *) override
      { heard.push_back("started"); }
      void on_failure(CommResourceManager *manager, std::uint32_t failure) override
      {
         heard.push_back("failed " + std::to_string(failure));
         // Read inside the callback, so that a test can tell whether the manager had already
         // finished when it made the call.
         state_when_failed = manager->get_resource_state();
      }
      std::vector<std::string> heard;
      // Keeps 99 until on_failure runs, so that a failure that was never reported does not pass
      // for a state.
      std::uint32_t state_when_failed = 99;
   };

   class ConnectionClient: public ConnectionManagerClient
   {
   public:
      void on_started(ConnectionManager *) override
      { heard.push_back("started"); }
      void on_state_change(ConnectionManager *, bool state) override
      { heard.push_back(state ? "state on" : "state off"); }
      // The text follows the code after a space, and an empty text still leaves that space: code 6
      // without a text is recorded as "failed 6 ", which is what the tests below expect.
      void on_failure(ConnectionManager *, std::uint32_t failure, Qel::StrUni const &text) override
      { heard.push_back("failed " + std::to_string(failure) + " " + text.to_utf8().c_str()); }
      std::vector<std::string> heard;
   };

   std::string text_of(std::uint32_t failure)
   {
      std::ostringstream out;
      CommResourceManager::format_failure(out, failure);
      return out.str();
   }

   // The station "Stn1", answering as its resource part says.
   Scenario with_station(wchar_t const *version = L"1.3.13.1")
   {
      Scenario rtn;
      rtn.interface_version = Qel::StrUni(version);
      tdwlsim::Device station;
      station.name = Qel::StrUni(L"Stn1");
      rtn.devices.push_back(station);
      return rtn;
   }

   class CommResourceLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Only fills in the settings and sends nothing. It has to come before start(), as a started
      // manager refuses set_device_name and set_option with exc_invalid_state.
      void prepare(DeviceBase &client, wchar_t const *station = L"Stn1")
      {
         client.set_logon_name(Qel::StrUni(L"admin"));
         client.set_logon_password(Qel::StrUni(L"secret"));
         client.set_application_name(Qel::StrUni(L"tunewright"));
         client.set_device_name(Qel::StrUni(station));
      }

      void resource(std::function<void(tdwlsim::CommResource &)> const &change)
      {
         // Edits the scenario of the server while it runs, so start_server must have come first.
         // The device found is used without a check, so the scenario must hold "Stn1", as the one
         // from with_station does.
         server->update_scenario([&](Scenario &scenario) { change(scenario.find_device(Qel::StrUni(L"Stn1"))->comm_resource); });
      }

      // What the client heard once it heard something.
      std::vector<std::string> hold(CommResourceManager &manager, ResourceClient &client, wchar_t const *station = L"Stn1")
      {
         prepare(manager, station);
         manager.start(&client, make_router());
         // A time-out is noted here without ending the test. The list then comes back empty, so
         // the caller's comparison fails as well.
         EXPECT_TRUE(pump_for([&] { return !client.heard.empty(); }));
         // A copy of what was heard so far. Later callbacks show only in client.heard, which is
         // why tests that wait for a second one look there.
         return client.heard;
      }
   };
}

TEST_P(CommResourceLoopback, FromInterface131OneHoldRequestIsSentAndHeld)
{
   start_server(with_station());
   CommResourceManager manager;
   ResourceClient client;
   EXPECT_EQ(hold(manager, client), std::vector<std::string>{"started"});
   EXPECT_EQ(manager.get_resource_state(), CommResourceManager::state_waiting) << "the hold lasts";
   // Asked of the server rather than the manager, so this proves that the request went over the
   // wire, and only once.
   auto const requests = server->received_of_type(type::hold_device);
   ASSERT_EQ(requests.size(), 1u);
   EXPECT_EQ(requests[0].message.session, manager.get_device_session());
   auto const &body = requests[0].message.body;
   ASSERT_EQ(body.size(), 8u);
   // The body is eight bytes. The first four are left out of the comparison and the last four must
   // be the option, here 0.
   EXPECT_EQ(tdwlsim::Bytes(body.begin() + 4, body.end()), ByteWriter().u4(0).take()) << "option 0";
   EXPECT_TRUE(server->received_of_type(type::keep_connected).empty());

   // Copied now, because the server is asked about this same session again after finish().
   auto const device_session = manager.get_device_session();
   ASSERT_TRUE(tdwlsim::handlers::resource_hold(*server, device_session));
   EXPECT_EQ(tdwlsim::handlers::resource_hold(*server, device_session)->request_type, type::hold_device);
   // finishing closes the device session, and the hold with it
   manager.finish();
   // The server learns of the end over the connection, so its hold goes a little later than
   // finish() returns and has to be waited for.
   EXPECT_TRUE(pump_for([&] { return !tdwlsim::handlers::resource_hold(*server, device_session); }));
   // Ending the hold from the client's own side is no failure: "started" is still all that was
   // heard.
   EXPECT_EQ(client.heard.size(), 1u);
}

TEST_P(CommResourceLoopback, AnOlderServerIsAskedToKeepTheDeviceConnected)
{
   start_server(with_station(L"1.3.0.7"));
   CommResourceManager manager;
   ResourceClient client;
   EXPECT_EQ(hold(manager, client), std::vector<std::string>{"started"});
   EXPECT_TRUE(server->received_of_type(type::hold_device).empty());
   auto const requests = server->received_of_type(type::keep_connected);
   ASSERT_EQ(requests.size(), 1u);
   // option 0, flag B true, flag A false
   auto const &body = requests[0].message.body;
   ASSERT_EQ(body.size(), 10u);
   // After the first four bytes come the option in four bytes and one byte for each flag, 4 + 4 +
   // 1 + 1 = 10 in all. True travels as 255, not as 1.
   EXPECT_EQ(tdwlsim::Bytes(body.begin() + 4, body.end()), ByteWriter().u4(0).u1(255).u1(0).take());
   // The server keeps a hold for the older request too, and remembers which request made it.
   EXPECT_EQ(tdwlsim::handlers::resource_hold(*server, requests[0].message.session)->request_type, type::keep_connected);
}

TEST_P(CommResourceLoopback, TheServersRefusalsBecomeTheManagersCodes)
{
   start_server(with_station());
   struct Case
   {
      std::uint32_t reason;
      std::uint32_t failure;
      char const *text;
   };
   // Reasons 3 and 4 have codes of their own, 5 and 6. Reason 7 stands for one the manager does
   // not know, which becomes 0 and the general text.
   for(auto const &c: {Case{3, 5, "the device has been shut down"}, Case{4, 6, "communication has been disabled"},
                       Case{7, 0, "An unrecognized failure has occurred"}})
   {
      resource([&](tdwlsim::CommResource &r) { r.hold_failure = c.reason; });
      // A new manager and client each round, so that nothing heard in one case can satisfy the
      // wait of the next.
      CommResourceManager manager;
      ResourceClient client;
      EXPECT_EQ(hold(manager, client), std::vector<std::string>{"failed " + std::to_string(c.failure)}) << c.reason;
      EXPECT_EQ(client.state_when_failed, CommResourceManager::state_standby) << "finished before the call";
      EXPECT_EQ(text_of(c.failure), c.text);
   }
   CommResourceManager manager;
   ResourceClient client;
   // "Stn1" still refuses with reason 7 from the last round, so code 4 here comes from the unknown
   // name alone.
   EXPECT_EQ(hold(manager, client, L"NoSuchStation"), std::vector<std::string>{"failed 4"});
   EXPECT_EQ(text_of(4), "Specified device is not defined");
}

TEST_P(CommResourceLoopback, AnOlderServersOutcomesBecomeTheManagersCodes)
{
   start_server(with_station(L"1.3.0"));
   struct Case
   {
      std::uint32_t outcome;
      std::uint32_t failure;
   };
   // refused (2) has no code of its own for the resource manager
   for(auto const &c: {Case{2, 0}, Case{3, 7}, Case{4, 8}, Case{9, 0}})
   {
      // Both fields change in one update. The text "no route" goes no further than the manager
      // here, as ResourceClient's on_failure takes a code and no text.
      resource([&](tdwlsim::CommResource &r) {
         r.connect_outcome = c.outcome;
         r.connect_text = Qel::StrUni(L"no route");
      });
      CommResourceManager manager;
      ResourceClient client;
      // Outcomes 3 and 4 become 7 and 8. The refusal 2 and the unknown 9 both end as 0, so this
      // client cannot tell them apart.
      EXPECT_EQ(hold(manager, client), std::vector<std::string>{"failed " + std::to_string(c.failure)}) << c.outcome;
   }
}

TEST_P(CommResourceLoopback, TheConnectionManagerHearsTheStateBeforeTheShutDown)
{
   start_server(with_station());
   // Both are set at once, so that a single answer carries a state as well as the shut-down and
   // the order of the two callbacks can be seen.
   resource([](tdwlsim::CommResource &r) {
      r.connect_shut_down = true;
      r.connect_state = true;
   });
   // the connection manager shares the logged-on session of a holder
   CommResourceManager holder;
   ResourceClient holder_client;
   // The connection manager is started on this holder, so the holder must be logged on before it
   // is handed over.
   ASSERT_EQ(hold(holder, holder_client), std::vector<std::string>{"started"});
   ConnectionManager manager;
   manager.set_device_name(Qel::StrUni(L"Stn1"));
   manager.set_option(7);
   ConnectionClient client;
   manager.start(&client, &holder);
   // Waits for two entries, as stopping at the first would compare the list before the failure is
   // in it.
   ASSERT_TRUE(pump_for([&] { return client.heard.size() >= 2; }));
   EXPECT_EQ(client.heard, (std::vector<std::string>{"state on", "failed 6 "}));
   EXPECT_EQ(manager.get_connect_state(), ConnectionManager::state_standby);
   // The holder took its hold with hold_device, so the one keep_connected request must be the
   // connection manager's.
   auto const requests = server->received_of_type(type::keep_connected);
   ASSERT_EQ(requests.size(), 1u);
   auto const &body = requests[0].message.body;
   ASSERT_EQ(body.size(), 10u);
   EXPECT_EQ(tdwlsim::Bytes(body.begin() + 4, body.end()), ByteWriter().u4(7).u1(255).u1(255).take()) << "both flags true by default";

   // through the resource manager of an older server: code 5
   server->update_scenario([](Scenario &s) { s.interface_version = Qel::StrUni(L"1.3.0"); });
   CommResourceManager older;
   ResourceClient older_client;
   EXPECT_EQ(hold(older, older_client), std::vector<std::string>{"failed 5"});
}

TEST_P(CommResourceLoopback, ATimedEndOfTheHoldsReachesTheHolder)
{
   start_server(with_station());
   CommResourceManager manager;
   ResourceClient client;
   ASSERT_EQ(hold(manager, client), std::vector<std::string>{"started"});
   auto const device_session = manager.get_device_session();
   // The end comes from the server 20 ms later, without a request. Reason 3 becomes code 5, just
   // as when the hold itself is refused with 3.
   server->schedule_change(tdwlsim::TimedChange::ending_holds(std::chrono::milliseconds(20), Qel::StrUni(L"Stn1"), 3));
   ASSERT_TRUE(pump_for([&] { return client.heard.size() >= 2; }));
   EXPECT_EQ(client.heard[1], "failed 5");
   // The server has dropped its hold as well, so the two sides agree.
   EXPECT_FALSE(tdwlsim::handlers::resource_hold(*server, device_session));
}

TEST_P(CommResourceLoopback, AnAnswerCutShortEndsTheClientButNotTheConnection)
{
   start_server(with_station());
   // The three types take two routes: device_released goes to the holder unasked, and the other
   // two are given as answers to a connection manager's request.
   for(auto const cut_type: {type::device_released, type::connection_state, type::connection_kept})
   {
      CommResourceManager holder;
      ResourceClient holder_client;
      ASSERT_EQ(hold(holder, holder_client), std::vector<std::string>{"started"});
      if(cut_type == type::device_released)
      {
         // Five bytes, too few for the whole message. The reason is then not trusted: the holder
         // hears 0, not the 5 that reason 3 would give.
         server->send_message(holder.get_device_session(), cut_type, ByteWriter().u4(1).u1(3).take());
         ASSERT_TRUE(pump_for([&] { return holder_client.heard.size() >= 2; }));
         EXPECT_EQ(holder_client.heard[1], "failed 0");
         // Here it was the holder itself that ended, so there is none left for the connection
         // manager part below.
         continue;
      }
      // the older request, answered cut short by hand
      server->set_handler(type::keep_connected, [cut_type](tdwlsim::Exchange &exchange) {
         exchange.reply(cut_type, ByteWriter().u4(1).take());
      });
      ConnectionManager manager;
      manager.set_device_name(Qel::StrUni(L"Stn1"));
      ConnectionClient client;
      manager.start(&client, &holder);
      ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); })) << cut_type;
      EXPECT_EQ(client.heard, std::vector<std::string>{"failed 0 "}) << cut_type;
      // The damage stays with the client whose answer was cut short: the holder keeps waiting, and
      // the server still has its hold.
      EXPECT_EQ(holder.get_resource_state(), CommResourceManager::state_waiting) << "the holder goes on";
      EXPECT_TRUE(tdwlsim::handlers::resource_hold(*server, holder.get_device_session())) << "on the same connection";
   }
}

TEST_P(CommResourceLoopback, AFailureAfterTheClientWentCallsNobody)
{
   start_server(with_station());
   resource([](tdwlsim::CommResource &r) { r.hold_failure = 3; });
   CommResourceManager manager;
   prepare(manager);
   auto client = std::make_unique<ResourceClient>();
   manager.start(client.get(), make_router());
   // The request must have reached the server before the client is destroyed, so that a refusal
   // comes for a start that was really made.
   ASSERT_TRUE(server_received(type::hold_device));
   client.reset();
   // There is no client left to record anything, so the manager's return to standby is the only
   // sign that the failure came in.
   ASSERT_TRUE(pump_for([&] { return manager.get_resource_state() == CommResourceManager::state_standby; }));
   // The manager gives null for the client that is gone, not its old address.
   EXPECT_EQ(manager.get_client(), nullptr);
}

TEST_P(CommResourceLoopback, WrongUseThrowsAtOnce)
{
   start_server(with_station());
   CommResourceManager manager;
   ResourceClient client;
   // The name is checked before anything is sent, and the refused start leaves the manager in
   // standby, so the same object can be used further down.
   EXPECT_EQ(what_of([&] { manager.start(&client, make_router()); }), "Invalid device name");
   EXPECT_EQ(manager.get_resource_state(), CommResourceManager::state_standby);
   prepare(manager);
   auto gone = std::make_unique<ResourceClient>();
   // The address has to be taken before the reset, as the pointer is null afterwards and would
   // test another case.
   auto *const dead = gone.get();
   gone.reset();
   // The address of a client that is gone is handed on purpose, to be refused
   // unread; gcc 12 at -O2 sees the delete before and warns all the same.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
   EXPECT_EQ(what_of([&] { manager.start(dead, make_router()); }), "Invalid client pointer");
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
   manager.start(&client, make_router());
   // From start() on, a second start and the setters are refused, even though nothing has been
   // pumped yet and no answer can have been handled.
   EXPECT_THROW(manager.start(&client, make_router()), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(manager.set_option(1), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(manager.set_device_name(Qel::StrUni(L"Other")), Ivra::ClientBase::exc_invalid_state);
   // The connection manager below shares this manager's session, so the logon must be through
   // first.
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));

   ConnectionManager connection;
   connection.set_device_name(Qel::StrUni(L"Stn1"));
   EXPECT_EQ(what_of([&] { connection.start(nullptr, &manager); }), "Invalid client pointer");
   // As with the resource manager, a refused start changes nothing, and the start two lines down
   // succeeds.
   EXPECT_EQ(connection.get_connect_state(), ConnectionManager::state_standby);
   ConnectionClient connection_client;
   connection.start(&connection_client, &manager);
   EXPECT_THROW(connection.set_flag_a(false), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(connection.set_option(1), Ivra::ClientBase::exc_invalid_state);
}

// The server takes the logon, then leaves the hold unanswered: the hold
// fails as a lost connection once the time-out has passed, and both sessions
// and the connection end.
TEST_P(CommResourceLoopback, AHoldTheServerNeverAnswersFailsAfterTheTimeOut)
{
   // Set up before the manager starts, so that the time-out runs on the hand-set timer and the
   // test need not wait in real time.
   testsupport::HandLogonTimer hand;
   auto scenario = with_station();
   scenario.quiet_after_logon = true;
   start_server(scenario);
   CommResourceManager manager;
   ResourceClient client;
   prepare(manager);
   manager.start(&client, make_router());
   // The hold must be out before the time is moved, so that it is the wait for its answer that
   // runs out.
   ASSERT_TRUE(pump_for([&] { return server->received_of_type(type::hold_device).size() == 1; }));
   // One unit short of the time-out, then the last one: the two steps pin the limit exactly.
   hand.advance(Ivra::ClientBase::logon_timeout - 1);
   EXPECT_NE(manager.get_device_session(), 0u) << "not a moment early";
   hand.advance(1);
   // Both sessions are gone as soon as advance() returns, while the client's callback is pumped
   // for below.
   EXPECT_EQ(manager.get_device_session(), 0u);
   EXPECT_EQ(manager.get_session(), 0u);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   EXPECT_EQ(client.heard, std::vector<std::string>{"failed " + std::to_string(CommResourceManagerClient::failure_session_failed)});
   EXPECT_EQ(text_of(CommResourceManagerClient::failure_session_failed), "Communication with the server has been lost");
   // Checked on the server's side, where the closing shows only after it has crossed the
   // connection.
   EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; })) << "the silent connection is closed";
}

// Runs each test above twice, once in each serving mode.
INSTANTIATE_TEST_SUITE_P(Simulator, CommResourceLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
