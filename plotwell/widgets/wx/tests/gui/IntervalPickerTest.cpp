/*
 * Works one interval picker in a real window, from layout through keys, arrow steps and clicks to
 * its drawing. The steps build on each other: each one starts from the field and the interval that
 * the previous one left, so their order matters. Intervals are counted in milliseconds, and a
 * counter on OnChange tells edits by the user from values set by code. The helpers send events
 * directly to the windows, so neither a real mouse nor keyboard focus is needed until the final
 * picture.
 */
#include "plotwell/widgets/wx/TQelIntervalPicker.h"

#include "plotwell/widgets/wx/QelUpDown.h"

#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

using namespace Plotwell;

namespace interval_control_test
{
   // In milliseconds, so a day is 86,400,000. The 64-bit type matters for longer spans, as a
   // signed 32-bit count would overflow before 25 days.
   constexpr std::int64_t Second = 1000, Minute = 60 * Second, Hour = 60 * Minute, Day = 24 * Hour;


   // A failed assertion here leaves only this helper, not the test that called it. The check keeps
   // a wrong window type from being used as a null pointer.
   void Arrow(wxWindow *upDown, bool up)
   {
      auto *arrows = dynamic_cast<TQelUpDown *>(upDown);
      ASSERT_NE(arrows, nullptr);
      arrows->ClickArrow(up);
   }

   void Click(wxWindow *window, int x, int y)
   {
      wxMouseEvent event(wxEVT_LEFT_DOWN);
      event.SetEventObject(window);
      event.m_x = x;
      event.m_y = y;
      window->GetEventHandler()->ProcessEvent(event);
   }

   // Each channel may be off by up to 39, so a pixel blended at the edge of a glyph still counts
   // as the text colour.
   bool Near(wxColour const &a, unsigned char r, unsigned char g, unsigned char b)
   {
      return std::abs(a.Red() - r) < 40 && std::abs(a.Green() - g) < 40 && std::abs(a.Blue() - b) < 40;
   }

   TEST(IntervalPickerWindow, KeysStepsClicksAndWhatItDraws)
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "Interval picker"));
      auto *panel = new wxPanel(frame.get());
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      auto *picker = new TQelIntervalPicker(panel);
      sizer->Add(picker, 0, wxALL, 8);
      panel->SetSizer(sizer);
      frame->SetClientSize(panel->GetBestSize());
      frame->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));

      int changes = 0;
      picker->Rules().OnChange = [&] { ++changes; };
      // The counter is already attached, and the total of 5 checked later shows that setting the
      // interval from code is not reported as a change.
      picker->setInterval(1 * Day + 2 * Hour + 3 * Minute + 4 * Second + 5);

      // At least its usual size, and room for every field before the up-down,
      // which is as wide as it was designed where its arrows fit.
      EXPECT_EQ(picker->UpDown()->GetSize().x, std::max(17, picker->UpDown()->GetBestSize().x));
      EXPECT_GE(picker->GetSize().x, 121);
      EXPECT_GE(picker->GetSize().y, 21);
      EXPECT_LE(picker->Rules().FieldsRight(), picker->UpDown()->GetPosition().x);
      EXPECT_EQ(picker->UpDown()->GetPosition().y, 2);
      // GetRight is the last column inside the rectangle, so a value of width minus 3 leaves two
      // free columns, the same gap as the 2 above the up-down.
      EXPECT_EQ(picker->UpDown()->GetRect().GetRight(), picker->GetClientSize().x - 3);

      // The keys: Right to the hours, a digit, Up; the up-down steps down.
      testsupport::press(picker, wxEVT_KEY_DOWN, WXK_RIGHT);
      EXPECT_EQ(picker->Rules().CurrTimeUnit(), TTimeUnit::tuHour);
      testsupport::press(picker, wxEVT_CHAR, '7');
      // Only the hours change, from 2 to 7: the interval goes from 93,784,005 to 111,784,005
      // milliseconds, and the 5 milliseconds that no key touched are kept.
      EXPECT_EQ(picker->getInterval(), 1 * Day + 7 * Hour + 3 * Minute + 4 * Second + 5);
      testsupport::press(picker, wxEVT_KEY_DOWN, WXK_UP);
      EXPECT_EQ(picker->IntervalFields().Hours(), 8);
      Arrow(picker->UpDown(), false);
      Arrow(picker->UpDown(), false);
      EXPECT_EQ(picker->IntervalFields().Hours(), 6);
      testsupport::press(picker, wxEVT_KEY_DOWN, WXK_DELETE);
      EXPECT_EQ(picker->IntervalFields().Hours(), 0);
      // Counts the digit, Up, two steps down and Delete, taking the hours through 7, 8, 7, 6 and
      // 0. Moving to another field with Right changes no value and isn't counted.
      EXPECT_EQ(changes, 5);

      // A click on the seconds' caption picks the seconds.
      TFieldRect const &seconds = picker->Rules().timeUnitCaptionRect(TTimeUnit::tuSecond);
      // The point is taken from the caption's own rectangle, so the click lands on it whatever the
      // font makes of the layout.
      Click(picker, seconds.Left + 1, seconds.Top + 3);
      EXPECT_EQ(picker->Rules().CurrTimeUnit(), TTimeUnit::tuSecond);

      // A negative span draws its minus before the fields.
      auto minusShown = [&] {
         picker->Refresh();
         picker->Update();
         // The condition is never true, so this simply handles events for the given time and lets
         // the repaint reach the screen.
         testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(100));
         wxImage const picture = testsupport::client_picture(*picker);
         int const y = picker->GetClientSize().y / 2 + 1;
         wxColour const text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
         // One pixel is enough: column 5, just below the middle, is where the minus runs. The
         // colour it is compared with comes from the system, so dark themes work too.
         return Near(wxColour(picture.GetRed(5, y), picture.GetGreen(5, y), picture.GetBlue(5, y)), text.Red(),
            text.Green(), text.Blue());
      };
      EXPECT_FALSE(minusShown());
      // The lower limit is moved below zero first to make room for the negated span, which is a
      // little over one day by now.
      picker->minInterval().SetInterval(-10 * Day);
      testsupport::press(picker, wxEVT_CHAR, '-');
      EXPECT_LT(picker->getInterval(), 0);
      EXPECT_TRUE(minusShown());

      picker->Enable(false);
      // Disabling the picker must reach the up-down as well, or its arrows could still change the
      // value.
      EXPECT_FALSE(picker->UpDown()->IsEnabled());
      picker->Enable(true);

      // The picture shows the current field highlighted where a window
      // manager gives the focus; the display tests run without one.
      picker->SetFocus();
      // The result is ignored on purpose, since focus may never arrive; the wait then ends after
      // two seconds and the picture is saved anyway.
      testsupport::pump_wx_until([&] { return picker->HasFocus(); }, std::chrono::seconds(2));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      frame->Refresh();
      frame->Update();
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(200));
      EXPECT_TRUE(testsupport::client_picture(*frame).SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/interval-picker.png", wxBITMAP_TYPE_PNG));
   }
}
