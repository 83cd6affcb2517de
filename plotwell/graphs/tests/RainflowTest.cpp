#include "plotwell/graphs/RainflowFormLogic.h"
#include "plotwell/graphs/ProcessSelectorLogic.h"
#include "plotwell/graphs/TRainflowAxis.h"

#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/OutputColumns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   // The window as the logic sees it: what it was told, kept.
   struct Window: TStaticInterfacedObject, iObserver, iRainflowFormView
   {
      // The order of these members matters: zoom and logic take the chart when they are
      // constructed, so it is declared first and destroyed last. The fields further down are
      // constructed after logic, so its constructor must not yet call the functions that fill
      // them.
      Chart::Chart chart;
      Chart::ZoomPanTool zoom{chart};
      TRainflowFormLogic logic{*this, *this, chart, zoom};

      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         // The model has the window as its observer, not the logic, so its messages reach the
         // logic through here.
         logic.ObserverNotify(sender, message, tag);
      }
      TMessageSet GetSubscribedMessages() override { return TRainflowFormLogic::SubscribedMessages(); }

      void SetRecordBounds(std::uint32_t low, std::uint32_t high) override { bounds = {low, high}; }
      // Rows written to the spin edit and rows of typed records go to separate lists, so a test
      // can see that a typed record was reported at once and written back later.
      void SetRecordValue(std::uint32_t row) override { values.push_back(row); }
      void SetTypedRecord(std::uint32_t row) override { typed.push_back(row); }
      void SetOptionsEnabled(bool enabled) override { options = enabled; }
      void SetUndoZoomEnabled(bool enabled) override { undo = enabled; }
      void HideForm() override { ++hidden; }
      void ShowForm() override { ++shown; }
      void CloseForm() override { ++closed; }

      std::pair<std::uint32_t, std::uint32_t> bounds{0, 0};
      std::vector<std::uint32_t> values, typed;
      bool options = false, undo = false;
      int hidden = 0, shown = 0, closed = 0;
   };

   // A rainflow window on a file of ten leading columns and two rainflow
   // outputs: 2 mean x 3 amplitude bins from column 10, 1 x 4 from column
   // 16. Records run from 100 at row 1; the cell of row r and column c is
   // 100 r + c. The window goes before the model.
   struct RainflowWindow: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::ControllerStandIn controller;
      MemoryViewFile file{"/data/strain.dat"};
      testsupport::plotwell::GraphFormStandIn form;
      // Held by pointer so that the destructor can end the window before it releases the model.
      std::unique_ptr<Window> window = std::make_unique<Window>();
      TBaseGraphModel *model = new TBaseGraphModel(&file);

      RainflowWindow()
      {
         RefillSelectionColors();
         // Time stamp, record and the eight Other columns come first, so Cycles takes columns 10
         // to 15 and Strain 16 to 19. Other does not count as a process output: Get(0) is Cycles
         // and Get(1) is Strain.
         testsupport::plotwell::SetOutputFields(file,
            {{"Other", "Smp", 8}, {"Cycles", "RFH,2,3,0,10,0.5", 6}, {"Strain", "RFH,1,4,-5,5,0.25", 4}});
         file.SetLines(40);
         file.record = [](std::uint32_t row) { return row + 99; };
         file.cell = [](std::uint32_t row, std::int32_t column) {
            return IntToStr(100 * static_cast<std::int64_t>(row) + column);
         };
         controller.files = {&file};
         controller.active = &file;
         form.shown = &window->chart;
         // The zoom test gives its rectangle in pixels, which have to lie within this size.
         window->chart.SetSize(600, 400);
         model->SetGraphType(ptRainflowHistogram);
         model->SetGraphForm(&form);
         // From here on the window hears the model, so a selection added later is plotted without
         // a further call.
         model->Subscribe(window.get());
         window->logic.SetViewFile(&file);
         window->logic.SetGraphModel(model);
      }
      ~RainflowWindow() override
      {
         // Leave runs while window, chart, model and file all still exist. The model goes last,
         // because the series on the chart carry pointers to its selections.
         window->logic.Leave();
         window.reset();
         model->Release();
      }

      // The window is told of the new selection before AddSelection returns, so a test can check
      // the plot right after this call.
      iViewSelection *Add(std::size_t output, std::uint32_t row = 5)
      {
         iProcessFieldInfo *const info = file.GetProcessFieldList().Get(output);
         iViewSelection *const selection = model->NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
         selection->SetProcessInfo(info);
         model->AddSelection(selection);
         return selection;
      }
      TRainflowFormLogic &Logic() { return window->logic; }
      Chart::Chart &TheChart() { return window->chart; }
      void After(std::uint32_t ms)
      {
         clock.advance(ms);
         TimerPass();
      }
   };

   TEST(RainflowCells, TheAmplitudeBinsOfAMeanBinStandSideBySide)
   {
      struct Case
      {
         std::int32_t mean, amp;
         std::int64_t column;
      };
      // MeanBins 2, AmpBins 3 from column 10.
      Case const cases[] = {{1, 1, 10}, {1, 3, 12}, {2, 1, 13}, {2, 3, 15}};
      // The column is the first one plus (mean - 1) x 3 + (amp - 1), with bins counted from 1.
      // Mean 2 and amplitude 3 give 10 + 3 + 2 = 15.
      for(Case const &each: cases)
         EXPECT_EQ(RainflowCellColumn(10, 3, each.mean, each.amp), each.column) << each.mean << "," << each.amp;
   }

   TEST_F(RainflowWindow, APlotIsTheRecordsCellsAsTowersOnAxesOfItsOwn)
   {
      iViewSelection *const selection = Add(0, 5);
      ASSERT_EQ(Logic().Axes().size(), 1u);
      TRainflowAxis &plot = *Logic().Axes().front();
      Chart::Series *const series = selection->GetSeries();
      ASSERT_NE(series, nullptr);
      EXPECT_EQ(series->Kind(), Chart::SeriesKind::Tower);
      EXPECT_EQ(series->Tag, selection);
      // Amplitude bins run along X and mean bins along Z, while the RFH string names the 2 mean
      // bins before the 3 amplitude bins.
      EXPECT_EQ(series->NumXValues.Get(), 3);
      EXPECT_EQ(series->NumZValues.Get(), 2);
      EXPECT_EQ(series->Title.Get(), "Cycles(1)");
      EXPECT_EQ(series->Color.Get(), selection->GetSeriesColor());
      EXPECT_EQ(series->PaletteStartColor.Get(), selection->GetSeriesColor());
      EXPECT_FALSE(series->Marks.Visible.Get());
      struct Cell
      {
         int amp, mean;
         double value;
      };
      // These are the four corners of the grid. Row 5 gives 500 plus the column, and amplitude 1
      // of mean 2 is in column 13, hence 513.
      for(Cell const &cell: {Cell{1, 1, 510}, Cell{3, 1, 512}, Cell{1, 2, 513}, Cell{3, 2, 515}})
      {
         double value = 0;
         ASSERT_TRUE(series->GridValue(cell.amp, cell.mean, value));
         EXPECT_EQ(value, cell.value) << cell.amp << "," << cell.mean;
      }
      EXPECT_EQ(series->Count(), 6u);
      ASSERT_NE(plot.VerticalAxis(), nullptr);
      EXPECT_EQ(selection->GetAxis(), plot.VerticalAxis());
      EXPECT_EQ(series->CustomVertAxis(), plot.VerticalAxis());
      EXPECT_EQ(series->CustomHorizAxis(), plot.HorizontalAxis());
      EXPECT_EQ(plot.VerticalAxis()->Title.Text.Get(), "Cycle Count");
      EXPECT_EQ(plot.VerticalAxis()->Title.Angle.Get(), 90);
      EXPECT_EQ(plot.HorizontalAxis()->Title.Text.Get(), "Amp Bins");
      EXPECT_TRUE(plot.HorizontalAxis()->Horizontal.Get());
      EXPECT_TRUE(TheChart().DepthAxis().Visible.Get());
      EXPECT_EQ(TheChart().DepthAxis().Title.Text.Get(), "   Mean Bins");
      // The plot's axes take its towers' ranges; nothing else asks them to.
      EXPECT_EQ(plot.VerticalAxis()->Maximum(), 515);
      // The range reaches half a unit past the outer bins, so the towers of bins 1 to 3 fit from
      // 0.5 to 3.5.
      EXPECT_EQ(plot.HorizontalAxis()->Minimum(), 0.5);
      EXPECT_EQ(plot.HorizontalAxis()->Maximum(), 3.5);
      // It is enough that both mean bins lie within the depth axis; its exact ends are left open.
      EXPECT_LE(TheChart().DepthAxis().Minimum(), 1);
      EXPECT_GE(TheChart().DepthAxis().Maximum(), 2);
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 5u);
      EXPECT_TRUE(window->options);
      // The bounds are rows, not the record numbers 100 to 139.
      EXPECT_EQ(window->bounds, (std::pair<std::uint32_t, std::uint32_t>{1, 40}));
      EXPECT_EQ(window->values.back(), 5u);

      // Another record: the cells are read again.
      selection->SetRowIndex(7);
      // SelectionChanged makes the model tell the window, and the logic then reads the new row.
      // Amplitude 2 of mean 2 is in column 14, so row 7 gives 714.
      model->SelectionChanged(selection);
      double value = 0;
      ASSERT_TRUE(series->GridValue(2, 2, value));
      EXPECT_EQ(value, 714);
      EXPECT_EQ(plot.VerticalAxis()->Maximum(), 715);
      // Still 2 x 3 cells: a refill replaces the old ones and does not add to them.
      EXPECT_EQ(series->Count(), 6u);
   }

   TEST_F(RainflowWindow, OneMeanBinShowsNoDepthAxis)
   {
      iViewSelection *const selection = Add(1);
      EXPECT_FALSE(TheChart().DepthAxis().Visible.Get());
      // A single mean bin makes a single row of towers, so there is no depth to label. The four
      // cells are the amplitude bins.
      EXPECT_EQ(selection->GetSeries()->NumZValues.Get(), 1);
      EXPECT_EQ(selection->GetSeries()->Count(), 4u);
   }

   TEST_F(RainflowWindow, ASecondSelectionHidesTheFirstPlotAndSelectingTheFirstShowsIt)
   {
      iViewSelection *const first = Add(0);
      iViewSelection *const second = Add(1);
      ASSERT_EQ(Logic().Axes().size(), 2u);
      TRainflowAxis *const first_plot = Logic().GetAxisFor(first);
      TRainflowAxis *const second_plot = Logic().GetAxisFor(second);
      // Adding a selection also selects it, and the plot of the one selected before is hidden.
      // That plot keeps its series and axes, so it can be shown again.
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_FALSE(first_plot->VerticalAxis()->Visible.Get());
      EXPECT_TRUE(second->GetSeries()->Active.Get());
      EXPECT_TRUE(second_plot->VerticalAxis()->Visible.Get());
      // The depth axis belongs to the chart and not to a plot, so it has to follow whichever plot
      // is shown.
      EXPECT_FALSE(TheChart().DepthAxis().Visible.Get()) << "the shown plot has one mean bin";
      model->SetSelectedSelection(first);
      EXPECT_TRUE(first->GetSeries()->Active.Get());
      EXPECT_TRUE(first_plot->VerticalAxis()->Visible.Get());
      EXPECT_FALSE(second->GetSeries()->Active.Get());
      EXPECT_FALSE(second_plot->HorizontalAxis()->Visible.Get());
   }

   TEST_F(RainflowWindow, ATypedRecordMovesThePlotAndTheSpinEditShowsItHalfASecondLater)
   {
      iViewSelection *const selection = Add(0, 3);
      window->values.clear();
      // Record 117 is on row 117 - 99 = 18. The plot moves at once, its first cell reading 100 x
      // 18 + 10 = 1810, while the spin edit gets the row later.
      Logic().RecordChanged(1, 3, "117");
      EXPECT_EQ(selection->GetRowIndex(), 18);
      EXPECT_EQ(selection->GetStartRow(), 18u);
      EXPECT_EQ(selection->GetStopRow(), 18u);
      double value = 0;
      ASSERT_TRUE(selection->GetSeries()->GridValue(1, 1, value));
      EXPECT_EQ(value, 1810) << "refilled from the new record";
      EXPECT_EQ(window->typed, std::vector<std::uint32_t>{18});
      // The wait is measured from this count, whatever the move itself has written to the spin
      // edit.
      std::size_t const before = window->values.size();
      After(499);
      EXPECT_EQ(window->values.size(), before);
      After(1);
      ASSERT_EQ(window->values.size(), before + 1);
      EXPECT_EQ(window->values.back(), 18u);
      EXPECT_EQ(Logic().RecordValueText(18), "117");
      Logic().RecordChanged(1, 18, "seventeen");
      EXPECT_EQ(selection->GetRowIndex(), 18) << "text that is no number leaves it";
      // A step carries a row and not a record number, so 9 is taken as it is.
      Logic().RecordChanged(0, 9, "");
      EXPECT_EQ(selection->GetRowIndex(), 9);
      EXPECT_EQ(Logic().RecordValueText(0), "");
   }

   TEST_F(RainflowWindow, TheViewStartsTurnedAndTheZoomKeysStopAtTheirBounds)
   {
      Chart::View3DSettings const &view = TheChart().View3D;
      EXPECT_TRUE(view.View3D.Get());
      EXPECT_EQ(view.Chart3DPercent.Get(), 50);
      EXPECT_FALSE(view.Orthogonal.Get());
      EXPECT_EQ(view.Perspective.Get(), 50);
      EXPECT_EQ(view.Zoom.Get(), 86);
      EXPECT_EQ(view.Elevation.Get(), 360);
      EXPECT_EQ(view.Rotation.Get(), 344);
      EXPECT_EQ(TheChart().ColorPalette.Get(), 9);
      EXPECT_EQ(TheChart().PrintMargin(1), 16);
      EXPECT_EQ(TheChart().PrintMargin(2), 15);
      EXPECT_FALSE(TheChart().ChartLegend.Visible.Get());
      EXPECT_TRUE(TheChart().LeftWall.AutoHide.Get());
      Logic().RotationChanged(RainflowView::RotationBarStart);
      EXPECT_EQ(view.Rotation.Get(), 344);
      Logic().RotationChanged(200);
      // The bar's position is not the rotation itself: 200 turns the view to 20.
      EXPECT_EQ(view.Rotation.Get(), 20);
      Logic().ElevationChanged(RainflowView::ElevationBarStart);
      EXPECT_EQ(view.Elevation.Get(), 360);
      struct Case
      {
         int zoom;
         bool down;
         int after;
      };
      // Page down raises the zoom by one up to 160, and page up lowers it by one down to 40. At a
      // bound the zoom stays, but the key still counts as handled.
      for(Case const &each: {Case{160, true, 160}, Case{159, true, 160}, Case{40, false, 40}, Case{86, false, 85}})
      {
         // Set directly, so that each case starts from its own zoom and not from the last result.
         TheChart().View3D.Zoom = each.zoom;
         EXPECT_TRUE(Logic().PageKey(each.down)) << "the key is always taken";
         EXPECT_EQ(view.Zoom.Get(), each.after) << each.zoom;
      }
   }

   TEST_F(RainflowWindow, ClosingTheFileKeepsThePlots)
   {
      iViewSelection *const selection = Add(0);
      // The test sends the message itself, with the file as sender. The cast picks the interface
      // pointer that the tag is made from.
      window->ObserverNotify(&file, ViewMessage::FileClosing, InterfaceTag(static_cast<iViewFile *>(&file)));
      EXPECT_EQ(Logic().GetViewFile(), nullptr);
      // Only the link to the file is dropped; the selection is still in the model and keeps its
      // series.
      EXPECT_EQ(Logic().Axes().size(), 1u);
      EXPECT_NE(selection->GetSeries(), nullptr);
   }

   TEST_F(RainflowWindow, RemovingASelectionFreesItsPlotAndItsAxesOnce)
   {
      iViewSelection *const selection = Add(0);
      // A plot brings two axes of its own, the vertical and the horizontal. The depth axis is the
      // chart's and is not counted.
      std::size_t const axes = TheChart().CustomAxisCount();
      EXPECT_EQ(axes, 2u);
      model->RemoveSelection(selection);
      EXPECT_TRUE(Logic().Axes().empty());
      EXPECT_EQ(TheChart().CustomAxisCount(), 0u);
      EXPECT_EQ(TheChart().SeriesCount(), 0u);
      EXPECT_EQ(selection->GetSeries(), nullptr);
      EXPECT_EQ(selection->GetAxis(), nullptr);
      EXPECT_FALSE(window->options);
      // A second notice for a selection whose plot has gone must find nothing to free. The pointer
      // is still good here, because the test releases the selection only afterwards.
      Logic().SelectionRemoved(selection);
      EXPECT_EQ(TheChart().SeriesCount(), 0u);
      selection->Release();
   }

   TEST_F(RainflowWindow, AHeaderThatClaimsMoreCellsThanTheFileHasIsNotDrawn)
   {
      auto *info = new TRainflowInfo;
      IntfPtr<iProcessFieldInfo> held(info);
      // The two counts multiply to about 4.6e18, far beyond 32 bits, while the selection covers
      // just the four columns 16 to 19. A product that wrapped round could look small enough to
      // draw.
      info->SetMeanBins(2147483647);
      info->SetAmpBins(2147483647);
      info->SetStartColumn(16);
      info->SetStopColumn(19);
      iViewSelection *const selection = model->NewRowSelection(&file, 1, 16, 19);
      selection->SetProcessInfo(info);
      model->AddSelection(selection);
      ASSERT_NE(selection->GetSeries(), nullptr);
      EXPECT_EQ(selection->GetSeries()->Count(), 0u);
      // The selection still gets a series, but an empty one, with a width of 1 and not the claimed
      // number of bins.
      EXPECT_EQ(selection->GetSeries()->NumXValues.Get(), 1);
      // Taken out and released within the test, because held gives up its reference to the info
      // when the body ends, before the fixture's teardown.
      model->RemoveSelection(selection);
      selection->Release();
   }

   TEST_F(RainflowWindow, AZoomSetsEachSeriesAxesAndItsUndoMakesThemAutomaticAgain)
   {
      iViewSelection *const selection = Add(0);
      Chart::Axis &vertical = selection->GetSeries()->VertAxis();
      // The axes take their ranges first, since ScreenToValue below converts with them.
      vertical.AdjustMaxMin();
      Chart::Axis &horizontal = selection->GetSeries()->HorizAxis();
      horizontal.AdjustMaxMin();
      TheChart().Zoom.X0 = 200;
      TheChart().Zoom.X1 = 360;
      TheChart().Zoom.Y0 = 120;
      TheChart().Zoom.Y1 = 260;
      // What the 3-D box's front face shows under the rectangle's edges.
      double const low = vertical.ScreenToValue(280, 260), high = vertical.ScreenToValue(280, 120);
      // Read before the zoom, which changes these same axes. An edge is taken at the middle of the
      // other direction: x 280 lies halfway from 200 to 360, and y 190 halfway from 120 to 260.
      double const from = horizontal.ScreenToValue(200, 190), to = horizontal.ScreenToValue(360, 190);
      // Screen y grows downwards, so the rectangle's lower edge at 260 has to give the smaller
      // value.
      ASSERT_LT(low, high);
      // The logic has put its handler here. Calling it by hand stands in for the end of a mouse
      // drag, so the test stops if it is not set.
      ASSERT_TRUE(window->zoom.OnZoom);
      EXPECT_FALSE(Logic().Commands().Enabled(GraphCommand::UndoZoom)) << "nothing to undo before a zoom";
      window->zoom.OnZoom();
      EXPECT_TRUE(window->undo);
      EXPECT_TRUE(Logic().Commands().Enabled(GraphCommand::UndoZoom));
      EXPECT_FALSE(vertical.Automatic.Get());
      EXPECT_EQ(vertical.Minimum(), low);
      EXPECT_EQ(vertical.Maximum(), high);
      // The edges are sorted because the left one need not give the smaller value.
      EXPECT_EQ(horizontal.Minimum(), std::min(from, to));
      EXPECT_EQ(horizontal.Maximum(), std::max(from, to));
      Logic().UndoZoomButtonClick();
      EXPECT_FALSE(window->undo);
      EXPECT_FALSE(Logic().Commands().Enabled(GraphCommand::UndoZoom));
      EXPECT_TRUE(vertical.Automatic.Get());
   }

   TEST_F(RainflowWindow, TheWindowsMessagesOfHidingShowingAndClosing)
   {
      EXPECT_EQ(TRainflowFormLogic::SubscribedMessages(),
         (TMessageSet{70, 93, 94, 181, 182, 183, 184, 197, 224}));
      // TopRowChanged is sent along to show that it does not hide, show or close the window: the
      // counters end at 1, each from its own message.
      for(std::uint32_t message: {ViewMessage::HideGraphs, ViewMessage::ShowGraphs, ViewMessage::CloseGraphs, ViewMessage::TopRowChanged})
         window->ObserverNotify(model, message, 0);
      EXPECT_EQ(window->hidden, 1);
      EXPECT_EQ(window->shown, 1);
      EXPECT_EQ(window->closed, 1);
   }

   struct NoDialog: iProcessSelectorView
   {
      // The test looks at the chart, so the dialog's requests to redraw are dropped.
      void Changed(TSelectorPart) override {}
   };

   TEST_F(RainflowWindow, TheSetupDialogsOtherOutputKeepsTheColourAndRedrawsThePlot)
   {
      NoDialog dialog;
      TProcessSelectorLogic setup(TSelectorKind::Rainflow, dialog);
      // Attaching adds a selection to the model the window listens to, so Cycles is plotted, 3
      // amplitude bins wide, without a call to the window.
      setup.SetGraphModel(model);
      ASSERT_EQ(model->GetSelections().size(), 1u) << "the setup made the first rainflow's selection";
      iViewSelection *const selection = model->GetSelections().front().get();
      EXPECT_EQ(selection->GetSeries()->NumXValues.Get(), 3);
      TColor const color = selection->GetSeriesColor();
      setup.ItemChosen(1);
      ASSERT_EQ(Logic().Axes().size(), 1u);
      // Asked for again, since the change of output takes the selection out of the model and adds
      // it back, and its plot is made anew.
      Chart::Series *const series = selection->GetSeries();
      ASSERT_NE(series, nullptr);
      EXPECT_EQ(TheChart().SeriesCount(), 1u) << "the old towers left";
      EXPECT_EQ(series->Color.Get(), color);
      EXPECT_EQ(series->NumXValues.Get(), 4);
      EXPECT_EQ(series->NumZValues.Get(), 1);
      double value = 0;
      ASSERT_TRUE(series->GridValue(4, 1, value));
      // Amplitude 4 of the only mean bin is in column 16 + 3 = 19, so on row 1 the value is 119.
      EXPECT_EQ(value, 100 * selection->GetRowIndex() + 19);
      EXPECT_TRUE(series->Active.Get());
   }
}
