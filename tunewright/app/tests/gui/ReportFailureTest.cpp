// What escapes an event handler: a trace line and the program's error box,
// and the window goes on taking clicks.
#include "tunewright/app/AppServices.h"
#include "tunewright/app/ReportFailure.h"

#include "core/MsgExcept.h"
#include "platform/Trace.h"
#include "platform/wx/SignalExit.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/wx/WxTestApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
   std::vector<std::string> traced;

   void capture(char const *line)
   { traced.emplace_back(line); }

   struct TraceCapture
   {
      TraceCapture()
      {
         traced.clear();
         platform::set_trace_sink(capture);
      }
      ~TraceCapture()
      { platform::set_trace_sink(nullptr); }
   };

   struct Box
   {
      int shown = 0;
      wxString message;
      wxString caption;
      long style = 0;

      ModalRunner runner()
      {
         return [this](wxDialog &dialog) {
            ++shown;
            if(auto *box = dynamic_cast<wxMessageDialog *>(&dialog))
            {
               message = box->GetMessage();
               caption = box->GetTitle();
               style = box->GetMessageDialogStyle();
            }
            return wxID_OK;
         };
      }
   };

   struct Case
   {
      char const *name;
      std::function<void()> thrower;
      char const *text;
   };

   // A handler that throws, as the toolkit's loop meets it: the catch stands
   // for the loop's own, which hands the exception to OnExceptionInMainLoop.
   bool click(wxButton &button, Box &box)
   {
      wxCommandEvent event(wxEVT_BUTTON, button.GetId());
      event.SetEventObject(&button);
      try
      {
         button.GetEventHandler()->ProcessEvent(event);
      }
      catch(...)
      {
         return Tunewright::report_current_exception("event handler", box.runner());
      }
      return true;
   }
}

TEST(ReportFailure, AnExceptionOutOfAButtonHandlerIsShownAndTheWindowGoesOn)
{
   Case const cases[] = {
      {"standard", [] { throw std::runtime_error("the device went away"); }, "the device went away"},
      {"library", [] { throw Qel::MsgExcept("Invalid client pointer"); }, "Invalid client pointer"},
      {"other", [] { throw 7; }, "unknown exception"},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.name);
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "Failures"));
      auto *const failing = new wxButton(frame.get(), wxID_ANY, "Fails");
      auto *const working = new wxButton(frame.get(), wxID_ANY, "Works");
      auto *const sizer = new wxBoxSizer(wxHORIZONTAL);
      sizer->Add(failing);
      sizer->Add(working);
      frame->SetSizerAndFit(sizer);
      int worked = 0;
      failing->Bind(wxEVT_BUTTON, [&c](wxCommandEvent &) { c.thrower(); });
      working->Bind(wxEVT_BUTTON, [&worked](wxCommandEvent &) { ++worked; });
      frame->Show();
      testsupport::pump_wx();

      TraceCapture trace;
      Box box;
      EXPECT_TRUE(click(*failing, box)) << "the program goes on";
      EXPECT_EQ(box.shown, 1);
      EXPECT_EQ(box.caption, "Zarvel Graph Error");
      EXPECT_EQ(box.message, c.text);
      EXPECT_TRUE(box.style & wxICON_ERROR);
      ASSERT_EQ(traced.size(), 1u);
      EXPECT_EQ(traced.front(), std::string("event handler: ") + c.text);

      EXPECT_TRUE(click(*working, box));
      EXPECT_EQ(worked, 1) << "the window still takes clicks";
      EXPECT_EQ(box.shown, 1);
   }
}

// A logout or a kill while the error box is open ends the program as its
// exit does, the settings written and status 0, instead of closing the
// windows under the box. The ending leaves the process, so it runs in a
// child run of this test, which writes to the parent's folder.
TEST(ReportFailure, ALogoutWhileTheBoxIsOpenEndsTheProgramWithTheSettingsWritten)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   char const *const parent_marker = "REPORT_FAILURE_TEST_HOME";
   std::optional<testsupport::ScopedConfigHome> home;
   std::optional<testsupport::EnvGuard> marker;
   if(std::getenv(parent_marker) == nullptr)
   {
      home.emplace();
      marker.emplace(parent_marker, home->path().c_str());
   }
   std::filesystem::path const settings =
      std::filesystem::path(std::getenv(parent_marker)) / "home/BrenmoorInst/ZarvelGraph/1.0/sys/inifiles/tunewright.xml";
   EXPECT_EXIT(
      {
         auto &services = Tunewright::AppServices::get();
         services.config.bind(new Tunewright::AppConfig);
         services.config->set_session_geometry("127.0.0.1_Stn1", 10, 20, 600, 500, false);
         platform::SignalExit const ending([] {
            Tunewright::end_at_signal();
            std::_Exit(3);
         });
         // the box's loop meets the signal as soon as it runs
         std::raise(SIGTERM);
         Tunewright::report_failure("event handler", std::runtime_error("the device went away"));
         std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::ContainsRegex("Gtk-|GLib")));
   EXPECT_NE(testsupport::read_file(settings).find("name=\"127.0.0.1_Stn1\""), std::string::npos);
}
