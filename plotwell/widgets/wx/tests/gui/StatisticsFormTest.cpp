#include "plotwell/widgets/wx/StatisticsForm.h"

#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/StatisticsTable.h"

#include "EditWidgetsShots.h"
#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::click;

   // Measures in the font the grid draws its cells with, which can differ from the grid window's
   // own font. Height is required by the call and dropped.
   int text_width(wxGrid &grid, std::string const &text)
   {
      int width = 0, height = 0;
      wxFont const font = grid.GetDefaultCellFont();
      grid.GetTextExtent(wxString::FromUTF8(text), &width, &height, nullptr, nullptr, &font);
      return width;
   }

   // A graph window on the screen: a frame showing the stand-in's chart.
   struct StatisticsFormTest: ::testing::Test
   {
      testsupport::ModalAnswers modal;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{
         new wxFrame(nullptr, wxID_ANY, "Graph1", wxDefaultPosition, wxSize(640, 360))};
      Chart::ChartWindow *chart = new Chart::ChartWindow(frame.get());
      testsupport::plotwell::LineGraphStandIn graph{20, &chart->GetChart(), frame.get()};
      std::string const longName = "Temperature at the north mast, two metres";

      StatisticsFormTest()
      {
         auto *sizer = new wxBoxSizer(wxVERTICAL);
         sizer->Add(chart, 1, wxEXPAND);
         frame->SetSizer(sizer);
         // Shown at once, so the chart has its real size before selections are added.
         edit_widgets::show(*frame);
      }

      // Adds a selection over the whole file, rows 1 to 20 here, then moves its axis to the
      // extents of the data.
      iViewSelection *Shown(std::int32_t column, std::string const &name)
      {
         iViewSelection *const selection = graph.Add(column, 1, graph.file.Lines(), name);
         selection->GetAxisModel()->MoveToSelectionExtents();
         return selection;
      }
   };

   TEST_F(StatisticsFormTest, ListsTheSelectionsAndFollowsTheModel)
   {
      // One bad value, in column 3 at row 4. Column 2 stays a plain run from 1 to 20.
      graph.file.cell = [](std::uint32_t row, std::int32_t column) {
         return column == 3 && row == 4 ? std::string("NAN") : std::to_string(row);
      };
      Shown(2, longName);
      Shown(3, "RH");
      std::vector<std::int32_t> help;
      // The viewer captures a local list by reference, so it has to be replaced before the test
      // ends; the last line does that.
      SetHelpViewer([&help](THelpCommand, std::int32_t context, std::string const &) { help.push_back(context); });

      TStatisticsForm form(frame.get());
      form.SetTitle("Graph1 Statistics");
      form.SetGraphModel(graph.model);
      // With figures to show the form does not ask to be closed; showing it makes sense only then.
      ASSERT_FALSE(form.CloseAsked());
      // Queued now, run inside the modal call further down.
      modal.Expect([&](wxDialog &dialog) {
         ASSERT_EQ(&dialog, &form);
         testsupport::pump_wx_until([&] { return form.IsShownOnScreen(); });
         wxGrid &grid = *form.StatGrid;
         // One heading row plus one row for each of the two selections.
         EXPECT_EQ(grid.GetNumberRows(), 3);
         EXPECT_EQ(grid.GetCellValue(0, 0), "Selection");
         EXPECT_EQ(grid.GetCellValue(0, 6), "Maximum");
         EXPECT_EQ(grid.GetCellValue(1, 0), wxString::FromUTF8(longName));
         EXPECT_EQ(grid.GetCellValue(2, 0), "RH");
         // The smallest value of the run 1 to 20, with two decimals and padded with blanks.
         EXPECT_EQ(grid.GetCellValue(1, 5), "    1.00 ");
         // The asterisk marks a figure that leaves values out: 19 of the 20 cells in that
         // selection are numbers.
         EXPECT_EQ(grid.GetCellValue(2, 3).Last(), '*') << "the skipped NaN";
         // The long first name sets column 0 for every row.
         EXPECT_EQ(grid.GetColSize(0), static_cast<int>(std::nearbyint(1.2 * text_width(grid, longName))));
         EXPECT_GE(form.GetClientSize().GetWidth(), form.GetSizer()->GetMinSize().GetWidth());
         edit_widgets::save_shot(form, "statistics-form.png");

         // A selection added while the window is open gets its row.
         Shown(2, "Temp again");
         // The row count leaves out the heading, so three selections stand in four grid rows.
         EXPECT_EQ(form.RowCount(), 3);
         EXPECT_EQ(grid.GetNumberRows(), 4);
         EXPECT_EQ(grid.GetCellValue(3, 0), "Temp again");

         click(form.HelpButton);
         click(form.CloseButton);
      });
      EXPECT_EQ(form.ShowModal(), wxID_CLOSE);
      EXPECT_EQ(modal.Shown(), 1);
      // Exactly one entry, so the Help button asked once and with the statistics context.
      EXPECT_EQ(help, std::vector<std::int32_t>{StatisticsHelpContext});
      SetHelpViewer({});
   }

   TEST_F(StatisticsFormTest, OpensWithEveryColumnAndNameWholeAndItsGridGrowsWithTheWindow)
   {
      // Created before the form, so it also collects what the toolkit reports while the form is
      // built and laid out. The list must be empty at the end.
      testsupport::ToolkitComplaints complaints;
      // A later selection with the longer name, and a maximum far wider
      // than its average.
      graph.file.cell = [](std::uint32_t row, std::int32_t column) {
         // Nineteen ones and a single 12345678 at row 20: the average is 12345697 / 20 =
         // 617284.85, two digits shorter than the maximum. A column sized from the average would
         // cut the maximum.
         return column == 3 ? std::to_string(row == 20 ? 12345678 : 1) : std::to_string(row);
      };
      Shown(2, "T");
      Shown(3, "Signal_gpy at the north mast, two metres up");
      TStatisticsForm form(frame.get());
      form.SetTitle("Graph1 Statistics");
      form.SetGraphModel(graph.model);
      modal.Expect([&](wxDialog &dialog) {
         testsupport::pump_wx_until([&] { return dialog.IsShownOnScreen(); });
         wxGrid &grid = *form.StatGrid;
         grid.ForceRefresh();
         form.Update();
         testsupport::pump_wx();
         edit_widgets::save_shot(form, "statistics-form-first-size.png");
         wxSize const client = form.GetClientSize();
         EXPECT_GE(client.GetWidth(), form.GetSizer()->GetMinSize().GetWidth());
         EXPECT_GE(client.GetHeight(), form.GetSizer()->GetMinSize().GetHeight());
         EXPECT_GE(client.GetWidth(), 606);
         EXPECT_GE(client.GetHeight(), 208);
         // Every column on screen, every text whole in its cell.
         int columns = 0;
         for(int column = 0; column < grid.GetNumberCols(); ++column)
            columns += grid.GetColSize(column);
         // The widths added up must fit the visible part of the grid, or the last column would
         // need scrolling.
         EXPECT_LE(columns, grid.GetGridWindow()->GetClientSize().GetWidth()) << "the Maximum column is hidden";
         for(int row = 0; row < grid.GetNumberRows(); ++row)
            for(int column = 0; column < grid.GetNumberCols(); ++column)
               EXPECT_LE(text_width(grid, grid.GetCellValue(row, column).utf8_string()) + 6, grid.GetColSize(column))
                  << "row " << row << ", column " << column << ": " << grid.GetCellValue(row, column);
         // Trimming removes the blanks on the right before the comparison. It confirms that the
         // wide figure measured above is really in the grid.
         ASSERT_EQ(grid.GetCellValue(2, 6).Trim(), "12345678.00");

         // The user enlarges the window: the grid grows with it.
         EXPECT_TRUE(form.HasFlag(wxRESIZE_BORDER));
         wxSize const grid_before = grid.GetSize();
         // The layout call applies the new size at once. The grid must take the full 200 by 120
         // pixels, so nothing else in the sizer may stretch.
         form.SetClientSize(client + wxSize(200, 120));
         form.Layout();
         testsupport::pump_wx();
         EXPECT_EQ(grid.GetSize(), grid_before + wxSize(200, 120));
         click(form.CloseButton);
      });
      EXPECT_EQ(form.ShowModal(), wxID_CLOSE);
      EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
   }

   TEST_F(StatisticsFormTest, AMinimumThatIsNotFiniteShowsNoFigures)
   {
      // With no number in the file the minimum is not finite; the form then asks to be closed and
      // leaves even the heading cells blank. It is never shown here.
      graph.file.cell = [](std::uint32_t, std::int32_t) { return std::string("NAN"); };
      Shown(2, "Empty");
      TStatisticsForm form(frame.get());
      form.SetGraphModel(graph.model);
      EXPECT_TRUE(form.CloseAsked());
      EXPECT_EQ(form.StatGrid->GetCellValue(0, 0), "");
      EXPECT_EQ(form.StatGrid->GetCellValue(1, 3), "");
   }

   TEST_F(StatisticsFormTest, LeavesTheModelWhenItGoes)
   {
      Shown(2, "Temp");
      {
         // The inner scope destroys the form while the model lives on. The selection added
         // afterwards makes the model notify its subscribers, so a form still on the list would be
         // called after its destruction.
         TStatisticsForm form(frame.get());
         form.SetGraphModel(graph.model);
         EXPECT_EQ(form.StatGrid->GetNumberRows(), 2);
      }
      // Heard by nobody: a freed window would crash here.
      Shown(3, "RH");
      SUCCEED();
   }
}
