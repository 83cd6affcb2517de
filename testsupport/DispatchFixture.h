#ifndef TESTSUPPORT_DISPATCHFIXTURE_H
#define TESTSUPPORT_DISPATCHFIXTURE_H

#include "messaging/Event.h"
#include "messaging/MessageWindow.h"
#include "messaging/ReportFile.h"
#include "messaging/Win32Dispatch.h"

#include "platform/MessageLoop.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace testsupport
{
   // Delivers everything posted on this thread so far, and what that posts
   // in turn, until nothing waits; false when that took longer than seconds.
   inline bool deliver_posted(int seconds = 5)
   {
      auto const loop = platform::MessageLoop::current();
      return platform::pump_until([&] { return loop->queued() == 0; }, std::chrono::seconds(seconds));
   }

   // For tests that link messaging: installs the GUI-thread dispatcher as the
   // programs do, with the report file in a directory of the test's own.
   class DispatchFixture: public ::testing::Test
   {
   protected:
      void install(bool allow_nested)
      {
         Qel::Event::set_dispatcher(new Qel::Win32Dispatch(allow_nested));
      }

      void SetUp() override
      {
         report = (dir / "tests.rpt").string();
         Qel::set_report_file_name(report.c_str());
         Qel::MessageWindow::initialise(nullptr, "Qel::MessageWindow::DefClassName");
         install(true);
      }

      void TearDown() override
      {
         Qel::Event::set_dispatcher(nullptr);
         Qel::MessageWindow::uninitialise();
      }

      ScratchDir scratch;
      std::filesystem::path const dir = scratch.path();
      std::string report;
   };
}

#endif
