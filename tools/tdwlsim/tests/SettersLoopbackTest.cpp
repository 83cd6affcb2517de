// The device and server setting setters against the simulated server over
// loopback, in both of its serving modes.
#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/tdwl/SettingSetter.h"
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "testsupport/FakeConnection.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::pump_for;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Scenario;
using tdwlsim::Server;
using DeviceSetter = Ivra::Device::SettingSetter;
using ServerSetter = Ivra::Tdwl::SettingSetter;

namespace
{
   using DeviceClient = testsupport::OutcomeRecorder<DeviceSetter, Ivra::Device::SettingSetterClient>;
   using ServerClient = testsupport::OutcomeRecorder<ServerSetter, Ivra::Tdwl::SettingSetterClient>;

   // Parsing "4094" gives the value 0x0FFE, which the tests look for as the bytes 0F FE. The
   // factory is taken as an rvalue so that a temporary can be passed, and the setting it makes is
   // handed over to the shared pointer.
   Qel::SharedPtr<Ivra::Setting> address_setting(Ivra::SettingFactory &&factory, std::uint32_t identifier)
   {
      Qel::SharedPtr<Ivra::Setting> rtn(factory.make_setting(identifier).release());
      EXPECT_TRUE(rtn->parse("4094"));
      return rtn;
   }

   // A network map with one logger, whose Zarvel computer address (setting
   // 79) the server answers with the code given, and the server's own
   // Zarvel address (setting 11).
   Scenario with_logger(std::uint32_t device_code, std::uint32_t server_code = 0)
   {
      Scenario rtn;
      tdwlsim::Device logger;
      logger.name = Qel::StrUni(L"CR1000");
      logger.access_level = 3000;
      // The stored values start as 1 here and 2 for the server's setting, both different from the
      // 4094 written, so a test can tell a kept value from a refused one.
      logger.settings[79] = tdwlsim::StoredSetting{{0x00, 0x01}, device_code};
      rtn.devices.push_back(logger);
      rtn.server_settings[11] = tdwlsim::StoredSetting{{0x00, 0x02}, server_code};
      return rtn;
   }

   class SettersLoopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      // Works for both setters, since they share the same calls for account and start. It returns
      // as soon as one outcome is heard, or false when the wait runs out; what the setter writes
      // must be set beforehand.
      template <class Setter, class Client>
      bool run(Setter &setter, Client &client)
      {
         setter.set_logon_name(Qel::StrUni(L"admin"));
         setter.set_logon_password(Qel::StrUni(L"secret"));
         setter.start(&client, make_router());
         return pump_for([&] { return !client.outcomes.empty(); });
      }

      // Writes setting 79 of the logger "CR1000" (or of the device named).
      std::vector<std::uint32_t> write_device(DeviceSetter &setter, wchar_t const *device = L"CR1000")
      {
         setter.set_device_name(Qel::StrUni(device));
         setter.set_setting(address_setting(Ivra::Device::DeviceSettingFactory(), 79));
         DeviceClient client;
         EXPECT_TRUE(run(setter, client));
         return client.outcomes;
      }

      // Looks at the first device of the server's scenario, the only one with_logger puts there.
      Bytes device_value()
      { return server->get_scenario().devices.front().settings[79].value; }
   };
}

TEST_P(SettersLoopback, TheDeviceSetterWritesTheDevicesSetting)
{
   start_server(with_logger(tdwlsim::protocol::change_code::stored));
   DeviceSetter setter;
   EXPECT_EQ(write_device(setter), std::vector<std::uint32_t>{DeviceSetter::outcome_success});
   EXPECT_EQ(setter.get_setting()->get_outcome(), Ivra::Setting::outcome_set);

   auto const named = server->received_of_type(tdwlsim::protocol::type::attach_device);
   ASSERT_EQ(named.size(), 1u);
   // The device is named on session 1, and the 2 at the end of that message's body is the session
   // the write then arrives on.
   EXPECT_EQ(named[0].message.session, 1u);
   EXPECT_EQ(named[0].message.body, ByteWriter().wstr("CR1000").u4(2).take());
   auto const writes = server->received_of_type(tdwlsim::protocol::type::change_device_settings);
   ASSERT_EQ(writes.size(), 1u);
   EXPECT_EQ(writes[0].message.session, 2u);
   std::uint32_t const transaction = 2; // after the logon's
   // Transaction 2, one setting, number 0x4F (79), a length of 2 bytes, then 4094 as 0x0FFE.
   EXPECT_EQ(writes[0].message.body, ByteWriter().u4(transaction).u4(1).u4(0x4F).u4(2).u2(0x0FFE).take());
   EXPECT_EQ(device_value(), (Bytes{0x0F, 0xFE})) << "kept as the bytes that came";
   EXPECT_EQ(setter.get_device_access_level(), 3000u) << "392 came before the reply";
   EXPECT_EQ(setter.get_setter_state(), DeviceSetter::state_standby);
   EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; })) << "both sessions closed";
}

