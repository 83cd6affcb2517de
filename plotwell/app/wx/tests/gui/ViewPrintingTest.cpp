/*
 * Prints a table grid to PDF and PostScript files and checks the result, along with the progress
 * window shown during printing and a recorded page replayed on a bitmap. GridPrintSource describes
 * the grid, PrintGrid takes that description through the print system, DialogAnswers stands in for
 * the user at the print dialog, and the tests read the written file back. A cancel travels through
 * the controller to its observers, here the printer and a recorder. ProgressForm, the view
 * control, the message box hook and the printers-installed answer are shared by the whole process,
 * so the fixtures and tests must put them back.
 */
#include "plotwell/app/wx/ProgressForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/app/wx/tests/gui/NoGraphWindows.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/iGraphWindowFactory.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/CommandOutput.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/MessageRecorder.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/PrintedFile.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/imagpng.h>
#include <wx/stattext.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
   using namespace Plotwell;

   using mainform_tests::NoGraphs;

   // The controller the progress window's Cancel goes through, and what it
   // tells its observers.
   struct ViewPrintingTest: ::testing::Test
   {
      // The controller becomes the process-wide view control here because the progress window's
      // Cancel has no other reference to it. The recorder hears only PrintingCancelled.
      ViewPrintingTest()
      {
         SetViewControl(controller.get());
         controller->Subscribe(&heard);
      }
      // Runs before any member is destroyed, so the controller, the recorder and the pump still
      // exist. The window goes first, while its Cancel still has a controller to reach, and the
      // last pump lets wx finish events that are still pending.
      ~ViewPrintingTest() override
      {
         HideProgressForm();
         controller->UnSubscribe(&heard);
         SetViewControl(nullptr);
         testsupport::pump_wx();
      }

      // Declaration order matters from here to heard: the controller is built from graphs and a
      // path inside home, so both must come before it, and both outlive it.
      platform::WxMessagePump pump;
      testsupport::ScopedConfigHome home;
      NoGraphs graphs;
      IntfPtr<TViewController> controller{new TViewController(graphs, (home.path() / "plotwell.ini").string())};
      testsupport::plotwell::MessageRecorder heard{TMessageSet{ShellMessage::PrintingCancelled}};
   };

   TEST_F(ViewPrintingTest, TheProgressWindowCountsFromTheFirstPageOfTheRange)
   {
      TWxPrintSystem system;
      // The arguments are the last page and then the first, so this is the range 5 to 9.
      system.ShowProgress(9, 5);
      ASSERT_NE(ProgressForm, nullptr);
      TProgressForm &form = *ProgressForm;
      EXPECT_EQ(form.GetTitle(), "Preparing Pages ...");
      EXPECT_FALSE(form.HasFlag(wxCLOSE_BOX));
      EXPECT_FALSE(form.HasFlag(wxRESIZE_BORDER));
      EXPECT_EQ(form.CancelButton->GetLabel(), "Cancel");
      EXPECT_EQ(form.GetEscapeId(), wxID_CANCEL) << "Esc is Cancel";
      EXPECT_GE(form.GetClientSize().GetWidth(), form.FromDIP(404));
      EXPECT_GE(form.GetClientSize().GetHeight(), form.FromDIP(159));
      EXPECT_GE(form.GetSize().GetWidth(), form.GetBestSize().GetWidth());
      EXPECT_GE(form.GetSize().GetHeight(), form.GetBestSize().GetHeight());
      EXPECT_GE(form.ProgressBar->GetSize().GetWidth(), form.FromDIP(353));
      EXPECT_EQ(form.BarMinimum(), 5);
      EXPECT_EQ(form.BarMaximum(), 9);
      for(int count = 1; count <= 5; ++count)
      {
         // The count is relative to the range: count 1 is page 5, so the position is count + 4,
         // while the wx gauge holds count - 1. At count 5 that gives page 9 and gauge value 4.
         system.ProgressNewPage(count);
         EXPECT_EQ(form.BarPosition(), count + 4);
         EXPECT_EQ(form.ProgressBar->GetValue(), count - 1) << "the toolkit's bar counts from 0";
         EXPECT_EQ(form.ProgressLabel->GetLabel(), wxString::Format("Preparing page %d", count + 4));
         // The label must grow with its text, or a longer page number would be cut off.
         EXPECT_GE(form.ProgressLabel->GetSize().GetWidth(), form.ProgressLabel->GetBestSize().GetWidth());
      }
      form.SetRepaginating(true);
      // Repaginating changes only the wording. Count 2 is still offset by the first page, giving 2
      // + 4 = 6.
      system.ProgressNewPage(2);
      EXPECT_EQ(form.ProgressLabel->GetLabel(), "Re-paginating:  page 6");
      // The picture needs a window that is really on screen, so events are pumped until it is.
      ASSERT_TRUE(testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); }));
      testsupport::save_picture(form, APP_SCREENSHOT_DIR, "progress-form.png");

      system.ShowProgress(3, 1);
      EXPECT_EQ(ProgressForm, &form) << "one progress window is shared";
      system.HideProgress();
      EXPECT_EQ(ProgressForm, nullptr);
   }

   TEST_F(ViewPrintingTest, CancelAsksForPaginationCancelWhileRepaginatingElsePrintCancel)
   {
      ShowProgressForm();
      ASSERT_NE(ProgressForm, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
      click.SetEventObject(ProgressForm->CancelButton);
      // The click goes straight to the button's handler, so no event loop is needed. The same
      // event is sent twice, and only the repaginating flag differs: the first gives tag 0, the
      // second tag 1.
      ProgressForm->CancelButton->GetEventHandler()->ProcessEvent(click);
      ProgressForm->SetRepaginating(true);
      ProgressForm->CancelButton->GetEventHandler()->ProcessEvent(click);
      EXPECT_EQ(heard.TagsOf(ShellMessage::PrintingCancelled), (std::vector<TObserverTag>{0, 1}));
      EXPECT_NE(ProgressForm, nullptr) << "Cancel leaves the window to its job";
   }

   // A TOA5 table of 120 records in its grid, three header rows.
   struct TablePrintToFile: ViewPrintingTest
   {
      TablePrintToFile()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "BattV_Min", "PTemp_C_Avg", "AirTC_Avg", "RH", "WS_ms_Avg", "WindDir"},
            {"TS", "RN", "Volts", "Deg C", "Deg C", "%", "meters/second", "degrees"},
            {"", "", "Min", "Avg", "Avg", "Smp", "Avg", "Smp"});
         // Values depend only on row and column, so every run prints the same text. Row 75 gets
         // the time 11:15:00 and record 74, as records count from 0. Column 2 of row 1 is 10 + (7
         // + 6) % 23 = 23, then (1 + 2) % 10 = 3, so "23.3".
         file.cell = [](std::uint32_t row, std::int32_t column) -> std::string {
            switch(column)
            {
            case 0: return "2026-12-16 " + std::to_string(10 + row / 60) + ":" + (row % 60 < 10 ? "0" : "") +
                  std::to_string(row % 60) + ":00";
            case 1: return std::to_string(row - 1);
            default: return std::to_string(10 + (row * 7 + static_cast<std::uint32_t>(column) * 3) % 23) + "." +
                  std::to_string((row + static_cast<std::uint32_t>(column)) % 10);
            }
         };
         file.SetLines(120);
         frame = std::unique_ptr<wxFrame, testsupport::WindowCloser>(new wxFrame(nullptr, wxID_ANY, "table"));
         // The frame is the grid's parent and deletes it, so this pointer is never deleted here.
         grid = new TQelViewGrid(frame.get());
         grid->SetViewFile(&file);
         grid->SetShowHeader(true);
         grid->SetColCount(8);
         // The widths add up to 150 + 7 * 110 = 920 pixels. The tests ask ColumnPages() how many
         // pages that takes across rather than assuming a number.
         grid->SetColWidth(0, 150);
         for(int column = 1; column < 8; ++column)
            grid->SetColWidth(column, 110);
         printer.SetPrintSystem(&system);
         printer.SubscribeTo(controller.get());
      }
      // Unhooks the printer while the controller is still alive, since the base fixture's members
      // are destroyed only after this one's.
      ~TablePrintToFile() override { printer.SubscribeTo(nullptr); }

      testsupport::ScratchDir scratch;
      // Declared before frame, so the grid, which goes with the frame, is destroyed before the
      // view file it points to. In the same way system outlives printer.
      testsupport::plotwell::MemoryViewFile file;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      TQelViewGrid *grid = nullptr;
      TWxPrintSystem system;
      TViewPrinter printer;
   };

   TEST_F(TablePrintToFile, ATableOfOneHundredAndTwentyRecordsPrintsItsPagesToAPdfOrAPostScriptFile)
   {
      for(char const *extension: {".pdf", ".ps"})
      {
         SCOPED_TRACE(extension);
         // This path hides the fixture's view file of the same name for the rest of the loop body.
         std::filesystem::path const file = scratch / (std::string("table") + extension);
         {
            testsupport::DialogAnswers answers;
            answers.PrintToFile(file);
            TGridPrintSource const source = GridPrintSource(*grid);
            EXPECT_TRUE(source.HeaderRows);
            printer.PrintGrid(source, 1, 1);
         }
         TTablePagination const &pages = printer.TablePages();
         ASSERT_TRUE(pages.Printable());
         // Whole division plus one: at 50 rows a page, 120 / 50 + 1 = 3 pages down. A page size
         // that divides 120 exactly also expects the extra page, so 40 rows would give 4.
         EXPECT_EQ(pages.RowPages, 120 / pages.RowsPerPage + 1);
         EXPECT_EQ(pages.NumberOfPages, pages.RowPages * pages.ColumnPages());
         EXPECT_EQ(ProgressForm, nullptr) << "hidden at the end";
         ASSERT_TRUE(std::filesystem::exists(file));
         EXPECT_EQ(testsupport::printed_page_count(file), pages.NumberOfPages);
         // rfind with position 0 tests only the start of the string, so whatever follows the size
         // is ignored. Letter is 8.5 by 11 inches, at 72 points to the inch 612 x 792.
         EXPECT_EQ(testsupport::printed_info(file, "Page size").rfind("612 x 792", 0), 0u) << "letter, as the printer has it";
         std::vector<std::string> const texts = testsupport::printed_texts(file);
         ASSERT_FALSE(texts.empty());
         EXPECT_NE(texts[0].find("TIMESTAMP"), std::string::npos);
         EXPECT_NE(texts[0].find("BattV_Min"), std::string::npos);
         EXPECT_NE(texts[0].find("Page 1"), std::string::npos);
         // extension + 1 skips the dot, so the two pictures get separate names ending in pdf and
         // ps.
         wxImage const page = testsupport::printed_picture(file, 1, APP_SCREENSHOT_DIR,
            std::string("print-table-page1-") + (extension + 1), 100);
         EXPECT_GT(testsupport::inked_share(page), 0.02) << "the bands, the lines and the values";
      }
   }

   TEST_F(TablePrintToFile, ThePagesTakeTheOrientationAndTheRangeTheDialogGives)
   {
      // Orientation is set in the print system's own dialog data before PrintGrid, and the page
      // size below shows it reached the file with its sides swapped.
      system.DialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
      std::filesystem::path const file = scratch / "range.pdf";
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file, 2, 3);
         printer.PrintGrid(GridPrintSource(*grid), 1, 1);
      }
      // The pagination still covers the whole table although only pages 2 and 3 are printed, and
      // the printed pages keep their numbers from the whole table.
      EXPECT_EQ(printer.TablePages().NumberOfPages, printer.TablePages().RowPages * printer.TablePages().ColumnPages());
      EXPECT_EQ(testsupport::printed_info(file, "Page size").rfind("792 x 612", 0), 0u);
      std::vector<std::string> const texts = testsupport::printed_texts(file);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_NE(texts[0].find("Page 2"), std::string::npos);
      EXPECT_NE(texts[1].find("Page 3"), std::string::npos);
   }

   TEST_F(TablePrintToFile, AFileThatCannotBeWrittenIsSaidOnce)
   {
      std::vector<std::string> said;
      SetPlainMessageBox([&](std::string const &text) { said.push_back(text); });
      // The folder "gone" is never created, so the file cannot be opened for writing.
      std::filesystem::path const file = scratch / "gone" / "table.pdf";
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         printer.PrintGrid(GridPrintSource(*grid), 1, 1);
      }
      // The hook holds a reference to the local vector, so it must be removed before the test
      // returns.
      SetPlainMessageBox({});
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].rfind("Printing failed: the file \"" + file.string() + "\" could not be written", 0), 0u) << said[0];
      EXPECT_EQ(ProgressForm, nullptr);
   }

   TEST_F(TablePrintToFile, CancelledWhileItPrintsItLeavesNoFileAndSaysNothing)
   {
      std::vector<std::string> said;
      SetPlainMessageBox([&](std::string const &text) { said.push_back(text); });
      std::filesystem::path const file = scratch / "cancelled.pdf";
      // Cancel pressed as the progress window counts the second page: the
      // first row page still prints, then the job ends.
      struct CancelAtTheSecondPage: TWxPrintSystem
      {
         void ProgressNewPage(std::int32_t pages) override
         {
            // Cancelling comes before the base call, so the printer has already been told when the
            // count is shown. Each call would cancel again, so the single tag expected below also
            // means no further page was counted.
            ViewControl()->CancelPrinting();
            TWxPrintSystem::ProgressNewPage(pages);
         }
      } cancelling;
      printer.SetPrintSystem(&cancelling);
      {
         testsupport::DialogAnswers answers;
         answers.PrintToFile(file);
         printer.PrintGrid(GridPrintSource(*grid), 1, 1);
      }
      // cancelling is a local that dies before the printer does, so the printer must be given back
      // the fixture's system.
      printer.SetPrintSystem(&system);
      SetPlainMessageBox({});
      EXPECT_EQ(heard.TagsOf(ShellMessage::PrintingCancelled), std::vector<TObserverTag>{0});
      EXPECT_TRUE(printer.PrintingCancelled());
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_TRUE(said.empty());
      EXPECT_EQ(ProgressForm, nullptr);
   }

   TEST_F(TablePrintToFile, NoPrinterPrintsNothingAndShowsNothing)
   {
      TWxPrintSystem::SetPrintersInstalledAnswer(false);
      testsupport::DialogAnswers answers;   // none expected
      printer.PrintGrid(GridPrintSource(*grid), 1, 1);
      // The answer is static and would carry over into later tests, so it is cleared before any
      // check.
      TWxPrintSystem::SetPrintersInstalledAnswer(std::nullopt);
      EXPECT_TRUE(answers.Asked().empty());
      EXPECT_EQ(ProgressForm, nullptr);
   }

   TEST_F(TablePrintToFile, ARecordedPageReplaysOnABitmapAtTheZoomAsked)
   {
      TPrintPreview component(TPrintPreview::TMode::Recorded, system.Measure(), system.ScreenPPI());
      TGridPrintSource const source = GridPrintSource(*grid);
      component.SetFont(source.Font);
      TTablePagination const pages =
         PaginateTable(PageGeometry(TPaperDimensions{850, 1100}, 1, TPrinterOrientation::poPortrait), source, component.ScreenPPI());
      component.BeginDoc();
      DrawTablePage(component, pages, source, 1, component.ConvertX(component.TextWidth(PageNumberSample)));
      component.EndDoc();
      // At 72 pixels to the inch the page of 850 by 1100 hundredths becomes 850 * 72 / 100 = 612
      // by 792 pixels.
      wxBitmap const page = RenderRecordedPage(component, 1, 72);
      EXPECT_EQ(page.GetWidth(), 612);
      EXPECT_EQ(page.GetHeight(), 792);
      wxImage const image = page.ConvertToImage();
      // A grey band of row 1 under the header rows, white before the margin.
      int const bandY = static_cast<int>((100 + 3.5 * pages.PrintRowHeight) * 72 / 100);
      EXPECT_EQ(image.GetRed(10, bandY), 255);
      EXPECT_EQ(image.GetRed(40, bandY), 240);
      std::filesystem::create_directories(APP_SCREENSHOT_DIR);
      // Saving needs a PNG handler, and the lookup avoids adding a second one. wxImage owns the
      // handler once it is added.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      image.SaveFile(std::string(APP_SCREENSHOT_DIR) + "/print-table-recorded.png", wxBITMAP_TYPE_PNG);
   }
}
