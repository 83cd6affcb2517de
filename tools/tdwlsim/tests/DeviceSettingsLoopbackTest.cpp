// The device settings enumerator against the simulated server over
// loopback, in both of its serving modes.
#include "messaging/device/SettingsEnumerator.h"

#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Ivra::Device::SettingsEnumerator;
using Ivra::Device::SettingsEnumeratorClient;
using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;

namespace
{
   namespace type = tdwlsim::protocol::type;

   // Gives a setting as "identifier=value", for example "16=4094", so that the tests can compare
   // whole histories as plain strings.
   std::string described(Qel::SharedPtr<Ivra::Setting> const &setting)
   {
      std::ostringstream out;
      out << setting->get_identifier() << "=";
      setting->format(out);
      return out.str();
   }

   // Writes down each callback as a line of text in the order it arrives, so one comparison checks
   // both what was told and in which order. The enumerator's state is taken inside the callback,
   // since it may be different by the time the test looks.
   class SettingsClient: public SettingsEnumeratorClient
   {
   public:
      void on_started(SettingsEnumerator *enumerator) override
      {
         heard.push_back("started");
         state_when_started = enumerator->get_enum_state();
      }
      void on_failure(SettingsEnumerator *enumerator, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         state_when_failed = enumerator->get_enum_state();
      }
      void on_setting_changed(SettingsEnumerator *, Qel::SharedPtr<Ivra::Setting> &setting) override
      { heard.push_back("changed " + described(setting)); }
      void on_setting_overridden(SettingsEnumerator *, Qel::SharedPtr<Ivra::Setting> &setting) override
      { heard.push_back("overridden " + described(setting)); }
      void on_override_stopped(SettingsEnumerator *) override
      { heard.push_back("override stopped"); }

      std::vector<std::string> heard;
      // Holds 99 until the callback runs, so the later check against state 0 cannot pass just
      // because no failure was reported.
      std::uint32_t state_when_started = 99;
      std::uint32_t state_when_failed = 99;
   };

   tdwlsim::StoredSetting stored(Bytes value)
   {
      tdwlsim::StoredSetting rtn;
      rtn.value = std::move(value);
      return rtn;
   }

   // The interface version decides which request the enumerator sends: the default gets the newer
   // one with a body, 1.2.0 the older one without.
   Scenario with_device(wchar_t const *version = L"1.3.13.1")
   {
      Scenario rtn;
      rtn.interface_version = Qel::StrUni(version);
      tdwlsim::Device device;
      device.id = 10;
      device.name = Qel::StrUni(L"CR1");
      rtn.devices.push_back(device);
      return rtn;
   }

   class SettingsLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Can be called several times in one test, each time with a new server and router. The
      // server comes up first, and the logon and device name are set before the start that uses
      // them.
      void start_enumerator(Scenario scenario, wchar_t const *device_name = L"CR1")
      {
         start_server(std::move(scenario));
         router = make_router();
         enumerator.set_logon_name(Qel::StrUni(L"admin"));
         enumerator.set_logon_password(Qel::StrUni(L"secret"));
         enumerator.set_device_name(Qel::StrUni(device_name));
         enumerator.start(&client, router);
      }

      // Waits until at least this many callbacks have come and returns all of them, so an extra
      // one that has already arrived breaks an exact comparison. A timeout is reported, but the
      // test goes on with what is there.
      std::vector<std::string> heard_when(std::size_t count)
      {
         EXPECT_TRUE(pump_for([&] { return client.heard.size() >= count; }));
         return client.heard;
      }

      // The enumerator is finished while its router and server still exist; then the fixture's
      // hold on the router goes, and the base class cleans up last.
      void TearDown() override
      {
         enumerator.finish();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      // Changes the first device of the running server's scenario, so the scenario must have one.
      // Several changes in one call reach the server as one update.
      void change_device(std::function<void(tdwlsim::Device &)> const &change)
      {
         server->update_scenario([&](Scenario &scenario) { change(scenario.devices.front()); });
      }

      Qel::SharedPtr<Qel::Messaging::Router> router;
      // Declared before the enumerator and therefore destroyed after it, so the enumerator's
      // client pointer stays valid for its whole life.
      SettingsClient client;
      SettingsEnumerator enumerator;
   };
}

