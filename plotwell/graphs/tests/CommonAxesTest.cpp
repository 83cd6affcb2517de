/*
 * Checks which vertical axis each selection of a line graph draws on, and what the axis and series
 * then show. Selections go into the model through the fixture's Add, AxisOf gives the axis model
 * of a selection, and the tests compare its common left and right axes with the one the selection
 * reports. Switching common axes or changing sides moves series between axes, so titles and
 * visibility are read again after each switch. The last tests cover the axis title by file type,
 * labels for tiny values and the look of each series.
 */
#include "LineGraphFixture.h"

#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"

#include <gtest/gtest.h>

using namespace linegraph;

namespace
{
   // Joins an in-memory file to the array interface with a fixed array number of 12, which is
   // where the 12 in the expected titles comes from. The setters do nothing, so no test can change
   // that number.
   struct ArrayFile: MemoryViewFile, iCDFFile
   {
      explicit ArrayFile(TViewFileType type): MemoryViewFile("/data/arrays.dat", type) {}
      std::uint32_t GetArrayID() override { return 12; }
      void SetArrayID(std::uint32_t) override {}
      std::string GetFSLFilename() override { return {}; }
      void SetFSLFilename(std::string const &) override {}
      void ArrayTimeOptionsChange() override {}
      void InvalidateDateTimeStrings() override {}
   };

   TEST_F(LineGraph, CommonAxesAreMadeOnceAndReused)
   {
      iViewSelection *const first = Add(file, 2, 1, 1000);
      Add(file, 3, 1, 1000);
      TAxisModel &axis = AxisOf(first);
      Chart::Axis *const left = axis.GetCommonLeftAxis();
      Chart::Axis *const right = axis.GetCommonRightAxis();
      ASSERT_NE(left, nullptr);
      ASSERT_NE(right, nullptr);
      EXPECT_FALSE(left->OtherSide.Get());
      EXPECT_TRUE(right->OtherSide.Get());
      EXPECT_EQ(right->ValueFormat.Get(), "0.0###");
      EXPECT_EQ(left->Title.Text.Get(), "a.dat");
      EXPECT_EQ(first->GetAxis(), left);
      // Counted before the switch off and on, so that the same count afterwards proves that no
      // second pair of axes was added to the chart.
      std::size_t const axes = window.chart.CustomAxisCount();

      model->SetCommonAxes(false);
      EXPECT_EQ(first->GetAxis(), first->GetStoredAxis());
      // The common axis is hidden and not destroyed: the same pointer has to come back once common
      // axes are on again.
      EXPECT_FALSE(left->Visible.Get());
      model->SetCommonAxes(true);
      EXPECT_EQ(axis.GetCommonLeftAxis(), left);
      EXPECT_EQ(axis.GetCommonRightAxis(), right);
      EXPECT_EQ(window.chart.CustomAxisCount(), axes);
      EXPECT_EQ(first->GetAxis(), left);
      EXPECT_TRUE(left->Visible.Get());
   }

   TEST_F(LineGraph, TitlesTellTheSideWhileTheRightAxisShows)
   {
      iViewSelection *const left_one = Add(file, 2, 1, 1000);
      iViewSelection *const right_one = Add(file, 3, 1, 1000);
      TAxisModel &axis = AxisOf(left_one);
      EXPECT_EQ(left_one->GetSeries()->Title.Get(), "Sel1");   // no right axis shown yet

      right_one->SetUseRightAxis(true);
      // The new side is followed by SelectAxis before anything is checked. The titles then change
      // for both selections, also for the one that stayed on the left.
      axis.SelectAxis();
      EXPECT_EQ(right_one->GetAxis(), axis.GetCommonRightAxis());
      EXPECT_TRUE(axis.GetCommonRightAxis()->Visible.Get());
      EXPECT_EQ(left_one->GetSeries()->Title.Get(), "Sel1 (L)");
      EXPECT_EQ(right_one->GetSeries()->Title.Get(), "Sel2 (R)");

      model->SetCommonAxes(false);
      EXPECT_EQ(left_one->GetSeries()->Title.Get(), "Sel1");
      EXPECT_EQ(right_one->GetSeries()->Title.Get(), "Sel2");
   }

