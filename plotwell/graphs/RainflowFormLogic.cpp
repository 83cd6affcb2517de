/*
 * Runs the rainflow graph window without its widgets: it keeps one TRainflowAxis plot per rainflow
 * row selection of the model and shows the one that is selected. Model and file messages enter
 * through ObserverNotify, which filters them and passes them to the Selection methods; these
 * change the plots in FAxes and then write the record row back to the view. Input goes the other
 * way: RecordChanged moves the selected selection and then tells the model. The zoom tool's
 * events, bound in the constructor, set the axis ranges of the plotted series. Leave ends the
 * subscriptions and drops the plots.
 */
#include "plotwell/graphs/RainflowFormLogic.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TRainflowAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TQelOneShot.h"

#include <algorithm>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t MaxRow = std::numeric_limits<std::uint32_t>::max();

      // Accepts null, and a selection without process info counts as not rainflow, so callers need
      // no checks of their own. A non-null pointer is dereferenced, so it must still be alive.
      bool IsRainflow(iViewSelection *selection)
      {
         iProcessFieldInfo *const info = selection != nullptr ? selection->GetProcessInfo() : nullptr;
         return info != nullptr && info->GetProcessType() == ptRainflowHistogram;
      }

      // Start and stop get the same row, which makes the selection a single record. The row index
      // is signed, so it is capped at 2147483647, while start and stop take the full unsigned row.
      // Nobody is told here: the caller has to call the model's SelectionChanged afterwards.
      void MoveTo(iViewSelection &selection, std::uint32_t row)
      {
         selection.SetRowIndex(static_cast<std::int32_t>(std::min<std::uint32_t>(row, std::numeric_limits<std::int32_t>::max())));
         selection.SetStartRow(row);
         selection.SetStopRow(row);
      }

      // Clamps before narrowing, because a plain cast would wrap: 4294967296 would become row 0,
      // where this gives 4294967295. A negative value such as -5 becomes 0.
      std::uint32_t RowOf(std::int64_t value)
      {
         return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, MaxRow));
      }
   }

   namespace RainflowView
   {
      // Turns the bar by half a circle and wraps at 360: position 0 gives 180, and 200 gives 20.
      // The remainder keeps its sign, so a position below -180 would give a negative angle.
      int RotationOf(int bar_position) noexcept
      {
         return (bar_position + 180) % 360;
      }

      // A plain shift without wrapping: position 0 gives 270 and 90 gives 360.
      int ElevationOf(int bar_position) noexcept
      {
         return bar_position + 270;
      }
   }

   TRainflowFormLogic::TRainflowFormLogic(iRainflowFormView &view, iObserver &observer, Chart::Chart &chart,
      Chart::ZoomPanTool &zoom)
      : FView(view), FObserver(observer), FChart(chart), FZoom(zoom)
   {
      FCommands.Enable(GraphCommand::UndoZoom, false);
      SetupChart();
      BindTools();
   }

   TRainflowFormLogic::~TRainflowFormLogic()
   {
      // A late write-back must find nothing to call.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TRainflowFormLogic::DelayedBacksetValue));
      // Both handlers capture this, and the tool is held by reference, so they must not stay
      // behind when the object goes.
      FZoom.OnZoom = nullptr;
      FZoom.OnUndoZoom = nullptr;
      FAxes.clear();
   }

   void TRainflowFormLogic::SetupChart()
   {
      namespace V = RainflowView;
      Chart::Chart::UpdateScope const once(FChart);
      Chart::View3DSettings &view = FChart.View3D;
      view.View3D = true;
      view.Chart3DPercent = V::Depth;
      view.Orthogonal = false;
      view.Perspective = V::Perspective;
      view.Zoom = V::Zoom;
      view.Elevation = V::Elevation;
      view.Rotation = V::Rotation;
      FChart.ChartLegend.Visible = false;
      FChart.Title.Visible = false;
      for(Chart::Axis *axis: {&FChart.BottomAxis(), &FChart.LeftAxis(), &FChart.RightAxis()})
         axis->Title.Visible = false;
      for(Chart::Wall *wall: {&FChart.BackWall, &FChart.LeftWall, &FChart.RightWall})
         wall->AutoHide = true;
      FChart.Zoom.Animated = true;
      FChart.Zoom.ZoomPen.Color = Chart::clBlack;
      FChart.Zoom.ZoomPen.Style = Chart::PenStyle::Dot;
      FChart.Color = Chart::clWhite;
      for(int side = 0; side < 4; ++side)
         FChart.SetPrintMargin(side, V::PrintMargins[side]);
      FChart.ColorPalette = V::ColorPalette;
   }

   void TRainflowFormLogic::BindTools()
   {
      // The zoom event sets each series' axes here.
      FZoom.ZoomAxes = false;
      FZoom.OnZoom = [this] { ChartZoom(); };
      FZoom.OnUndoZoom = [this] { ChartUndoZoom(); };
   }

   TMessageSet TRainflowFormLogic::SubscribedMessages()
   {
      namespace M = ViewMessage;
      return {M::FileClosing, M::HideGraphs, M::ShowGraphs, M::SelectionEdited, M::SelectionAdded, M::SelectionRemoved,
         M::TopRowChanged, M::ModelSelectionChanged, M::CloseGraphs};
   }

   void TRainflowFormLogic::SetViewFile(iViewFile *file)
   {
      FViewFile = file;
      if(file != nullptr)
         file->Subscribe(&FObserver);
   }

   // Replays the model's present selections as if each had just been added. SelectionAdded makes
   // its argument the selected one, so the last in the list ends up selected and decides which
   // plot shows.
   void TRainflowFormLogic::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      if(model == nullptr)
         return;
      TSelectionList const selections = model->GetSelections();
      for(IntfPtr<iViewSelection> const &selection: selections)
         SelectionAdded(selection.get());
   }

   // The write-back is cancelled first, so it cannot run against a form that has let go of its
   // file. FGraphModel keeps its value after the call; FViewFile is cleared.
   void TRainflowFormLogic::Leave()
   {
      TQelOneShot::cancel(TQelOneShotMethod(this, &TRainflowFormLogic::DelayedBacksetValue));
      if(FGraphModel != nullptr)
         FGraphModel->UnSubscribe(&FObserver);
      if(FViewFile != nullptr)
         FViewFile->UnSubscribe(&FObserver);
      FViewFile = nullptr;
      // SetViewFile subscribes to a new file without leaving the former one, so FViewFile alone
      // does not cover every subscription. Walking the controller's files reaches the earlier ones
      // that are still open.
      if(iViewController *const controller = ViewControl())
         for(std::int32_t i = 0, count = controller->GetViewFileCount(); i < count; ++i)
            if(iViewFile *const file = controller->GetViewFile(i))
               file->UnSubscribe(&FObserver);
      FAxes.clear();
   }

   iViewSelection *TRainflowFormLogic::Selected() const
   {
      return FGraphModel != nullptr ? FGraphModel->GetSelectedSelection() : nullptr;
   }

   bool TRainflowFormLogic::Contains(iViewSelection *selection)
   {
      return FGraphModel != nullptr && FGraphModel->ContainsSelection(selection);
   }

   // Finds a plot by selection, not by file, and returns null when there is none. FAxes keeps
   // ownership, so the pointer is good until that plot is erased.
   TRainflowAxis *TRainflowFormLogic::GetAxisFor(iViewSelection *selection) const
   {
      for(std::unique_ptr<TRainflowAxis> const &axis: FAxes)
         if(axis->ContainsSelection(selection))
            return axis.get();
      return nullptr;
   }

   void TRainflowFormLogic::SelectionAdded(iViewSelection *selection)
   {
      if(selection == nullptr || FGraphModel == nullptr)
         return;
      FGraphModel->SetSelectedSelection(selection);
      // SetGraphModel passes selections of whatever kind, so the kind is checked here although
      // ObserverNotify has already filtered its own calls. One that fails the check is still made
      // the selected one, but gets no plot.
      if(IsRainflow(selection) && selection->GetSelectionType() == stRow)
      {
         TRainflowAxis *axis = GetAxisFor(selection);
         // Two selections of the same file get a plot each. A selection that already has one
         // reuses it, so a repeated message creates no second plot.
         if(axis == nullptr)
         {
            FAxes.push_back(std::make_unique<TRainflowAxis>(selection->GetViewFile(), FChart));
            axis = FAxes.back().get();
            axis->SetGraphModel(FGraphModel);
         }
         axis->AddSelection(selection);
      }
      // Adding or adding again shows its plot and hides every other.
      Chart::Chart::UpdateScope const once(FChart);
      for(std::unique_ptr<TRainflowAxis> const &axis: FAxes)
      {
         if(axis->ContainsSelection(selection))
            axis->SelectionChanged(selection);
         else
            axis->SetVisible(false);
      }
   }

   void TRainflowFormLogic::SelectionChanged(iViewSelection *selection)
   {
      for(std::unique_ptr<TRainflowAxis> const &axis: FAxes)
         if(axis->ContainsSelection(selection))
            axis->SelectionChanged(selection);
   }

   void TRainflowFormLogic::SelectionRemoved(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      auto const plot = std::find_if(FAxes.begin(), FAxes.end(),
         [selection](std::unique_ptr<TRainflowAxis> const &axis) { return axis->ContainsSelection(selection); });
      // The plot's series leaves the chart first; the plot then takes its axes with it.
      if(plot != FAxes.end())
      {
         (*plot)->RemoveSelection(selection);
         // Erasing destroys the plot, and pointers to it from GetAxisFor are dead from here on. A
         // selection without a plot leaves the chart as it was.
         FAxes.erase(plot);
      }
   }

   void TRainflowFormLogic::SelectionVisibilityChanged(iViewSelection *selection, bool visible)
   {
      for(std::unique_ptr<TRainflowAxis> const &axis: FAxes)
         if(axis->ContainsSelection(selection))
            axis->SetVisible(visible);
      ReflectSettingState();
   }

   // Shows the selected selection's start row, raised to at least 1 because the spin edit counts
   // rows from 1: a start of 0 shows as 1, and 57 stays 57. With nothing selected the spin edit
   // keeps its row.
   void TRainflowFormLogic::ReflectSettingState()
   {
      if(iViewSelection *const selected = Selected())
      {
         std::uint32_t const start = selected->GetStartRow();
         FView.SetRecordValue(start <= 1 ? 1 : start);
      }
   }

   bool TRainflowFormLogic::OptionsEnabled()
   {
      return Selected() != nullptr;
   }

   // Works in two stages. The first switch finishes the file and window messages and drops those
   // it does not know; what passes it carries a selection in its tag, which is checked before the
   // second switch acts on it.
   void TRainflowFormLogic::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      namespace M = ViewMessage;
      switch(ObsMessage)
      {
      case M::FileClosing:
         // The sender is checked to be a view file before the tag is read as one. The closing of
         // some other file leaves FViewFile alone.
         if(dynamic_cast<iViewFile *>(Sender) != nullptr && FViewFile != nullptr && TagInterface<iViewFile>(tag) == FViewFile)
            FViewFile = nullptr;
         return;
      case M::HideGraphs:
         FView.HideForm();
         return;
      case M::ShowGraphs:
         FView.ShowForm();
         return;
      case M::CloseGraphs:
         FView.CloseForm();
         return;
      case M::SelectionEdited:
      case M::SelectionAdded:
      case M::SelectionRemoved:
      case M::ModelSelectionChanged:
         break;
      default:
         return;
      }
      auto *const selection = TagInterface<iViewSelection>(tag);
      if(selection == nullptr)
         return;
      // Removal is handled ahead of the Contains test below, since the model may have let go of
      // the selection already while its plot still has to be taken down.
      if(ObsMessage == M::SelectionRemoved)
      {
         // Only a plotted selection is looked at: the message may name one that has gone.
         if(GetAxisFor(selection) == nullptr && !Contains(selection))
            return;
         // This looks inside the selection, so it has to stay after the test above, which compares
         // pointers without following them.
         if(!IsRainflow(selection))
            return;
         SelectionRemoved(selection);
         ReflectSettingState();
         FView.SetOptionsEnabled(OptionsEnabled());
         return;
      }
      // Anything else about a selection only while the model holds it.
      if(!Contains(selection) || !IsRainflow(selection))
         return;
      switch(ObsMessage)
      {
      case M::SelectionEdited:
         SelectionChanged(selection);
         ReflectSettingState();
         break;
      case M::SelectionAdded:
         SelectionAdded(selection);
         ReflectSettingState();
         FView.SetOptionsEnabled(OptionsEnabled());
         if(iViewSelection *const selected = Selected())
         {
            if(iViewFile *const file = selected->GetViewFile())
               FView.SetRecordBounds(1, file->GetTotalLines());
            // Writes the start row as it is, after the new bounds. The next call ends in
            // ReflectSettingState, so for a start row of 0 the last value written is 1.
            FView.SetRecordValue(selected->GetStartRow());
            SelectionVisibilityChanged(selected, true);
         }
         break;
      case M::ModelSelectionChanged:
      {
         // The message's selection only decides whether to refresh; the plot refreshed is that of
         // the model's selected selection, which may be another one.
         iViewSelection *const selected = Selected();
         if(selection->GetSelectionType() == stRow && selected != nullptr)
            SelectionChanged(selected);
         TSelectionList const selections = FGraphModel->GetSelections();
         // Shows the selected selection's plot and hides the others. With nothing selected, no
         // pointer matches and every plot of the listed selections is hidden.
         for(IntfPtr<iViewSelection> const &each: selections)
            SelectionVisibilityChanged(each.get(), each.get() == selected);
         ReflectSettingState();
         break;
      }
      default:
         break;
      }
   }

   // ---- records

   std::string TRainflowFormLogic::RecordValueText(std::int64_t row)
   {
      iViewSelection *const selected = Selected();
      iViewFile *const file = selected != nullptr ? selected->GetViewFile() : nullptr;
      // Rows count from 1, so a file of 100 lines accepts 1 to 100, and 0 or 101 gives an empty
      // text. The line count is widened to 64 bits to compare it with the signed row.
      if(file == nullptr || row < 1 || row > std::int64_t{file->GetTotalLines()})
         return {};
      return IntToStr(file->GetRecordNumber(static_cast<std::uint32_t>(row)));
   }

   // The two sources speak of different numbers: a step of the spin edit (source 0) delivers a
   // row, while typed text (source 1) is a record number that the file must first translate into a
   // row.
   void TRainflowFormLogic::RecordChanged(int source, std::int64_t row, std::string const &text)
   {
      iViewSelection *const selected = Selected();
      if(selected == nullptr)
         return;
      if(source == 0)
      {
         MoveTo(*selected, RowOf(row));
         // MoveTo only wrote the selection; this call lets the model know of the move.
         FGraphModel->SelectionChanged(selected);
      }
      else if(source == 1)
      {
         std::int64_t record = 0;
         iViewFile *const file = selected->GetViewFile();
         // Text that is not a whole number, such as an empty field or "12a", leaves the selection
         // where it is.
         if(!TryStrToInt64(Trim(text), record) || file == nullptr)
            return;
         // RowOf serves here only to bring the typed record number into the unsigned 32-bit range
         // before the lookup.
         std::uint32_t const at = file->GetRowIndex(RowOf(record));
         MoveTo(*selected, at);
         FGraphModel->SelectionChanged(selected);
         // DelayedBacksetValue takes the row from this field when it runs, so after several typed
         // records it writes the latest.
         FValueToBackset = at;
         // The spin edit holds the row at once, its text as typed: leaving
         // the field before the write-back keeps the typed record.
         FView.SetTypedRecord(at);
         TQelOneShot::start(TQelOneShotMethod(this, &TRainflowFormLogic::DelayedBacksetValue), RainflowView::BacksetDelay);
      }
   }

   void TRainflowFormLogic::DelayedBacksetValue()
   {
      // The selection may have gone during the delay, and then the spin edit is left alone.
      if(Selected() != nullptr)
         FView.SetRecordValue(FValueToBackset);
   }

   // ---- the 3-D view

   void TRainflowFormLogic::RotationChanged(int bar_position)
   {
      FChart.View3D.Rotation = RainflowView::RotationOf(bar_position);
   }

   void TRainflowFormLogic::ElevationChanged(int bar_position)
   {
      FChart.View3D.Elevation = RainflowView::ElevationOf(bar_position);
   }

   // Moves the 3-D zoom one step per key press, down for larger and up for smaller. At either
   // limit nothing changes, but the result is still true.
   bool TRainflowFormLogic::PageKey(bool down)
   {
      int const zoom = FChart.View3D.Zoom;
      if(down && zoom < RainflowView::LargestZoom)
         FChart.View3D.Zoom = zoom + 1;
      else if(!down && zoom > RainflowView::SmallestZoom)
         FChart.View3D.Zoom = zoom - 1;
      return true;
   }

   // ---- zoom

   void TRainflowFormLogic::ChartZoom()
   {
      FCommands.Enable(GraphCommand::UndoZoom, true);
      FView.SetUndoZoomEnabled(true);
      if(FGraphModel == nullptr)
         return;
      Chart::ZoomRectangle const &box = FChart.Zoom;
      // The box may be dragged in any direction, so its corners are sorted first: X0 = 300 and X1
      // = 120 give left 120 and right 300.
      double const left = std::min(box.X0.Get(), box.X1.Get()), right = std::max(box.X0.Get(), box.X1.Get());
      double const top = std::min(box.Y0.Get(), box.Y1.Get()), bottom = std::max(box.Y0.Get(), box.Y1.Get());
      // In the 3-D view a point needs both coordinates to be turned into a value, so each axis is
      // read along the middle of the box's other direction.
      double const middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
      Chart::Chart::UpdateScope const once(FChart);
      TSelectionList const selections = FGraphModel->GetSelections();
      for(IntfPtr<iViewSelection> const &selection: selections)
      {
         Chart::Series *const series = selection->GetSeries();
         if(series == nullptr)
            continue;
         Chart::Axis &vertical = series->VertAxis();
         Chart::Axis &horizontal = series->HorizAxis();
         // Has to be read before SetMinMax fixes the range below; ChartUndoZoom uses it to decide
         // whether to go back to automatic scaling.
         FWasAutomatic = vertical.Automatic;
         // Every value is read before any axis changes, on the 3-D box's front face.
         double const low = vertical.ScreenToValue(middle_x, bottom), high = vertical.ScreenToValue(middle_x, top);
         // The right edge gives the lower bound and the left edge the upper, so this axis is taken
         // to run from right to left on the screen. Right reading 2 and left reading 8 gives the
         // range 2 to 8.
         double const from = horizontal.ScreenToValue(right, middle_y), to = horizontal.ScreenToValue(left, middle_y);
         vertical.SetMinMax(low, high);
         horizontal.SetMinMax(from, to);
      }
   }

   void TRainflowFormLogic::ChartUndoZoom()
   {
      // The command and the button are switched off before the early return, so they change even
      // when no axis is touched.
      FCommands.Enable(GraphCommand::UndoZoom, false);
      FView.SetUndoZoomEnabled(false);
      if(!FWasAutomatic || FGraphModel == nullptr)
         return;
      TSelectionList const selections = FGraphModel->GetSelections();
      for(IntfPtr<iViewSelection> const &selection: selections)
         if(Chart::Series *const series = selection->GetSeries())
            series->VertAxis().Automatic = true;
   }

   void TRainflowFormLogic::UndoZoomButtonClick()
   {
      // Goes through the tool instead of calling ChartUndoZoom, which is bound to the tool's undo
      // event.
      FZoom.UndoZoom();
   }
}
