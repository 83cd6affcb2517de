#include "plotwell/widgets/SelectionPanelRules.h"

#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/graphs/chart/Chart.h"

#include "testsupport/plotwell/LineGraphStandIn.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::LineGraphStandIn;
   using testsupport::plotwell::MemoryViewFile;
   using testsupport::plotwell::SelectionStandIn;

   TEST(SelectionPanelRules, TheCursorValueInTheFilesOwnFormat)
   {
      struct Case
      {
         TViewFileType type;
         bool column_settings;
         double value;
         char const *shown;
      };
      double const none = std::numeric_limits<double>::infinity();
      // For the first six file types a float column gives two decimals, so -2.5 reads "-2.50". The
      // remaining types, and a TOB1 file without a column format, give the plain number, with a
      // three-digit exponent for very small values. Infinity of either sign reads " **" whatever
      // the type.
      Case const cases[] = {
         {ftTOB1, true, 3.14159, "3.14"},
         {ftTOB2, true, 3.14159, "3.14"},
         {ftTOB3, true, -2.5, "-2.50"},
         {ftFSF, true, 3.14159, "3.14"},
         {ftPRA, true, 3.14159, "3.14"},
         {ftTWDB, true, 3.14159, "3.14"},
         {ftTOA5, true, 3.14159, "3.14159"},
         {ftCSV, true, 0.000012, "1.2E-005"},
         {ftTOACI1, true, 42, "42"},
         {ftTOB1, false, 3.14159, "3.14159"},
         {ftTOB1, true, none, " **"},
         {ftTOA5, true, -none, " **"},
      };
      for(Case const &c: cases)
      {
         MemoryViewFile file("/data/x.dat", c.type);
         file.SetFields({"TIMESTAMP", "RECORD", "Temp"});
         if(c.column_settings)
            file.SetColumnFormat(2, cfFloat);
         SelectionStandIn selection(&file);
         selection.start_column = 2;
         selection.column_index = 2;
         selection.cursor_value = c.value;
         EXPECT_EQ(SelectionCursorText(&selection), c.shown) << c.type << " " << c.value;
      }
   }

   TEST(SelectionPanelRules, ATimeOrTextColumnShowsNothing)
   {
      MemoryViewFile file;
      file.SetFields({"TIMESTAMP", "RECORD", "Temp", "Label"});
      file.SetColumnFormat(1, cfInt);
      file.SetColumnFormat(2, cfFloat);
      file.SetColumnFormat(3, cfString);
      struct Case
      {
         std::int32_t column;
         bool shown;
      };
      // The file has four fields, so column 7 lies past the end and must be answered with false,
      // as must a null selection below. Column 0 is the time stamp and 3 holds text; the integer
      // and float columns are shown.
      for(Case const c: {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}, Case{7, false}})
      {
         SelectionStandIn selection(&file);
         selection.column_index = c.column;
         EXPECT_EQ(SelectionPanelShowsRow(&selection), c.shown) << c.column;
      }
      EXPECT_FALSE(SelectionPanelShowsRow(nullptr));
   }

   struct PanelAxes: ::testing::Test
   {
      LineGraphStandIn graph{200};
      bool zoomed = false;
      // Zoom is asked for through a callback, so a test can flip the flag after construction and
      // the next move already sees it.
      TSelectionPanelAxes axes{graph.model, [this] { return zoomed; }};
      iViewSelection *first = nullptr, *second = nullptr;

      PanelAxes()
      {
         // Switched off before the selections are added, so that each of them gets an axis of its
         // own.
         graph.model->SetCommonAxes(false);
         first = graph.Add(2, 1, 200);
         second = graph.Add(3, 1, 200);
      }
   };

   TEST_F(PanelAxes, AnOwnAxisGoesToTheRightAndTheLeftShowsAnother)
   {
      graph.model->SetSelectedSelection(second);
      Chart::Axis *const moved = second->GetAxis();
      ASSERT_NE(moved, nullptr);
      ASSERT_NE(moved, first->GetAxis());
      // Hidden beforehand to prove that the move itself brings it back: once the selected axis has
      // gone right, the left side needs another one to show. The grid goes with the axis on the
      // left.
      first->GetAxis()->Visible = false;
      axes.MoveToRightSide();
      EXPECT_TRUE(moved->OtherSide.Get());
      EXPECT_FALSE(moved->Grid.Visible.Get());
      EXPECT_TRUE(moved->Visible.Get());
      EXPECT_TRUE(first->GetAxis()->Visible.Get()) << "the left side shows the one left there";
      EXPECT_TRUE(first->GetAxis()->Grid.Visible.Get());

      axes.MoveToLeftSide();
      EXPECT_FALSE(moved->OtherSide.Get());
      EXPECT_TRUE(moved->Grid.Visible.Get());
      EXPECT_FALSE(first->GetAxis()->Visible.Get()) << "one axis a side";

      axes.MoveToOtherSide();
      EXPECT_TRUE(moved->OtherSide.Get());
   }

   TEST_F(PanelAxes, AZoomedChartKeepsAHiddenAxisHidden)
   {
      graph.model->SetSelectedSelection(second);
      second->GetAxis()->Visible = false;
      zoomed = true;
      // Unzoomed, a move makes the axis visible on its new side. While zoomed, the side changes
      // but the hidden state is kept.
      axes.MoveToRightSide();
      EXPECT_TRUE(second->GetAxis()->OtherSide.Get());
      EXPECT_FALSE(second->GetAxis()->Visible.Get());
   }

   TEST_F(PanelAxes, CommonAxesSwapTheSelectionBetweenThem)
   {
      graph.model->SetCommonAxes(true);
      graph.model->SetSelectedSelection(second);
      // With common axes the selection changes its axis, and the axes stay where they are. GetAxis
      // must therefore be asked again after every move; a pointer kept from before would name the
      // other side's axis.
      axes.MoveToRightCommon();
      EXPECT_TRUE(second->GetUseRightAxis());
      EXPECT_TRUE(second->GetAxis()->OtherSide.Get());
      axes.MoveToLeftCommon();
      EXPECT_FALSE(second->GetUseRightAxis());
      EXPECT_FALSE(second->GetAxis()->OtherSide.Get());

      // A hidden selection stays where it is.
      second->SetVisible(false);
      axes.MoveToRightCommon();
      EXPECT_FALSE(second->GetUseRightAxis());
   }
}
