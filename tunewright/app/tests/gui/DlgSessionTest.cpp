// The session window's road to the station's settings, its closing and its
// geometry, without a device-description library.
#include "tunewright/app/tests/gui/DlgSessionFixture.h"

#include "testsupport/LogonTimerScope.h"

using namespace dlg_session_fixture;

TEST_F(DlgSessionTest, ConnectsHoldsTheStationAndReadsItsZarvelSettings)
{
   auto *const dialog = open(L"Stn1");
   ASSERT_NE(dialog, nullptr);
   EXPECT_EQ(dialog->GetTitle(), "Settings for Stn1 (localhost)");
   EXPECT_EQ(dialog->get_help_text(), "Connecting to the server.  Please wait...");
   ASSERT_TRUE(holds());
   // the enumerator shares the holder's logon and asks for the station's settings
   EXPECT_TRUE(pump_wx_until([&] { return !server->received_of_type(type::follow_device_settings).empty(); }));
   // without a device-description library there is no manager to start
   EXPECT_TRUE(help_becomes(dialog, "Zarvel settings will not be displayed.")) << dialog->get_help_text();
   EXPECT_EQ(dialog->get_manager().get_rep(), nullptr);
}

TEST_F(DlgSessionTest, AStationWithoutAddressOrNetworkSaysSo)
{
   use_demo_library();
   auto *const dialog = open(L"Stn2");
   EXPECT_TRUE(help_becomes(dialog,
      "Failed to connect to the server: Station \"Stn2\" does not have a valid Zarvel address."))
      << dialog->get_help_text();
   EXPECT_EQ(dialog->get_manager().get_rep(), nullptr);
   server->update_scenario([](tdwlsim::Scenario &s) {
      auto *station = s.find_device(Qel::StrUni(L"Stn2"));
      station->settings[55].value = tdwlsim::ByteWriter().u2(9).take();
      station->settings[86].value = tdwlsim::ByteWriter().u4(0).take();
   });
   dialog->Close(true);
   auto *const again = open(L"Stn2", "127.0.0.1");
   EXPECT_TRUE(help_becomes(again, "Failed to connect to the server: Station \"Stn2\" does not belong to a Zarvel network."))
      << again->get_help_text();
}

TEST_F(DlgSessionTest, TheServersFailuresReachTheHelpPane)
{
   auto *const unknown = open(L"NoStation");
   EXPECT_TRUE(help_becomes(unknown, "Failed to connect to the server: Specified device is not defined"))
      << unknown->get_help_text();

   auto *const dialog = open(L"Stn1");
   ASSERT_TRUE(holds());
   ASSERT_TRUE(pump_wx_until([&] {
      auto const *manager = dialog->get_resource_manager();
      return manager != nullptr && tdwlsim::handlers::resource_hold(*server, manager->get_device_session());
   }));
   ASSERT_TRUE(help_becomes(dialog, "Zarvel settings will not be displayed.")) << "the station's settings are read";
   // a later end of the hold
   server->update_scenario([](tdwlsim::Scenario &s) {
      tdwlsim::TimedChange::ending_holds(std::chrono::milliseconds(0), Qel::StrUni(L"Stn1"), 3).apply(s);
   });
   EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: the device has been shut down"))
      << dialog->get_help_text();

   dialog->Close(true);
   // The holds asked so far, the unknown station's among them: the drop must
   // come after the new window's own hold, or it finds no connection to end.
   std::size_t const asked = server->received_of_type(type::hold_device).size();
   auto *const dropped = open(L"Stn1");
   ASSERT_TRUE(holds(asked + 1));
   server->drop_connection();
   EXPECT_TRUE(help_becomes(dropped, "Failed to connect to the server: Communication with the server has been lost"))
      << dropped->get_help_text();
}

// The server answers the interface query and then never the logon: the window
// says the connection is lost once the logon's time-out has passed, and a
// reconnect logs on again.
TEST_F(DlgSessionTest, ALogonTheServerNeverAnswersFailsAfterTheTimeOutAndAReconnectTriesAgain)
{
   expect_silence_noticed([](tdwlsim::Scenario &scenario) { scenario.unanswered_logons = true; }, type::logon_challenge_ask);
}

// The server takes the logon, then leaves the station's hold unanswered: the
// same, by the request's time-out; the silent connection is closed.
TEST_F(DlgSessionTest, AHoldTheServerNeverAnswersFailsAfterTheTimeOutAndAReconnectTriesAgain)
{
   expect_silence_noticed([](tdwlsim::Scenario &scenario) { scenario.quiet_after_logon = true; }, type::hold_device);
}

TEST_F(DlgSessionTest, ClosingTheLastCleanWindowEndsTheProgram)
{
   auto *const first = open(L"Stn1");
   auto *const second = open(L"Stn2");
   EXPECT_EQ(AppServices::get().sessions.size(), 2u);
   first->Close(false);
   EXPECT_TRUE(pump_wx_until([&] { return AppServices::get().sessions.size() == 1; }));
   EXPECT_EQ(exits, 0);
   second->Close(false);
   EXPECT_TRUE(pump_wx_until([&] { return AppServices::get().sessions.empty(); }));
   EXPECT_EQ(exits, 1);
}