TEST_P(SettingsLoopback, TheRequestFollowsTheServersInterface)
{
   // zero settings still start it
   start_enumerator(with_device());
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"started"});
   EXPECT_EQ(client.state_when_started, SettingsEnumerator::enum_state_started);
   auto const newer = server->received_of_type(type::follow_device_settings);
   ASSERT_EQ(newer.size(), 1u);
   EXPECT_EQ(newer[0].message.session, enumerator.get_device_session());
   EXPECT_EQ(newer[0].message.body, ByteWriter().u4(enumerator.get_last_transaction()).u1(0xFF).u1(0xFF).take());
   enumerator.finish();

   // Emptied so that the counts given to heard_when start from zero for the second run.
   client.heard.clear();
   Scenario older = with_device(L"1.2.0");
   older.devices[0].settings[16] = stored(ByteWriter().u2(4094).take());
   start_enumerator(older);
   EXPECT_EQ(heard_when(2), (std::vector<std::string>{"changed 16=4094", "started"}));
   auto const v1 = server->received_of_type(type::follow_device_settings_v1);
   ASSERT_EQ(v1.size(), 1u);
   EXPECT_TRUE(v1[0].message.body.empty());
   // The first run did send this type, so the check also relies on the new server starting with an
   // empty record.
   EXPECT_TRUE(server->received_of_type(type::follow_device_settings).empty());
}

TEST_P(SettingsLoopback, EveryEntryIsReadWithinItsLength)
{
   Scenario scenario = with_device();
   auto &settings = scenario.devices[0].settings;
   settings[8] = stored({1, 2, 3});                               // no value class: skipped
   settings[10] = stored({0xFF});                                 // boolean
   settings[11] = stored({0, 0, 1});                              // a uint4 too short for its kind: dropped
   settings[12] = stored({4, 5});                                 // a byte with a byte left over: dropped
   settings[16] = stored(ByteWriter().u2(7).take());
   settings[500] = stored({9});                                   // beyond the table
   start_enumerator(scenario);
   // Setting 16 comes after the two dropped entries and is still read correctly: a bad entry is
   // passed over by its stated length and does not shift the next one. A boolean of 0xFF is told
   // as 1.
   EXPECT_EQ(heard_when(3), (std::vector<std::string>{"changed 10=1", "changed 16=7", "started"}));
}

TEST_P(SettingsLoopback, ChangesOverridesAndMarksFollow)
{
   Scenario scenario = with_device();
   scenario.devices[0].settings[16] = stored(ByteWriter().u2(1).take());
   scenario.devices[0].settings[2] = stored(ByteWriter().u4(60).take());
   scenario.devices[0].overrides[2] = stored(ByteWriter().u4(5).take());
   // Setting 3 has no value on this device and can be marked all the same.
   scenario.devices[0].marked_settings = {16, 3};
   start_enumerator(scenario);
   // The settings come in order of identifier, not in the order they were added above, and the
   // override follows only after the start.
   EXPECT_EQ(heard_when(4), (std::vector<std::string>{"changed 2=60", "changed 16=1", "started", "overridden 2=5"}));
   // the marks come after the override
   ASSERT_TRUE(pump_for([&] { return enumerator.is_setting_marked(16) && enumerator.is_setting_marked(3); }));
   EXPECT_FALSE(enumerator.is_setting_marked(2));

   // a change tells only the setting that changed; an override ends
   change_device([](tdwlsim::Device &device) {
      device.settings[16] = stored(ByteWriter().u2(2).take());
      device.overrides.clear();
   });
   auto const heard = heard_when(6);
   // The first four lines are from the start. Setting 2 is not told again, although its override
   // ended in the same update.
   EXPECT_EQ(std::vector<std::string>(heard.begin() + 4, heard.end()), (std::vector<std::string>{"changed 16=2", "override stopped"}));

   // a mark and then its removal for one identifier, in one message
   server->send_message(enumerator.get_device_session(), type::settings_marked,
      ByteWriter().u4(1).u4(3).u4(7).u4(0).u4(8).u4(0).u4(7).u4(1).take());
   // The entries after the count are pairs of identifier and flag, where 0 marks and 1 removes.
   // Waiting for 8 shows that the message has arrived; 7 alone would prove nothing, as it is
   // unmarked before the message as well.
   ASSERT_TRUE(pump_for([&] { return enumerator.is_setting_marked(8); }));
   EXPECT_FALSE(enumerator.is_setting_marked(7));

   // the device goes away under its name: the server ends the enumeration
   change_device([](tdwlsim::Device &device) { device.name = Qel::StrUni(L"CR9"); });
   EXPECT_EQ(heard_when(7).back(), "failure 1");
   // The state is already back to 0 when the client hears of the failure, and from then on a
   // question about marks throws instead of answering from old data.
   EXPECT_EQ(client.state_when_failed, 0u);
   EXPECT_THROW(enumerator.is_setting_marked(16), Ivra::ClientBase::exc_invalid_state);
}

