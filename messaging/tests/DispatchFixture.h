/*
 * Gives each test a registered window class, a dispatcher and a report file in its own directory,
 * then takes them down in reverse order.
 */
#ifndef MESSAGING_TESTS_DISPATCHFIXTURE_H
#define MESSAGING_TESTS_DISPATCHFIXTURE_H

#include "messaging/Event.h"
#include "messaging/MessageWindow.h"
#include "messaging/ReportFile.h"
#include "messaging/Win32Dispatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

// Installs the GUI-thread dispatcher as the programs do, with the report file
// in a directory of the test's own.
class DispatchFixture: public ::testing::Test
{
protected:
   // Also called in mid-test to replace the dispatcher with one of the other nesting mode.
   void install(bool allow_nested)
   {
      Qel::Event::set_dispatcher(new Qel::Win32Dispatch(allow_nested));
   }

   void SetUp() override
   {
      dir = std::filesystem::temp_directory_path() /
         ("messaging-" + std::to_string(getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(dir);
      report = (dir / "tests.rpt").string();
      Qel::set_report_file_name(report.c_str());
      // The class must be registered before install, because the dispatcher has a message window
      // and creating one earlier throws ExcNotInitialised.
      Qel::MessageWindow::initialise(nullptr, "Qel::MessageWindow::DefClassName");
      install(true);
   }

   void TearDown() override
   {
      Qel::Event::set_dispatcher(nullptr);
      Qel::MessageWindow::uninitialise();
      std::filesystem::remove_all(dir);
   }

   std::filesystem::path dir;
   std::string report;
};

#endif
