/*
 * Paints the gradient panel, the transparent label and the group box in a real frame and reads
 * pixels back from pictures of them. The fixture shows a black-to-white panel in a 300 by 120
 * frame, and painted() repaints a window before taking its picture. Gradients are drawn only after
 * StartGradientSupport, a switch that lies outside the panel, so the fixture resets it after each
 * test.
 */
#include "plotwell/widgets/wx/GradientGroupBox.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>

namespace
{
   using namespace Plotwell;

   // The channels are kept as int so that near() can subtract them without wrapping around.
   struct Rgb
   {
      int r, g, b;
   };
   Rgb pixel(wxImage const &image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }
   // Each channel has to be within the tolerance by itself: with 12, a 128 matches 140 but not
   // 141. This leaves room for dithering and for rows slightly inside a gradient's end.
   bool near(Rgb a, Rgb b, int tolerance = 12)
   {
      return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
   }

   struct PanelTest: ::testing::Test
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Strip")};
      // The panel is the frame's child and is destroyed with it. It must be declared after the
      // frame, which it needs as its parent.
      TGradientPanel *panel = new TGradientPanel(frame.get());

      PanelTest()
      {
         // The plain colour is a middle grey, 128 in each channel, so it cannot be mistaken for
         // either end of the gradient.
         panel->SetColor(0x808080);
         panel->SetStartColor(Chart::clBlack);
         panel->SetStopColor(Chart::clWhite);
         frame->SetClientSize(300, 120);
         frame->Show();
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return frame->IsShownOnScreen(); }));
      }
      // Without the reset, a test that starts gradient support would change what the next one sees
      // before starting it.
      ~PanelTest() override { ResetGradientSupport(); }

      wxImage painted(wxWindow &w)
      {
         // Refresh only marks the window as needing paint; Update paints it now. The picture must
         // come after both, or it could show the old state.
         w.Refresh();
         w.Update();
         testsupport::pump_wx();
         return testsupport::client_picture(w);
      }
   };

   TEST_F(PanelTest, PlainUntilGradientSupportStartsThenTopToBottom)
   {
      EXPECT_FALSE(panel->UseGDIPlus());
      wxImage image = painted(*panel);
      // The samples are taken one row in from the top and from the bottom, which keeps them off
      // the very edge.
      int const bottom = image.GetHeight() - 2;
      EXPECT_TRUE(near(pixel(image, 150, 1), {128, 128, 128}));
      EXPECT_TRUE(near(pixel(image, 150, bottom), {128, 128, 128}));

      StartGradientSupport();
      image = painted(*panel);
      EXPECT_TRUE(near(pixel(image, 150, 1), {0, 0, 0}, 20)) << "the start colour at the top";
      EXPECT_TRUE(near(pixel(image, 150, bottom), {255, 255, 255}, 20));

      // This way of painting turns the gradient round: white is now at the top and black at the
      // bottom.
      panel->SetUseGDIPlus(true);
      image = painted(*panel);
      EXPECT_TRUE(near(pixel(image, 150, 1), {255, 255, 255}, 20)) << "the brush runs from the stop colour";
      EXPECT_TRUE(near(pixel(image, 150, bottom), {0, 0, 0}, 20));
      // The stored colours are not exchanged, only the painting is. Black and white come back with
      // a fully opaque alpha byte in front.
      EXPECT_EQ(panel->GPStartColor(), 0xFF000000u);
      EXPECT_EQ(panel->GPStopColor(), 0xFFFFFFFFu);
   }

   TEST_F(PanelTest, ANewDesktopStyleGivesTheThemesColoursBack)
   {
      EXPECT_EQ(panel->StartColor(), Chart::clBlack);
      // The event is sent by hand, as if the desktop's colours had changed. The black and white
      // set by the fixture must then give way to the system colours.
      wxSysColourChangedEvent changed;
      changed.SetEventObject(panel);
      panel->ProcessWindowEvent(changed);
      EXPECT_EQ(panel->StartColor(), Chart::clBtnHighlight);
      EXPECT_EQ(panel->MidColor(), Chart::clBtnFace);
      EXPECT_EQ(panel->StopColor(), Chart::clBtnShadow);
   }

   TEST_F(PanelTest, ATransparentLabelShowsThePanelThroughItself)
   {
      StartGradientSupport();
      auto *label = new TTransparentLabel(panel, wxID_ANY, "Graph Width", wxPoint(10, 60));
      auto *opaque = new TTransparentLabel(panel, wxID_ANY, "Opaque", wxPoint(150, 60));
      opaque->Transparent = false;
      // Red is in the low byte of this colour value, so 0x0000FF is painted as 255, 0, 0.
      opaque->Color = 0x0000FF;
      EXPECT_GE(label->GetSize().GetWidth(), label->GetBestSize().GetWidth());
      wxImage const under = painted(*panel);
      wxImage const shown = painted(*label);
      wxImage const red = painted(*opaque);
      // A corner of the label, away from its text, is the panel's colour there.
      wxPoint const corner(label->GetSize().GetWidth() - 1, label->GetSize().GetHeight() - 1);
      // The label sits at 10, 60 in the panel, so that offset turns a point in the label into the
      // panel point beneath it.
      EXPECT_TRUE(near(pixel(shown, corner.x, corner.y), pixel(under, 10 + corner.x, 60 + corner.y), 24));
      EXPECT_TRUE(near(pixel(red, 0, 0), {255, 0, 0}, 4));
   }

   TEST_F(PanelTest, AWrappedLabelWithAnEllipsisIsCutToItsHeight)
   {
      auto *label = new TTransparentLabel(panel, wxID_ANY, "the quick brown fox jumps over the lazy dog again and again",
         wxPoint(0, 0), wxSize(90, 10));
      label->WordWrap = true;
      label->AutoSize = false;
      wxClientDC dc(label);
      // DrawnText measures with the given context, so the context needs the label's own font for
      // the line breaks to match.
      dc.SetFont(label->GetFont());
      // No ellipsis is set yet, so the text is wrapped to 90 pixels and keeps all its lines,
      // although the label is only 10 high.
      wxString const whole = label->DrawnText(dc, 90);
      EXPECT_GT(dc.GetMultiLineTextExtent(whole).GetHeight(), dc.GetCharHeight()) << "wrapped, not yet cut";
      label->EllipsisPosition = TTransparentLabel::TEllipsisPosition::End;
      wxString const cut = label->DrawnText(dc, 90);
      EXPECT_TRUE(cut.EndsWith("...")) << cut;
      // With the ellipsis at the end, only as much as fits the height is kept, which here is one
      // line.
      EXPECT_LE(dc.GetMultiLineTextExtent(cut).GetHeight(), dc.GetCharHeight()) << cut;
      label->WordWrap = false;
      EXPECT_LE(dc.GetTextExtent(label->DrawnText(dc, 90)).GetWidth(), 90) << "one line, ellipsized";
   }

   TEST_F(PanelTest, AGroupBoxWithoutCaptionHasNoFrame)
   {
      auto *box = new TGradientGroupbox(panel, wxID_ANY, "", wxPoint(0, 0), wxSize(120, 80));
      wxImage image = painted(*box);
      // The right edge is sampled at half height, well below the caption at the top, so only the
      // frame's line can be black there.
      int const mid = image.GetHeight() / 2;
      EXPECT_FALSE(near(pixel(image, image.GetWidth() - 2, mid), {0, 0, 0}, 30));
      box->SetLabel("Options");
      image = painted(*box);
      EXPECT_TRUE(near(pixel(image, image.GetWidth() - 2, mid), {0, 0, 0}, 4)) << "the black etched line";
   }

   TEST_F(PanelTest, Screenshot)
   {
      StartGradientSupport();
      panel->UseFormColours();
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      auto *box = new TGradientGroupbox(panel, wxID_ANY, "X-Axis Mode");
      auto *inside = new wxBoxSizer(wxVERTICAL);
      // The spacer keeps the check box below the caption, which the group box draws inside its own
      // area.
      inside->AddSpacer(box->CaptionHeight() + 4);
      inside->Add(new wxCheckBox(box, wxID_ANY, "Time scrolling"), 0, wxALL, 6);
      box->SetSizer(inside);
      auto *label = new TTransparentLabel(panel, wxID_ANY, "&Graph Width");
      auto *off = new TTransparentLabel(panel, wxID_ANY, "Disabled");
      off->Disable();
      row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
      row->Add(off, 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
      row->Add(box, 0, wxEXPAND | wxALL, 8);
      panel->SetSizer(row);
      // The frame takes its size from the panel's sizer, so this has to come after all the
      // controls are added.
      frame->SetClientSize(panel->GetBestSize());
      frame->Layout();
      EXPECT_GE(label->GetSize().GetWidth(), label->GetBestSize().GetWidth());
      frame->Refresh();
      frame->Update();
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(300));
      wxInitAllImageHandlers();
      wxFileName::Mkdir(WIDGETS_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(testsupport::client_picture(*panel).SaveFile(
         wxString(WIDGETS_SCREENSHOT_DIR) + "/gradient-panel.png", wxBITMAP_TYPE_PNG));
   }
}
