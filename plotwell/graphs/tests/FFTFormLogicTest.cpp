/*
 * Runs the logic of an FFT or histogram window against a real chart and model, with a recording
 * view in place of the form. A test opens the window for one graph type and adds row selections to
 * the model, whose notifications reach the logic through the window; the logic then builds axes
 * and series and reports back to the view. The checks read the chart, the axes and what the view
 * recorded. The order matters: the window has to be subscribed before selections are added, and it
 * is taken down before the model is released.
 */
#include "plotwell/graphs/FFTFormLogic.h"
#include "plotwell/graphs/SelectionDialogs.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TCombinedAxis.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include "testsupport/plotwell/LineGraphStandIn.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/ProcessInfos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // The window as the logic sees it: what it was told, kept.
   struct Window: TStaticInterfacedObject, iObserver, iFFTFormView
   {
      Chart::Chart chart;
      Chart::ZoomPanTool zoom{chart};
      // Declared after the chart and the zoom tool because it is built from both. Members are
      // built in the order of declaration and destroyed in reverse, so the logic goes first.
      TFFTFormLogic logic{*this, *this, chart, zoom};

      void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
      {
         logic.ObserverNotify(sender, message, tag);
      }
      // The window passes on the logic's own set, so a message missing from that set is one the
      // logic has not asked for.
      TMessageSet GetSubscribedMessages() override { return TFFTFormLogic::SubscribedMessages(); }

      void ReflectSettingState(TFFTSettingState const &value) override { state = value; }
      void SetRecordBounds(std::uint32_t low, std::uint32_t high) override { bounds = {low, high}; }
      // Each value is kept in order, unlike the state and the bounds, where the last call wins.
      // The timing test needs to see how often the record was set, and when.
      void SetRecordValue(std::uint32_t row) override { values.push_back(row); }
      void SetUndoZoomEnabled(bool enabled) override { undo_enabled = enabled; }
      void SetPanelCombined(bool value) override { combined = value; }
      void HideForm() override { ++hidden; }
      void ShowForm() override { ++shown; }
      void CloseForm() override { ++closed; }

      TFFTSettingState state;
      std::pair<std::uint32_t, std::uint32_t> bounds{0, 0};
      std::vector<std::uint32_t> values;
      bool undo_enabled = false;
      bool combined = false;
      int hidden = 0, shown = 0, closed = 0;
   };

   // An FFT or histogram window on a file of two leading columns and 20
   // output columns; record numbers run from 100 at row 1, the cell of row
   // r and column c is 10 r + c. The window goes before the model.
   struct FFTWindow: testsupport::plotwell::MessageServicesFixture
   {
      testsupport::plotwell::MemoryViewFile file;
      testsupport::plotwell::GraphFormStandIn form;
      std::unique_ptr<Window> window = std::make_unique<Window>();
      TBaseGraphModel *model = new TBaseGraphModel(&file);
      testsupport::plotwell::ProcessInfos infos;

      FFTWindow()
      {
         std::vector<std::string> names{"TIMESTAMP", "RECORD"};
         // The two leading names take columns 0 and 1, so the first output is column 2. The first
         // bin of row r therefore holds 10 r + 2, which is the value the tests expect from
         // YValue(0).
         for(int k = 1; k <= 20; ++k)
            names.push_back("Power(" + std::to_string(k) + ")");
         file.SetFields(names);
         file.SetLines(30);
         file.record = [](std::uint32_t row) { return row + 99; };
         file.cell = [](std::uint32_t row, std::int32_t column) { return IntToStr(10 * row + static_cast<std::uint32_t>(column)); };
         form.shown = &window->chart;
         window->chart.SetSize(600, 400);
      }
      ~FFTWindow() override
      {
         // The model was given a plain pointer to the window, so that pointer is taken out before
         // the window is freed. The logic also knows the model, which is why the model is released
         // last.
         model->UnSubscribe(window.get());
         window.reset();
         model->Release();
      }

      // Must run before Add. The model gets its type and form first, then the window subscribes,
      // and the logic receives type, file and model, so that a selection added later arrives as a
      // notification to a logic that is ready for it.
      void Open(TProcessType type)
      {
         model->SetGraphType(type);
         model->SetGraphForm(&form);
         model->Subscribe(window.get());
         window->logic.SetGraphType(type);
         window->logic.SetViewFile(&file);
         window->logic.SetGraphModel(model);
      }
      iViewSelection *Add(iProcessFieldInfo *info, std::uint32_t row = 5)
      {
         iViewSelection *selection = model->NewRowSelection(&file, row, info->GetStartColumn(), info->GetStopColumn());
         // Set before the selection goes into the model, because the notification from
         // AddSelection already leads the logic to choose axes by the kind of output.
         selection->SetProcessInfo(info);
         model->AddSelection(selection);
         // The model keeps the selection. A test that removes it from the model has to release it
         // itself.
         return selection;
      }
      iProcessFieldInfo *Histogram(std::int32_t bins) { return infos.Histogram(bins, 0, bins); }
      iProcessFieldInfo *FFT(TFFTOption option, std::int32_t bins) { return infos.FFT(option, bins); }
      TFFTFormLogic &Logic() { return window->logic; }
   };

   TEST(FFTBands, BandsShareTheHeightTheFirstAtTheTopBinAxesAtTheirBottoms)
   {
      struct Case
      {
         std::size_t k, n;
         double start, end, bin_axis;
      };
      // Band k of n ends at 100 (k + 1) / n, and its bin axis lies at 100 minus that end. Every
      // band but the first starts 4 below the rounded end of the one before: band 1 of 2 starts at
      // 50 + 4 = 54, and band 1 of 8 at 12 + 4 = 16.
      Case const cases[] = {
         {0, 1, 0, 100, 0},
         {0, 2, 0, 50, 50},
         {1, 2, 54, 100, 0},
         {1, 3, 37, 200.0 / 3, 100.0 / 3},   // 33.3 rounds to 33, then 4 lower
         {1, 8, 16, 25, 75},                  // 12.5: the even 12
         {3, 8, 42, 50, 50},                  // 37.5: the even 38
      };
      for(Case const &c: cases)
      {
         TFFTBand const band = FFTBand(c.k, c.n);
         EXPECT_DOUBLE_EQ(band.Start, c.start) << c.k << " of " << c.n;
         EXPECT_DOUBLE_EQ(band.End, c.end) << c.k << " of " << c.n;
         EXPECT_DOUBLE_EQ(band.BinAxis, c.bin_axis) << c.k << " of " << c.n;
      }
   }

   TEST(FFTBands, TheScrollBarsTurnTheViewAndTheComboNamesTheSeriesKinds)
   {
      // The values fit a half turn added to the bar position and wrapped at 360: 0 gives 180, and
      // 270 + 180 = 450 gives 90.
      EXPECT_EQ(FFTView::RotationOf(FFTView::RotationBarStart), 0);
      EXPECT_EQ(FFTView::RotationOf(0), 180);
      EXPECT_EQ(FFTView::RotationOf(270), 90);
      // The elevation at the bar's start is 360 and is not wrapped to 0, unlike the rotation
      // above.
      EXPECT_EQ(FFTView::ElevationOf(FFTView::ElevationBarStart), 360);
      EXPECT_EQ(FFTView::ElevationOf(0), 270);
      // Going from index to kind and back must give the same index for the four entries, or the
      // combo box would show another kind than the one drawn.
      for(int index = 0; index < 4; ++index)
         EXPECT_EQ(FFTSeriesIndexOf(FFTSeriesTypeOf(index)), index);
      EXPECT_EQ(FFTSeriesTypeOf(1), stHistogram);
      EXPECT_EQ(FFTSeriesTypeOf(3), stBar);
   }

   TEST_F(FFTWindow, AComplexOutputTakesTwoBandsRealAboveImaginaryWithBinLabelsBelowAndNoPanning)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_FFT, 8));
      ASSERT_EQ(Logic().Axes().size(), 2u);
      THistogramAxis *primary = Logic().GetAxisFor(selection);
      THistogramAxis *phase = Logic().GetSecondaryAxisFor(selection);
      ASSERT_NE(primary, nullptr);
      ASSERT_NE(phase, nullptr);
      EXPECT_NE(primary, phase);
      EXPECT_EQ(primary->VerticalAxis()->Title.Text.Get(), "Real");
      // These are the results of FFTBand(0, 2), that is 0, 50 and 50. The phase axis below gets
      // those of FFTBand(1, 2), 54, 100 and 0.
      EXPECT_DOUBLE_EQ(primary->VerticalAxis()->StartPosition.Get(), 0);
      EXPECT_DOUBLE_EQ(primary->VerticalAxis()->EndPosition.Get(), 50);
      EXPECT_DOUBLE_EQ(primary->HorizontalAxis()->PositionPercent.Get(), 50);
      EXPECT_EQ(phase->VerticalAxis()->Title.Text.Get(), "Imaginary");
      EXPECT_DOUBLE_EQ(phase->VerticalAxis()->StartPosition.Get(), 54);
      EXPECT_DOUBLE_EQ(phase->VerticalAxis()->EndPosition.Get(), 100);
      EXPECT_DOUBLE_EQ(phase->HorizontalAxis()->PositionPercent.Get(), 0);
      EXPECT_FALSE(primary->HorizontalAxis()->Labels.Get());
      EXPECT_TRUE(phase->HorizontalAxis()->Labels.Get());
      EXPECT_EQ(window->chart.Panning.Get(), Chart::PanningMode::None);
      // The 8 output columns are shared by the two series, so each has 4 points.
      EXPECT_EQ(selection->GetSeries()->Count(), 4u);
      EXPECT_EQ(selection->GetSecondarySeries()->Count(), 4u);
      EXPECT_TRUE(window->state.HasSelection);
      EXPECT_TRUE(window->state.HasAxis);
      // Index 3 is the bar kind, so an FFT selection starts out with bars.
      EXPECT_EQ(window->state.SeriesIndex, 3);
      // The bounds are rows 1 to 30, not the record numbers 100 to 129 that the file gives for
      // them.
      EXPECT_EQ(window->bounds, (std::pair<std::uint32_t, std::uint32_t>{1, 30}));
      EXPECT_EQ(window->values.back(), 5u);

      // A spectrum of one value a bin pans again.
      Add(FFT(FFTOption_PowerSpectrum, 6));
      EXPECT_EQ(window->chart.Panning.Get(), Chart::PanningMode::Both);
   }

   TEST_F(FFTWindow, ASecondHistogramHidesTheFirstAndTakesTheWholeHeight)
   {
      Open(ptHistogram);
      ASSERT_NE(Logic().CombinedAxis(), nullptr);
      // A histogram window has its combined axis from the start, but hidden until the user
      // combines.
      EXPECT_FALSE(Logic().CombinedAxis()->GetVisible());
      iViewSelection *first = Add(Histogram(5));
      THistogramAxis *one = Logic().GetAxisFor(first);
      ASSERT_NE(one, nullptr);
      EXPECT_TRUE(one->GetVisible());
      EXPECT_EQ(one->GetSeriesType(), stHistogram);
      EXPECT_EQ(first->GetSeries()->Kind(), Chart::SeriesKind::Histogram);
      iViewSelection *second = Add(Histogram(4));
      THistogramAxis *two = Logic().GetAxisFor(second);
      ASSERT_NE(two, nullptr);
      EXPECT_FALSE(one->GetVisible());
      // Hiding an axis has to reach its series and its vertical axis too; otherwise the first
      // histogram would still be drawn behind the second.
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_FALSE(one->VerticalAxis()->Visible.Get());
      EXPECT_TRUE(two->GetVisible());
      // The full range, as from FFTBand(0, 1): a hidden axis takes no share of the height.
      EXPECT_DOUBLE_EQ(two->VerticalAxis()->StartPosition.Get(), 0);
      EXPECT_DOUBLE_EQ(two->VerticalAxis()->EndPosition.Get(), 100);
      // The combined axis collects selections even while it is hidden, so that combining later
      // finds both.
      EXPECT_EQ(Logic().CombinedAxis()->Selections().size(), 2u);

      // Selecting the first again shows it alone.
      model->SetSelectedSelection(first);
      EXPECT_TRUE(one->GetVisible());
      EXPECT_FALSE(two->GetVisible());
      EXPECT_TRUE(first->GetSeries()->Active.Get());
   }

   TEST_F(FFTWindow, ATypedRecordMovesTheSelectionAndTheSpinEditShowsItTwentyMillisecondsLater)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_AmplitudeSpectrum, 4), 5);
      // Drops what opening and adding recorded, so that the checks below see this edit alone.
      window->values.clear();
      // Record 111 is row 12.
      Logic().RecordChanged(1, 0, "111");
      EXPECT_EQ(selection->GetRowIndex(), 12);
      EXPECT_EQ(selection->GetStartRow(), 12u);
      EXPECT_EQ(selection->GetStopRow(), 12u);
      // Row 12, column 2: 10 * 12 + 2 = 122.
      EXPECT_EQ(selection->GetSeries()->YValue(0), 122) << "the series shows the record at once";
      EXPECT_TRUE(window->values.empty());
      // The test moves the fixture's clock by hand, and TimerPass lets due timers run. One
      // millisecond short of the delay nothing may happen, and the next one sets it off.
      clock.advance(FFTView::BacksetDelay - 1);
      TimerPass();
      EXPECT_TRUE(window->values.empty()) << "not before 20 ms";
      clock.advance(1);
      TimerPass();
      EXPECT_EQ(window->values, (std::vector<std::uint32_t>{12, 12}))
         << "the back-set, then the model's news of the edit with the start row";
      // The way back from row to record: 12 + 99 = 111.
      EXPECT_EQ(Logic().RecordValueText(12), "111");

      // Text that is no number changes nothing; leaving runs what waits at once.
      Logic().RecordChanged(1, 0, "12a");
      EXPECT_EQ(selection->GetStartRow(), 12u);
      Logic().RecordChanged(1, 0, "105");
      // Cleared between the edit and the exit, so that the first value found afterwards must come
      // from the exit. Record 105 is row 105 - 99 = 6, and the clock has not moved.
      window->values.clear();
      Logic().RecordEditExit();
      EXPECT_EQ(window->values.front(), 6u);
      // A step of the control itself.
      Logic().RecordChanged(0, 20, "");
      // With 0 as the first argument the row comes from the second and the empty text is ignored;
      // with 1, as above, the text is read as a record number.
      EXPECT_EQ(selection->GetRowIndex(), 20);
      EXPECT_EQ(selection->GetSeries()->YValue(0), 202);
   }

   TEST_F(FFTWindow, TwoZoomsAndAnUndoGiveTheRangesBackAsTheyWereBeforeTheFirst)
   {
      Open(ptHistogram);
      iViewSelection *selection = Add(Histogram(10));
      Chart::Axis &vertical = selection->GetSeries()->VertAxis();
      Chart::Axis &horizontal = selection->GetSeries()->HorizAxis();
      // Taken before the first zoom. The undo is measured against these numbers, not against those
      // between the two zooms.
      double const low = vertical.Minimum(), high = vertical.Maximum();
      double const from = horizontal.Minimum(), to = horizontal.Maximum();
      EXPECT_TRUE(vertical.Automatic.Get());
      // Pressing the button only starts the drag. A zoom exists once LeftUp accepts the rectangle,
      // so undo stays disabled until then.
      window->zoom.LeftDown(100, 60);
      EXPECT_FALSE(Logic().Commands().Enabled(GraphCommand::UndoZoom)) << "nothing to undo before a zoom";
      ASSERT_TRUE(window->zoom.LeftUp(400, 300));
      EXPECT_TRUE(window->undo_enabled);
      EXPECT_TRUE(Logic().Commands().Enabled(GraphCommand::UndoZoom));
      EXPECT_TRUE(Logic().Zoomed());
      // A zoomed axis has a fixed range, so its automatic scaling must be off.
      EXPECT_FALSE(vertical.Automatic.Get());
      double const first_low = vertical.Minimum();
      EXPECT_GT(first_low, low);
      window->zoom.LeftDown(150, 100);
      ASSERT_TRUE(window->zoom.LeftUp(300, 200));
      EXPECT_GT(vertical.Minimum(), first_low) << "the second zoom narrows the first";
      // One undo goes back past both zooms, which leaves nothing more to undo, and the command is
      // disabled again.
      Logic().UndoZoomButtonClick();
      EXPECT_FALSE(window->undo_enabled);
      EXPECT_FALSE(Logic().Commands().Enabled(GraphCommand::UndoZoom));
      EXPECT_FALSE(Logic().Zoomed());
      EXPECT_DOUBLE_EQ(vertical.Minimum(), low);
      EXPECT_DOUBLE_EQ(vertical.Maximum(), high);
      EXPECT_DOUBLE_EQ(horizontal.Minimum(), from);
      EXPECT_DOUBLE_EQ(horizontal.Maximum(), to);
      // The numbers alone could match with the axis still fixed, so the automatic flag is checked
      // as well.
      EXPECT_TRUE(vertical.Automatic.Get());
   }

   TEST_F(FFTWindow, ThreeDViewTakesTheRecordsBeforeTheSelectionsAndPageKeysZoomWithinBounds)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_AmplitudeSpectrum, 4), 3);
      Logic().ThreeDViewClick(true);
      EXPECT_TRUE(window->chart.View3D.View3D.Get());
      THistogramAxis *axis = Logic().GetAxisFor(selection);
      EXPECT_TRUE(axis->GetThreeDView());
      // Five records are asked for, but the selection is at row 3 and rows start at 1, so there
      // are three: rows 1, 2 and 3.
      EXPECT_EQ(axis->ThreeDSeries().size(), 3u);
      EXPECT_TRUE(window->state.ThreeDView);
      EXPECT_EQ(window->state.ThreeDCount, 5u);
      // The count arrives as a floating-point value, and 2.4 gives 2 plots.
      Logic().NumberOfPlotsChanged(2.4);
      EXPECT_EQ(axis->ThreeDSeries().size(), 2u);
      // Stepping to another record keeps the 3-D view.
      Logic().RecordChanged(0, 10, "");
      EXPECT_EQ(axis->ThreeDSeries().size(), 2u);
      // The series are keyed by row. With two plots ending at row 10 the first is row 9.
      EXPECT_EQ(axis->ThreeDSeries().begin()->first, 9u);

      window->chart.View3D.Zoom = FFTView::Zoom;
      Logic().PageKey(true);
      EXPECT_EQ(window->chart.View3D.Zoom.Get(), FFTView::Zoom + 1);
      // At either limit a page key must leave the zoom as it is. One step inside the range changes
      // it by 1.
      window->chart.View3D.Zoom = FFTView::LargestZoom;
      Logic().PageKey(true);
      EXPECT_EQ(window->chart.View3D.Zoom.Get(), FFTView::LargestZoom);
      window->chart.View3D.Zoom = FFTView::SmallestZoom;
      Logic().PageKey(false);
      EXPECT_EQ(window->chart.View3D.Zoom.Get(), FFTView::SmallestZoom);
      Logic().RotationChanged(270);
      EXPECT_EQ(window->chart.View3D.Rotation.Get(), 90);

      // Leaving the 3-D view removes the series of the earlier records and has to turn the
      // selection's own series on again.
      Logic().ThreeDViewClick(false);
      EXPECT_TRUE(axis->ThreeDSeries().empty());
      EXPECT_TRUE(selection->GetSeries()->Active.Get());
   }

   TEST_F(FFTWindow, AnotherSeriesKindRebuildsTheSelectionsSeriesOfThatKind)
   {
      Open(ptFFT);
      iViewSelection *selection = Add(FFT(FFTOption_AmplitudePhase, 6));
      Logic().SeriesTypeChange(2);
      // The series are replaced, not converted, so they are fetched again from the selection; a
      // pointer taken before the change must not be used.
      ASSERT_NE(selection->GetSeries(), nullptr);
      EXPECT_EQ(selection->GetSeries()->Kind(), Chart::SeriesKind::Line);
      EXPECT_EQ(selection->GetSecondarySeries()->Kind(), Chart::SeriesKind::Line);
      EXPECT_TRUE(Logic().GetAxisFor(selection)->GetVisible()) << "the model's news of the edit shows it again";
      EXPECT_EQ(window->state.SeriesIndex, 2);
      // Still one series for each of the two bands: the old ones have left the chart.
      EXPECT_EQ(window->chart.SeriesCount(), 2u);
   }

   TEST_F(FFTWindow, CombiningShowsTheHistogramsTogetherAndSeparatingShowsTheSelectedAlone)
   {
      Open(ptHistogram);
      iViewSelection *first = Add(Histogram(5));
      iViewSelection *second = Add(Histogram(3));
      Logic().CombineHistogramsClick(true);
      EXPECT_TRUE(window->combined);
      EXPECT_TRUE(Logic().UsingCombinedAxis());
      TCombinedAxis &combined = *Logic().CombinedAxis();
      EXPECT_TRUE(combined.GetVisible());
      // The combined axis draws its own series for each selection. The selections' own series go
      // inactive, or each histogram would appear twice.
      EXPECT_TRUE(combined.GetSeriesFor(first)->Active.Get());
      EXPECT_FALSE(first->GetSeries()->Active.Get());
      EXPECT_FALSE(second->GetSeries()->Active.Get());
      for(auto const &axis: Logic().Axes())
         EXPECT_FALSE(axis->VerticalAxis()->Visible.Get());
      // The panel hides a selection: it leaves the combined axis.
      first->SetVisible(false);
      // In this test the notification is sent by hand after the visibility is set, and it is what
      // makes the logic drop the selection from the combined axis.
      model->NotifySubscribers(nullptr, ViewMessage::SelectionVisibilityChanged, InterfaceTag(first));
      EXPECT_EQ(combined.GetSeriesFor(first), nullptr);
      // Stepping the selected selection's record: the combined axis shows it.
      model->SetSelectedSelection(second);
      Logic().RecordChanged(0, 9, "");
      // Row 9, column 2: 10 * 9 + 2 = 92. The edit must update the combined series without waking
      // the selection's own one, checked next.
      EXPECT_EQ(combined.GetSeriesFor(second)->YValue(0), 92);
      EXPECT_FALSE(second->GetSeries()->Active.Get());
      Logic().CombineHistogramsClick(false);
      EXPECT_FALSE(combined.GetVisible());
      EXPECT_TRUE(Logic().GetAxisFor(second)->GetVisible());
      EXPECT_TRUE(second->GetSeries()->Active.Get());
   }

   TEST_F(FFTWindow, ARemovedSelectionTakesItsBandsAndTheWindowHearsOnlyItsMessages)
   {
      Open(ptFFT);
      // The exact set of message numbers is pinned, so a message added to or dropped from the
      // logic has to be changed here too.
      EXPECT_EQ(TFFTFormLogic::SubscribedMessages(), (TMessageSet{70, 93, 94, 181, 182, 183, 184, 197, 208, 215, 223, 224}));
      iViewSelection *selection = Add(FFT(FFTOption_FFT, 4));
      std::size_t const axes = window->chart.CustomAxisCount();
      // Two bands with a vertical and a horizontal axis each.
      EXPECT_EQ(axes, 4u);
      model->RemoveSelection(selection);
      EXPECT_TRUE(Logic().Axes().empty());
      EXPECT_EQ(window->chart.CustomAxisCount(), 0u);
      EXPECT_EQ(window->chart.SeriesCount(), 0u);
      // The selection outlives its removal until the Release below, so it must not keep a pointer
      // to an axis that is gone.
      EXPECT_EQ(selection->GetSecondaryAxis(), nullptr);
      EXPECT_FALSE(window->state.HasSelection);
      selection->Release();

      model->NotifySubscribers(nullptr, ViewMessage::HideGraphs, 0);
      model->NotifySubscribers(nullptr, ViewMessage::ShowGraphs, 0);
      model->NotifySubscribers(nullptr, ViewMessage::CloseGraphs, 0);
      EXPECT_EQ(window->hidden, 1);
      EXPECT_EQ(window->shown, 1);
      EXPECT_EQ(window->closed, 1);
      // The window's file closing: it lets go of it.
      file.Subscribe(window.get());
      // The tag is made from the iViewFile base, because a pointer to the whole object can have
      // another value than a pointer to one of its bases.
      file.NotifySubscribers(&file, ViewMessage::FileClosing, InterfaceTag(static_cast<iViewFile *>(&file)));
      EXPECT_EQ(Logic().GetViewFile(), nullptr);
   }

   TEST_F(FFTWindow, SelectionsOfOtherOutputsOrKindsAreNotShown)
   {
      Open(ptFFT);
      iViewSelection *histogram = model->NewRowSelection(&file, 4, 2, 6);
      histogram->SetProcessInfo(Histogram(5));
      // Handed straight to the logic without going into the model. The test thus keeps both
      // selections and releases them itself at the end.
      Logic().SelectionAdded(histogram);
      EXPECT_TRUE(Logic().Axes().empty());
      // A plain column selection without process info, the other kind the window must refuse.
      iViewSelection *column = model->NewSelection(&file, 3, 1, 10);
      Logic().SelectionAdded(column);
      EXPECT_TRUE(Logic().Axes().empty());
      histogram->Release();
      column->Release();
   }
}

