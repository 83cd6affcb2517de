/*
 * Checks the up-down control: stepping and wrapping, its link with an associated edit, and its
 * orientation. UpDownFrame shows a text control and an up-down side by side but leaves them
 * unlinked, so each test sets the range and the association it needs. The first test clicks with a
 * simulated mouse and waits for the events; the others call the control directly and can compare
 * at once. Position and text are kept in step both ways, with the text read back as the start of
 * the next step.
 */
#include "plotwell/widgets/wx/QelUpDown.h"

#include "testsupport/wx/WxTestApp.h"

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
   using Plotwell::TQelUpDown;
   using Plotwell::TUDBtnType;

   // The frame comes first because the panel needs it as parent, and the panel comes before its
   // two children. The children belong to their parents and go when the frame is closed.
   struct UpDownFrame
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Up-down")};
      wxPanel *panel = new wxPanel(frame.get());
      wxTextCtrl *edit = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(80, -1));
      TQelUpDown *upDown = new TQelUpDown(panel);

      UpDownFrame()
      {
         if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
         auto *row = new wxBoxSizer(wxHORIZONTAL);
         row->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
         row->Add(upDown, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
         panel->SetSizerAndFit(row);
         frame->SetClientSize(panel->GetBestSize());
         frame->Show();
         // The window must be on screen before its arrows are clicked, as the mouse is aimed at
         // real screen positions.
         testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); });
         testsupport::pump_wx();
      }

      void Click(bool up)
      {
         wxUIActionSimulator mouse;
         auto *arrows = upDown->Arrows();
         // The arrow's point is relative to the arrows' own window, while the simulator takes
         // screen coordinates.
         mouse.MouseMove(arrows->ClientToScreen(arrows->ArrowPoint(up)));
         // Lets the move be handled first, so that the arrow already has the pointer over it when
         // the click comes.
         testsupport::pump_wx();
         mouse.MouseClick();
      }
   };

   TEST(QelUpDown, ClickedPastTheTopWrapsToZeroAsNext)
   {
      UpDownFrame f;
      std::vector<TUDBtnType> clicks;
      f.upDown->OnClick = [&](wxObject *, TUDBtnType button) { clicks.push_back(button); };
      f.upDown->SetMin(0);
      f.upDown->SetMax(10);
      f.upDown->SetWrap(true);
      f.upDown->SetAssociate(f.edit);
      // Setting the position also writes it into the associated edit, and no click is reported for
      // it.
      f.upDown->SetPosition(9);
      EXPECT_EQ(f.edit->GetValue(), "9");

      f.Click(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return clicks.size() == 1; }));
      EXPECT_EQ(f.edit->GetValue(), "10");
      f.Click(true);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return clicks.size() == 2; }));
      // With 10 as the top and wrapping on, the step up from 10 gives 0. The button reported is
      // the arrow that was pressed, so it is btNext although the number went down.
      EXPECT_EQ(clicks[1], TUDBtnType::btNext);
      EXPECT_EQ(f.edit->GetValue(), "0");
      EXPECT_EQ(f.upDown->GetPosition(), 0);
      f.Click(false);
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return clicks.size() == 3; }));
      // The other direction wraps in the same way, from 0 to 10, and is reported as btPrev.
      EXPECT_EQ(clicks[2], TUDBtnType::btPrev);
      EXPECT_EQ(f.edit->GetValue(), "10");
      testsupport::pump_wx();
      testsupport::screen_picture(*f.frame).SaveFile(std::string(WIDGETS_SCREENSHOT_DIR) + "/qel-updown.png",
                                                     wxBITMAP_TYPE_PNG);
   }

   TEST(QelUpDown, TypedNumberIsWhereTheNextStepStartsAndChangingMayRefuse)
   {
      UpDownFrame f;
      f.upDown->SetMax(1000);
      f.upDown->SetAssociate(f.edit);
      // Reads as 1234, which is above the maximum of 1000, so the position stays at 0 while the
      // text is left alone.
      f.edit->SetValue("1,234");
      EXPECT_EQ(f.upDown->GetPosition(), 0) << "out of range: the arrows keep their own";
      // 998 is in range, so the next step starts there and not from the position of 0: the two
      // clicks give 999 and then 1,000.
      f.edit->SetValue("998");
      f.upDown->ClickArrow(true);
      EXPECT_EQ(f.edit->GetValue(), "999");
      f.upDown->ClickArrow(true);
      EXPECT_EQ(f.edit->GetValue(), "1,000") << "thousands separated by default";
      // The handler refuses by clearing the flag it gets by reference. The step down from 1000
      // would give 999, but the position must not move.
      f.upDown->OnChanging = [](wxObject *, bool &allow) { allow = false; };
      f.upDown->ClickArrow(false);
      EXPECT_EQ(f.upDown->GetPosition(), 1000);
   }

   TEST(QelUpDown, OneEditTakesOneUpDown)
   {
      UpDownFrame f;
      f.upDown->SetAssociate(f.edit);
      // The panel owns the second up-down, so it needs no delete even though its association
      // fails.
      auto *second = new TQelUpDown(f.panel);
      try
      {
         second->SetAssociate(f.edit);
         // Reached only if the call above accepted the edit, which would leave two up-downs
         // writing into the same text.
         FAIL() << "no exception";
      }
      catch(std::invalid_argument const &e)
      {
         EXPECT_STREQ(e.what(), "sUDAssociated");
      }
      // The refused call must leave no half-made link behind.
      EXPECT_EQ(second->GetAssociate(), nullptr);
      // Another up-down is no associate.
      second->SetAssociate(f.upDown);
      EXPECT_EQ(second->GetAssociate(), nullptr);
      // The edit's going leaves no associate behind.
      f.edit->Destroy();
      // A child window is deleted by Destroy at once, so the up-down must have let go of it
      // already. The edit's pointer in the frame is dead from here on and must not be used.
      EXPECT_EQ(f.upDown->GetAssociate(), nullptr);
   }

   TEST(QelUpDown, OrientationSwapsWidthAndHeight)
   {
      UpDownFrame f;
      // Copied before the change, because the expected size is this one with its sides exchanged:
      // 17 by 25 would become 25 by 17.
      wxSize const vertical = f.upDown->GetSize();
      f.upDown->SetOrientation(Plotwell::TUDOrientation::Horizontal);
      EXPECT_EQ(f.upDown->GetSize(), wxSize(vertical.y, vertical.x));
      EXPECT_FALSE(f.upDown->Arrows()->IsVertical());
   }
}
