// What escapes an event handler: a trace line and the program's error box,
// and the window goes on taking clicks.
#include "tunewright/app/ReportFailure.h"

#include "core/MsgExcept.h"
#include "platform/Trace.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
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
