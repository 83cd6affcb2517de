#ifndef TESTSUPPORT_PLOTWELL_MESSAGESERVICESFIXTURE_H
#define TESTSUPPORT_PLOTWELL_MESSAGESERVICESFIXTURE_H

#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/WindowMessages.h"

#include "platform/Clock.h"
#include "platform/MessageLoop.h"
#include "platform/MessageWindow.h"

#include "testsupport/HandClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace testsupport::plotwell
{
   // The viewer's routers and one-shot service for one test, on a tick
   // count set by hand: timer passes run when the test says so
   // (TimerPass), deliveries when it pumps (Pump).
   struct MessageServicesFixture: ::testing::Test
   {
      HandClock clock;
      platform::ScopedClock scoped_clock{clock};

      MessageServicesFixture() { Plotwell::StartQelMessageServices(); }
      ~MessageServicesFixture() override { Plotwell::StopQelMessageServices(); }

      // One pass of the one-shot service, as its window timer would run it.
      static void TimerPass()
      {
         platform::send_message(Plotwell::TQelOneShot::Instance()->Window(), Plotwell::WM_TIMER, 1, 0);
      }

      static std::uint32_t TimerInterval() { return Plotwell::TQelOneShot::Instance()->TimerInterval(); }

      // Pumps the GUI thread's messages until the condition holds.
      static bool Pump(std::function<bool()> const &until)
      {
         return platform::pump_until(until, std::chrono::seconds(10));
      }
   };
}

#endif
