// The server time estimator against the simulated server over loopback, in
// both of its serving modes, with the client's tick count driven by hand.
#include "messaging/tdwl/ServerTimeEstimator.h"

#include "platform/Clock.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using Ivra::Tdwl::ServerTimeEstimator;
using Ivra::Tdwl::ServerTimeEstimatorClient;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;

namespace
{
   namespace type = tdwlsim::protocol::type;

   // The count starts at 1000 and moves only when a test adds to it, so ages and estimates come
   // out to the exact tick rather than within a tolerance.
   struct HandClock: platform::ClockSource
   {
      std::atomic<std::uint32_t> now{1000};
      std::uint32_t tick() const noexcept override
      { return now.load(); }
      timespec wall() const noexcept override
      { return timespec{0, 0}; }
   };

   class TimeClient: public ServerTimeEstimatorClient
   {
   public:
      void on_started(ServerTimeEstimator *) override
      { heard.push_back("started"); }
      void on_failure(ServerTimeEstimator *estimator, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         // The state is read inside the callback, so the tests see what the estimator already
         // reports at the moment its client is told. The initial 99 stays if no failure was heard.
         state_when_failed = estimator->get_estimator_state();
      }

      std::vector<std::string> heard;
      std::uint32_t state_when_failed = 99;
   };

   tdwlsim::StoredSetting uint4_setting(std::uint32_t value)
   {
      tdwlsim::StoredSetting rtn;
      rtn.value = ByteWriter().u4(value).take();
      return rtn;
   }

   class TimeLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Can be called more than once in a test: each call starts a server on the given scenario
      // and makes a fresh router, while the estimator and its client stay the same. The account
      // must be set before start.
      void start_estimator(Scenario scenario)
      {
         start_server(std::move(scenario));
         router = make_router();
         estimator.set_logon_name(Qel::StrUni(L"admin"));
         estimator.set_logon_password(Qel::StrUni(L"secret"));
         estimator.start(&client, router);
      }

      // The estimator is finished and the router released before the base class tears down its
      // part, so neither still holds on to the loopback when it goes.
      void TearDown() override
      {
         estimator.finish();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      // Declared ahead of the scoped clock that refers to it: members are destroyed in reverse
      // order, so the clock source outlives its use. For the same reason the client outlives the
      // estimator that calls it.
      HandClock hand;
      platform::ScopedClock clock{hand};
      Qel::SharedPtr<Qel::Messaging::Router> router;
      TimeClient client;
      ServerTimeEstimator estimator;
   };
}

TEST_P(TimeLoopback, TheSettingNoticeAsksForTheTime)
{
   Scenario scenario;
   // Two settings are served, but only number 9 makes the estimator ask for the time, hence the
   // single request expected below.
   scenario.server_settings[3] = uint4_setting(1);
   scenario.server_settings[9] = uint4_setting(0);
   start_estimator(scenario);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   EXPECT_EQ(client.heard, std::vector<std::string>{"started"});
   ASSERT_EQ(server->received_of_type(type::follow_server_settings).size(), 1u);
   auto const asked = server->received_of_type(type::ask_server_time);
   ASSERT_EQ(asked.size(), 1u);
   EXPECT_EQ(asked[0].message.body, ByteWriter().u4(estimator.get_last_transaction()).take());
   EXPECT_EQ(estimator.get_estimator_state(), ServerTimeEstimator::estimator_state_known);

   // two entries of the time setting in one notice: two requests
   auto const session = estimator.get_session();
   // One entry is the setting number 9, the value's length of 4 bytes, and the value 0. The notice
   // below puts a count of 3 in front and a one-byte setting 5 between two such entries, so the
   // parser must step over a value of another length to find the second. With the request from the
   // start that makes 3.
   Bytes const entry = ByteWriter().u4(9).u4(4).u4(0).take();
   server->send_message(session, type::server_settings_notice, ByteWriter().u4(3).raw(entry).u4(5).u4(1).u1(7).raw(entry).take());
   EXPECT_TRUE(server_received(type::ask_server_time, 3));
   // a notice without it asks nothing: the requests come in order, so once
   // the next notice's request is there, nothing came between
   server->send_message(session, type::server_settings_notice, ByteWriter().u4(1).u4(5).u4(0).take());
   server->send_message(session, type::server_settings_notice, ByteWriter().u4(1).raw(entry).take());
   ASSERT_TRUE(server_received(type::ask_server_time, 4));
   EXPECT_EQ(server->received_of_type(type::ask_server_time).size(), 4u);
   EXPECT_EQ(client.heard.size(), 1u);
}

