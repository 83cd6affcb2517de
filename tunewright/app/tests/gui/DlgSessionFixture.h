#ifndef TUNEWRIGHT_APP_TESTS_GUI_DLGSESSIONFIXTURE_H
#define TUNEWRIGHT_APP_TESTS_GUI_DLGSESSIONFIXTURE_H

// The session window against the simulated server (and launcher), the
// toolkit's loop pumping the client library's messages as the program's does.
#include "tunewright/app/AppServices.h"
#include "tunewright/app/DlgSession.h"

#include "platform/wx/WxMessagePump.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/LogonTimerScope.h"
#include "testsupport/Files.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/Wire.h"
#include "tools/tdwlsim/handlers/Handlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

namespace dlg_session_fixture
{
   using testsupport::pump_wx_until;
   using Tunewright::AppServices;
   namespace type = tdwlsim::protocol::type;

   // Shows every session in a window of its own, as the application does.
   class Windows: public SessionWindowMaker
   {
   public:
      SessionWindow *show_session(Session &session) override
      {
         last = new DlgSession(&session);
         last->Show();
         return last;
      }
      DlgSession *last = nullptr;
   };

   class DlgSessionTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         complaints.emplace();
         DispatchFixture::SetUp();
         home.keep("ToolbarPort");
         ::unsetenv("ToolbarPort");
         pump = std::make_unique<platform::WxMessagePump>();
         auto &services = AppServices::get();
         services.config.bind(new Tunewright::AppConfig);
         services.exit_main_loop = [this] { ++exits; };
         Session::set_window_maker(&windows);
         server = std::make_unique<tdwlsim::Server>(scenario());
         server->start();
      }

      // The server's network: the demo's, unless a test runs on another.
      virtual tdwlsim::Scenario scenario() const
      { return tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")); }

      void TearDown() override
      {
         auto &services = AppServices::get();
         for(auto *window: wxTopLevelWindows)
            window->Destroy();
         pump_wx_until([] { return wxTopLevelWindows.empty(); });
         services.sessions.clear();
         services.library = decltype(services.library)();
         services.printing = nullptr;
         services.exit_main_loop = nullptr;
         services.help_file = Qel::StrAsc();
         services.config = decltype(services.config)();
         Session::set_window_maker(nullptr);
         server.reset();
         pump.reset();
         DispatchFixture::TearDown();
         // no window of the session may make the toolkit complain
         EXPECT_EQ(complaints->lines(), std::vector<std::string>());
         complaints.reset();
      }

      // Opens the station's window as a sessions-file line would; null when
      // the session's window was there already.
      DlgSession *open(wchar_t const *station, char const *host = "localhost", char const *password = "admin")
      {
         std::string const line = std::string("--server-address={") + host + "} --server-port=" +
            std::to_string(server->get_port()) + " --user-name={admin} --password={" + password + "} --station={" +
            Qel::StrUni(station).to_utf8().c_str() + "}";
         windows.last = nullptr;
         AppServices::get().sessions.open(Qel::SharedPtr<Session>(new Session(line.c_str())));
         return windows.last;
      }

      // The demo model's description, as the program finds it.
      static void use_demo_library()
      { Tunewright::load_library(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/prydon/library/en/v2").c_str()); }

      // A server made silent by the fault, leaving the request of the type
      // unanswered: the window says the connection is lost once the
      // time-out has passed, not before; the silent connection is closed
      // and a reconnect asks again.
      void expect_silence_noticed(std::function<void(tdwlsim::Scenario &)> const &fault, std::uint32_t request_type)
      {
         testsupport::HandLogonTimer hand;
         server->update_scenario(fault);
         auto const asked = [&] { return server->received_of_type(request_type).size(); };
         auto *const dialog = open(L"Stn1");
         ASSERT_NE(dialog, nullptr);
         ASSERT_TRUE(pump_wx_until([&] { return asked() == 1; }));
         hand.advance(Ivra::ClientBase::logon_timeout - 1);
         testsupport::pump_wx();
         EXPECT_EQ(dialog->get_help_text(), "Connecting to the server.  Please wait...") << "not a moment early";
         hand.advance(1);
         EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: Communication with the server has been lost"))
            << dialog->get_help_text();
         EXPECT_TRUE(pump_wx_until([&] { return server->live_connections() == 0; })) << "the silent connection is closed";
         EXPECT_TRUE(dialog->reconnect());
         EXPECT_TRUE(pump_wx_until([&] { return asked() == 2; })) << "the retry asks again";
      }

      bool help_becomes(DlgSession *dialog, wxString const &text)
      { return pump_wx_until([&] { return dialog->get_help_text() == text; }); }

      bool holds(std::size_t count = 1)
      { return pump_wx_until([&] { return server->received_of_type(type::hold_device).size() >= count; }); }

      std::optional<testsupport::ToolkitComplaints> complaints;
      testsupport::ScopedConfigHome home;
      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<tdwlsim::Server> server;
      Windows windows;
      int exits = 0;
   };
}

#endif
