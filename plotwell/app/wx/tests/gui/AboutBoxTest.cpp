// The about box as Help > About shows it: its lines from the test
// program's version record, which is the program's own.
#include "plotwell/app/wx/AboutBox.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"

#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/VersionRecord.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include "testsupport/plotwell/ScopedLanguage.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   std::string Text(wxWindow const *line) { return line->GetLabel().utf8_string(); }

   // Collects the T's under the window depth first, a child before its own descendants. The window
   // itself is not among them.
   template <class T>
   std::vector<T *> Below(wxWindow *window)
   {
      std::vector<T *> found;
      for(wxWindow *child: window->GetChildren())
      {
         if(auto *const one = dynamic_cast<T *>(child))
            found.push_back(one);
         std::vector<T *> const deeper = Below<T>(child);
         found.insert(found.end(), deeper.begin(), deeper.end());
      }
      return found;
   }

   // A box over an otherwise empty owner frame. The owner is declared before the box, so it is
   // there when the box is made and outlives it.
   struct AboutBoxTest: ::testing::Test
   {
      testsupport::plotwell::TraceChannels channels;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> owner{new wxFrame(nullptr, wxID_ANY, "owner")};
      std::unique_ptr<TQelAboutBox> box;

      AboutBoxTest()
      {
         // Making a box starts the gradients, so their state is cleared first and no earlier
         // test's start is carried over.
         ResetGradientSupport();
         box = std::make_unique<TQelAboutBox>(owner.get());
      }
      ~AboutBoxTest() override
      {
         // The box goes while its owner still stands. The settings are put back afterwards because
         // tests change them for the whole program, as the one with the decimal comma does.
         box.reset();
         ResetFormatSettings();
         ResetGradientSupport();
      }

      TFormAboutBox &Form() { return *box->FormAboutBox(); }

      // Shows the box; the check runs while it is up, then OK ends it.
      void WhileShown(std::function<void(TFormAboutBox &)> check)
      {
         testsupport::ModalAnswers answers;
         // Queued before Execute, which returns only once the dialog has ended: the check and the
         // click on OK run from inside that call.
         answers.Expect([this, check](wxDialog &) {
            ASSERT_TRUE(testsupport::pump_wx_until([this] { return Form().IsShownOnScreen(); }));
            check(Form());
            testsupport::click(Form().BtnOK);
         });
         EXPECT_EQ(box->Execute(), wxID_OK);
      }
   };

   TEST_F(AboutBoxTest, OneCentredDefaultOKUnderTheProgramsLines)
   {
      WhileShown([](TFormAboutBox &form) {
         EXPECT_EQ(form.GetTitle(), "About");
         EXPECT_TRUE(form.HasFlag(wxFRAME_TOOL_WINDOW));
         EXPECT_FALSE(form.HasFlag(wxRESIZE_BORDER));
         std::vector<wxButton *> const buttons = Below<wxButton>(&form);
         ASSERT_EQ(buttons.size(), 1u);
         EXPECT_EQ(buttons[0], form.BtnOK);
         EXPECT_EQ(form.BtnOK->GetLabel(), "OK");
         EXPECT_EQ(form.GetDefaultItem(), form.BtnOK);
         wxRect const ok = form.BtnOK->GetRect();
         int const width = form.GetClientSize().GetWidth();
         // One pixel of play, for the halves of an odd width are cut off.
         EXPECT_NEAR(ok.x, (width - ok.width) / 2, 1);
         // GetBottom is the last pixel row inside the button, hence the 1. A button at y 200 and
         // 23 high has its bottom at 222, so the client area would be 223 + 12 + 15 = 250 high.
         EXPECT_EQ(form.GetClientSize().GetHeight(), ok.GetBottom() + 1 + 12 + 15);

         EXPECT_EQ(Text(form.LblProduct), "Plotwell 4.2");
         EXPECT_EQ(Text(form.LblFileVersion), "Build 4.2.0.0");
         EXPECT_EQ(Text(form.LblCopyright), "Copyright Brenmoor Instruments");
         EXPECT_FALSE(form.LblAdditional->IsShown());
         EXPECT_EQ(Text(form.LblServerVersion), "");
         EXPECT_TRUE(form.LblServerVersion->IsShown()) << "an empty line that keeps its height";
         EXPECT_GT(form.LblServerVersion->GetSize().GetHeight(), 0);
         EXPECT_FALSE(form.LblWebsite->IsShown()) << "the build names no web site";

         // Lines in Arial at 11 pixels, the product line at 19, bold italic;
         // none narrower than its text; the text 8 pixels right of the icon.
         EXPECT_EQ(form.LblProduct->GetFont().GetPixelSize().GetHeight(), 19);
         EXPECT_EQ(form.LblProduct->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
         EXPECT_EQ(form.LblProduct->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
         EXPECT_EQ(form.LblCopyright->GetFont().GetPixelSize().GetHeight(), 11);
         EXPECT_EQ(form.LblCopyright->GetFont().GetFaceName(), "Arial");
         for(wxStaticText *line: {form.LblProduct, form.LblFileVersion, form.LblCopyright})
         {
            // Drops the cached best size, so that the next line compares against the text measured
            // afresh and not against an earlier measurement.
            line->InvalidateBestSize();
            EXPECT_GE(line->GetSize().GetWidth(), line->GetBestSize().GetWidth()) << Text(line);
            // GetRight is inclusive as well: an icon at x 10 and 96 wide ends at 105, and the text
            // starts at 114.
            EXPECT_EQ(line->GetPosition().x, form.IcoImage->GetRect().GetRight() + 1 + 8);
         }
         EXPECT_EQ(form.LblProduct->GetPosition().y, 129);
         EXPECT_EQ(form.IcoImage->GetPosition().y, 129);
         EXPECT_EQ(form.IcoImage->GetSize(), wxSize(96, 96));
         EXPECT_EQ(form.IcoImage->GetBitmap().GetSize(), wxSize(96, 96));
         EXPECT_GE(form.GetClientSize().GetWidth(), TFormAboutBox::PictureWidth);

         // Centred on the screen (the window manager may have its say by a
         // frame's width).
         wxRect const screen = wxDisplay(&form).GetGeometry();
         wxRect const at = form.GetScreenRect();
         EXPECT_NEAR(at.x + at.width / 2, screen.x + screen.width / 2, 12);
         EXPECT_NEAR(at.y + at.height / 2, screen.y + screen.height / 2, 40);
      });
   }

   TEST_F(AboutBoxTest, CentredOnTheMainWindowWhenAskedSo)
   {
      // The screen's top left quarter: far from the screen's centre.
      wxRect const screen = wxDisplay(0u).GetGeometry();
      // On a screen of 1920 by 1080 the owner's centre is at 480, 270 and the screen's at 960,
      // 540. A box centred on the screen would miss the tolerances of 12 and 40 by far.
      owner->SetSize(screen.x, screen.y, screen.width / 2, screen.height / 2);
      owner->Show();
      // The frame has to be the application's top window while the box is shown, as that is what
      // stands for the main window here.
      wxTheApp->SetTopWindow(owner.get());
      box->FormPosition = fpMainFormCenter;
      // The toolkit's idea of the frames' borders, which a window manager of
      // an earlier test left, has its say.
      WhileShown([this](TFormAboutBox &form) {
         wxRect const main = owner->GetScreenRect();
         wxRect const at = form.GetScreenRect();
         EXPECT_NEAR(at.x + at.width / 2, main.x + main.width / 2, 12);
         EXPECT_NEAR(at.y + at.height / 2, main.y + main.height / 2, 40);
      });
      // Taken back before the fixture closes the owner, so that the application does not go on
      // naming a frame that is gone.
      wxTheApp->SetTopWindow(nullptr);
   }

   TEST_F(AboutBoxTest, AnEmptyAddressHidesTheLinkAndOKMovesUpByItsHeightAnd12)
   {
      box->SetWebSiteAddress("https://example.invalid/plotwell");
      // The form can be measured without being shown: a new address lays it out at once, and the
      // positions below are read straight after the call.
      TFormAboutBox &form = Form();
      ASSERT_TRUE(form.LblWebsite->IsShown());
      EXPECT_EQ(Text(form.LblWebsite), "https://example.invalid/plotwell");
      EXPECT_EQ(form.LblWebsite->GetPosition().y, form.LblCopyright->GetRect().GetBottom() + 1 + 3);
      // Measured while the link is visible; these values are what the layout without it is
      // compared with.
      int const linkHeight = form.LblWebsite->GetSize().GetHeight();
      int const okWithLink = form.BtnOK->GetPosition().y;
      EXPECT_EQ(okWithLink, form.LblWebsite->GetRect().GetBottom() + 1 + 12 + 12);
      int const heightWithLink = form.GetClientSize().GetHeight();

      box->SetWebSiteAddress("");
      EXPECT_FALSE(form.LblWebsite->IsShown());
      // The button and the lower edge of the form move by the same amount, which keeps the margin
      // under OK. A link 14 pixels high would take 26 from both.
      EXPECT_EQ(okWithLink - form.BtnOK->GetPosition().y, linkHeight + 12);
      EXPECT_EQ(heightWithLink - form.GetClientSize().GetHeight(), linkHeight + 12);
      // still the address after a showing
      WhileShown([](TFormAboutBox &shown) { EXPECT_FALSE(shown.LblWebsite->IsShown()); });
   }

   TEST_F(AboutBoxTest, EachShowingJoinsTheBuildNumbersWithTheDecimalSeparatorOfTheMoment)
   {
      WhileShown([](TFormAboutBox &form) { EXPECT_EQ(Text(form.LblFileVersion), "Build 4.2.0.0"); });
      // A copy with one field changed, so the other settings stay as they are. The fixture's
      // destructor resets them after the test.
      TFormatSettings comma = FormatSettings();
      comma.DecimalSeparator = ',';
      SetFormatSettings(comma);
      // The same box as before, not a new one: the line has to be built at the showing, or it
      // would still have its points.
      WhileShown([](TFormAboutBox &form) { EXPECT_EQ(Text(form.LblFileVersion), "Build 4,2,0,0"); });
   }

   TEST_F(AboutBoxTest, TheLinkIsBlueAndUnderlinedRedUnderTheMouseAndAClickOpensItsAddress)
   {
      std::vector<std::string> opened;
      // Takes the place of the real opening, so that the click is recorded here and no browser
      // starts. True reports the address as opened.
      Form().OpenAddress = [&opened](std::string const &address) {
         opened.push_back(address);
         return true;
      };
      box->SetWebSiteAddress("https://example.invalid/");
      WhileShown([&opened](TFormAboutBox &form) {
         wxGenericHyperlinkCtrl &link = *form.LblWebsite;
         EXPECT_EQ(link.GetForegroundColour(), *wxBLUE);
         EXPECT_TRUE(link.GetFont().GetUnderlined());
         EXPECT_EQ(link.GetFont().GetPixelSize().GetHeight(), 11);
         // The generic link tells by the mouse position whether its text is hit, so the point must
         // lie within the label: near its left edge and at half its height.
         wxPoint const inside(2, link.GetSize().GetHeight() / 2);
         auto mouse = [&link, inside](wxEventType type) {
            wxMouseEvent event(type);
            event.SetPosition(inside);
            event.SetEventObject(&link);
            // Handled before the call returns, so the colour can be checked on the next line
            // without pumping events.
            link.GetEventHandler()->ProcessEvent(event);
         };
         mouse(wxEVT_MOTION);
         EXPECT_EQ(link.GetForegroundColour(), *wxRED);
         EXPECT_TRUE(link.GetCursor().IsOk());
         EXPECT_FALSE(link.GetCursor().IsSameAs(*wxSTANDARD_CURSOR)) << "the hand";
         mouse(wxEVT_LEAVE_WINDOW);
         EXPECT_EQ(link.GetForegroundColour(), *wxBLUE);
         // A click is a press and a release, both on the text. The leave event before it has
         // turned the link blue again, so the last check sees the colour after the click and not
         // one left from hovering.
         mouse(wxEVT_LEFT_DOWN);
         mouse(wxEVT_LEFT_UP);
         EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/"}));
         EXPECT_EQ(link.GetForegroundColour(), *wxBLUE) << "a visited link stays blue";
      });
   }

   TEST_F(AboutBoxTest, WithoutAVersionRecordTheProductBuildAndCopyrightLinesAreEmpty)
   {
      // Kept to be put back below. The assertion stands before the record is cleared, so a program
      // without one fails here with nothing changed.
      std::optional<TVersionRecord> const own = ProgramVersionRecord();
      ASSERT_TRUE(own.has_value());
      SetProgramVersionRecord(std::nullopt);
      WhileShown([](TFormAboutBox &form) {
         EXPECT_EQ(Text(form.LblProduct), "");
         EXPECT_EQ(Text(form.LblFileVersion), "");
         EXPECT_EQ(Text(form.LblCopyright), "");
         EXPECT_EQ(form.IcoImage->GetBitmap().GetSize(), wxSize(96, 96)) << "the icon is the program's own";
      });
      // The record belongs to the whole program, and later tests read their lines from it. Showing
      // the same box again also proves that the lines are filled at each showing and do not stay
      // empty.
      SetProgramVersionRecord(own);
      WhileShown([](TFormAboutBox &form) { EXPECT_EQ(Text(form.LblProduct), "Plotwell 4.2"); });
   }

   TEST_F(AboutBoxTest, TheBuildLineSpeaksTheLanguageOfTheMoment)
   {
      // Held by pointer so that the language can be ended in the middle of the test. The box is
      // older than the language, so a text fetched when the box was made would fail the first
      // check.
      auto german = std::make_unique<testsupport::plotwell::ScopedLanguage>(1031,
         "<group name='AboutBoxForm'>"
         "<string name='STR_Build'><english>Build </english><translated>Erstellung </translated></string>"
         "</group>");
      WhileShown([](TFormAboutBox &form) { EXPECT_EQ(Text(form.LblFileVersion), "Erstellung 4.2.0.0"); });
      german.reset();
      WhileShown([](TFormAboutBox &form) { EXPECT_EQ(Text(form.LblFileVersion), "Build 4.2.0.0"); });
   }

   TEST_F(AboutBoxTest, TheFirstBoxStartsTheGradients)
   {
      // The fixture's own box has started the gradients already. Without this reset the check
      // would pass whatever the second box did.
      ResetGradientSupport();
      TQelAboutBox second(owner.get());
      EXPECT_TRUE(GradientSupportStarted());
   }

   // Not on the fixture, whose box would start the gradients before the main window is made. That
   // leaves the resets and the trace channels to the test itself.
   TEST(AboutBoxOfTheMainWindow, HelpAboutShowsTheBoxAndTheFrameMadeItsGradientsStart)
   {
      testsupport::plotwell::TraceChannels channels;
      ResetGradientSupport();
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm};
      EXPECT_TRUE(GradientSupportStarted());
      EXPECT_EQ(form->AboutBox().FormPosition, fpScreenCenter);
      testsupport::ModalAnswers answers;
      std::string title;
      // The title is copied while the dialog is up, and the dialog is ended here because the
      // command below returns only after it has closed.
      answers.Expect([&title](wxDialog &dialog) {
         title = dialog.GetTitle().utf8_string();
         dialog.EndModal(wxID_OK);
      });
      mainform_tests::Command(*form, TMainForm::idAbout);
      EXPECT_EQ(title, "About");
      // No fixture does this here; the next test would otherwise find the gradients started.
      ResetGradientSupport();
   }

   // The box as a person sees it, read through the form once its panel
   // has been painted again.
   TEST_F(AboutBoxTest, Screenshot)
   {
      auto shoot = [this](char const *name) {
         WhileShown([name](TFormAboutBox &form) {
            wxWindow *const panel = form.GetChildren().front();
            // Shared with the handler, which stays bound to the panel after this showing. The
            // second picture uses the same form, so the first handler runs again when the local
            // variable is long gone, and a reference to it would dangle.
            auto const painted = std::make_shared<int>(0);
            panel->Bind(wxEVT_PAINT, [painted](wxPaintEvent &event) {
               ++*painted;
               // Passes the event on to the panel's own painting; without it the picture would
               // show an unpainted panel.
               event.Skip();
            });
            form.Refresh();
            EXPECT_TRUE(testsupport::pump_wx_until([&] { return *painted > 0; }));
            // The count rises before the panel's own painting has run, so the remaining events are
            // let through before the picture is taken.
            testsupport::pump_wx();
            // Saving as PNG needs its image handler registered.
            wxInitAllImageHandlers();
            wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            EXPECT_TRUE(testsupport::client_picture(form).SaveFile(
               wxString(APP_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
         });
      };
      shoot("about-box.png");
      box->SetWebSiteAddress("https://example.invalid/plotwell");
      shoot("about-box-link.png");
   }
}