   TEST_F(LineGraph, WithoutCommonAxesOnlyTheSelectedSelectionsAxisShowsOnItsSide)
   {
      model->SetCommonAxes(false);
      iViewSelection *const first = Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(file, 3, 1, 1000);
      model->SetSelectedSelection(first);
      AxisOf(first).SelectAxis();
      EXPECT_TRUE(first->GetAxis()->Visible.Get());
      EXPECT_FALSE(second->GetAxis()->Visible.Get());
      model->SetSelectedSelection(second);
      // Called on the first selection's axis model although the second is selected: the model's
      // selected selection decides which axis shows, not the selection the axis model was reached
      // through.
      AxisOf(first).SelectAxis();
      EXPECT_FALSE(first->GetAxis()->Visible.Get());
      EXPECT_TRUE(second->GetAxis()->Visible.Get());
   }

   struct TitleCase
   {
      TViewFileType type;
      char const *title;
      char const *axis_name;
   };

   class LeftTitle: public LineGraph, public testing::WithParamInterface<TitleCase>
   {
   };

   TEST_P(LeftTitle, NamesTheArrayOfArrayFiles)
   {
      ArrayFile arrays(GetParam().type);
      ShapeFile(arrays, 400);
      arrays.Subscribe(model->GetObserver());   // as the controller has it hear every open file
      iViewSelection *const selection = Add(arrays, 2, 1, 400);
      TAxisModel &axis = AxisOf(selection);
      ASSERT_NE(axis.GetCommonLeftAxis(), nullptr);
      EXPECT_EQ(axis.GetCommonLeftAxis()->Title.Text.Get(), GetParam().title);
      EXPECT_EQ(axis.GetName(), GetParam().axis_name);
      // The selection reads from the local file, so it leaves the model and is released here,
      // before that file goes out of scope.
      model->RemoveSelection(selection);
      selection->Release();
   }

   // Both cases use the same class, which answers 12 each time. The file type alone decides
   // whether the number appears in the title and the axis name.
   INSTANTIATE_TEST_SUITE_P(Types, LeftTitle,
      testing::Values(TitleCase{ftFSF, "arrays.dat (12)", "arrays.dat_Array 12"},
         TitleCase{ftTOA5, "arrays.dat", "arrays.dat"}));

   TEST_F(LineGraph, TinyValuesGiveTheCommonLeftAxisExponents)
   {
      // Row 1000 gives 1000 * 5e-8 = 0.00005, which is under the 0.0001 checked below. Nine
      // decimals are needed because row 1 is 0.000000050 and would turn to zero with fewer than
      // eight.
      file.cell = [](std::uint32_t row, std::int32_t) { return FormatFloat("0.000000000", row * 5e-8); };
      iViewSelection *const selection = Add(file, 2, 1, 1000);
      Chart::Axis *const left = AxisOf(selection).GetCommonLeftAxis();
      ASSERT_NE(left, nullptr);
      AxisOf(selection).SetVerticalAxisLabelFormat();
      EXPECT_LT(left->Maximum(), 0.0001);
      EXPECT_TRUE(left->LabelsExponent.Get());
   }

   TEST_F(LineGraph, LineOptionGivesEachSeriesItsOwnSelectionsLook)
   {
      iViewSelection *const first = Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(file, 3, 1, 1000);
      first->SetSymbolStyle(psCircle);
      first->SetLineWidth(3);
      second->SetSymbolStyle(psDiamond);
      second->SetShowMarks(true);
      // The option is set once for the whole model, yet symbol, width and marks must still come
      // from each selection. The width of 3 is kept even while the line itself is hidden.
      model->SetLineOption(soPointOnly);
      EXPECT_TRUE(first->GetSeries()->Pointer.Visible.Get());
      EXPECT_FALSE(first->GetSeries()->LinePen.Visible.Get());
      EXPECT_EQ(first->GetSeries()->Pointer.Style.Get(), Chart::PointerStyle::Circle);
      EXPECT_EQ(second->GetSeries()->Pointer.Style.Get(), Chart::PointerStyle::Diamond);
      EXPECT_EQ(first->GetSeries()->LinePen.Width.Get(), 3);
      EXPECT_FALSE(first->GetSeries()->Marks.Visible.Get());
      EXPECT_TRUE(second->GetSeries()->Marks.Visible.Get());
      model->SetLineOption(soLineOnly);
      EXPECT_FALSE(first->GetSeries()->Pointer.Visible.Get());
      EXPECT_TRUE(first->GetSeries()->LinePen.Visible.Get());
   }
}
