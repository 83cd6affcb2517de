/*
 * Takes three pickers in a shown frame through set values, limits, simulated picks, the drop-down,
 * clearing, a change of mode, disabling and a new font. The steps build on each other: the day and
 * time picked halfway are what later checks expect, so moving a step means working out the values
 * after it again. Messages to the user are collected from the start, and none may have appeared by
 * the end.
 */
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/tests/gui/PickerEvents.h"

#include "plotwell/runtime/PlainMessage.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Plotwell;

namespace date_time_control_test
{
   using picker_events::UserPicks;

   // Adds the day and the time as a fraction of a day; 10:30 contributes 0.4375. A failed encoding
   // is reported but leaves its part at 0, and the test goes on.
   TDateTime At(int year, int month, int day, int hour, int minute)
   {
      TDateTime date = 0, clock = 0;
      EXPECT_TRUE(TryEncodeDate(year, month, day, date));
      EXPECT_TRUE(TryEncodeTime(hour, minute, 0, 0, clock));
      return date + clock;
   }

   // The text a control shows in its entry field.
   wxString ShownText(wxWindow *window)
   {
      if(auto *combo = dynamic_cast<wxComboCtrl *>(window))
         return combo->GetValue();
      if(auto *text = dynamic_cast<wxTextCtrl *>(window))
         return text->GetValue();
      // Searches depth first and takes the first text that is not empty, so empty fields on the
      // way are passed over.
      for(wxWindow *child: window->GetChildren())
         if(wxString const found = ShownText(child); !found.empty())
            return found;
      return {};
   }

   // Returns the window itself if it is a combo, otherwise the first one found beneath it, or null
   // when there is none.
   wxComboCtrl *ComboOf(wxWindow *window)
   {
      if(auto *combo = dynamic_cast<wxComboCtrl *>(window))
         return combo;
      for(wxWindow *child: window->GetChildren())
         if(wxComboCtrl *found = ComboOf(child))
            return found;
      return nullptr;
   }