TEST_P(SettersLoopback, TheDevicesRefusalsGiveTheirOutcomes)
{
   struct Case
   {
      std::uint32_t code;
      std::uint32_t outcome;
      std::uint32_t setting_outcome;
   };
   // Code 3 has an outcome of its own, while 7 ends as the unknown one. Each round starts a new
   // server and a new setter, so nothing stored or reported in the first can pass for a result of
   // the second.
   for(auto const &c: {Case{3, DeviceSetter::outcome_read_only, Ivra::Setting::outcome_read_only},
                       Case{7, DeviceSetter::outcome_unknown, Ivra::Setting::outcome_unknown}})
   {
      start_server(with_logger(c.code));
      DeviceSetter setter;
      EXPECT_EQ(write_device(setter), std::vector<std::uint32_t>{c.outcome}) << c.code;
      EXPECT_EQ(setter.get_setting()->get_outcome(), c.setting_outcome) << c.code;
      EXPECT_EQ(device_value(), (Bytes{0x00, 0x01})) << "a refused value is not kept";
   }
}

TEST_P(SettersLoopback, AnUnknownDeviceIsTheInvalidDeviceName)
{
   start_server(with_logger(0));
   DeviceSetter setter;
   EXPECT_EQ(write_device(setter, L"CR6"), std::vector<std::uint32_t>{DeviceSetter::outcome_invalid_device_name});
   // The setting keeps outcome 0 because the attempt ends at the device's name, before any value
   // is written; session 2 is therefore not logged on and the stored bytes stay 00 01.
   EXPECT_EQ(setter.get_setting()->get_outcome(), 0u);
   EXPECT_FALSE(server->is_logged_on(2));
   EXPECT_EQ(device_value(), (Bytes{0x00, 0x01}));
   std::ostringstream text;
   Ivra::Device::DeviceBase::format_failure(text, Ivra::Device::DeviceBase::failure_invalid_device_name);
   EXPECT_EQ(text.str(), "Specified device is not defined");

   // the name is compared without case
   DeviceSetter second;
   EXPECT_EQ(write_device(second, L"cr1000"), std::vector<std::uint32_t>{DeviceSetter::outcome_success});
}

TEST_P(SettersLoopback, ATruncatedDeviceReplyIsTheUnknownOutcome)
{
   start_server(with_logger(0));
   // This handler answers in place of the server's usual reply. Transaction 2 matches the setter's
   // request and one setting, 79, is named, but the message ends where its result code would
   // follow.
   server->set_handler(tdwlsim::protocol::type::change_device_settings, [](tdwlsim::Exchange &exchange) {
      exchange.reply(tdwlsim::protocol::type::device_settings_changed, ByteWriter().u4(2).u4(1).u4(79).take());
   });
   DeviceSetter setter;
   EXPECT_EQ(write_device(setter), std::vector<std::uint32_t>{DeviceSetter::outcome_unknown});
   EXPECT_EQ(setter.get_setting()->get_outcome(), Ivra::Setting::outcome_unknown);
}

