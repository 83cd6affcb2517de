/*
 * Tests the preview window that fetches a table, text or hex view through a callback and pages it
 * itself. PrintPreviewFormTest builds the window over a print system; PreviewOfTable adds a table
 * that makes six pages. The tests move through the pages with the form's methods, edits and
 * buttons, then read the texts recorded for the page on show. Expected counts mostly come from the
 * same pagination functions, called with the same paper and screen resolution, so they hold on
 * displays of different resolution.
 */
#include "plotwell/app/wx/PrintPreviewForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"

#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
   using namespace Plotwell;

   // Reads the component's page 1 whichever page is on show, because this window records the page
   // it shows in that place: after LastPage on a six-page table the texts here include "Page 6".
   std::vector<std::string> PreviewTexts(TPrintPreview const &component)
   {
      std::vector<std::string> texts;
      for(TPageRecording::TTextItem const &item: component.Page(1).Texts())
         texts.push_back(item.Text);
      return texts;
   }

   // The whole text of an item has to match, so looking for "Page 1" is not satisfied by "Page
   // 10".
   bool PreviewShows(TPrintPreview const &component, std::string const &text)
   {
      std::vector<std::string> const texts = PreviewTexts(component);
      return std::find(texts.begin(), texts.end(), text) != texts.end();
   }

   // The click is handled before this returns, so the page and orientation can be checked directly
   // afterwards.
   void PressPreviewButton(wxButton *button)
   {
      wxCommandEvent click(wxEVT_BUTTON, button->GetId());
      click.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(click);
   }

   struct PrintPreviewFormTest: ::testing::Test
   {
      PrintPreviewFormTest()
      {
         // The printer has its system before it is published, and is published before the form is
         // made.
         printer.SetPrintSystem(&system);
         SetViewPrinter(&printer);
         form.reset(new TPrintPreviewForm(nullptr, system));
      }
      ~PrintPreviewFormTest() override
      {
         // The form goes while the printer is still published, and the pointer is cleared while
         // the printer still exists. The pump then finishes pending window deletions.
         form.reset();
         SetViewPrinter(nullptr);
         testsupport::pump_wx();
      }

      platform::WxMessagePump pump;
      TWxPrintSystem system;
      TViewPrinter printer;
      std::unique_ptr<TPrintPreviewForm, testsupport::WindowCloser> form;
   };

   // The page of a table on the printer's paper, as the window takes it.
   TPageGeometry PrinterPageOf(TWxPrintSystem &system)
   {
      // The paper is read anew at each call, so after an orientation button was pressed the same
      // call gives the geometry of the turned page.
      TPrinterPaper const paper = system.PrinterPaper();
      return PageGeometry(
         TPaperDimensions{TenthsMmToHundredths(paper.WidthTenthsMm), TenthsMmToHundredths(paper.LengthTenthsMm)},
         paper.PaperSize, paper.Orientation);
   }

   // A table of 120 rows, 50 rows a page on A4, two column pages.
   struct PreviewOfTable: PrintPreviewFormTest
   {
      PreviewOfTable()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Value"}, {"TS", "RN", ""}, {"", "", "Smp"});
         // The text tells row and column apart: row 3, column 2 gives "32".
         file.cell = [](std::uint32_t row, std::int32_t column) { return std::to_string(row * 10 + static_cast<std::uint32_t>(column)); };
         file.SetLines(120);
         // Set before the search for a row height below, which paginates on the printer's current
         // paper.
         system.DialogData().GetPrintData().SetPaperId(wxPAPER_A4);
         int const ppi = system.ScreenPPI();
         source.File = &file;
         // Four, two and two inches at the screen's resolution make 8 inches, too wide for an
         // upright A4 page within its margins, so the columns take two pages. In landscape they
         // fit on one.
         source.ColumnWidths = {ppi * 4, ppi * 2, ppi * 2};
         source.Font = FontSpecOf(*wxNORMAL_FONT);
         // Finds the smallest row height that gives exactly 50 rows a page, since the right height
         // depends on the screen's resolution. If none does, the height stays at 199 and the first
         // table test stops at its check for 50 rows.
         for(int height = 1; height < 200; ++height)
         {
            source.RowHeight = height;
            if(PaginateTable(PrinterPageOf(system), source, ppi).RowsPerPage == 50)
               break;
         }
         // The form gets a copy of the source at each call, but the copy points to the same file,
         // so a later change to the file's lines reaches the form.
         form->SetGridSource([this] { return source; });
      }

      void ShowForm()
      {
         form->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
      }

      testsupport::plotwell::MemoryViewFile file;
      TGridPrintSource source;
   };

   TEST_F(PreviewOfTable, ShowingCountsTheColumnAndRowPagesAndLastShowsTheLastPage)
   {
      TTablePagination const pages = PaginateTable(PrinterPageOf(system), source, system.ScreenPPI());
      // These two checks confirm the fixture's layout. 120 rows at 50 a page take 3 pages, and two
      // column pages double that to the 6 expected below.
      ASSERT_EQ(pages.RowsPerPage, 50);
      ASSERT_EQ(pages.ColumnPages(), 2);
      ShowForm();
      EXPECT_EQ(form->ViewMode(), TPrintPreviewForm::TViewMode::vmGrid);
      EXPECT_EQ(form->NumberOfPages(), 6);
      EXPECT_EQ(form->ToPageNumberEdit->Value(), 6);
      EXPECT_EQ(form->ToPageNumber(), 6);
      EXPECT_EQ(form->CurrentPage(), 1);
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 1"));
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 1 of 6");
      form->LastPage();
      EXPECT_EQ(form->PageShown(), 6);
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 6"));
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 6 of 6");
   }

   TEST_F(PreviewOfTable, NavigationKeepsWithinFromAndToButFirstAndLastGoToTheEnds)
   {
      ShowForm();
      form->FromPageNumberEdit->setValue(2);
      form->ToPageNumberEdit->setValue(4);
      EXPECT_EQ(form->FromPageNumber(), 2);
      EXPECT_EQ(form->ToPageNumber(), 4);
      EXPECT_EQ(form->CurrentPage(), 2) << "a From above the page shown shows From";
      form->PreviousPage();
      EXPECT_EQ(form->CurrentPage(), 2);
      EXPECT_EQ(form->PageShown(), 2);
      // Three calls from page 2 give 3, 4 and 4 again, as To is 4.
      form->NextPage();
      form->NextPage();
      form->NextPage();
      EXPECT_EQ(form->CurrentPage(), 4);
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 4"));
      // First and Last ignore the range: From is 2 and To is 4, yet they go to 1 and 6.
      form->FirstPage();
      EXPECT_EQ(form->CurrentPage(), 1);
      form->LastPage();
      EXPECT_EQ(form->CurrentPage(), 6);
      form->ToPageNumberEdit->setValue(3);
      EXPECT_EQ(form->CurrentPage(), 3) << "lowering To below the page shown shows To";
      EXPECT_EQ(form->PageShown(), 3);
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 3"));
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), "Page 3 of 6");
   }

   TEST_F(PreviewOfTable, LandscapeDrawsThePageAgainAndNextThenShowsPageTwo)
   {
      ShowForm();
      form->NextPage();
      form->NextPage();
      ASSERT_EQ(form->PageShown(), 3);
      PressPreviewButton(form->LandscapeButton);
      EXPECT_EQ(form->Orientation(), TPrinterOrientation::poLandscape);
      EXPECT_EQ(system.PrinterPaper().Orientation, TPrinterOrientation::poLandscape) << "the printer's too";
      EXPECT_EQ(form->Component().Orientation(), TPrinterOrientation::poLandscape);
      // A landscape page is as wide as the paper is long.
      EXPECT_EQ(form->Component().PageWidth(), PrinterPageOf(system).PaperLength);
      EXPECT_EQ(form->PageShown(), 3) << "the page shown, drawn again";
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 3"));
      EXPECT_EQ(form->CurrentPage(), 1) << "the limits are reset";
      // One column page and fewer rows a page: the count changes, and the
      // status line and To Page say the new one at once.
      std::int32_t const count = static_cast<std::int32_t>(PaginateTable(PrinterPageOf(system), source, system.ScreenPPI()).NumberOfPages);
      // The new count has to differ from 6, or the checks below would also pass with the old one
      // left in place.
      ASSERT_NE(count, 6);
      EXPECT_EQ(form->NumberOfPages(), count);
      EXPECT_EQ(form->ToPageNumberEdit->Value(), count);
      // Handling the queued events first shows that the new text stays and is not overwritten by a
      // late update.
      testsupport::pump_wx();
      EXPECT_EQ(form->StatusBar1->GetStatusText(0), wxString::Format("Page 3 of %d", count));
      // The page shown and the current page differ here: page 3 is still on show, but the current
      // page was reset to 1, so Next goes to 2 and not to 4.
      form->NextPage();
      EXPECT_EQ(form->PageShown(), 2);
      EXPECT_EQ(form->NumberOfPages(), form->ToPageNumberEdit->Value());
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->PageCanvas->Picture().IsOk(); }));
      EXPECT_GT(form->PageCanvas->Picture().GetWidth(), form->PageCanvas->Picture().GetHeight());
      PressPreviewButton(form->PortraitButton);
      EXPECT_EQ(system.PrinterPaper().Orientation, TPrinterOrientation::poPortrait);
   }

   TEST_F(PreviewOfTable, ALeftClickZoomsInByTheStepAndShiftClickOut)
   {
      ShowForm();
      int const before = form->PageCanvas->Zoom();
      int const width = form->PageCanvas->Picture().GetWidth();
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      click.SetEventObject(form->PageCanvas);
      form->PageCanvas->GetEventHandler()->ProcessEvent(click);
      // Relative to the start the zoom goes up one step, then with two Shift clicks back to the
      // start and one step below it.
      EXPECT_EQ(form->PageCanvas->Zoom(), before + TPrintPreviewForm::ZoomStep);
      EXPECT_GT(form->PageCanvas->Picture().GetWidth(), width);
      click.SetShiftDown(true);
      form->PageCanvas->GetEventHandler()->ProcessEvent(click);
      form->PageCanvas->GetEventHandler()->ProcessEvent(click);
      EXPECT_EQ(form->PageCanvas->Zoom(), before - TPrintPreviewForm::ZoomStep);
      form->FullPage();
      wxSize const client = form->PageCanvas->GetClientSize();
      EXPECT_LE(form->PageCanvas->Picture().GetHeight(), client.GetHeight());
      // FullPage fits the page's height into the window, while PageWidth fits its width, which
      // makes an upright page taller than the window.
      form->PageWidth();
      EXPECT_LE(form->PageCanvas->Picture().GetWidth(), client.GetWidth());
      EXPECT_GT(form->PageCanvas->Picture().GetHeight(), client.GetHeight());
   }

   TEST_F(PreviewOfTable, AnEmptyTableLeavesThePageAndItsCountAsTheyWere)
   {
      ShowForm();
      // The form's source points to this file, so LastPage finds a table with no rows. It must
      // keep the recorded page and the count of 6 rather than go to a page that does not exist.
      file.SetLines(0);
      form->LastPage();
      EXPECT_EQ(form->NumberOfPages(), 6);
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 1"));
   }

   TEST_F(PreviewOfTable, TheWindowItsBarAndItsStatusPanels)
   {
      // The table is not counted until the window is shown: before that From is 0 and To is 1, and
      // afterwards From may range from 1 to 6.
      EXPECT_EQ(form->FromPageNumberEdit->getText(), "0");
      EXPECT_EQ(form->ToPageNumberEdit->getText(), "1");
      EXPECT_EQ(form->ToPageNumberEdit->MinValue(), 1);
      ShowForm();
      EXPECT_EQ(form->GetTitle(), "Print Preview");
      EXPECT_GE(form->GetClientSize().GetWidth(), form->FromDIP(855));
      EXPECT_GE(form->GetClientSize().GetHeight(), form->FromDIP(660));
      EXPECT_GE(form->GetSize().GetWidth(), form->GetBestSize().GetWidth());
      EXPECT_GE(form->GetSize().GetHeight(), form->GetBestSize().GetHeight());
      EXPECT_FALSE(form->PrintPageButton->IsShown());
      EXPECT_EQ(form->CloseButton->GetLabel(), "&Close");
      EXPECT_EQ(form->CloseButton->GetToolTipText(), "Close Print Preview");
      EXPECT_EQ(HelpContext(form.get()), 40);
      EXPECT_EQ(HelpContext(form->HelpPageButton), 40);
      for(TQelNumberEdit *edit: {form->FromPageNumberEdit, form->ToPageNumberEdit})
         EXPECT_GE(edit->GetSize().GetWidth(), edit->GetSizeFromTextSize(edit->GetTextExtent("32767")).GetWidth());
      ASSERT_EQ(form->StatusBar1->GetFieldsCount(), 8);
      std::vector<std::string> const legend{"Zoom In", "Left Click", "Zoom Out", "Shift+Left Click", "Panning", "Right  Click", ""};
      // Field 0 is the page count, so field 1 is compared with the legend's first entry and field
      // 7 with its empty last one.
      for(int field = 1; field < 8; ++field)
         EXPECT_EQ(form->StatusBar1->GetStatusText(field).ToStdString(), legend[static_cast<std::size_t>(field - 1)]);
      EXPECT_EQ(form->FromPageNumberEdit->MinValue(), 1);
      EXPECT_EQ(form->FromPageNumberEdit->MaxValue(), 6);
      form->FullPage();
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->PageCanvas->Picture().IsOk(); }));
      testsupport::pump_wx();
      testsupport::save_picture(*form, APP_SCREENSHOT_DIR, "print-preview-form.png");
   }

   TEST_F(PrintPreviewFormTest, AWrappedLineContinuesOnPageTwoFromItsRecordedRow)
   {
      TTextPrintSource text;
      text.Font = FontSpecOf(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
      text.TextHeight = 16;
      text.PageNumberWidth = 64;   // eight characters of 8 pixels
      // Lines of four rows, each piece of them marked with its place.
      text.TotalLines = 40;
      // Empty lines serve for a first pagination, which is needed just to learn how many
      // characters a row holds; the real lines are built from that number.
      text.GetLine = [](std::uint64_t) { return std::string(); };
      // The characters a row holds do not hang on the lines.
      std::int32_t const chars = PaginateText(LetterPageGeometry(TPrinterOrientation::poPortrait), text, system.ScreenPPI()).CharsPerRow;
      // A mark such as "L40P3 " must fit into one row, or the cut made by resize would spoil it.
      ASSERT_GT(chars, 8);
      text.GetLine = [chars](std::uint64_t line) {
         std::string made;
         for(int piece = 0; static_cast<std::int32_t>(made.size()) < 4 * chars; ++piece)
         {
            std::string mark = "L" + std::to_string(line) + "P" + std::to_string(piece) + " ";
            // Padded with dots to exactly one row, so that row r of line n begins with "LnPr ".
            mark.resize(static_cast<std::size_t>(chars), '.');
            made += mark;
         }
         // Three characters short of four full rows: with 80 characters a row a line has 317,
         // which still takes four rows, the last one not quite full.
         made.resize(static_cast<std::size_t>(4 * chars - 3));
         return made;
      };
      TTextPagination const pages = PaginateText(LetterPageGeometry(TPrinterOrientation::poPortrait), text, system.ScreenPPI());
      ASSERT_GE(pages.NumberOfPages, 2);
      // Page starts are counted from 0, so index 1 is page 2; the check above makes sure that it
      // exists.
      TTextPageStart const start = pages.PageStarts[1];
      ASSERT_GT(start.Row, 0) << "page 2 begins inside a line";
      form->SetTextSource([&text] { return text; }, TPrintPreviewForm::TViewMode::vmText);
      form->Show();
      EXPECT_EQ(form->NumberOfPages(), pages.NumberOfPages);
      form->NextPage();
      std::vector<std::string> const texts = PreviewTexts(form->Component());
      ASSERT_GE(texts.size(), 2u);
      EXPECT_EQ(texts[0], "Page 2");
      // The recorded line counts from 0 but GetLine takes numbers from 1, hence the added one. The
      // row also counts from 0 and equals the piece number in the mark.
      std::string const expected = LinePiece(text.GetLine(static_cast<std::uint64_t>(start.Line) + 1), start.Row, pages.CharsPerRow);
      EXPECT_EQ(texts[1], expected);
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the text begins with the mark.
      EXPECT_EQ(texts[1].rfind("L" + std::to_string(start.Line + 1) + "P" + std::to_string(start.Row) + " ", 0), 0u) << texts[1];
      EXPECT_EQ(form->Component().PageWidth(), 850) << "letter";
   }

   TEST_F(PrintPreviewFormTest, AHexViewPagesItsLinesOnLetter)
   {
      TTextPrintSource hex;
      hex.Font = FontSpecOf(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
      hex.TextHeight = 16;
      hex.PageNumberWidth = 64;
      hex.GetLine = [](std::uint64_t line) { return "line " + std::to_string(line); };
      hex.TotalLines = 100;
      THexPagination const pages = PaginateHex(LetterPageGeometry(TPrinterOrientation::poPortrait), hex, system.ScreenPPI());
      form->SetTextSource([&hex] { return hex; }, TPrintPreviewForm::TViewMode::vmHex);
      form->Show();
      EXPECT_EQ(form->ViewMode(), TPrintPreviewForm::TViewMode::vmHex);
      EXPECT_EQ(form->NumberOfPages(), pages.NumberOfPages);
      form->NextPage();
      EXPECT_TRUE(PreviewShows(form->Component(), "Page 2"));
      EXPECT_TRUE(PreviewShows(form->Component(), "line " + std::to_string(pages.RowsPerPage + 1)));
   }
}
