/*
 * Drives the preview window that shows recorded pages, by sending events to its controls and
 * reading back its edits, status bar, page canvas and printed files. In PreviewFormTest a test
 * records pages through the form's TPrintPreview component and then presses buttons.
 * WindRosePrinting takes the longer way: a wind rose window opens the preview modally, is drawn
 * again in landscape and printed to PDF and PostScript. Both fixtures publish their view printer
 * globally and must take it back before it dies, since the windows reach state through globals
 * such as PreviewForm and ProgressForm.
 */
#include "plotwell/app/wx/PreviewForm.h"

#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/app/wx/tests/gui/PrintedPages.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/wx/ChartPicture.h"
#include "plotwell/graphs/wx/PreviewFormFactory.h"
#include "plotwell/graphs/wx/WindroseForm.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/plotwell/WindFile.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/PrintedFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
   using namespace Plotwell;

   // Hands the click to the button's own handler chain at once instead of queueing it, so whatever
   // is bound to the button has finished when this returns and the caller can check the effect on
   // its next line.
   void Press(wxButton *button)
   {
      wxCommandEvent click(wxEVT_BUTTON, button->GetId());
      click.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(click);
   }

   // Pages whose only text names them: "page 1", "page 2", ...
   void DrawPages(TPrintPreview &component, int count)
   {
      component.BeginDoc();
      for(int page = 1; page <= count; ++page)
      {
         // BeginDoc has already opened page 1, so a new page is asked for from the second on: a
         // count of 3 makes two NewPage calls. One more call would leave a blank page in front and
         // put every page number off by one.
         if(page > 1)
            component.NewPage();
         component.SetPen(Chart::clBlack);
         component.SetBrushClear();
         component.Rectangle(50, 100, 800, 1000);
         component.TextOut(100, 150, "page " + std::to_string(page));
      }
      component.EndDoc();
   }

   // A hidden preview window for each test, built over its own print system and printer. Tests
   // that look at pixels or positions call ShowForm first; the others work on the window without
   // showing it.
   struct PreviewFormTest: ::testing::Test
   {
      PreviewFormTest()
      {
         // The printer gets its system before it is published, and it is published before the
         // window is built, so the window never meets a half-prepared printer.
         printer.SetPrintSystem(&system);
         SetViewPrinter(&printer);
         form.reset(new TPreviewForm(nullptr, system));
      }
      ~PreviewFormTest() override
      {
         // The windows go first, while the printer they may use is still published. The global
         // pointer is then cleared before the printer member is destroyed, and the last pump lets
         // window deletions that wx puts off happen before the next test starts.
         HideProgressForm();
         form.reset();
         SetViewPrinter(nullptr);
         testsupport::pump_wx();
      }

      void ShowForm()
      {
         form->Show();
         // A window may reach the screen some time after Show returns, so events are pumped until
         // it has. A failed ASSERT leaves just this helper: the calling test goes on with the
         // failure recorded.
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
         testsupport::pump_wx();
      }

      // The print dialog's answer: the print-to-file printer, into this file.
      std::filesystem::path PrintToFile(testsupport::DialogAnswers &answers, char const *name)
      {
         std::filesystem::path const path = scratch / name;
         answers.PrintToFile(path);
         return path;
      }

      // Members are destroyed in reverse order, so the pump, declared first, outlives the others,
      // and the print system outlives the form that was built from it.
      platform::WxMessagePump pump;
      testsupport::ScratchDir scratch;
      TWxPrintSystem system;
      TViewPrinter printer;
      std::unique_ptr<TPreviewForm, testsupport::WindowCloser> form;
   };

   TEST_F(PreviewFormTest, TheWindowItsBarAndItsStatusPanels)
   {
      EXPECT_EQ(PreviewForm, form.get()) << "held while it exists";
      // With no document yet both edits stand at 0, and the up-downs allow 0 as their minimum. The
      // minimum becomes 1 once a number of pages is known.
      EXPECT_EQ(form->FromPageNumberEdit->getText(), "0");
      EXPECT_EQ(form->ToPageNumberEdit->getText(), "0");
      for(TQelUpDown *upDown: {form->FromPageUpDown, form->ToPageUpDown})
      {
         EXPECT_EQ(upDown->GetMin(), 0);
         EXPECT_EQ(upDown->GetPosition(), 0);
      }
      EXPECT_TRUE(form->ShowProgressForm());
      EXPECT_FALSE(form->Aborted());
      EXPECT_FALSE(form->Repaginating());
      DrawPages(form->Component(), 3);
      ShowForm();
      EXPECT_EQ(form->GetTitle(), "Print Preview");
      // Sizes are checked as lower bounds scaled by FromDIP: the window may be larger when the
      // platform's font or its best size needs more room.
      EXPECT_GE(form->GetClientSize().GetWidth(), form->FromDIP(751));
      EXPECT_GE(form->GetClientSize().GetHeight(), form->FromDIP(602));
      EXPECT_GE(form->GetSize().GetWidth(), form->GetBestSize().GetWidth());
      EXPECT_GE(form->GetSize().GetHeight(), form->GetBestSize().GetHeight());
      EXPECT_EQ(HelpContext(form.get()), 40);
      EXPECT_EQ(HelpContext(form->HelpPageButton), 40);
      EXPECT_FALSE(form->PrintPageButton->IsShown());
      EXPECT_EQ(form->CloseButton->GetToolTipText(), "Close Print Preview");
      std::vector<std::pair<wxButton *, char const *>> const hints{{form->FirstPageButton, "First Page"},
         {form->PreviousPageButton, "Previous Page"}, {form->NextPageButton, "Next Page"},
         {form->LastPageButton, "Last Page"}, {form->PrintButton, "Print"}, {form->PageWidthButton, "Page Width"},
         {form->FullPageButton, "Full Page"}, {form->PortraitButton, "Portrait"},
         {form->LandscapeButton, "Landscape"}, {form->HelpPageButton, "Help Page"}};
      for(auto const &[button, hint]: hints)
      {
         EXPECT_EQ(button->GetToolTipText(), hint);
         EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth()) << hint;
      }
      // The text width is measured in the edit's own font, so a five-digit page number fits
      // whatever font the platform picks.
      for(TQelNumberEdit *edit: {form->FromPageNumberEdit, form->ToPageNumberEdit})
         EXPECT_GE(edit->GetSize().GetWidth(), edit->GetSizeFromTextSize(edit->GetTextExtent("32767")).GetWidth());
      // An ASSERT, because the loop below reads the fields up to number 7.
      ASSERT_EQ(form->StatusBar1->GetFieldsCount(), 8);
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 1 of 3");
      std::vector<std::string> const legend{"Zoom In", "Left Click", "Zoom Out", "Shift+Left Click", "Panning", "Right  Click", ""};
      // Field 0 holds the page count, so the legend begins at field 1 and is read one place lower:
      // field 1 is "Zoom In" at index 0, and field 7 is the empty text at index 6.
      for(int field = 1; field < 8; ++field)
         EXPECT_EQ(form->StatusBar1->GetStatusText(field).ToStdString(), legend[static_cast<std::size_t>(field - 1)]);
      form->FullPage();
      // The picture may be made only while events are handled, so it is waited for. Update then
      // paints it on the window before the screenshot is taken.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->PageCanvas->Picture().IsOk(); }));
      form->PageCanvas->Update();
      testsupport::pump_wx();
      testsupport::save_picture(*form, APP_SCREENSHOT_DIR, "preview-form.png");
   }

   TEST_F(PreviewFormTest, ADocumentDisablesTheWindowShowsItsProgressWhenWantedAndEndsWithItsPageCount)
   {
      // Both rounds use the same window, so the second also proves that a new document replaces
      // the old pages: the count is 3 again, not 6.
      for(bool const progress: {true, false})
      {
         SCOPED_TRACE(progress ? "with the progress window" : "without it");
         form->SetShowProgressForm(progress);
         TPrintPreview &component = form->Component();
         // Between BeginDoc and EndDoc the window is disabled in both rounds; the setting decides
         // just whether a progress window stands beside it.
         component.BeginDoc();
         EXPECT_FALSE(form->IsEnabled());
         EXPECT_EQ(ProgressForm != nullptr, progress);
         component.NewPage();
         component.NewPage();
         if(progress)
         {
            ASSERT_NE(ProgressForm, nullptr);
            // The label names the page now being drawn: BeginDoc opened page 1 and the two NewPage
            // calls made it page 3.
            EXPECT_EQ(ProgressForm->ProgressLabel->GetLabel(), "Preparing page 3");
         }
         component.EndDoc();
         EXPECT_EQ(ProgressForm, nullptr);
         EXPECT_TRUE(form->IsEnabled());
         EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 1 of 3");
         // A finished document presets To to its last page and bounds the edit by 1 and the page
         // count, here 1 to 3.
         EXPECT_EQ(form->ToPageNumberEdit->Value(), 3);
         EXPECT_EQ(form->ToPageNumberEdit->MinValue(), 1);
         EXPECT_EQ(form->ToPageNumberEdit->MaxValue(), 3);
         EXPECT_EQ(form->ToPageUpDown->GetMax(), 3);
         EXPECT_EQ(form->ToPageUpDown->GetPosition(), 3);
      }
   }

   TEST_F(PreviewFormTest, TheProgressTotalSetsThePageRangeOfBothEdits)
   {
      // The progress window is opened by hand, with no document begun, so the values below come
      // from the total alone.
      ShowProgressForm();
      form->SetProgressTotalNumberOfPages(7);
      ASSERT_NE(ProgressForm, nullptr);
      EXPECT_EQ(ProgressForm->TotalNumberOfPages(), 7);
      for(TQelUpDown *upDown: {form->FromPageUpDown, form->ToPageUpDown})
      {
         EXPECT_EQ(upDown->GetMin(), 1);
         EXPECT_EQ(upDown->GetMax(), 7);
      }
      // From starts at 1 and To at the total, so the untouched range covers the whole document.
      EXPECT_EQ(form->ToPageUpDown->GetPosition(), 7);
      EXPECT_EQ(form->FromPageNumberEdit->Value(), 1);
      EXPECT_EQ(form->FromPageNumberEdit->MinValue(), 1);
      EXPECT_EQ(form->FromPageNumberEdit->MaxValue(), 7);
      EXPECT_EQ(form->ToPageNumberEdit->Value(), 7);
      EXPECT_EQ(form->ToPageNumberEdit->MinValue(), 1);
      EXPECT_EQ(form->ToPageNumberEdit->MaxValue(), 7);

      // The edits keep From at most To, whichever changes.
      form->ToPageNumberEdit->setValue(3);
      // The edit changed last wins. From 5 is above To 3, so To is raised to 5; then To 2 is below
      // From 5, so From is lowered to 2.
      form->FromPageNumberEdit->setValue(5);
      EXPECT_EQ(form->ToPageNumberEdit->Value(), 5);
      form->ToPageNumberEdit->setValue(2);
      EXPECT_EQ(form->FromPageNumberEdit->Value(), 2);
      HideProgressForm();
      form->SetProgressTotalNumberOfPages(4);
      EXPECT_EQ(form->ToPageNumberEdit->Value(), 4) << "the range without a progress window too";
   }

   TEST_F(PreviewFormTest, NavigationShowsTheRecordedPagesWithinTheirCount)
   {
      DrawPages(form->Component(), 3);
      ShowForm();
      // Each step names its button by a pointer to member, so the table can be written without a
      // window and is applied to the form in the loop. The page is the one expected after the
      // press.
      struct Step
      {
         wxButton *TPreviewWindow::*button;
         std::int32_t page;
      } const steps[] = {
         {&TPreviewWindow::PreviousPageButton, 1}, {&TPreviewWindow::NextPageButton, 2},
         {&TPreviewWindow::NextPageButton, 3}, {&TPreviewWindow::NextPageButton, 3},
         {&TPreviewWindow::FirstPageButton, 1}, {&TPreviewWindow::LastPageButton, 3},
         {&TPreviewWindow::PreviousPageButton, 2},
      };
      // Starting at page 1, Previous stays at 1, Next goes to 2, then 3, and stays at 3; First
      // gives 1, Last 3, and Previous 2. The steps build on each other, and the last must end on
      // page 2 for the picture comparison below.
      for(Step const &step: steps)
      {
         Press(form.get()->*step.button);
         EXPECT_EQ(form->Component().CurrentPage(), step.page);
         EXPECT_EQ(form->StatusBar1->GetStatusText(0), wxString::Format("Page %d of 3", step.page));
      }
      ASSERT_TRUE(form->PageCanvas->Picture().IsOk());
      // Page 2 is drawn, not page 1: its text sits where page 1's does, so
      // the picture is compared with page 1's.
      wxImage const second = form->PageCanvas->Picture().ConvertToImage();
      Press(form->FirstPageButton);
      wxImage const first = form->PageCanvas->Picture().ConvertToImage();
      // Equal sizes are required before the comparison, because memcmp reads as many bytes from
      // the second image as the first one holds: width times height pixels of three bytes.
      ASSERT_EQ(first.GetSize(), second.GetSize());
      EXPECT_NE(std::memcmp(first.GetData(), second.GetData(), static_cast<std::size_t>(first.GetWidth() * first.GetHeight() * 3)), 0);
   }

   TEST_F(PreviewFormTest, PrintTakesFromAtLeastOneAndToAtLeastFrom)
   {
      DrawPages(form->Component(), 4);
      // The rules the cases cover: From 3 with To 2 raises To to 3 and prints page 3 alone; From 0
      // counts as 1; To 9 in a document of 4 pages ends at page 4.
      struct Case
      {
         int from, to;
         std::vector<std::string> printed;
      } const cases[] = {
         {3, 2, {"page 3"}},
         {0, 2, {"page 1", "page 2"}},
         {2, 4, {"page 2", "page 3", "page 4"}},
         {4, 9, {"page 4"}},
      };
      int run = 0;
      for(Case const &each: cases)
      {
         SCOPED_TRACE(std::to_string(each.from) + " to " + std::to_string(each.to));
         testsupport::DialogAnswers answers;
         // Each run prints into a file of its own, so an earlier run's output cannot satisfy the
         // check that the file exists.
         std::filesystem::path const file = PrintToFile(answers, ("print" + std::to_string(++run) + ".pdf").c_str());
         // The values as they stand, whatever the edits' own rules.
         TQelNumberEdit &from = *form->FromPageNumberEdit, &to = *form->ToPageNumberEdit;
         // With the handlers in place the edits would correct the pair before Print saw it: after
         // From 3, setting To to 2 would pull From down to 2 and page 2 would be printed. The
         // wider limits likewise let 0 and 9 through.
         auto const fromChange = std::exchange(from.OnChange, nullptr);
         auto const toChange = std::exchange(to.OnChange, nullptr);
         from.setMinValue(0);
         to.setMinValue(0);
         from.setMaxValue(32767);
         to.setMaxValue(32767);
         from.setValue(each.from);
         to.setValue(each.to);
         // The form's handlers go back before the press, so printing and the next round meet the
         // form as it normally is.
         from.OnChange = fromChange;
         to.OnChange = toChange;
         Press(form->PrintButton);
         ASSERT_TRUE(std::filesystem::exists(file));
         std::vector<std::string> printed;
         // Leading blanks and line breaks are skipped and six characters kept, the length of "page
         // 3", which suits one-digit page numbers. A page without text would make substr throw, so
         // each printed page must carry its name.
         for(std::string const &page: mainform_tests::PrintedPages(file))
            printed.push_back(page.substr(page.find_first_not_of(" \n"), 6));
         EXPECT_EQ(printed, each.printed);
      }
      form->Component().SetCurrentPage(2);
      testsupport::DialogAnswers answers;
      std::filesystem::path const one = PrintToFile(answers, "current.ps");
      // PrintPage goes by the current page, not by the edits: the last case set them to 4 and 9,
      // and still page 2 alone is printed.
      form->PrintPage();
      std::vector<std::string> const pages = mainform_tests::PrintedPages(one);
      ASSERT_EQ(pages.size(), 1u);
      EXPECT_NE(pages[0].find("page 2"), std::string::npos);
   }

   TEST_F(PreviewFormTest, ALeftClickZoomsByTenAndARightDragMovesThePageByTheMousesMovement)
   {
      DrawPages(form->Component(), 1);
      ShowForm();
      TRecordedPageCanvas &canvas = *form->PageCanvas;
      // Positions are in the canvas's own client coordinates. The event is handled before the call
      // returns, so the zoom and the origin can be read right after it.
      auto mouse = [&](wxEventType type, int x, int y, bool shift = false) {
         wxMouseEvent event(type);
         event.SetEventObject(&canvas);
         event.SetPosition(wxPoint(x, y));
         event.SetShiftDown(shift);
         canvas.GetEventHandler()->ProcessEvent(event);
      };
      // The starting zoom depends on the window, so the checks are relative to it: one click gives
      // zoom + 10, and two clicks with Shift take that down to zoom - 10.
      int const zoom = canvas.Zoom();
      mouse(wxEVT_LEFT_DOWN, 10, 10);
      EXPECT_EQ(canvas.Zoom(), zoom + 10);
      mouse(wxEVT_LEFT_DOWN, 10, 10, true);
      mouse(wxEVT_LEFT_DOWN, 10, 10, true);
      EXPECT_EQ(canvas.Zoom(), zoom - 10);

      // Larger than the window both ways, the view in the middle.
      canvas.SetZoom(300);
      // The picture must exceed the view by more than the drags below cover, or the view would
      // stop at the page's edge and the origin would not follow the mouse exactly.
      ASSERT_GT(canvas.Picture().GetWidth(), canvas.GetClientSize().GetWidth() + 200);
      ASSERT_GT(canvas.Picture().GetHeight(), canvas.GetClientSize().GetHeight() + 200);
      // Away from the top left corner the page can be moved both ways; at the corner a drag to the
      // right or down would have no effect.
      canvas.Scroll(20, 20);
      testsupport::pump_wx();
      wxPoint const before = canvas.PageOrigin();
      mouse(wxEVT_RIGHT_DOWN, 200, 200);
      EXPECT_TRUE(canvas.Panning());
      // From (200, 200) to (170, 160) the mouse goes 30 left and 40 up, and the page's origin goes
      // with it by the same amount.
      mouse(wxEVT_MOTION, 170, 160);
      EXPECT_EQ(canvas.PageOrigin(), before + wxPoint(-30, -40));
      // Moves below a scroll step add up.
      mouse(wxEVT_MOTION, 174, 163);
      // The two moves are (4, 3) and (6, 7), so the mouse stands 20 left and 30 up from where it
      // was pressed. Rounding each move to a scroll step by itself would lose part of that.
      mouse(wxEVT_MOTION, 180, 170);
      EXPECT_EQ(canvas.PageOrigin(), before + wxPoint(-20, -30));
      mouse(wxEVT_RIGHT_UP, 180, 170);
      EXPECT_FALSE(canvas.Panning());
      mouse(wxEVT_MOTION, 300, 300);
      EXPECT_EQ(canvas.PageOrigin(), before + wxPoint(-20, -30)) << "released: no more panning";

      // Dragged down and right past the page's corner: the view stops at it.
      mouse(wxEVT_RIGHT_DOWN, 10, 10);
      mouse(wxEVT_MOTION, 610, 610);
      mouse(wxEVT_RIGHT_UP, 610, 610);
      int x = -1, y = -1;
      canvas.GetViewStart(&x, &y);
      EXPECT_EQ(x, 0);
      EXPECT_EQ(y, 0);
      wxPoint const corner = canvas.PageOrigin();
      // Even scrolled to its start, the view keeps a margin of 10 device-independent pixels before
      // the page, so the origin is not (0, 0).
      EXPECT_EQ(corner, wxPoint(canvas.FromDIP(10), canvas.FromDIP(10)));
      // The picture is taken from the screen, so the scrolled canvas has to be painted again
      // first.
      canvas.Refresh();
      canvas.Update();
      testsupport::pump_wx();
      // On the screen the page's corner is where it is said to be: grey
      // before it, white on it.
      wxImage const shown = testsupport::client_picture(canvas);
      // The samples lie 2 pixels before the corner and 3 pixels inside it, clear of the edge
      // itself. One channel is enough to tell the mid grey from white.
      EXPECT_EQ(shown.GetRed(corner.x - 2, corner.y - 2), 128);
      EXPECT_EQ(shown.GetRed(corner.x + 3, corner.y + 3), 255);
   }

   TEST_F(PreviewFormTest, ANewOrientationClearsThePagesSetsBothAndTheUserDrawsAgainRepaginating)
   {
      DrawPages(form->Component(), 3);
      ShowForm();
      std::vector<TPreviewOrientation> asked;
      wxString repaginating;
      // Runs inside the press of the orientation button. By then the form has dropped its pages,
      // switched to repaginating and set the new orientation; the callback's part is to set the
      // page size and record the document anew.
      form->OnOrientationChange = [&](TPreviewOrientation orientation) {
         asked.push_back(orientation);
         TPrintPreview &component = form->Component();
         EXPECT_EQ(component.TotalPages(), 0) << "cleared";
         EXPECT_TRUE(form->Repaginating());
         EXPECT_EQ(form->PPreview1().GetOrientation(), orientation);
         iPreviewPage &page = form->PPreview1();
         page.SetPageSize(orientation == poLandscape ? 1100 : 850, orientation == poLandscape ? 850 : 1100);
         page.BeginDoc();
         // The second page of the new document, which gives both the label "page 2" and the total
         // of 2 checked below.
         component.NewPage();
         // The label has to be copied here, since EndDoc closes the progress window.
         if(ProgressForm != nullptr)
            repaginating = ProgressForm->ProgressLabel->GetLabel();
         page.EndDoc();
      };
      Press(form->LandscapeButton);
      EXPECT_EQ(asked, std::vector<TPreviewOrientation>{poLandscape});
      // Two enumerations have a poLandscape: the unqualified one is the form's
      // TPreviewOrientation, while the printer and the component use TPrinterOrientation.
      EXPECT_EQ(system.PrinterPaper().Orientation, TPrinterOrientation::poLandscape) << "the printer's";
      EXPECT_EQ(form->Component().Orientation(), TPrinterOrientation::poLandscape) << "the component's";
      EXPECT_EQ(form->Component().PageWidth(), 1100);
      EXPECT_EQ(form->Component().PageHeight(), 850);
      EXPECT_EQ(repaginating, "Re-paginating:  page 2");
      EXPECT_EQ(form->Component().TotalPages(), 2);
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 1 of 2");
      ASSERT_TRUE(form->PageCanvas->Picture().IsOk());
      EXPECT_GT(form->PageCanvas->Picture().GetWidth(), form->PageCanvas->Picture().GetHeight());
      EXPECT_TRUE(form->Repaginating()) << "until pagination is cancelled";

      // The redrawn document is complete, so another is begun to have something to cancel. Its
      // progress window still says repaginating, because the state outlasts EndDoc.
      form->Component().BeginDoc();
      ASSERT_NE(ProgressForm, nullptr);
      EXPECT_TRUE(ProgressForm->Repaginating());
      // One call undoes the whole state: the repaginating flag, the open document and the progress
      // window.
      form->PaginationCancelled();
      EXPECT_FALSE(form->Repaginating());
      EXPECT_FALSE(form->Component().Printing());
      EXPECT_EQ(ProgressForm, nullptr);

      Press(form->PortraitButton);
      // Two entries after two presses: the callback runs once for each press, and neither starting
      // nor cancelling a document calls it.
      EXPECT_EQ(asked, (std::vector<TPreviewOrientation>{poLandscape, poPortrait}));
      EXPECT_EQ(system.PrinterPaper().Orientation, TPrinterOrientation::poPortrait);
   }

   TEST_F(PreviewFormTest, CancellingPrintingEndsTheDocumentAndDropsItsPagesAndAbortStopsPrinting)
   {
      TPrintPreview &component = form->Component();
      // The document is left open at its second page, so the cancellation itself has to end it,
      // close the progress window and enable the form again.
      component.BeginDoc();
      component.NewPage();
      form->PrintingCancelled();
      EXPECT_FALSE(component.Printing());
      EXPECT_EQ(component.TotalPages(), 0);
      EXPECT_EQ(ProgressForm, nullptr);
      EXPECT_TRUE(form->IsEnabled());

      DrawPages(component, 2);
      form->Abort();
      EXPECT_TRUE(form->Aborted());
      {
         testsupport::DialogAnswers answers;   // none expected: nothing is left to print
         // From is set to an existing page number, so that no dialog appears because of the abort
         // and not because of the range.
         form->FromPageNumberEdit->setValue(1);
         Press(form->PrintButton);
         EXPECT_TRUE(answers.Asked().empty());
      }
      // The aborted state lasts until another document is recorded, which clears it.
      DrawPages(component, 1);
      EXPECT_FALSE(form->Aborted()) << "a new document";
   }

   TEST_F(PreviewFormTest, ShowModalRefusesAVisibleWindowAndTheProgramsClosingCancelsIt)
   {
      ShowForm();
      try
      {
         form->ShowModal();
         // Reached only when ShowModal returned without throwing, which would otherwise pass
         // unnoticed.
         ADD_FAILURE() << "a visible window was shown modally";
      }
      catch(EInvalidOperation const &error)
      {
         EXPECT_STREQ(error.what(), "Cannot make a visible window modal");
      }
      // The refusal depends on the window being visible, so it is hidden and the events are
      // handled before it is shown modally.
      form->Hide();
      testsupport::pump_wx();

      testsupport::plotwell::ControllerStandIn controller;
      bool shown = false;
      // ShowModal blocks, so the call is queued beforehand and runs inside the modal loop. There
      // it notes that the form is modal and then announces the closing, which must end the loop
      // with wxID_CANCEL.
      form->CallAfter([&] {
         shown = form->IsModal();
         controller.NotifySubscribers(nullptr, ShellMessage::Closing, 0);
      });
      EXPECT_EQ(form->ShowModal(), wxID_CANCEL);
      EXPECT_TRUE(shown);
      EXPECT_FALSE(form->IsShown());
   }

   // A wind rose window over a file of two wind-vector outputs, printing
   // through the program's preview window.
   struct WindRosePrinting: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::ScratchDir scratch;
      // The order matters: the file is filled and made the controller's active one, and the
      // printer and preview factory are set, before the model and its window are made. The window
      // is shown last, when its selection is in place.
      WindRosePrinting()
      {
         RefillSelectionColors();
         testsupport::plotwell::MakeWindFile(file);
         file.SetTopRow(1);
         controller.files = {&file};
         controller.active = &file;
         printer.SetPrintSystem(&system);
         SetViewPrinter(&printer);
         SetPreviewFormFactory(MakePreviewForm);
         auto *const made = new TBaseGraphModel(&file);
         made->SetGraphType(ptWindVector);
         model = made;
         rose = new TWindroseForm;
         // Model and window are joined in both directions: the model learns its form and notifies
         // it as a subscriber, and the window then receives the model.
         model->SetGraphForm(rose.get());
         model->Subscribe(rose.get());
         rose->SetGraphModel(model);
         // The lambda is called at once to make the argument, so the block has its process info
         // before the model adds it.
         model->AddSelection([&] {
            iViewSelection *const block = model->NewBlockSelection(&file, 2, 4, 1, 50);
            block->SetProcessInfo(file.GetProcessFieldList().Get(0));
            return block;
         }());
         rose->Show();
         testsupport::pump_wx_until([&] { return rose->IsShownOnScreen(); });
      }
      ~WindRosePrinting() override
      {
         // The factory is withdrawn first so that no new preview can be made, then the window is
         // deleted, and the global printer pointer is cleared before the printer member goes.
         SetPreviewFormFactory({});
         // The weak reference turns null by itself if the window has already been destroyed, and
         // deleting null does nothing.
         delete rose.get();
         controller.graph_model = nullptr;
         SetViewPrinter(nullptr);
      }

      testsupport::plotwell::ControllerStandIn controller;
      testsupport::plotwell::MemoryViewFile file{"/data/mast/wind.dat"};
      TWxPrintSystem system;
      TViewPrinter printer;
      wxWeakRef<TWindroseForm> rose;
      iBaseGraphModel *model = nullptr;
   };

   // The rose's bars in their colours somewhere on the picture.
   int RedPixels(wxImage const &picture)
   {
      int red = 0;
      // Looks at every second pixel in both directions, about a quarter of them, which is enough
      // for a coloured area. Only pure red counts, so blended edge pixels are left out and the
      // tests ask for a small minimum.
      for(int y = 0; y < picture.GetHeight(); y += 2)
         for(int x = 0; x < picture.GetWidth(); x += 2)
            red += picture.GetRed(x, y) == 255 && picture.GetGreen(x, y) == 0 && picture.GetBlue(x, y) == 0;
      return red;
   }

   TEST_F(WindRosePrinting, TheRoseShowsOnItsPageAndDrawsItselfAgainInLandscape)
   {
      bool seen = false;
      // Driven once its modal loop runs, and ended by the driver or, when an
      // assertion stops the driver, by the hook: a failure is told, not a hang.
      testsupport::ModalAnswers modal;
      modal.Expect([&](wxDialog &shown) {
         // The wind rose makes the preview through the factory, so the test has no pointer of its
         // own and takes the global one. A failed ASSERT in here leaves this lambda only, and seen
         // then stays false.
         TPreviewForm *const preview = PreviewForm;
         ASSERT_NE(preview, nullptr);
         ASSERT_EQ(static_cast<wxDialog *>(preview), &shown);
         ASSERT_TRUE(preview->IsModal());
         testsupport::pump_wx_until([&] { return preview->IsShownOnScreen(); });
         // This reference is used again after the orientation change, which works because the same
         // preview window is kept; that is asserted after the press.
         TPrintPreview &component = preview->Component();
         ASSERT_EQ(component.TotalPages(), 1);
         EXPECT_EQ(component.PageWidth(), 850);
         EXPECT_EQ(preview->StatusBar1->GetStatusText(0), "Page 1 of 1");
         EXPECT_EQ(preview->ToPageNumberEdit->Value(), 1);
         EXPECT_EQ(ProgressForm, nullptr);
         preview->FullPage();
         testsupport::pump_wx();
         preview->Update();
         testsupport::pump_wx();
         EXPECT_GT(RedPixels(preview->PageCanvas->Picture().ConvertToImage()), 10);
         testsupport::save_picture(*preview, APP_SCREENSHOT_DIR, "wind-rose-preview.png");

         // By the time the press returns, the rose has drawn its page again: the document still
         // has one page, now 1100 by 850 instead of 850 wide.
         Press(preview->LandscapeButton);
         EXPECT_TRUE(rose->IsShown());
         ASSERT_EQ(PreviewForm, preview) << "kept while the orientation changes";
         ASSERT_EQ(component.TotalPages(), 1) << "drawn again";
         EXPECT_EQ(component.PageWidth(), 1100);
         EXPECT_EQ(component.PageHeight(), 850);
         ASSERT_TRUE(preview->PageCanvas->Picture().IsOk());
         EXPECT_GT(preview->PageCanvas->Picture().GetWidth(), preview->PageCanvas->Picture().GetHeight());
         EXPECT_GT(RedPixels(preview->PageCanvas->Picture().ConvertToImage()), 10);
         EXPECT_TRUE(preview->IsEnabled());
         testsupport::pump_wx();
         preview->Update();
         testsupport::pump_wx();
         testsupport::save_picture(*preview, APP_SCREENSHOT_DIR, "wind-rose-preview-landscape.png");

         // Printed through the print dialog: one landscape page with the
         // rose in its colours, to PDF and to PostScript.
         for(char const *name: {"rose.pdf", "rose.ps"})
         {
            SCOPED_TRACE(name);
            std::filesystem::path const file = scratch / name;
            {
               testsupport::DialogAnswers answers;
               answers.PrintToFile(file);
               Press(preview->PrintButton);
            }
            EXPECT_EQ(testsupport::printed_page_count(file), 1);
            // The saved picture's name ends in "ps" for rose.ps and in "pdf" for rose.pdf, so the
            // second does not overwrite the first.
            wxImage const page = testsupport::printed_picture(file, 1, APP_SCREENSHOT_DIR,
               std::string("wind-rose-printed-") + (std::strstr(name, ".ps") != nullptr ? "ps" : "pdf"), 50);
            ASSERT_TRUE(page.IsOk());
            EXPECT_GT(page.GetWidth(), page.GetHeight());
            EXPECT_GT(RedPixels(page), 10);
         }
         // Set after the last assertion, so it proves that the driver ran to its end and not
         // merely that it was called.
         seen = true;
         Press(preview->CloseButton);
      });
      // Returns only when the modal preview has closed, so the whole driver above runs within this
      // call.
      rose->PrintPreviewButtonClick();
      EXPECT_TRUE(seen);
      EXPECT_EQ(PreviewForm, nullptr) << "freed after use";
      EXPECT_FALSE(rose->ChangingPrintOrientation());
      // The landscape button changed the print data, so the orientation is put back to portrait.
      system.DialogData().GetPrintData().SetOrientation(wxPORTRAIT);
   }
}