TEST_P(SettingsLoopback, AnOverrideBeforeTheSettingsIsTakenWithoutAStart)
{
   // Not done through start_enumerator, because the handler has to be in place between the
   // server's start and the enumerator's request.
   start_server(with_device());
   // the server sends an override first and the settings only later
   server->set_handler(type::follow_device_settings, [](tdwlsim::Exchange &exchange) {
      // The entry is identifier 16, a length of 2 and the two-byte value 3. This reply replaces
      // the server's usual answer, so no settings arrive until the test sends them.
      exchange.reply(type::device_overrides, ByteWriter().u4(1).u4(1).u4(16).u4(2).u2(3).take());
   });
   router = make_router();
   enumerator.set_logon_name(Qel::StrUni(L"admin"));
   enumerator.set_logon_password(Qel::StrUni(L"secret"));
   enumerator.set_device_name(Qel::StrUni(L"CR1"));
   enumerator.start(&client, router);
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"overridden 16=3"});
   EXPECT_EQ(enumerator.get_enum_state(), SettingsEnumerator::enum_state_requested);
   // An empty list of settings is enough to complete the start, even after an override.
   server->send_message(enumerator.get_device_session(), type::device_settings, ByteWriter().u4(1).u4(0).take());
   EXPECT_EQ(heard_when(2).back(), "started");
}

TEST_P(SettingsLoopback, Failures)
{
   // The logon is accepted here and only the device name is unknown, which gives 4; a refused
   // logon below gives 2. Each new start follows a failure directly, with no finish in between.
   start_enumerator(with_device(), L"Nowhere");
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"failure 4"});

   client.heard.clear();
   Scenario refusing = with_device();
   refusing.refuse_logons = true;
   start_enumerator(refusing);
   EXPECT_EQ(heard_when(1), std::vector<std::string>{"failure 2"});

   client.heard.clear();
   start_enumerator(with_device());
   ASSERT_EQ(heard_when(1).back(), "started");
   // A connection lost after a good start gives the same failure 1 as a device that disappears.
   server->drop_connection();
   EXPECT_EQ(heard_when(2).back(), "failure 1");

   // A start without a client is refused with an exception at the call, since there would be
   // nobody to report a failure to.
   SettingsEnumerator other;
   EXPECT_THROW(other.start(nullptr, make_router()), std::invalid_argument);
}

TEST(SettingsEnumeratorTexts, FailureTexts)
{
   auto const text_of = [](std::uint32_t failure) {
      std::ostringstream out;
      SettingsEnumerator::format_failure(out, failure);
      return out.str();
   };
   // Code 0 has a text of its own, while 5, one past the last known code, writes nothing.
   EXPECT_EQ(text_of(0), "An unrecognized failure has occurred");
   EXPECT_EQ(text_of(1), "Communication with the server has been lost");
   EXPECT_EQ(text_of(2), "Invalid logon information supplied to the server");
   EXPECT_EQ(text_of(3), "The Tidewell account does not have enough access");
   EXPECT_EQ(text_of(4), "Specified device is not defined");
   EXPECT_EQ(text_of(5), "");
}

// Runs each SettingsLoopback test once per serving mode, with the mode in the test's name. The
// failure texts need no server and are a plain test that runs once.
INSTANTIATE_TEST_SUITE_P(Simulator, SettingsLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