TEST_P(SettersLoopback, TheServerSetterWritesTheServersSetting)
{
   struct Case
   {
      std::uint32_t code;
      std::uint32_t outcome;
      std::uint32_t setting_outcome;
      Bytes kept;
   };
   // With code 0 the server keeps the new bytes 0F FE; with code 3 the old 00 02 must still be
   // there.
   for(auto const &c: {Case{0, ServerSetter::outcome_success, Ivra::Setting::outcome_set, {0x0F, 0xFE}},
                       Case{3, ServerSetter::outcome_read_only, Ivra::Setting::outcome_read_only, {0x00, 0x02}}})
   {
      start_server(with_logger(0, c.code));
      ServerSetter setter;
      setter.set_setting(address_setting(Ivra::Tdwl::TdwlSettingFactory(), 11));
      ServerClient client;
      ASSERT_TRUE(run(setter, client));
      EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.code;
      EXPECT_EQ(setter.get_setting()->get_outcome(), c.setting_outcome) << c.code;
      auto const writes = server->received_of_type(tdwlsim::protocol::type::change_server_settings);
      ASSERT_EQ(writes.size(), 1u);
      // A server setting needs no device, so the write goes out on session 1, with no attach
      // before it. Its body has the same layout as a device write, here with number 11.
      EXPECT_EQ(writes[0].message.session, 1u);
      EXPECT_EQ(writes[0].message.body, ByteWriter().u4(2).u4(1).u4(11).u4(2).u2(0x0FFE).take());
      EXPECT_EQ(server->get_scenario().server_settings[11].value, c.kept) << c.code;
   }
}

TEST_P(SettersLoopback, ARefusedLogonIsEachSettersOwnOutcome)
{
   Scenario scenario = with_logger(0);
   scenario.refuse_logons = true;
   start_server(scenario);
   DeviceSetter device;
   // Both setters meet the same refusal, but each reports it with a constant of its own class, so
   // the two are checked separately. The device setter must also stop before naming its device.
   EXPECT_EQ(write_device(device), std::vector<std::uint32_t>{DeviceSetter::outcome_invalid_logon});
   ServerSetter setter;
   setter.set_setting(address_setting(Ivra::Tdwl::TdwlSettingFactory(), 11));
   ServerClient client;
   ASSERT_TRUE(run(setter, client));
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{ServerSetter::outcome_invalid_logon});
   EXPECT_TRUE(server->received_of_type(tdwlsim::protocol::type::attach_device).empty());
}

TEST_P(SettersLoopback, SettersShareTheLogonOfAnotherClient)
{
   start_server(with_logger(0));
   auto router = make_router();
   testsupport::RecordingClient logged_on;
   logged_on.set_account(L"admin", L"secret");
   logged_on.start(router);
   // The logon must be complete before the setters start, as they are given this client instead of
   // a router and an account.
   ASSERT_TRUE(pump_for([&] { return logged_on.started == 1; }));

   DeviceSetter device;
   device.set_device_name(Qel::StrUni(L"CR1000"));
   device.set_setting(address_setting(Ivra::Device::DeviceSettingFactory(), 79));
   DeviceClient device_client;
   device.start(&device_client, &logged_on);
   ServerSetter setter;
   setter.set_setting(address_setting(Ivra::Tdwl::TdwlSettingFactory(), 11));
   ServerClient client;
   setter.start(&client, &logged_on);
   // Both setters are under way at once and may end in either order, so the wait is for both
   // outcomes.
   ASSERT_TRUE(pump_for([&] { return !device_client.outcomes.empty() && !client.outcomes.empty(); }));
   EXPECT_EQ(device_client.outcomes, std::vector<std::uint32_t>{DeviceSetter::outcome_success});
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{ServerSetter::outcome_success});
   // One shared session is asked for by each setter, and the single accepted connection below
   // shows that neither opened its own.
   EXPECT_EQ(server->received_of_type(tdwlsim::protocol::type::share_session).size(), 2u);
   // the device was named on the shared session the logon gave
   auto const named = server->received_of_type(tdwlsim::protocol::type::attach_device);
   ASSERT_EQ(named.size(), 1u);
   EXPECT_EQ(named[0].message.session, 2u);
   EXPECT_EQ(server->accepted_connections(), 1u);
   logged_on.finish();
}

// Each test runs twice, with false and with true as the serving mode, and serving_mode_name gives
// the two runs their names.
INSTANTIATE_TEST_SUITE_P(Simulator, SettersLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
