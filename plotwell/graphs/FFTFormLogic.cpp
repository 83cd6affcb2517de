/*
 * Drives a chart form that draws row selections as histograms or FFT plots, with the form's
 * controls reached through iFFTFormView. Messages enter at ObserverNotify, which adds, refreshes
 * or drops the axes in FAxes and then brings the controls up to date. User actions enter through
 * the click and change methods and act mostly on the model's selected selection. Visible axes
 * share the chart's height in bands dealt out by ResizeAxes, so visibility has to be settled
 * before it runs. FUsingCombinedAxis decides whether histograms show on their own axes or together
 * on FCombinedAxis. The zoom tool calls back into ChartZoom, ChartUndoZoom and ChartScroll.
 */
#include "plotwell/graphs/FFTFormLogic.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TCombinedAxis.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      // The vertical axis of a band below the first starts a little lower.
      constexpr double band_gap = 4;

      // The position in this array is the series index the view works with; FFTSeriesIndexOf
      // spells out the reverse, so a change of order must be made in both.
      constexpr TSeriesType kinds[] = {stArea, stHistogram, stLine, stBar};

      bool IsPairedOutput(iViewSelection *selection)
      {
         // A dynamic_cast of a null pointer gives null, so a selection without process info counts
         // as not paired. The selection itself must not be null.
         auto *const fft = dynamic_cast<iFFTInfo *>(selection->GetProcessInfo());
         return fft != nullptr && IsPairedFFTOption(fft->GetOption());
      }

      // A stored range back on an axis, only a real range; then its
      // automatic ends take its series again.
      void RestoreRange(Chart::Axis &axis, double minimum, double maximum, bool automatic)
      {
         if(maximum > minimum)
            axis.SetLimits(minimum, maximum);
         axis.Automatic = automatic;
         axis.AdjustMaxMin();
      }
   }

   namespace FFTView
   {
      // Turns the bar half a circle and wraps: 0 gives 180, 180 gives 0 and 200 gives 20. A
      // position below -180 would give a negative remainder.
      int RotationOf(int bar_position) noexcept
      {
         return (bar_position + 180) % 360;
      }

      int ElevationOf(int bar_position) noexcept
      {
         return bar_position + 270;
      }
   }

   TSeriesType FFTSeriesTypeOf(int index) noexcept
   {
      // An index outside the list, such as -1 for no choice, falls back to bars, as an unlisted
      // type does in FFTSeriesIndexOf.
      return index >= 0 && index < 4 ? kinds[index] : stBar;
   }

   int FFTSeriesIndexOf(TSeriesType type) noexcept
   {
      switch(type)
      {
      case stLine: return 2;
      case stBar: return 3;
      case stArea: return 0;
      case stHistogram: return 1;
      default: return 3;
      }
   }

   // Band k of n, in percent of the chart's height. With n = 3, band 0 has Start 0, End 33.3 and
   // BinAxis 66.7; band 1 has Start 33 + 4 = 37, End 66.7 and BinAxis 33.3. BinAxis is 100 minus
   // End, the same edge counted from the opposite side.
   TFFTBand FFTBand(std::size_t k, std::size_t n) noexcept
   {
      TFFTBand band;
      // Keeps the divisions below from dividing by zero; the caller gets the default band.
      if(n == 0)
         return band;
      double const count = static_cast<double>(n), at = static_cast<double>(k);
      // Halves go to the even percentage.
      band.Start = std::nearbyint(100 * at / count) + (k > 0 ? band_gap : 0);
      band.End = 100 * (at + 1) / count;
      band.BinAxis = 100 * (count - at - 1) / count;
      return band;
   }

   // Keeps references to all four arguments, so they have to outlive this object; the destructor
   // still uses the zoom tool.
   TFFTFormLogic::TFFTFormLogic(iFFTFormView &view, iObserver &observer, Chart::Chart &chart, Chart::ZoomPanTool &zoom):
      FView(view), FObserver(observer), FChart(chart), FZoom(zoom)
   {
      FCommands.Enable(GraphCommand::UndoZoom, false);
      BindTools();
   }

   TFFTFormLogic::~TFFTFormLogic()
   {
      // A pending one-shot holds a pointer to this object and would otherwise fire after it is
      // gone.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TFFTFormLogic::DelayedBacksetValue));
      UnbindTools();
      // The axes let go of the selections' series before the model goes.
      FAxes.clear();
      FCombinedAxis.reset();
   }

   void TFFTFormLogic::BindTools()
   {
      // The logic sets each series' axes itself.
      FZoom.ZoomAxes = false;
      // The callbacks capture this, which is why the destructor must clear them through
      // UnbindTools.
      FZoom.OnZoom = [this] { ChartZoom(); };
      FZoom.OnUndoZoom = [this] { ChartUndoZoom(); };
      FZoom.OnScroll = [this] { ChartScroll(); };
   }

   void TFFTFormLogic::UnbindTools()
   {
      FZoom.OnZoom = nullptr;
      FZoom.OnUndoZoom = nullptr;
      FZoom.OnScroll = nullptr;
   }

   // The model's type wins once there is a model; FGraphType answers until then.
   bool TFFTFormLogic::IsHistogram() const noexcept
   {
      TProcessType const type = FGraphModel != nullptr ? FGraphModel->GetGraphType() : FGraphType;
      return type == ptHistogram;
   }

   // A message added here also needs a branch in ObserverNotify, which ignores those it does not
   // name.
   TMessageSet TFFTFormLogic::SubscribedMessages()
   {
      namespace M = ViewMessage;
      return {M::FileClosing, M::HideGraphs, M::ShowGraphs, M::SelectionEdited, M::SelectionAdded, M::SelectionRemoved,
         M::TopRowChanged, M::ModelSelectionChanged, M::ShowValuesChanged, M::RebuildSeries, M::SelectionVisibilityChanged,
         M::CloseGraphs};
   }

   // A null model merely clears the pointer; the axes already made stay. FGraphModel is set first
   // because IsHistogram and SelectionAdded read it.
   void TFFTFormLogic::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      if(model == nullptr)
         return;
      // Made before the selections come, so that those the model has
      // already join it too.
      if(IsHistogram() && FCombinedAxis == nullptr)
      {
         FCombinedAxis = std::make_unique<TCombinedAxis>(FChart);
         FCombinedAxis->SetGraphModel(model);
         // Selections start on their own axes until CombineHistogramsClick switches over.
         FUsingCombinedAxis = false;
      }
      TSelectionList const selections = model->GetSelections();
      for(IntfPtr<iViewSelection> const &selection: selections)
         SelectionAdded(selection.get());
   }

   // Finds the main axis. A paired FFT has the same selection on a second, phase axis, which has
   // to be skipped or the caller could get the wrong one.
   THistogramAxis *TFFTFormLogic::GetAxisFor(iViewSelection *selection) const
   {
      for(auto const &axis: FAxes)
         if(axis->ContainsSelection(selection) && !axis->GetFFTPhaseAxis())
            return axis.get();
      return nullptr;
   }

   THistogramAxis *TFFTFormLogic::GetSecondaryAxisFor(iViewSelection *selection) const
   {
      // Without the null test, an axis that has no vertical axis would compare equal to a
      // selection that has no secondary one.
      if(selection == nullptr || selection->GetSecondaryAxis() == nullptr)
         return nullptr;
      for(auto const &axis: FAxes)
         if(axis->VerticalAxis() == selection->GetSecondaryAxis())
            return axis.get();
      return nullptr;
   }

   void TFFTFormLogic::SelectionAdded(iViewSelection *selection)
   {
      TMethodTrace const traced(this, "procedure tfftform.selectionadded(aselection: iviewselection)");
      if(selection == nullptr || selection->GetSelectionType() != stRow)
         return;
      iProcessFieldInfo *const info = selection->GetProcessInfo();
      if(info == nullptr)
         return;
      iViewFile *const file = selection->GetViewFile();
      // Gives the selection's main axis, making one only if it has none. The type is applied just
      // to a new axis; an existing one keeps the type the user chose.
      auto axis_of = [&](TSeriesType type) -> THistogramAxis & {
         if(THistogramAxis *const found = GetAxisFor(selection))
            return *found;
         FAxes.push_back(std::make_unique<THistogramAxis>(file, FChart));
         FAxes.back()->SetSeriesType(type);
         FAxes.back()->SetGraphModel(FGraphModel);
         return *FAxes.back();
      };
      Chart::Chart::UpdateScope const once(FChart);
      if(IsHistogram() && info->GetProcessType() == ptHistogram)
      {
         axis_of(stHistogram).AddSelection(selection, false);
         ResizeAxes();
         if(FCombinedAxis != nullptr)
            FCombinedAxis->AddSelection(selection);
      }
      else if(!IsHistogram() && info->GetProcessType() == ptFFT)
      {
         axis_of(stBar).AddSelection(selection, false);
         // A paired FFT goes on two axes: the main one above and a phase axis, marked by the true
         // passed to AddSelection. Panning is switched off for it, as in SetPanningFor.
         if(IsPairedOutput(selection))
         {
            FAxes.push_back(std::make_unique<THistogramAxis>(file, FChart));
            FAxes.back()->SetSeriesType(stBar);
            FAxes.back()->SetGraphModel(FGraphModel);
            FAxes.back()->AddSelection(selection, true);
            FChart.Panning = Chart::PanningMode::None;
         }
         else
            FChart.Panning = Chart::PanningMode::Both;
         // Comes after both axes exist, so that the phase axis is counted in the split.
         ResizeAxes();
      }
   }

   // Walks from the back, so an erase moves only axes already visited. One pass takes a paired
   // selection off its main and its phase axis.
   void TFFTFormLogic::ClearAxis(iViewSelection *selection)
   {
      // Each axis lets go of its own series; one left empty goes.
      for(std::size_t i = FAxes.size(); i-- > 0;)
      {
         THistogramAxis &axis = *FAxes[i];
         if(!axis.ContainsSelection(selection))
            continue;
         axis.RemoveSelection(selection);
         if(axis.Selections().empty())
            FAxes.erase(FAxes.begin() + static_cast<std::ptrdiff_t>(i));
      }
   }

   void TFFTFormLogic::SelectionRemoved(iViewSelection *selection)
   {
      TMethodTrace const traced(this, "procedure tfftform.selectionremoved(aselection: iviewselection)");
      if(selection == nullptr)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      ClearAxis(selection);
      // ClearAxis may just have destroyed the axis this pointer names; GetSecondaryAxisFor must
      // not compare against it later.
      selection->SetSecondaryAxis(nullptr);
      if(IsHistogram() && FCombinedAxis != nullptr)
         FCombinedAxis->RemoveSelection(selection);
      ResizeAxes();
   }

   // Refreshes the selection on every axis that holds it, phase axis included. The flag passed on
   // is false in combined mode, where the selections' own series are kept inactive.
   void TFFTFormLogic::SelectionChanged(iViewSelection *selection)
   {
      Chart::Chart::UpdateScope const once(FChart);
      for(auto const &axis: FAxes)
         if(axis->ContainsSelection(selection))
            axis->SelectionChanged(selection, !FUsingCombinedAxis);
   }

   // Counts the visible axes first, since a band's size depends on their number, then numbers just
   // those with k. Hidden axes thus leave no empty band between the others.
   void TFFTFormLogic::ResizeAxes()
   {
      std::size_t const n = static_cast<std::size_t>(
         std::count_if(FAxes.begin(), FAxes.end(), [](auto const &axis) { return axis->GetVisible(); }));
      Chart::Chart::UpdateScope const once(FChart);
      std::size_t k = 0;
      for(auto const &axis: FAxes)
      {
         if(!axis->GetVisible())
            continue;
         TFFTBand const band = FFTBand(k++, n);
         if(Chart::Axis *const vertical = axis->VerticalAxis())
         {
            vertical->StartPosition = band.Start;
            vertical->EndPosition = band.End;
         }
         if(Chart::Axis *const horizontal = axis->HorizontalAxis())
            horizontal->PositionPercent = band.BinAxis;
      }
   }

   // The axes keep their selections and series types, so a later SetVisible(true) is enough to
   // bring them back.
   void TFFTFormLogic::HideAllAxes()
   {
      Chart::Chart::UpdateScope const once(FChart);
      for(auto const &axis: FAxes)
         axis->SetVisible(false);
   }

   // Expects a selection that is not null. A paired FFT also loses its zoom here; for the others
   // the zoom is left alone.
   void TFFTFormLogic::SetPanningFor(iViewSelection *selection)
   {
      auto *const fft = dynamic_cast<iFFTInfo *>(selection->GetProcessInfo());
      if(fft != nullptr && IsPairedFFTOption(fft->GetOption()))
      {
         FChart.Panning = Chart::PanningMode::None;
         FZoom.UndoZoom();
      }
      else
         FChart.Panning = Chart::PanningMode::Both;
   }

   void TFFTFormLogic::SelectionVisibilityChanged(iViewSelection *selection, bool visible)
   {
      TMethodTrace const traced(this, "procedure tfftform.selectionvisibilitychanged(aselection: iviewselection; visible: boolean)");
      if(selection == nullptr)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      // In combined mode the selection joins or leaves the common axis and the method ends there,
      // so its own axes stay hidden and its own series inactive.
      if(FUsingCombinedAxis && FCombinedAxis != nullptr)
      {
         if(visible)
         {
            FCombinedAxis->AddSelection(selection);
            if(Chart::Series *const own = selection->GetSeries())
               own->Active = false;
         }
         else
            FCombinedAxis->RemoveSelection(selection);
         FChart.Changed();
         return;
      }
      // On separate axes only the model's selected selection is brought up; a message about
      // another one changes nothing.
      if(FGraphModel == nullptr || FGraphModel->GetSelectedSelection() != selection)
         return;
      // The selection first: the axes then set their series by their 3-D view.
      selection->SetVisible(true);
      for(auto const &axis: FAxes)
         if(axis->ContainsSelection(selection))
            axis->SetVisible(true);
      SetPanningFor(selection);
      if(visible)
      {
         // Runs once the axes are visible, as hidden ones get no band. A paired FFT shown alone
         // gets 0 to 50 percent for one axis and 54 to 100 for the other.
         ResizeAxes();
         ReflectSettingState();
      }
   }

   iViewFile *TFFTFormLogic::SelectedFile()
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      return selected != nullptr ? selected->GetViewFile() : nullptr;
   }

   bool TFFTFormLogic::Contains(iViewSelection *selection)
   {
      return selection != nullptr && FGraphModel != nullptr && FGraphModel->ContainsSelection(selection);
   }

   // Records count from 1 while rows count from 0. Without a file the view keeps its former
   // bounds.
   void TFFTFormLogic::SetRecordBoundsFromFile(iViewFile *file)
   {
      if(file != nullptr)
         FView.SetRecordBounds(1, file->GetTotalLines());
   }

   // Moves the selected selection to another row. Source 0 brings a row index and tells the model
   // at once; any other source brings typed text with a record number, which the file turns into a
   // row. The typed path leaves the model and the record control to DelayedBacksetValue, so the
   // text is not replaced while the user is still typing.
   void TFFTFormLogic::RecordChanged(int source, std::int64_t row, std::string const &text)
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      if(selected == nullptr)
         return;
      std::uint32_t at = 0;
      if(source == 0)
      {
         at = static_cast<std::uint32_t>(std::clamp<std::int64_t>(row, 0, std::numeric_limits<std::uint32_t>::max()));
         // The row index is a signed 32-bit value, so it stops at 2147483647, while the start and
         // stop row keep the full unsigned value. Equal start and stop rows choose a single row.
         selected->SetRowIndex(static_cast<std::int32_t>(std::min<std::uint32_t>(at, std::numeric_limits<std::int32_t>::max())));
         selected->SetStartRow(at);
         selected->SetStopRow(at);
         FGraphModel->SelectionChanged(selected);
      }
      else
      {
         std::int64_t record = 0;
         iViewFile *const file = selected->GetViewFile();
         // Text that is no number, such as an empty field, leaves the selection as it was.
         if(!TryStrToInt64(Trim(text), record) || file == nullptr)
            return;
         // Beyond the records a file can number: its last row.
         at = file->GetRowIndex(
            static_cast<std::uint32_t>(std::clamp<std::int64_t>(record, 0, std::numeric_limits<std::uint32_t>::max())));
         selected->SetRowIndex(static_cast<std::int32_t>(std::min<std::uint32_t>(at, std::numeric_limits<std::int32_t>::max())));
         selected->SetStartRow(at);
         selected->SetStopRow(at);
         // Must be stored before the one-shot starts, since the delayed call takes no argument and
         // reads the row from here.
         FValueToBackset = at;
         TQelOneShot::start(TQelOneShotMethod(this, &TFFTFormLogic::DelayedBacksetValue), FFTView::BacksetDelay);
      }
      Chart::Chart::UpdateScope const once(FChart);
      // A paired FFT has to be redrawn on both axes; for other selections the second lookup gives
      // null and is skipped.
      for(THistogramAxis *axis: {GetAxisFor(selected), GetSecondaryAxisFor(selected)})
         if(axis != nullptr)
            axis->SelectionChanged(selected, !FUsingCombinedAxis);
   }

   // Turns a row into the record number to display. The range is tested before the cast, or row
   // 4294967296 would wrap round to row 0.
   std::string TFFTFormLogic::RecordValueText(std::int64_t row)
   {
      iViewFile *const file = SelectedFile();
      if(file == nullptr || row < 0 || row > std::numeric_limits<std::uint32_t>::max())
         return {};
      return IntToStr(file->GetRecordNumber(static_cast<std::uint32_t>(row)));
   }

   void TFFTFormLogic::RecordEditExit()
   {
      // Carries out the pending write-back now, so a number typed just before leaving the field
      // does not wait for the delay.
      TQelOneShot::ExecuteAll();
   }

   // Second half of a typed record change. The selected selection is looked up afresh, because it
   // may have changed or gone during the delay.
   void TFFTFormLogic::DelayedBacksetValue()
   {
      FView.SetRecordValue(FValueToBackset);
      if(iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr)
         FGraphModel->SelectionChanged(selected);
   }

   void TFFTFormLogic::ThreeDViewClick(bool checked)
   {
      TMethodTrace const traced(this, "procedure tfftform.threedviewcheckboxclick(sender: tobject)");
      Chart::Chart::UpdateScope const once(FChart);
      // Belongs to the whole chart and is set even with nothing selected; the loop below gives the
      // same choice to the selected selection's axes.
      FChart.View3D.View3D = checked;
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      for(THistogramAxis *axis: {GetAxisFor(selected), GetSecondaryAxisFor(selected)})
         if(axis != nullptr)
         {
            axis->SetThreeDView(checked);
            axis->SelectionChanged(selected, !FUsingCombinedAxis);
         }
      ReflectSettingState();
   }

   void TFFTFormLogic::NumberOfPlotsChanged(double value)
   {
      // NaN would pass through the clamp below, and casting it to an integer is undefined.
      if(!std::isfinite(value))
         return;
      // Clamped while still a double, so the cast cannot overflow: 0 becomes 1, and 2.5 rounds
      // away from zero to 3.
      auto const count = static_cast<std::uint32_t>(std::clamp(std::round(value), 1.0, 2147483647.0));
      Chart::Chart::UpdateScope const once(FChart);
      for(auto const &axis: FAxes)
         if(axis->GetVisible())
            axis->SetThreeDCount(count);
   }

   void TFFTFormLogic::RotationChanged(int bar_position)
   {
      FChart.View3D.Rotation = FFTView::RotationOf(bar_position);
   }

   void TFFTFormLogic::ElevationChanged(int bar_position)
   {
      FChart.View3D.Elevation = FFTView::ElevationOf(bar_position);
   }

   // Page up takes one off the zoom and page down adds one; at either limit the key does nothing.
   void TFFTFormLogic::PageKey(bool down)
   {
      int const zoom = FChart.View3D.Zoom;
      if(!down && zoom > FFTView::SmallestZoom)
         FChart.View3D.Zoom = zoom - 1;
      else if(down && zoom < FFTView::LargestZoom)
         FChart.View3D.Zoom = zoom + 1;
   }

   void TFFTFormLogic::SeriesTypeChange(int index)
   {
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      THistogramAxis *const axis = GetAxisFor(selected);
      if(axis == nullptr)
         return;
      // Looked up before anything is removed, because the search goes through the secondary axis
      // the selection holds at that moment.
      THistogramAxis *const phase = GetSecondaryAxisFor(selected);
      TSeriesType const kind = FFTSeriesTypeOf(index);
      {
         Chart::Chart::UpdateScope const once(FChart);
         // The selection comes off before the type changes and goes on again after it, so that its
         // series is made anew in the new kind. The phase axis below follows the same order.
         axis->RemoveSelection(selected);
         axis->SetSeriesType(kind);
         axis->AddSelection(selected, false);
         axis->SetVisible(false);
         if(phase != nullptr)
         {
            phase->RemoveSelection(selected);
            phase->SetSeriesType(kind);
            phase->AddSelection(selected, true);
            phase->SetVisible(false);
         }
      }
      // 181 brings the axes back.
      FGraphModel->SelectionChanged(selected);
   }

   void TFFTFormLogic::ShowValuesClick(bool values)
   {
      // Only the model changes here; the redraw is in ObserverNotify's ShowValuesChanged branch.
      if(FGraphModel != nullptr)
         FGraphModel->SetShowValues(values);
   }

   void TFFTFormLogic::CombineHistogramsClick(bool combine)
   {
      TMethodTrace const traced(this, "procedure tfftform.combinehistogramsclick(sender: tobject)");
      // Set before anything else, because SelectionVisibilityChanged and the axis refreshes choose
      // their path by it.
      FUsingCombinedAxis = combine;
      FView.SetPanelCombined(combine);
      Chart::Chart::UpdateScope const once(FChart);
      // The histograms joined this axis in SelectionAdded, so showing it is enough.
      if(FCombinedAxis != nullptr)
         FCombinedAxis->SetVisible(combine);
      if(combine)
      {
         if(!IsHistogram() || FGraphModel == nullptr)
            return;
         for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
            if(Chart::Series *const own = selection->GetSeries())
               own->Active = false;
         // Their bands would stand over the combined axes.
         HideAllAxes();
         return;
      }
      // The flag is already false, so this takes the separate-axes path and brings back the
      // selected selection alone; the others stay hidden.
      if(iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr)
         SelectionVisibilityChanged(selected, true);
   }

   void TFFTFormLogic::ClearButtonClick()
   {
      if(FGraphModel != nullptr)
         FGraphModel->ClearGraphSelections();
   }

   // Builds the state afresh on each call. With no selection just ShowValues is filled in; with a
   // selection but no axis, the 3-D and series fields keep their defaults and HasAxis tells the
   // view so.
   TFFTSettingState TFFTFormLogic::SettingState()
   {
      TFFTSettingState state;
      iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
      state.ShowValues = FGraphModel != nullptr && FGraphModel->GetShowValues();
      if(selected == nullptr)
         return state;
      state.HasSelection = true;
      state.OptionsEnabled = true;
      state.RecordRow = selected->GetStartRow();
      if(THistogramAxis *const axis = GetAxisFor(selected))
      {
         state.HasAxis = true;
         state.ThreeDView = axis->GetThreeDView();
         state.ThreeDCount = axis->GetThreeDCount();
         state.SeriesIndex = FFTSeriesIndexOf(axis->GetSeriesType());
      }
      return state;
   }

   void TFFTFormLogic::ReflectSettingState()
   {
      FView.ReflectSettingState(SettingState());
   }

   void TFFTFormLogic::ChartZoom()
   {
      FCommands.Enable(GraphCommand::UndoZoom, true);
      FView.SetUndoZoomEnabled(true);
      if(FGraphModel == nullptr)
         return;
      Chart::ZoomRectangle const &box = FChart.Zoom;
      // The box may have been dragged in any direction, so its corners are sorted first.
      double const left = std::min(box.X0.Get(), box.X1.Get()), right = std::max(box.X0.Get(), box.X1.Get());
      // Screen y grows downwards: the larger y is the bottom edge and gives the low end of the
      // vertical axis.
      double const top = std::min(box.Y0.Get(), box.Y1.Get()), bottom = std::max(box.Y0.Get(), box.Y1.Get());
      double const middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
      Chart::Chart::UpdateScope const once(FChart);
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetRowSelections())
         for(bool const secondary: {false, true})
         {
            Chart::Series *const series = secondary ? selection->GetSecondarySeries() : selection->GetSeries();
            if(series == nullptr)
               continue;
            Chart::Axis &vertical = series->VertAxis();
            Chart::Axis &horizontal = series->HorizAxis();
            // Ranges are stored on the first zoom alone. After 0 to 100 is zoomed to 20 to 60 and
            // then to 30 to 40, undo goes straight back to 0 to 100.
            if(!FZoomed)
            {
               (secondary ? FSecondaryWasAutomatic : FWasAutomatic) = vertical.Automatic;
               if(THistogramAxis *const owner = secondary ? GetSecondaryAxisFor(selection.get()) : GetAxisFor(selection.get()))
               {
                  (secondary ? owner->FSecondaryStoredMinimum : owner->FStoredMinimum) = vertical.Minimum();
                  (secondary ? owner->FSecondaryStoredMaximum : owner->FStoredMaximum) = vertical.Maximum();
               }
            }
            // Every value first, from the ranges as they were.
            double const low = vertical.ScreenToValue(middle_x, bottom), high = vertical.ScreenToValue(middle_x, top);
            double const from = horizontal.ScreenToValue(left, middle_y), to = horizontal.ScreenToValue(right, middle_y);
            vertical.SetMinMax(low, high);
            horizontal.SetMinMax(from, to);
         }
      // Set after the loop; set inside it, all series but the first would miss having their range
      // stored.
      FZoomed = true;
   }

   // Puts back the vertical ranges that ChartZoom stored with each owner axis. A selection whose
   // axis is no longer found is passed over.
   void TFFTFormLogic::ChartUndoZoom()
   {
      if(FZoomed)
      {
         FCommands.Enable(GraphCommand::UndoZoom, false);
         FView.SetUndoZoomEnabled(false);
         FZoomed = false;
         if(FGraphModel != nullptr)
         {
            Chart::Chart::UpdateScope const once(FChart);
            for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetRowSelections())
            {
               if(Chart::Series *const series = selection->GetSeries())
                  if(THistogramAxis *const owner = GetAxisFor(selection.get()))
                     RestoreRange(series->VertAxis(), owner->FStoredMinimum, owner->FStoredMaximum, FWasAutomatic || FScrolled);
               if(Chart::Series *const series = selection->GetSecondarySeries())
                  if(THistogramAxis *const owner = GetSecondaryAxisFor(selection.get()))
                     RestoreRange(series->VertAxis(), owner->FSecondaryStoredMinimum, owner->FSecondaryStoredMaximum,
                        FSecondaryWasAutomatic || FScrolled);
            }
         }
      }
      // Cleared even when there was no zoom, so an earlier scroll does not affect the next one.
      FScrolled = false;
   }

   // Makes the next undo return the vertical axes to automatic. Scroll after a zoom and the stored
   // flags are overwritten here; scroll before it and ChartZoom stores the flags anew, but
   // FScrolled still carries the scroll through to RestoreRange.
   void TFFTFormLogic::ChartScroll()
   {
      FWasAutomatic = true;
      FSecondaryWasAutomatic = true;
      FScrolled = true;
   }

   void TFFTFormLogic::UndoZoomButtonClick()
   {
      // Goes through the tool, whose OnUndoZoom is bound to ChartUndoZoom, rather than calling
      // that method directly.
      FZoom.UndoZoom();
   }

   // Works in two stages. The first switch settles messages about the form, the file or the
   // display and returns; what is left concerns a row selection, taken from the tag.
   void TFFTFormLogic::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      namespace M = ViewMessage;
      switch(ObsMessage)
      {
      case M::HideGraphs: FView.HideForm(); return;
      case M::ShowGraphs: FView.ShowForm(); return;
      case M::CloseGraphs: FView.CloseForm(); return;
      case M::FileClosing:
         if(dynamic_cast<iViewFile *>(Sender) == nullptr && dynamic_cast<iDataTableWindow *>(Sender) == nullptr)
            return;
         // Reacts to the form's own file only, and forgets the pointer so that it is not used
         // after the file has closed.
         if(iViewFile *const file = TagInterface<iViewFile>(tag); file != nullptr && file == FViewFile)
         {
            file->UnSubscribe(&FObserver);
            FViewFile = nullptr;
         }
         return;
      case M::ShowValuesChanged:
         if(iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr)
            SelectionChanged(selected);
         return;
      case M::SelectionVisibilityChanged:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionVisibilityChanged(selection, selection->GetVisible());
         return;
      default: break;
      }
      // Subscribed messages without a branch, such as TopRowChanged, end here.
      if(ObsMessage != M::SelectionEdited && ObsMessage != M::SelectionAdded && ObsMessage != M::SelectionRemoved
         && ObsMessage != M::ModelSelectionChanged)
         return;
      iViewSelection *const selection = TagInterface<iViewSelection>(tag);
      if(selection == nullptr || selection->GetSelectionType() != stRow)
         return;
      // Sets the bounds before the value, since the row belongs to the selected selection's file
      // and may lie outside the previous file's range.
      auto bounds_and_value = [this] {
         iViewSelection *const selected = FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
         if(selected == nullptr)
            return;
         SetRecordBoundsFromFile(selected->GetViewFile());
         FView.SetRecordValue(selected->GetStartRow());
      };
      // Handled before the Contains test: the model may have dropped the selection already, and
      // its axes would then never be cleaned up.
      if(ObsMessage == M::SelectionRemoved)
      {
         SelectionRemoved(selection);
         ReflectSettingState();
         bounds_and_value();
         return;
      }
      if(!Contains(selection))
         return;
      Chart::Chart::UpdateScope const once(FChart);
      switch(ObsMessage)
      {
      case M::SelectionEdited:
      {
         SelectionChanged(selection);
         ReflectSettingState();
         bounds_and_value();
         // The edited selection need not be the selected one; what follows deals with the selected
         // one's axis.
         iViewSelection *const selected = FGraphModel->GetSelectedSelection();
         THistogramAxis *const axis = GetAxisFor(selected);
         if(axis == nullptr)
            break;
         if(FUsingCombinedAxis)
         {
            // The combined axis shows the record now chosen.
            if(FCombinedAxis != nullptr && FCombinedAxis->ContainsSelection(selected))
            {
               FCombinedAxis->RemoveSelection(selected);
               FCombinedAxis->AddSelection(selected);
            }
            break;
         }
         axis->SelectionChanged(selected, true);
         // The 3-D view is off while the axis is made visible and on again afterwards, so the axis
         // ends up visible with the user's choice unchanged.
         if(axis->GetThreeDView())
         {
            axis->SetThreeDView(false);
            axis->SetVisible(true);
            axis->SetThreeDView(true);
         }
         else
            axis->SetVisible(true);
         break;
      }
      case M::SelectionAdded:
         // Hides the earlier axes first, so that they take no share when SelectionAdded deals out
         // the bands.
         HideAllAxes();
         SelectionAdded(selection);
         ReflectSettingState();
         bounds_and_value();
         // A model that has no file yet takes the active one; without a controller it stays
         // without.
         if(FGraphModel->GetViewFile() == nullptr)
            if(iViewController *const controller = ViewControl())
               FGraphModel->SetViewFile(controller->GetActiveViewFile());
         break;
      case M::ModelSelectionChanged:
         HideAllAxes();
         // In combined mode the separate axes stay hidden, and the combined axis keeps the
         // selections it has.
         if(!FUsingCombinedAxis)
            SelectionVisibilityChanged(selection, selection->GetVisible());
         SelectionChanged(selection);
         // Here the bounds come from the model's file, not from the selection's as in
         // bounds_and_value, and the record value is left alone.
         if(FGraphModel->GetViewFile() != nullptr)
            SetRecordBoundsFromFile(FGraphModel->GetViewFile());
         break;
      default: break;
      }
   }
}