TEST_P(TimeLoopback, TheEstimateCountsFromTheLastTime)
{
   Scenario scenario;
   // a server without the time setting never tells a time of itself
   start_estimator(scenario);
   ASSERT_TRUE(server_received(type::follow_server_settings));
   EXPECT_THROW(estimator.get_server_time(), Ivra::ClientBase::exc_invalid_state);
   EXPECT_THROW(estimator.set_resync_interval(10), Ivra::ClientBase::exc_invalid_state);
   EXPECT_EQ(estimator.get_resync_interval(), ServerTimeEstimator::no_resync);

   // Thirty years of 365 days in nanoseconds, 946,080,000 seconds times a thousand million. The LL
   // on the first factor keeps the whole product in 64 bits; in 32 bits it would overflow.
   std::int64_t const t = 1000000000LL * 3600 * 24 * 365 * 30;
   server->send_message(estimator.get_session(), type::server_time, ByteWriter().u4(1).u8(static_cast<std::uint64_t>(t)).take());
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   // The clock stood still until the time had arrived, so the whole 2500 ticks count as age: 2500
   // milliseconds are the 2,500,000,000 ns added to t.
   hand.now += 2500;
   EXPECT_EQ(estimator.get_server_time().ns_since_1990(), t + 2500000000LL);
   EXPECT_TRUE(server->received_of_type(type::ask_server_time).empty()) << "never asks again unless told";
}

TEST_P(TimeLoopback, AnOldTimeIsAskedForAgain)
{
   Scenario scenario;
   scenario.server_settings[9] = uint4_setting(0);
   start_server(scenario);
   router = make_router();
   estimator.set_logon_name(Qel::StrUni(L"admin"));
   estimator.set_logon_password(Qel::StrUni(L"secret"));
   // The interval is set before start because a started estimator refuses it with
   // exc_invalid_state, which is why start_estimator isn't used here.
   estimator.set_resync_interval(1000);
   estimator.start(&client, router);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   hand.now += 999;
   estimator.get_server_time();
   EXPECT_EQ(server->received_of_type(type::ask_server_time).size(), 1u);
   // The age goes from 999 to exactly 1000, the interval itself, and that is enough. The request
   // is sent by the call to get_server_time, not by a timer.
   hand.now += 1;
   estimator.get_server_time();
   EXPECT_TRUE(server_received(type::ask_server_time, 2));
}

TEST_P(TimeLoopback, Failures)
{
   Scenario refusing;
   refusing.refuse_logons = true;
   start_estimator(refusing);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   EXPECT_EQ(client.heard, std::vector<std::string>{"failure 1"});
   EXPECT_EQ(client.state_when_failed, 0u);

   // The same estimator starts again after its failure. Clearing the list makes the next wait see
   // this start's own "started" and not the old "failure 1".
   client.heard.clear();
   Scenario scenario;
   scenario.server_settings[9] = uint4_setting(0);
   start_estimator(scenario);
   ASSERT_TRUE(pump_for([&] { return !client.heard.empty(); }));
   server->drop_connection();
   ASSERT_TRUE(pump_for([&] { return client.heard.size() >= 2; }));
   EXPECT_EQ(client.heard.back(), "failure 2");
   EXPECT_EQ(estimator.get_estimator_state(), 0u);

   ServerTimeEstimator other;
   EXPECT_THROW(other.start(nullptr, make_router()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Simulator, TimeLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