   // Shows a date picker, a time picker and a date picker with a check box side by side, and waits
   // until the frame is on screen so that later checks meet real, laid-out windows.
   struct Frame
   {
      Frame()
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "Date-time pickers"));
         auto *sizer = new wxBoxSizer(wxHORIZONTAL);
         date = new TQelDateTimePicker(frame.get(), wxID_ANY, At(2023, 1, 1, 10, 30));
         time = new TQelDateTimePicker(frame.get(), wxID_ANY, At(2023, 1, 1, 10, 30));
         time->SetKind(TDateTimeKind::dtkTime);
         boxed = new TQelDateTimePicker(frame.get(), wxID_ANY, At(2023, 1, 1, 0, 0));
         boxed->SetShowCheckbox(true);
         for(wxWindow *picker: {static_cast<wxWindow *>(date), static_cast<wxWindow *>(time), static_cast<wxWindow *>(boxed)})
            sizer->Add(picker, 0, wxALL, 4);
         frame->SetSizerAndFit(sizer);
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
      }

      void Repaint()
      {
         frame->Refresh();
         frame->Update();
         // The condition is never true, so the event loop runs for the full 200 ms and pending
         // painting gets done.
         testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(200));
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      // The frame is their parent and destroys them; these pointers are only for reaching them.
      TQelDateTimePicker *date, *time, *boxed;
   };

   TEST(DateTimePickerWindow, ShowsHeldValuesLimitsAndTheCheckBox)
   {
      std::string told;
      SetPlainMessageBox([&](std::string const &text) { told = text; });
      Frame f;

      // Wide enough for what it shows, and at least the usual width.
      for(TQelDateTimePicker *picker: {f.date, f.time, f.boxed})
      {
         EXPECT_GE(picker->GetSize().x, 186);
         EXPECT_GE(picker->GetSize().x, picker->Control()->GetBestSize().x);
         EXPECT_GE(picker->GetSize().y, picker->Control()->GetBestSize().y);
      }
      ASSERT_NE(f.date->DateControl(), nullptr);
      ASSERT_NE(f.time->TimeControl(), nullptr);
      EXPECT_TRUE(f.boxed->DateControl()->HasFlag(wxDP_ALLOWNONE));

      f.date->SetDate(At(2024, 5, 1, 0, 0));
      f.time->SetTime(0.25);
      f.Repaint();
      // SetDate was given midnight, yet 10:30 remains: it replaces the day and keeps the time of
      // day held before.
      EXPECT_DOUBLE_EQ(f.date->GetDate(), At(2024, 5, 1, 10, 30));
      EXPECT_EQ(f.date->DateControl()->GetValue().GetDateOnly(), wxDateTime(1, wxDateTime::May, 2024));
      // A quarter of a day is 6:00, and the day stays 1 January 2023, the reverse of what SetDate
      // does.
      EXPECT_DOUBLE_EQ(f.time->GetTime(), At(2023, 1, 1, 6, 0));
      EXPECT_EQ(f.time->TimeControl()->GetValue().GetHour(), 6);
      EXPECT_EQ(ShownText(f.time->TimeControl()), "06:00:00");

      // Out of the range: refused, and the control still shows the held day.
      f.date->SetMaxDate(At(2024, 6, 1, 0, 0));
      // 1 July lies past the upper limit of 1 June, so the call throws, and 1 May must still be
      // showing.
      EXPECT_THROW(f.date->SetDate(At(2024, 7, 1, 0, 0)), EDateTimeError);
      f.Repaint();
      EXPECT_EQ(f.date->DateControl()->GetValue().GetDateOnly(), wxDateTime(1, wxDateTime::May, 2024));
      wxDateTime low, high;
      EXPECT_TRUE(f.date->DateControl()->GetRange(&low, &high));
      EXPECT_EQ(high.GetDateOnly(), wxDateTime(1, wxDateTime::Jun, 2024));

      // A range that leaves the held day outside is the caller's to mend: the
      // picker keeps its value, the toolkit is not upset.
      f.boxed->SetMinDate(At(2023, 6, 1, 0, 0));
      EXPECT_DOUBLE_EQ(f.boxed->GetDate(), At(2023, 1, 1, 0, 0));
      // Takes the lower limit back to 0, so that the later steps with this picker do not run into
      // June 2023.
      f.boxed->SetMinDate(0);

      // The user picks a day: the picker takes it, with its time of day.
      int changes = 0;
      f.date->Rules().OnChange = [&] { ++changes; };
      // The picked day carries no time; the 10:30 in the next check can only come from the value
      // held before.
      testsupport::pick_date(f.date->Control(), wxDateTime(20, wxDateTime::May, 2024));
      EXPECT_DOUBLE_EQ(f.date->GetDate(), At(2024, 5, 20, 10, 30));
      EXPECT_EQ(changes, 1);
      f.time->Rules().OnChange = [&] { ++changes; };
      // The day in 2031 is there to be ignored: only 17:45 may reach the value, which stays on 1
      // January 2023.
      testsupport::pick_date(f.time->Control(), wxDateTime(9, wxDateTime::Feb, 2031, 17, 45));
      EXPECT_DOUBLE_EQ(f.time->GetTime(), At(2023, 1, 1, 17, 45));
      // Both pickers count into the same variable, so 2 means exactly one report from each pick.
      EXPECT_EQ(changes, 2);

      // The calendar drops down and closes up; closing shows the held value.
      if(wxComboCtrl *combo = ComboOf(f.date->Control()))
      {
         int drops = 0, closes = 0;
         f.date->Rules().OnDropDown = [&] { ++drops; };
         f.date->Rules().OnCloseUp = [&] { ++closes; };
         // Popup and Dismiss may report at a later turn of the event loop, so each count is waited
         // for and not read at once.
         combo->Popup();
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return drops == 1; }));
         combo->Dismiss();
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return closes == 1; }));
         EXPECT_EQ(f.date->DateControl()->GetValue().GetDateOnly(), wxDateTime(20, wxDateTime::May, 2024));
      }
      else
         ADD_FAILURE() << "the date control has no drop-down";

      // A zero date with the check box clears the control.
      f.boxed->SetDate(0);
      f.Repaint();
      EXPECT_FALSE(f.boxed->GetChecked());
      EXPECT_FALSE(f.boxed->DateControl()->GetValue().IsValid());
      // Clearing empties the control and its check mark only; the picker still holds the last day,
      // and checking it again makes the control show a valid date.
      EXPECT_DOUBLE_EQ(f.boxed->GetDate(), At(2023, 1, 1, 0, 0));
      f.boxed->SetChecked(true);
      EXPECT_TRUE(f.boxed->DateControl()->GetValue().IsValid());

      // Made again in another mode, it shows the held value.
      f.date->Rules().SetDateMode(TDTDateMode::dmUpDown);
      // DateControl is asked for again here because the change of mode made a new control; a
      // pointer kept from before would be stale.
      EXPECT_EQ(f.date->DateControl()->GetValue().GetDateOnly(), wxDateTime(20, wxDateTime::May, 2024));
      EXPECT_TRUE(f.date->DateControl()->GetRange(&low, &high));
      f.date->Rules().SetDateMode(TDTDateMode::dmComboBox);

      // A disabled picker disables what the user types into.
      f.time->Enable(false);
      EXPECT_FALSE(f.time->Control()->IsEnabled());
      f.time->Enable(true);

      // The time picker's check box in front of the time.
      f.time->SetShowCheckbox(true);
      f.frame->GetSizer()->Layout();
      ASSERT_NE(f.time->CheckBox(), nullptr);
      f.time->SetChecked(false);
      EXPECT_FALSE(f.time->CheckBox()->GetValue());
      // Setting a check box from code sends no event, so the click is built by hand and sent
      // through the control's own handler, as a user's click would be.
      f.time->CheckBox()->SetValue(true);
      wxCommandEvent click(wxEVT_CHECKBOX, f.time->CheckBox()->GetId());
      click.SetEventObject(f.time->CheckBox());
      click.SetInt(1);
      f.time->CheckBox()->GetEventHandler()->ProcessEvent(click);
      EXPECT_TRUE(f.time->GetChecked());
      // Unchecking and checking again has not cost the time picked earlier.
      EXPECT_DOUBLE_EQ(f.time->GetTime(), At(2023, 1, 1, 17, 45));

      // The control shows the picker's font, and the picker stays as large as the control.
      wxFont const larger = f.date->GetFont().Scaled(1.6f);
      f.date->SetFont(larger);
      EXPECT_EQ(f.date->Control()->GetFont(), larger);
      EXPECT_GE(f.date->GetMinSize().y, f.date->Control()->GetBestSize().y);

      f.frame->Fit();
      f.Repaint();
      // Registers the PNG handler among others; without it SaveFile could not write the picture.
      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::client_picture(*f.frame).SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/date-time-pickers.png", wxBITMAP_TYPE_PNG));
      EXPECT_TRUE(told.empty()) << told;
      // The handler refers to the local string, so it is taken away before that string goes out of
      // scope.
      SetPlainMessageBox(nullptr);
   }
}