namespace
{
   TEST(SelectionDialogs, EachGraphTypeOpensItsOwnDialogAndNoneOpensNothing)
   {
      std::vector<std::string> opened;
      TSelectionDialogRequest request;
      request.NameSelection = true;
      // Nothing is registered yet, so the request is refused with false.
      EXPECT_FALSE(OpenSelectionDialog(ptFFT, TSelectionDialog::Setup, request));
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup, [&](TSelectionDialogRequest const &asked) {
         opened.push_back(asked.NameSelection ? "fft setup, naming" : "fft setup");
      });
      RegisterSelectionDialog(ptHistogram, TSelectionDialog::Properties,
         [&](TSelectionDialogRequest const &) { opened.push_back("histogram properties"); });
      EXPECT_TRUE(OpenSelectionDialog(ptFFT, TSelectionDialog::Setup, request));
      // Graph type and dialog are looked up together: a Setup dialog for ptFFT does not answer for
      // Properties.
      EXPECT_FALSE(OpenSelectionDialog(ptFFT, TSelectionDialog::Properties, request));
      EXPECT_TRUE(OpenSelectionDialog(ptHistogram, TSelectionDialog::Properties, request));
      EXPECT_FALSE(OpenSelectionDialog(ptRainflowHistogram, TSelectionDialog::Setup, request));
      // Registering nullptr takes the dialog out again. The registry outlives this test and the
      // callbacks refer to the local vector, so leaving them in would let a later call write to a
      // vector that is gone.
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup, nullptr);
      RegisterSelectionDialog(ptHistogram, TSelectionDialog::Properties, nullptr);
      EXPECT_FALSE(OpenSelectionDialog(ptFFT, TSelectionDialog::Setup, request));
      EXPECT_EQ(opened, (std::vector<std::string>{"fft setup, naming", "histogram properties"}));
   }
}
