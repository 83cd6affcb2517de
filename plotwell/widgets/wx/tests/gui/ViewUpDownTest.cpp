/*
 * Drives a TViewUpDown through a real frame and checks when a step moves the position, rewrites
 * the edit or is refused. The shared frame supplies the control, its edit and a panel, and the
 * handlers hung on it here record what the control reports. Each test then compares three things:
 * the position, the edit's text and the recorded events. A step needs an associated edit, so most
 * tests associate one first.
 */
#include "plotwell/widgets/wx/ViewUpDown.h"

#include "testsupport/wx/WxTestApp.h"

#include "plotwell/widgets/wx/tests/gui/EditWidgetsShots.h"

#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/UpDownArrows.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
   using Plotwell::TUDBtnType;
   using Plotwell::TViewUpDown;

   // Handlers capture this, so the tests use the frame in place and don't copy it.
   struct RecordFrame: edit_widgets::EditWithUpDown<TViewUpDown>
   {
      std::vector<TUDBtnType> clicks;
      // Counts OnChanging calls, which come before a change and can refuse it.
      int changing = 0;

      RecordFrame()
      {
         upDown->OnClick = [this](wxObject *, TUDBtnType button) { clicks.push_back(button); };
         upDown->OnChanging = [this](wxObject *, bool &) { ++changing; };
      }
   };

   TEST(ViewUpDown, StepsOneAtATimeWithinItsBoundsBeyondThirtyTwoBits)
   {
      RecordFrame f;
      f.upDown->SetAssociate(f.edit);
      f.upDown->SetMax(2147483647);
      f.upDown->SetPosition(2147483647);
      // The position already equals the maximum, so the step is dropped and no click is reported
      // either.
      f.upDown->ClickArrow(true);
      EXPECT_TRUE(f.clicks.empty());
      EXPECT_EQ(f.upDown->GetPosition(), 2147483647);

      f.upDown->SetMax(6000000000);
      f.upDown->SetIncrement(10);
      f.upDown->SetPosition(5000000000);
      EXPECT_EQ(f.edit->GetValue(), "5000000000");
      f.Click(true);
      // Click takes effect only once events are pumped, while ClickArrow below can be checked at
      // once.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return f.clicks.size() == 1; }));
      EXPECT_EQ(f.clicks[0], TUDBtnType::btNext);
      EXPECT_EQ(f.upDown->LastChange(), 1);
      EXPECT_EQ(f.edit->GetValue(), "5000000001") << "one step, whatever the increment";
      f.upDown->ClickArrow(false);
      f.upDown->ClickArrow(false);
      EXPECT_EQ(f.clicks.back(), TUDBtnType::btPrev);
      EXPECT_EQ(f.upDown->LastChange(), -1);
      // Two steps down from 5000000001 give 4999999999, again one at a time despite the increment
      // of 10.
      EXPECT_EQ(f.edit->GetValue(), "4999999999");
      edit_widgets::save_shot(*f.panel, "view-updown.png");
   }

   TEST(ViewUpDown, BacksetFiresNothingAndWritesNothing)
   {
      RecordFrame f;
      f.upDown->SetAssociate(f.edit);
      f.edit->ChangeValue("typed");
      int texts = 0;
      // ChangeValue sends no wxEVT_TEXT, so a silent rewrite would escape this counter; the text
      // comparison below catches that case.
      f.edit->Bind(wxEVT_TEXT, [&](wxCommandEvent &) { ++texts; });
      f.upDown->BacksetPosition(-7);
      EXPECT_EQ(f.upDown->GetPosition(), -7);
      EXPECT_EQ(f.edit->GetValue(), "typed");
      EXPECT_EQ(texts, 0);
      EXPECT_TRUE(f.clicks.empty());
      EXPECT_EQ(f.changing, 0);
   }

   TEST(ViewUpDown, WithoutAnEditNoStepAndRefusedChangesStay)
   {
      RecordFrame f;
      f.upDown->SetPosition(5);
      f.upDown->ClickArrow(true);
      EXPECT_EQ(f.upDown->GetPosition(), 5);
      EXPECT_TRUE(f.clicks.empty());
      f.upDown->SetAssociate(f.edit);
      // Replaces the counting handler; clearing allow is what vetoes the step.
      f.upDown->OnChanging = [](wxObject *, bool &allow) { allow = false; };
      f.upDown->ClickArrow(true);
      EXPECT_EQ(f.upDown->GetPosition(), 5);
      // The horizontal form steps past its bounds.
      f.upDown->OnChanging = nullptr;
      f.upDown->SetOrientation(Plotwell::TUDOrientation::Horizontal);
      f.upDown->SetMax(5);
      f.upDown->ClickArrow(true);
      EXPECT_EQ(f.upDown->GetPosition(), 6);
      // The single entry also proves that the two earlier clicks, without an edit and refused,
      // reported nothing.
      EXPECT_EQ(f.clicks, std::vector<TUDBtnType>{TUDBtnType::btNext});
   }

   TEST(ViewUpDown, OneEditOneUpDownANumberEditTakesTheValue)
   {
      RecordFrame f;
      auto *number = new Plotwell::TQelNumberEdit(f.panel);
      // Set before associating, so the checks below show that association itself pushes 42 into
      // the edit.
      f.upDown->SetPosition(42);
      f.upDown->SetAssociate(number);
      EXPECT_EQ(number->Value(), 42);
      EXPECT_EQ(number->getText(), "42");
      auto *second = new TViewUpDown(f.panel);
      // The number edit already belongs to the first control, and a second TViewUpDown may not
      // claim it.
      EXPECT_THROW(second->SetAssociate(number), std::invalid_argument);
      // Another kind of up-down on the same edit is no conflict.
      wxSize const before = second->GetSize();
      second->SetOrientation(Plotwell::TUDOrientation::Horizontal);
      // Turning the control swaps its width and height.
      EXPECT_EQ(second->GetSize(), wxSize(before.y, before.x));
   }
}
