#ifndef TOOLS_TDWLSIM_TESTS_PLOTWELLLOOPBACK_H
#define TOOLS_TDWLSIM_TESTS_PLOTWELLLOOPBACK_H

#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TQelSession.h"
#include "plotwell/runtime/WindowMessages.h"
#include "tools/tdwlsim/Server.h"

#include "platform/Clock.h"
#include "testsupport/BuildPaths.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/HandClock.h"
#include "testsupport/SimulatorLoopback.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plotwell_loopback
{
   // The viewer's server client against the simulated server in both
   // serving modes, on a tick count set by hand. The loopback library
   // stand-in relays to the server's port.
   class Fixture: public testsupport::SimulatorLoopback<tdwlsim::Server>
   {
   protected:
      testsupport::HandClock clock;
      platform::ScopedClock scoped_clock{clock};
      std::optional<testsupport::EnvGuard> port;

      void SetUp() override
      {
         SimulatorLoopback::SetUp();
         Plotwell::StartQelMessageServices();
      }

      void TearDown() override
      {
         Plotwell::StopQelMessageServices();
         port.reset();
         SimulatorLoopback::TearDown();
      }

      void start(tdwlsim::Scenario scenario = {})
      {
         start_server(std::move(scenario));
         port.emplace("IVRALIBSTUB_PORT", std::to_string(server->get_port()).c_str());
      }

      static std::string connection_library() { return testsupport::beside_test_program(IVRALIB3D_REL); }
      static std::string server_library() { return testsupport::beside_test_program(IVRALIB3_REL); }

      // One pass of the one-shot timers, as their window timer runs it.
      static void timer_pass()
      {
         platform::send_message(Plotwell::TQelOneShot::Instance()->Window(), Plotwell::WM_TIMER, 1, 0);
      }
   };

   // A session that writes down what reaches it.
   struct Listening: Plotwell::TQelSession
   {
      std::vector<std::string> closed;
      std::vector<Plotwell::TQelMsgHold<Plotwell::TQelMsg>> heard;

      Listening()
      {
         OnClosedSessionNotification = [this](std::int32_t code, std::string const &text) {
            closed.push_back(std::to_string(code) + " " + text);
         };
      }
      bool HandleQelMsg(Plotwell::TQelMsg *msg) override
      {
         msg->incRefCnt();
         heard.emplace_back(msg);
         return true;
      }
   };
}

#endif