TEST_F(DlgSessionTest, ASecondStartBringsTheWindowForwardAndTheGeometryIsKept)
{
   auto *const dialog = open(L"Stn1");
   dialog->Iconize(true);
   open(L"stn1");
   EXPECT_EQ(windows.last, nullptr) << "no second window";
   EXPECT_EQ(AppServices::get().sessions.size(), 1u);
   // at once without a window manager, once it has answered under one
   EXPECT_TRUE(pump_wx_until([&] { return !dialog->IsIconized(); }));

   dialog->SetSize(40, 50, 420, 330);
   wxSize shown;
   ASSERT_TRUE(pump_wx_until([&] {
      auto params = AppServices::get().config->find_session("localhost_Stn1");
      shown = dialog->GetSize();
      return params.get_rep() != nullptr && params->width == shown.GetWidth() && params->height == shown.GetHeight() &&
         shown.GetWidth() >= 400;
   }));
   dialog->Close(false);
   pump_wx_until([] { return wxTopLevelWindows.empty(); });
   auto &services = AppServices::get();
   std::string const file = services.config->get_settings_file().c_str();
   services.config = decltype(services.config)();
   EXPECT_NE(testsupport::read_file(file).find("width=\"" + std::to_string(shown.GetWidth()) + "\""), std::string::npos);
   services.config.bind(new Tunewright::AppConfig);
   auto *const restored = open(L"Stn1");
   EXPECT_EQ(restored->GetSize(), shown);
}

// A refused password, then a new start for the same server and station with
// the right one: the window takes the new logon and connects with it. A new
// start while the session goes on keeps the session and its logon.
TEST_F(DlgSessionTest, ANewStartWithAnotherPasswordConnectsAgainWithIt)
{
   auto const logons = [&] { return server->received_of_type(type::logon_challenge_ask).size(); };
   auto *const dialog = open(L"Stn1", "localhost", "wrong");
   ASSERT_NE(dialog, nullptr);
   EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: Invalid logon information supplied to the server"))
      << dialog->get_help_text();
   EXPECT_EQ(server->received_of_type(type::hold_device).size(), 0u);

   EXPECT_EQ(open(L"Stn1", "localhost", "admin"), nullptr) << "no second window";
   EXPECT_EQ(dialog->get_session()->get_password(), Qel::StrUni(L"admin"));
   EXPECT_TRUE(holds()) << dialog->get_help_text();
   EXPECT_TRUE(help_becomes(dialog, "Zarvel settings will not be displayed.")) << dialog->get_help_text();
   EXPECT_EQ(AppServices::get().sessions.size(), 1u);

   std::size_t const logged_on = logons();
   EXPECT_EQ(logged_on, 2u) << "the refused logon and the new one";
   EXPECT_EQ(open(L"Stn1", "localhost", "other"), nullptr);
   testsupport::pump_wx();
   EXPECT_EQ(dialog->get_session()->get_password(), Qel::StrUni(L"admin"));
   EXPECT_EQ(logons(), logged_on) << "the running session is left alone";
   EXPECT_EQ(server->received_of_type(type::hold_device).size(), 1u);
}

TEST_F(DlgSessionTest, WithALauncherTheConnectionWaitsForItsAcceptance)
{
   launchersim::Launcher launcher;
   launcher.start();
   testsupport::EnvGuard port("ToolbarPort", std::to_string(launcher.get_port()).c_str());
   auto *const dialog = open(L"Stn1");
   ASSERT_TRUE(dialog->has_launcher_link());
   EXPECT_EQ(dialog->get_help_text(), "") << "nothing before the launcher accepts";
   // once accepted the whole road runs: connection, hold, the station's settings
   EXPECT_TRUE(holds());
   EXPECT_TRUE(help_becomes(dialog, "Zarvel settings will not be displayed.")) << dialog->get_help_text();
   // the launcher's close order closes the clean window
   launcher.request_close();
   EXPECT_TRUE(pump_wx_until([&] { return AppServices::get().sessions.empty(); }));

   // a refusal says so
   launcher.set_registration(launchersim::Registration{false, "", std::nullopt});
   auto *const refused = open(L"Stn1");
   EXPECT_TRUE(help_becomes(refused, "Failed to connect to the server: the launcher tool bar refused the program"))
      << refused->get_help_text();
   EXPECT_EQ(server->received_of_type(type::hold_device).size(), 1u);

   // a port text of 20 characters or more is no port
   testsupport::EnvGuard long_port("ToolbarPort", "00000000000000000001");
   refused->Close(true);
   auto *const plain = open(L"Stn1");
   EXPECT_FALSE(plain->has_launcher_link());
}

TEST_F(DlgSessionTest, OnceTheLauncherAcceptsTheWindowSaysItIsConnecting)
{
   // the server hears the connection and says nothing: the text stays
   server->set_handler(type::query_interface, [](tdwlsim::Exchange &) {}, tdwlsim::Server::Admits::any_session);
   launchersim::Launcher launcher;
   launcher.start();
   testsupport::EnvGuard port("ToolbarPort", std::to_string(launcher.get_port()).c_str());
   auto *const dialog = open(L"Stn1");
   ASSERT_TRUE(dialog->has_launcher_link());
   EXPECT_TRUE(help_becomes(dialog, "Connecting to the server.  Please wait...")) << dialog->get_help_text();
   EXPECT_TRUE(launcher.registered().has_value());
   EXPECT_TRUE(pump_wx_until([&] { return !server->received_of_type(type::query_interface).empty(); }));
   EXPECT_EQ(dialog->get_help_text(), "Connecting to the server.  Please wait...");
}
