/*
 * Exercises a TWinSpinEdit with simulated keys, mouse and wheel, and checks its value, its shown
 * text and the source code passed with each change. The fixture shows the control beside a second
 * text field, gives it the keyboard focus and records each report. Value and text are separate:
 * typing alters the text alone, and the formatted value is written back on Return or on leaving.
 * Simulated input arrives through the event loop, so results are awaited by pumping.
 */
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "testsupport/wx/WxTestApp.h"

#include "plotwell/widgets/wx/tests/gui/EditWidgetsShots.h"
#include "plotwell/widgets/wx/UpDownArrows.h"

#include "plotwell/runtime/AsciiText.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace
{
   using Plotwell::TWinSpinEdit;

   // The two vectors are declared before the frame and so outlive it, which keeps the capturing
   // handler's targets alive while the frame closes. The panel, spin edit and text field are built
   // from the members above them, so the order of declaration matters.
   struct SpinFrame
   {
      // In these tests 0 comes from steps and Return, 1 from typing and -1 from AssignTo.
      std::vector<int> sources;
      std::vector<wxObject *> senders;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Spin edit")};
      wxPanel *panel = new wxPanel(frame.get());
      TWinSpinEdit *spin = new TWinSpinEdit(panel);
      wxTextCtrl *other = new wxTextCtrl(panel, wxID_ANY);

      SpinFrame()
      {
         spin->OnChange = [this](wxObject *sender, int source) {
            senders.push_back(sender);
            sources.push_back(source);
         };
         spin->OnGetValueText = [](std::int64_t v) { return "Record " + Plotwell::IntToStr(v); };
         auto *column = new wxBoxSizer(wxVERTICAL);
         column->Add(spin, 0, wxALL, 8);
         column->Add(other, 0, wxALL | wxEXPAND, 8);
         panel->SetSizerAndFit(column);
         frame->SetClientSize(panel->GetBestSize());
         // A repeating arrow could step more than once during a slow click and upset the exact
         // counts.
         spin->Arrows()->SetAutoRepeat(false);
         edit_widgets::show(*frame);
         spin->SetFocus();
         // Simulated keys go to whichever window has the focus, so the inner edit must hold it
         // before a test types.
         testsupport::pump_wx_until([&] { return wxWindow::FindFocus() == spin->Edit(); });
      }
   };

   TEST(WinSpinEdit, KeysArrowsAndWheelStepTheValue)
   {
      SpinFrame f;
      EXPECT_EQ(f.spin->GetSize().x, TWinSpinEdit::FirstWidth);
      EXPECT_GE(f.spin->GetSize().y, TWinSpinEdit::FixedHeight);
      EXPECT_GE(f.spin->Edit()->GetSize().y, f.spin->Edit()->GetBestSize().y) << "the text is not cut";
      f.spin->SetMin(1);
      f.spin->SetMax(10);
      f.spin->SetValue(9);
      EXPECT_EQ(f.spin->GetText(), "Record 9");
      // Setting the value from code reports no change.
      EXPECT_TRUE(f.sources.empty());

      wxUIActionSimulator input;
      input.Char(WXK_UP);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.spin->GetValue() == 10; }));
      auto *arrows = f.spin->Arrows();
      input.MouseMove(arrows->ClientToScreen(arrows->ArrowPoint(true)));
      testsupport::pump_wx();
      input.MouseClick();
      // The step at the maximum still reports a change, so the second entry is what shows that the
      // click arrived.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.sources.size() == 2; }));
      EXPECT_EQ(f.spin->GetValue(), 10) << "held at the maximum";
      EXPECT_EQ(f.sources, (std::vector<int>{0, 0}));

      wxMouseEvent notch(wxEVT_MOUSEWHEEL);
      // A rotation of -120 over a delta of 120 is one notch down, taking 10 to 9.
      notch.m_wheelRotation = -120;
      notch.m_wheelDelta = 120;
      f.spin->Edit()->GetEventHandler()->ProcessEvent(notch);
      EXPECT_EQ(f.spin->GetValue(), 9);
      // One notch adds two reports, from 2 to 4, although the value moves by one.
      EXPECT_EQ(f.sources.size(), 4u);
      EXPECT_EQ(f.spin->GetText(), "Record 9");
      edit_widgets::save_shot(*f.panel, "win-spin-edit.png");
   }

   TEST(WinSpinEdit, TypedTextIsReportedAndLeavingWritesTheValueBack)
   {
      SpinFrame f;
      f.spin->SetValue(3);
      // Selecting all lets the first digit replace "Record 3" instead of being added to it.
      f.spin->Edit()->SelectAll();
      wxUIActionSimulator keys;
      keys.Char('1');
      keys.Char('2');
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.spin->GetText() == "12"; }));
      EXPECT_EQ(f.sources, (std::vector<int>{1, 1}));
      EXPECT_EQ(f.spin->GetValue(), 3);
      // Puts 12 in as the value without touching the typed text; Return then shows it as "Record
      // 12".
      f.spin->BacksetValue(12);
      keys.Char(WXK_RETURN);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.spin->GetText() == "Record 12"; }));
      EXPECT_EQ(f.sources, (std::vector<int>{1, 1, 0}));
      // ChangeValue raises no text event, so emptying the field adds no typed report.
      f.spin->Edit()->ChangeValue("");
      f.other->SetFocus();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.spin->GetText() == "Record 12"; }));
      EXPECT_EQ(f.sources.size(), 3u) << "an emptied field is filled again on leaving, without a change";
   }

   TEST(WinSpinEdit, AssignToCopiesTheControl)
   {
      SpinFrame f;
      f.spin->SetIncrement(5);
      f.spin->SetMax(100);
      f.spin->SetValue(40);
      auto *copy = new TWinSpinEdit(f.panel);
      f.spin->AssignTo(*copy);
      EXPECT_EQ(copy->GetIncrement(), 5);
      EXPECT_EQ(copy->GetMax(), 100);
      // The prefix shows that the text formatter was copied along with the value 40.
      EXPECT_EQ(copy->GetText(), "Record 40");
      EXPECT_EQ(f.sources.back(), -1);
      EXPECT_EQ(f.senders.back(), copy) << "the copied handler hears the copy";
   }
}
