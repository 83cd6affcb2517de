/*
 * Opens the summary windows for a selection and for a whole file, and checks their text, style,
 * width and lifetime. A selection summary is modeless: a module-wide holder keeps the latest one,
 * which can be fetched or closed by call. A file summary is modal, so its checks sit in a handler
 * queued before the call that opens it, and that handler closes the window. Expected text comes
 * from the same line-building functions the windows are meant to show, joined into one string.
 */
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"

#include "plotwell/widgets/SelectionSummary.h"
#include "plotwell/widgets/wx/tests/gui/EditWidgetsShots.h"

#include "testsupport/plotwell/HeaderedViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/settings.h>
#include <wx/textctrl.h>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::HeaderedViewFile;
   using testsupport::plotwell::MemoryViewFile;
   using testsupport::plotwell::SelectionStandIn;

   // Puts a newline between lines and none at either end. The address comparison marks the true
   // first line, so an empty first line still counts: "" and "a" give a newline followed by "a".
   // With no lines the loop does not run and the result is empty.
   std::string Joined(std::vector<std::string> const &lines)
   {
      std::string text;
      for(std::string const &line: lines)
         text += (text.empty() && &line == &lines.front() ? "" : "\n") + line;
      return text;
   }

   struct SummaryWindows: ::testing::Test
   {
      // Declared before the selection, which keeps its address, so the file outlives it.
      HeaderedViewFile file{"/data/pier/Pier7_Hourly.dat", ftTOA5,
         {"Pier7", "Hourly", "CR1000X", "Std.05", "CPU:pier.cr1x", "4711", "1234"}};
      SelectionStandIn selection{&file};

      SummaryWindows()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Batt_V", "Temp_C"});
         file.SetLines(250);
         file.SetFileSize(5120);
         selection.selection_type = stColumnSegment;
         selection.column_index = 2;
         selection.start_row = 10;
         selection.stop_row = 20;
      }
      ~SummaryWindows() override
      {
         // The event queue is drained after closing, so work the close left pending is done while
         // the file and the selection still exist.
         CloseSelectionSummary();
         testsupport::pump_wx();
      }
   };

   TEST_F(SummaryWindows, ASelectionSummaryIsAReadOnlyMonospaceToolWindowOnTop)
   {
      ShowSelectionSummary(&selection, wxPoint(40, 30));
      TSelectionSummaryForm *const form = HeldSelectionSummary();
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(form->IsShown());
      // Being modeless is what lets the test go on to inspect the form right after the call that
      // showed it.
      EXPECT_FALSE(form->IsModal());
      EXPECT_EQ(form->GetTitle(), "Selection Summary");
      EXPECT_TRUE(form->HasFlag(wxSTAY_ON_TOP));
      EXPECT_TRUE(form->HasFlag(wxFRAME_TOOL_WINDOW));
      EXPECT_FALSE(form->SummaryText->IsEditable());
      EXPECT_TRUE(form->SummaryText->GetFont().IsFixedWidth());
      EXPECT_EQ(form->SummaryText->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
      EXPECT_EQ(form->SummaryText->GetValue().utf8_string(), Joined(SelectionSummaryLines(selection)));
      // The text area must be at least as wide as the measuring text for this file, in the form's
      // own font.
      EXPECT_GE(form->SummaryText->GetClientSize().GetWidth(), form->TextWidth(SummaryMeasureText(file)))
         << "the file name fits";
      edit_widgets::show(*form);
      edit_widgets::save_shot(*form, "selection-summary.png");
   }

   TEST_F(SummaryWindows, TheLastWindowIsHeldAndClosedByCallOrByTheUser)
   {
      CloseSelectionSummary();
      EXPECT_EQ(HeldSelectionSummary(), nullptr) << "none held: nothing happens";

      ShowSelectionSummary(&selection, wxPoint(0, 0));
      TSelectionSummaryForm *const first = HeldSelectionSummary();
      // A second call replaces the held window without closing the first, which stays open and has
      // to be closed by its own pointer.
      ShowSelectionSummary(&selection, wxPoint(20, 20));
      TSelectionSummaryForm *const second = HeldSelectionSummary();
      EXPECT_NE(first, second);
      CloseSelectionSummary();
      EXPECT_EQ(HeldSelectionSummary(), nullptr);
      EXPECT_FALSE(second->IsShown());
      EXPECT_TRUE(first->IsShown()) << "only the held window closes";

      // Closed by the user, a window is gone and no longer held.
      ShowSelectionSummary(&selection, wxPoint(0, 0));
      // Closing the window directly must also clear the holder; otherwise the pointer fetched next
      // would refer to a closed window.
      HeldSelectionSummary()->Close();
      EXPECT_EQ(HeldSelectionSummary(), nullptr);
      // No longer held, so the fixture's closing call would not reach this window.
      first->Close();
      testsupport::pump_wx();
   }

   TEST_F(SummaryWindows, AFileSummaryWaitsUntilTheUserClosesIt)
   {
      testsupport::ModalAnswers modal;
      // Has to be queued first: showing the file summary does not return until the form is closed,
      // which the last line of the handler does.
      modal.Expect([&](wxDialog &d) {
         auto &form = dynamic_cast<TSelectionSummaryForm &>(d);
         EXPECT_EQ(form.GetTitle(), "File Information");
         // A modal file summary uses the same holder as a selection summary while it is open, and
         // leaves it empty afterwards.
         EXPECT_EQ(HeldSelectionSummary(), &form);
         EXPECT_EQ(form.SummaryText->GetValue().utf8_string(), Joined(FileSummaryLines(file)));
         edit_widgets::save_shot(form, "file-summary.png");
         form.Close();
      });
      ShowFileSummary(&file);
      EXPECT_EQ(modal.Shown(), 1);
      EXPECT_EQ(HeldSelectionSummary(), nullptr);
   }

   TEST_F(SummaryWindows, FileInformationShowsEveryValueFromTheSameColumnOnOneLineEach)
   {
      HeaderedViewFile hourly{"/home/field/station seven/Mast_North_Hourly.dat", ftTOA5,
         {"Mast North", "Hourly_gpy", "CR1000X", "CR1000X.Std.05", "CPU:mast north.CR1X", "12345", "E11654"}};
      hourly.SetFields({"TIMESTAMP", "RECORD", "BattV_Min"});
      hourly.SetLines(9499990);
      hourly.SetFileSize(1234567890);
      testsupport::ModalAnswers modal;
      modal.Expect([&](wxDialog &d) {
         auto &form = dynamic_cast<TSelectionSummaryForm &>(d);
         // Character positions mean little before the window has its real size on screen, so the
         // handler waits and repaints before measuring.
         testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); });
         form.Refresh();
         form.Update();
         testsupport::pump_wx();
         std::vector<std::string> const lines = FileSummaryLines(hourly);
         wxTextCtrl &text = *form.SummaryText;
         // As many lines in the control as in the list, so indexing both with the same number is
         // valid in the loop.
         ASSERT_EQ(text.GetNumberOfLines(), static_cast<int>(lines.size()));
         // Column 19, counted from zero, is where the values are expected to start. The pair of
         // calls turns a column and line into a pixel position inside the control.
         wxPoint const first = text.PositionToCoords(text.XYToPosition(19, 0));
         ASSERT_NE(first, wxDefaultPosition);
         for(int line = 0; line < static_cast<int>(lines.size()); ++line)
         {
            wxPoint const value = text.PositionToCoords(text.XYToPosition(19, line));
            // The last character of a line of length 40 is at column 39. Length is counted in
            // bytes, which matches columns because these texts are plain ASCII.
            wxPoint const end = text.PositionToCoords(text.XYToPosition(static_cast<long>(lines[line].size()) - 1, line));
            EXPECT_EQ(value.x, first.x) << lines[line];
            // A wrapped line would put its last character lower than its value's first one.
            EXPECT_EQ(end.y, value.y) << "wrapped: " << lines[line];
            EXPECT_LT(end.x, text.GetClientSize().GetWidth()) << lines[line];
         }
         edit_widgets::save_shot(form, "file-information.png");
         form.Close();
      });
      ShowFileSummary(&hourly);
      EXPECT_EQ(modal.Shown(), 1);
   }

   TEST_F(SummaryWindows, ATablesFileSummaryIsAsWideAsItsWidestLine)
   {
      // The name packs several parts separated by semicolons. The quoted data source is the widest
      // line of the summary, and the text area must hold it.
      MemoryViewFile table("Hourly;Provider=MSDASQL.1;Data Source=\"a-rather-long-data-source-name\";DBType=1", ftTWDB);
      testsupport::ModalAnswers modal;
      modal.Expect([&](wxDialog &d) {
         auto &form = dynamic_cast<TSelectionSummaryForm &>(d);
         EXPECT_GE(form.SummaryText->GetClientSize().GetWidth(),
            form.TextWidth("Data Source=\"a-rather-long-data-source-name\""));
         form.Close();
      });
      ShowFileSummary(&table);
   }
}
