/*
 * Runs the gradient editor as a modal dialog on the fixture's gradient and checks the controls
 * while it is open and the gradient after OK or Cancel. Handlers queued on modal play the user,
 * and replies queued on dialogs answer the colour dialog; both must be queued before the call or
 * click that needs them. Edits show in the gradient while the editor is still open, so Cancel has
 * to put values back, which is checked against a copy. The button that links to a gradient and
 * opens the editor is tested the same way.
 */
#include "plotwell/widgets/wx/GradientEditor.h"

#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;
   using Chart::GradientDirection;

   // Setting a check box by program sends no event, so the event follows by hand. The order
   // matters, because the handler reads the new value from the box.
   void toggle(wxCheckBox *box, bool value)
   {
      box->SetValue(value);
      click(box, wxEVT_CHECKBOX);
   }

   // Whether the button's face shows anything of its symbol.
   bool draws_symbol(wxButton const &button)
   {
      // A button without a valid bitmap counts as showing nothing.
      wxBitmap const bitmap = button.GetBitmap();
      if(!bitmap.IsOk())
         return false;
      wxImage const image = bitmap.ConvertToImage();
      // Without an alpha channel there is no transparency to look at, so the symbol is taken as
      // drawn.
      if(!image.HasAlpha())
         return true;
      // The alpha data holds one byte per pixel, so width times height marks its end. A single
      // pixel that is not fully transparent is enough.
      unsigned char const *const alpha = image.GetAlpha();
      return std::any_of(alpha, alpha + image.GetWidth() * image.GetHeight(),
         [](unsigned char a) { return a != wxIMAGE_ALPHA_TRANSPARENT; });
   }

   TGradientEditor &editor_of(wxDialog &dialog)
   {
      auto *editor = dynamic_cast<TGradientEditor *>(&dialog);
      EXPECT_NE(editor, nullptr);
      return *editor;
   }

   // An accepted reply for the colour dialog, with the parts in red, green, blue order:
   // colour(255, 0, 0) reaches the gradient as Chart::clRed.
   testsupport::DialogAnswers::Reply colour(unsigned char r, unsigned char g, unsigned char b)
   {
      testsupport::DialogAnswers::Reply reply;
      reply.Accepted = true;
      reply.Colour = wxColour(r, g, b);
      return reply;
   }

   struct GradientEditorTest: ::testing::Test
   {
      Chart::Gradient g;
      Chart::Gradient before;
      testsupport::ModalAnswers modal;
      testsupport::DialogAnswers dialogs;

      void SetUp() override
      {
         // The colours, balance and radial offset all differ, so a value restored into the wrong
         // property would be noticed.
         g.Visible = true;
         g.StartColor = 0x102030;
         g.MidColor = 0x405060;
         g.EndColor = 0x708090;
         g.Balance = 30;
         g.RadialX = 12;
         // The copy is taken last, to hold the values set above. A test that changes g before
         // opening the editor makes this copy stale.
         before.Assign(g);
      }

      // Compares these eight values one by one; nothing else about the gradient is covered.
      bool same_as_before() const
      {
         return g.Visible.Get() == before.Visible.Get() && g.StartColor.Get() == before.StartColor.Get() &&
            g.MidColor.Get() == before.MidColor.Get() && g.EndColor.Get() == before.EndColor.Get() &&
            g.Direction.Get() == before.Direction.Get() && g.Balance.Get() == before.Balance.Get() &&
            g.RadialX.Get() == before.RadialX.Get() && g.RadialY.Get() == before.RadialY.Get();
      }
   };

   TEST_F(GradientEditorTest, CancelAfterColourChangesRestoresExactly)
   {
      // Clicking BStart opens the colour dialog inside the click, so its answer has to be waiting
      // by then.
      dialogs.Expect(testsupport::DialogAnswers::Kind::Colour, colour(255, 0, 0));
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         EXPECT_EQ(e.PageControl->GetSelection(), 1) << "the Colors page comes first";
         EXPECT_EQ(e.GetTitle(), "Gradient Editor");
         click(e.BStart);
         // The chosen colour is in the edited gradient at once, before OK.
         EXPECT_EQ(e.TheGradient().StartColor.Get(), Chart::clRed);
         // Swap, middle, preset and direction are changed on top of the colour, so Cancel has to
         // undo edits of several kinds. The preset is undone here too, because the other edits
         // have marked the gradient as modified.
         click(e.BSwap);
         toggle(e.CBMid, true);
         e.PickPreset(0);
         e.PickDirection(7);
         EXPECT_TRUE(e.IModified());
         click(e.BCancel);
      });
      int signals = 0;
      auto watch = g.OnChange([&] { ++signals; });
      EXPECT_FALSE(EditTeeGradient(nullptr, g));
      EXPECT_TRUE(same_as_before());
      // Without this check an editor that never touched g would pass the comparison as well.
      EXPECT_GT(signals, 0);
   }

   // Picking a preset does not count as a modification, so IModified stays false and Cancel leaves
   // the preset's values in place. Compare the test above, where other edits make Cancel restore
   // everything.
   TEST_F(GradientEditorTest, APresetAloneSurvivesCancel)
   {
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         ASSERT_EQ(e.Gallery->GetCount(), 17u);
         // The preset is looked up by its exact name, case included, so the test does not depend
         // on its position in the list.
         int const sea = e.Gallery->FindString("Sea", true);
         ASSERT_NE(sea, wxNOT_FOUND);
         e.Gallery->SetSelection(sea);
         // Selecting by program is silent, so the list event is what applies the preset.
         click(e.Gallery, wxEVT_LISTBOX);
         EXPECT_FALSE(e.IModified());
         EXPECT_EQ(e.CBDirection->GetSelection(), 1) << "the controls follow the preset";
         click(e.BCancel);
      });
      EXPECT_FALSE(EditTeeGradient(nullptr, g));
      EXPECT_EQ(g.StartColor.Get(), 0xFFFF80u);
      EXPECT_EQ(g.MidColor.Get(), 0xFF8080u);
      EXPECT_EQ(g.EndColor.Get(), 0x800000u);
      EXPECT_EQ(g.Balance.Get(), 55);
      EXPECT_EQ(g.Direction.Get(), GradientDirection::BottomTop);
   }

   TEST_F(GradientEditorTest, OnlyStartHidesEndAndSwapAndKeepsTheColoursOfAnInvisibleGradientEnabled)
   {
      // Invisible and radial are the two states that disable colour controls in the full editor,
      // the first for BStart and the second for BMid. Here both are set and the controls must
      // still be enabled.
      g.Visible = false;
      g.Direction = GradientDirection::Radial;
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         EXPECT_FALSE(e.BEnd->IsShown());
         EXPECT_FALSE(e.BSwap->IsShown());
         EXPECT_TRUE(e.BStart->IsEnabled());
         EXPECT_TRUE(e.BMid->IsEnabled());
         EXPECT_TRUE(e.CBMid->IsEnabled());
         EXPECT_TRUE(e.CBDirection->IsEnabled());
         EXPECT_FALSE(e.CBVisible->IsShown()) << "hideVisible";
         click(e.BOk);
      });
      // The two flags ask for the start colour alone and for a hidden Visible check box. The test
      // owns this editor and shows it itself, instead of going through EditTeeGradient.
      std::unique_ptr<TGradientEditor> editor(CreateGradientEditor(nullptr, g, true, true));
      EXPECT_EQ(editor->ShowModal(), wxID_OK);
   }

   TEST_F(GradientEditorTest, TheChecksFollowVisibilityAndDirection)
   {
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         EXPECT_TRUE(e.BEnd->IsShown());
         EXPECT_TRUE(e.BMid->IsEnabled());
         // The slider is off for the direction the gradient starts with and comes on once Radial
         // is picked below.
         EXPECT_FALSE(e.TrackBar1->IsEnabled());
         // A click on the gallery's "Radial" chart.
         Chart::ChartWindow *radial = e.Directions[7];
         EXPECT_EQ(radial->GetToolTipText(), "Radial");
         // The direction charts are on page 3, which must be up before the chart can be on the
         // screen and be clicked.
         e.PageControl->SetSelection(3);
         ASSERT_TRUE(testsupport::pump_wx_until([radial] { return radial->IsShownOnScreen(); }));
         // A click is a press followed by a release, with the left button reported as down only
         // during the press. The events are processed at once, so the results can be checked right
         // after the loop.
         for(wxEventType type: {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
         {
            wxMouseEvent mouse(type);
            mouse.SetPosition(wxPoint(20, 20));
            mouse.SetLeftDown(type == wxEVT_LEFT_DOWN);
            mouse.SetEventObject(radial);
            radial->ProcessWindowEvent(mouse);
         }
         EXPECT_TRUE(e.IModified());
         EXPECT_EQ(e.CBDirection->GetSelection(), 7);
         EXPECT_EQ(e.SelectedDirection(), 7);
         EXPECT_FALSE(e.BMid->IsEnabled());
         EXPECT_TRUE(e.TrackBar1->IsEnabled());
         // Now the direction is changed from the choice instead of the gallery. Entry 2 is
         // LeftRight, which is not radial, so the middle colour can be used again.
         e.CBDirection->SetSelection(2);
         click(e.CBDirection, wxEVT_CHOICE);
         EXPECT_EQ(e.SelectedDirection(), 2);
         EXPECT_TRUE(e.BMid->IsEnabled());
         // Turning the gradient off disables the start button and the presets as well.
         toggle(e.CBVisible, false);
         EXPECT_FALSE(e.BStart->IsEnabled());
         EXPECT_FALSE(e.Gallery->IsEnabled());
         click(e.BOk);
      });
      EXPECT_TRUE(EditTeeGradient(nullptr, g));
      EXPECT_FALSE(g.Visible.Get());
      EXPECT_EQ(g.Direction.Get(), GradientDirection::LeftRight);
   }

   TEST_F(GradientEditorTest, NoMiddleUncheckedWithoutAMiddleGivesWhite)
   {
      // With clNone as the middle colour the "no middle" box starts checked. Unchecking it needs a
      // real colour to show, and there is no earlier one to bring back, so white is used.
      g.MidColor = Chart::clNone;
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         EXPECT_TRUE(e.CBMid->GetValue());
         toggle(e.CBMid, false);
         EXPECT_EQ(e.BMid->Colour(), Chart::clWhite);
         click(e.BOk);
      });
      EXPECT_TRUE(EditTeeGradient(nullptr, g));
      EXPECT_EQ(g.MidColor.Get(), Chart::clWhite);
   }

   TEST_F(GradientEditorTest, TheLinkedButtonOpensTheEditorAndReportsItsClickAfterOK)
   {
      // The frame is the button's parent and destroys it, which is why the button is a plain
      // pointer.
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "Button"));
      auto *button = new TButtonGradient(frame.get(), wxID_ANY, "Gradient...");
      int clicks = 0;
      button->OnClick = [&](TButtonGradient &) { ++clicks; };
      button->Click();   // unlinked: nothing opens
      button->LinkGradient(&g);
      // The handlers are used in order: the first click is answered with Cancel and the second
      // with OK. OnClick must therefore run only after the second, taking the count from 0 to 1.
      modal.Expect([button](wxDialog &dialog) {
         EXPECT_EQ(button->Editor(), &dialog);
         click(editor_of(dialog).BCancel);
      });
      modal.Expect([button](wxDialog &dialog) {
         EXPECT_EQ(button->Editor(), &dialog);
         click(editor_of(dialog).BOk);
      });
      button->Click();
      EXPECT_EQ(clicks, 0);
      button->Click();
      EXPECT_EQ(clicks, 1);
      // The button knows its editor only while the dialog is open; once it has closed, the pointer
      // must be null again.
      EXPECT_EQ(button->Editor(), nullptr);
      EXPECT_TRUE(draws_symbol(*button));
      {
         // Taking the face away again is no work for the toolkit to refuse.
         testsupport::ToolkitComplaints complaints;
         button->Disable();
         EXPECT_FALSE(draws_symbol(*button)) << "nothing drawn on a disabled button";
         button->Enable();
         EXPECT_TRUE(draws_symbol(*button));
         button->LinkGradient(nullptr);
         EXPECT_FALSE(draws_symbol(*button)) << "nothing drawn on an unlinked button";
         // Any complaint the toolkit raised while the symbol was removed and put back would be
         // listed here.
         EXPECT_EQ(complaints.lines(), std::vector<std::string>());
      }
   }

   // The editor as the user sees it, one picture per page.
   TEST_F(GradientEditorTest, Screenshots)
   {
      // The direction is set to a known value so that a preset applied by accident would show as a
      // change in the loop below.
      g.Direction = GradientDirection::FromCenter;
      modal.Expect([](wxDialog &dialog) {
         TGradientEditor &e = editor_of(dialog);
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return e.IsShownOnScreen(); }));
         wxSize const best = e.GetSizer()->GetMinSize();
         EXPECT_GE(e.GetClientSize().GetWidth(), best.GetWidth());
         EXPECT_GE(e.GetClientSize().GetHeight(), best.GetHeight());
         wxInitAllImageHandlers();
         wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         // The names are in the order of the notebook's pages, so page 1 is saved as colors.
         char const *const names[] = {"default", "colors", "options", "directions"};
         for(int page = 0; page < 4; ++page)
         {
            e.PageControl->SetSelection(static_cast<std::size_t>(page));
            e.Refresh();
            e.Update();
            // The condition never holds, so events are handled for the full 200 milliseconds
            // before the picture is taken.
            testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(200));
            // The list takes the focus as its page comes up: no preset is picked.
            EXPECT_EQ(e.TheGradient().Direction.Get(), GradientDirection::FromCenter);
            EXPECT_FALSE(e.IModified());
            // The charts paint only once their page has been up, so their paint counts are checked
            // on that page.
            if(page == 3)
            {
               for(Chart::ChartWindow *chart: e.Directions)
                  EXPECT_GT(chart->PaintCount(), 0u);
            }
            if(page == 0)
            {
               EXPECT_GT(e.Preview->PaintCount(), 0u);
            }
            EXPECT_TRUE(testsupport::client_picture(e).SaveFile(
               wxString(WIDGETS_SCREENSHOT_DIR) + "/gradient-editor-" + names[page] + ".png", wxBITMAP_TYPE_PNG));
         }
         click(e.BOk);
      });
      EXPECT_TRUE(EditTeeGradient(nullptr, g));
   }
}
