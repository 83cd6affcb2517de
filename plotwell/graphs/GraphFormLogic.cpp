/*
 * Drives a graph window: it keeps the state of scroll bar, cursor, zoom, axis list and commands,
 * and calls Show with the part that changed. Input comes from the chart tools' events bound in
 * BindTools, from the window's forwarded clicks and keys, and from the model's messages in
 * ObserverNotify. The scroll bar counts in steps of a scale that TimeScale or RecordScale must set
 * first; ScrollBarChange turns a step back into a position for the model. Zooming and panning
 * share one stored state, written by StoreUndoState and given back by ChartUndoZoom. BeginClose
 * comes before the selections go.
 */
#include "plotwell/graphs/GraphFormLogic.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/GraphScrolling.h"
#include "plotwell/graphs/GraphZoomLayout.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace Plotwell
{
   namespace
   {
      // Beyond these the user is asked before the series are built.
      constexpr std::uint32_t AskRecordsFrom = 100000;
      // Signed, unlike AskRecordsFrom, because ApplyButtonClick compares it with a signed count
      // from NumberOfRecordsInInterval.
      constexpr std::int32_t AskIntervalRecordsFrom = 50000;
      // Time from a pan of the chart to PanningFinished, which lets the grid and the scrolling
      // axis follow.
      constexpr std::uint32_t PanningCompletionMs = 1000;
      // Time from the Synchronize click to SynchronizeFinished, which picks the cursor's series
      // and refreshes the readout.
      constexpr std::uint32_t SynchronizeCompletionMs = 50;
      // Time axes count in days, the interval picker in milliseconds: 7200000 ms divided by this
      // is 1/12 of a day.
      constexpr double MsPerDay = 86400000.0;
      constexpr double NsPerMs = 1e6;
      // 86400 seconds of 1e9 ns. A file's interval divided by it is the cursor's step on a time
      // axis.
      constexpr double NsPerDay = 8.64e13;
      // A new series under an active cursor: the cursor moves by this to
      // find its point on it.
      constexpr double CursorNudge = 1e-7;
      // The cursor was moved by this mouse unless the mouse lies further.
      constexpr int CursorMouseSlack = 3;
      constexpr int BottomMarginIndex = 3;
      constexpr double BottomMarginPercent = 13;
      // The value index the window's own calls of CursorChange pass.
      constexpr std::int32_t SelectionAddedValueIndex = 1;
      // CursorChange compares the index with the series' count: 0 needs one value in the series,
      // SelectionAddedValueIndex of 1 needs two. Below that no rows or values are worked out.
      constexpr std::int32_t WindowValueIndex = 0;

      // The tag is cast without a check, so whoever puts a series on this chart must set its tag
      // to the selection it belongs to, or to null.
      iViewSelection *SelectionOf(Chart::Series const &series)
      {
         return static_cast<iViewSelection *>(series.Tag);
      }

      // Asked before a trace text is put together, so that the strings cost nothing while nobody
      // listens.
      bool Tracing() { return TraceListening("trace"); }

      // By address alone: a series that went is never read.
      bool ChartHasSeries(Chart::Chart const &chart, Chart::Series const *series)
      {
         for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
            if(&chart.SeriesAt(i) == series)
               return true;
         return false;
      }

      // Rows are worked out in 64 bits but selections and the model take 32. A row of 3000000000
      // becomes 2147483647 here instead of wrapping to a negative number.
      std::int32_t ClampRow(std::int64_t row)
      {
         return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
      }
   }

   // At scale 1 the tops are 21, 36, 61, 77 and 77 without the axis list, and 48, 63, 88, 104 and
   // 104 with it. The sum is scaled, not its parts, so roundings do not add up: at 1.5 the first
   // top is 31.5, rounded to 32, and the second 36 * 1.5 = 54.
   TGraphWidthTops GraphWidthTops(bool axis_list_visible, double scale)
   {
      auto at = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
      int const top = axis_list_visible ? 48 : 21;
      return {at(top), at(top + 15), at(top + 40), at(top + 56), at(top + 56)};
   }

   // The command's value is the index into the table, unchecked. A command added to TGraphCommand
   // needs its id at the same place; an entry missing at the end still compiles and gives id 0.
   int GraphCommandId(TGraphCommand command) noexcept
   {
      // In the order of TGraphCommand.
      static constexpr int Ids[GraphCommandCount] = {LineGraphCommand::Statistics, GraphCommand::Copy, GraphCommand::Print,
         GraphCommand::Export, LineGraphCommand::ScrollLock, LineGraphCommand::GraphSettings, GraphCommand::ShowTable,
         LineGraphCommand::Cursor, GraphCommand::Gradient, LineGraphCommand::CommonAxis, LineGraphCommand::Synchronize,
         GraphCommand::UndoZoom, LineGraphCommand::Apply, LineGraphCommand::Options, LineGraphCommand::IntervalPicker};
      return Ids[static_cast<std::size_t>(command)];
   }

   // View, chart and both tools are kept by reference and must outlive this object; the destructor
   // still writes to the tools.
   TGraphFormLogic::TGraphFormLogic(iGraphFormView &view, Chart::Chart &chart, Chart::CursorTool &cursor,
      Chart::ZoomPanTool &zoom):
      FView(view),
      FChart(chart),
      FCursor(cursor),
      FZoom(zoom),
      FSubscribedMessages{70, 93, 94, 181, 182, 183, 184, 189, 193, 194, 197, 200, 203, 205, 210, 217, 218, 220, 223, 224}
   {
      // An id that was not set counts as enabled, so Undo Zoom has to be switched off here: no
      // state is stored yet that it could give back.
      FCommands.Enable(GraphCommandId(TGraphCommand::UndoZoom), false);
      FCommands.SetImage(GraphCommandId(TGraphCommand::ScrollLock), GraphImage::Unlocked);
      FCommands.SetImage(GraphCommandId(TGraphCommand::Cursor), GraphImage::CursorHidden);
      FCommands.SetImage(GraphCommandId(TGraphCommand::Gradient), GraphImage::GradientShown);
      FCommands.SetImage(GraphCommandId(TGraphCommand::CommonAxis), GraphImage::CommonAxes);
      FCommands.SetImage(GraphCommandId(TGraphCommand::Synchronize), GraphImage::NotSynchronized);
      FChart.Title.Text = std::string();
      FChart.Zoom.ZoomPen.Style = Chart::PenStyle::Dot;
      FChart.Zoom.ZoomPen.Color = Chart::clBlack;
      FChart.Zoom.ZoomBrush.Style = Chart::BrushStyle::Clear;
      FChart.Zoom.ZoomBrush.Color = Chart::clWhite;
      FCursor.Active = false;
      // Bound last, so that an event raised by the settings above finds no handler here.
      BindTools();
   }

   TGraphFormLogic::~TGraphFormLogic()
   {
      // A pending one-shot holds this object and one of its methods; left running, it would call
      // into a destroyed object.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TGraphFormLogic::PanningFinished));
      TQelOneShot::cancel(TQelOneShotMethod(this, &TGraphFormLogic::SynchronizeFinished));
      UnbindTools();
   }

   // The handlers capture this object, which is why UnbindTools has to clear the same four before
   // it goes.
   void TGraphFormLogic::BindTools()
   {
      // The window sets the ranges itself, band by band.
      FZoom.ZoomAxes = false;
      FZoom.OnZoom = [this] { ChartZoom(); };
      FZoom.OnUndoZoom = [this] { ChartUndoZoom(); };
      FZoom.OnScroll = [this] { ChartScroll(); };
      // The event's record is taken apart into plain arguments because RefreshReadout and
      // SelectionAdded call the same method by hand, without an event.
      FCursor.OnChange = [this](Chart::CursorChange const &change) {
         CursorChange(change.X, change.Y, change.XValue, change.YValue, change.CursorSeries, change.ValueIndex);
      };
   }

   void TGraphFormLogic::UnbindTools()
   {
      FZoom.OnZoom = nullptr;
      FZoom.OnUndoZoom = nullptr;
      FZoom.OnScroll = nullptr;
      FCursor.OnChange = nullptr;
   }

   // ---- states of the commands

   bool TGraphFormLogic::Enabled(TGraphCommand command) const noexcept
   {
      return FCommands.Enabled(GraphCommandId(command));
   }

   int TGraphFormLogic::Image(TGraphCommand command) const noexcept
   {
      return FCommands.Image(GraphCommandId(command));
   }

   // Tells the view at once. Code that changes several states together, as UpdateCommandStates
   // does, writes to FCommands directly and calls Show once at the end.
   void TGraphFormLogic::SetImage(TGraphCommand command, int image)
   {
      FCommands.SetImage(GraphCommandId(command), image);
      Show(TGraphViewPart::Commands);
   }

   void TGraphFormLogic::Enable(TGraphCommand command, bool on)
   {
      FCommands.Enable(GraphCommandId(command), on);
      Show(TGraphViewPart::Commands);
   }

   void TGraphFormLogic::SetCursorImage(bool shown)
   {
      SetImage(TGraphCommand::Cursor, shown ? GraphImage::CursorShown : GraphImage::CursorHidden);
   }

   // Shows the lock of the axis the scroll bar moves; without a model or such an axis the picture
   // is the open lock.
   void TGraphFormLogic::SetScrollLockImage()
   {
      iAxisModel *const scrolling = FGraphModel != nullptr ? FGraphModel->GetScrollbarScrolls() : nullptr;
      SetImage(TGraphCommand::ScrollLock,
         scrolling != nullptr && scrolling->GetScrollLock() ? GraphImage::Locked : GraphImage::Unlocked);
   }

   std::size_t TGraphFormLogic::ColumnSelectionCount()
   {
      return FGraphModel != nullptr ? FGraphModel->GetColumnSelections().size() : 0;
   }

   void TGraphFormLogic::UpdateCommandStates()
   {
      if(FGraphModel == nullptr)
         return;
      std::size_t const columns = ColumnSelectionCount();
      // Synchronizing needs two axes at least, and the model's consent. The AxisTypeChanged
      // message repeats this test, so the two places must stay alike.
      FCommands.Enable(GraphCommandId(TGraphCommand::Synchronize),
         FGraphModel->GetAxisCount() >= 2 && FGraphModel->Synchronizable());
      // ChartZoom switches Statistics off and ChartUndoZoom on again. Without the test of FZoomed,
      // a selection added during a zoom would enable it too early.
      FCommands.Enable(GraphCommandId(TGraphCommand::Statistics), columns > 0 && !FZoomed);
      FCommands.Enable(GraphCommandId(TGraphCommand::Options), FGraphModel->GetSelectedSelection() != nullptr);
      FCommands.Enable(GraphCommandId(TGraphCommand::Apply), columns > 0);
      FCommands.Enable(GraphCommandId(TGraphCommand::SaveData), columns > 0);
      Show(TGraphViewPart::Commands);
   }

   // ---- the model and its selections

   bool TGraphFormLogic::PlottableColumn(iViewSelection *selection)
   {
      iViewFile *const file = selection->GetViewFile();
      if(file == nullptr)
         return false;
      TColumnFormatType const type = file->GetFieldType(selection->GetColumnIndex());
      // Date and text columns get no cursor, axis side or scroll range: ObserverNotify asks this
      // before it calls SelectionAdded. A selection without a file has no column type to ask for
      // and counts as not plottable.
      return type != cfDateTime && type != cfString;
   }

   // A list of its own, with null axes left out, so a position in it may differ from the model's
   // axis index. The pointers are borrowed from the model.
   std::vector<iAxisModel *> TGraphFormLogic::Axes() const
   {
      std::vector<iAxisModel *> axes;
      if(FGraphModel != nullptr)
         for(std::int32_t i = 0, count = FGraphModel->GetAxisCount(); i < count; ++i)
            if(iAxisModel *const axis = FGraphModel->GetAxis(i))
               axes.push_back(axis);
      return axes;
   }

   // Null detaches the model: the view is told, and the method ends before selections or lists are
   // touched. Otherwise the view hears of the model first and the selections are announced after
   // that, from a copy of the list, so that observers may change the model's own.
   void TGraphFormLogic::SetGraphModel(iGraphModel *model)
   {
      FGraphModel = model;
      FChart.BuiltInBottomAxis().Visible = false;
      FChart.SetMargin(BottomMarginIndex, BottomMarginPercent);
      FView.ModelAttached(model);
      if(model == nullptr)
         return;
      // Every observer, this window too, builds what it shows of each.
      for(IntfPtr<iViewSelection> const &selection: TSelectionList(model->GetSelections()))
         model->NotifySubscribers(this, ViewMessage::SelectionAdded, InterfaceTag(selection.get()));
      // Needed although SelectionAdded updates the list too: a model without plottable selections
      // has not come through there.
      UpdateAxisList();
      UpdateCommandStates();
   }

   // The first series in chart order with this tag, or null. ResetGraph takes further series of a
   // selection off the chart, as this search would not reach them.
   Chart::Series *TGraphFormLogic::GetSeries(iViewSelection *selection) const
   {
      for(std::size_t i = 0; i < FChart.SeriesCount(); ++i)
         if(SelectionOf(FChart.SeriesAt(i)) == selection)
            return &FChart.SeriesAt(i);
      return nullptr;
   }

   // The first selection on the axis stands for its whole band: ChartZoom gives the vertical axes
   // of a band's selections the same start and end. The pointer is borrowed from the model's list;
   // null means an axis without selections.
   iViewSelection *TGraphFormLogic::GetAnAxisSelection(iAxisModel *axis)
   {
      if(FGraphModel == nullptr || axis == nullptr)
         return nullptr;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
         if(selection->GetAxisModel() == axis)
            return selection.get();
      return nullptr;
   }

   TSelectionList TGraphFormLogic::GetSelectionsForAxis(iAxisModel *axis)
   {
      TSelectionList list;
      if(FGraphModel != nullptr)
         for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
            if(selection->GetAxisModel() == axis)
               list.push_back(selection);
      return list;
   }

   // With two axes or more the chart does not pan at all. One axis, none, or no model leaves both
   // directions on.
   void TGraphFormLogic::SetPanning()
   {
      FChart.Panning = FGraphModel != nullptr && FGraphModel->GetAxisCount() > 1 ? Chart::PanningMode::None
                                                                                 : Chart::PanningMode::Both;
   }

   // Gives the left side of a band to one selection. The other left-hand vertical axes on the same
   // axis model are hidden, those on the other side stay as they are, and the selection's own is
   // moved to the left and shown.
   void TGraphFormLogic::SetAsLeftAxis(iViewSelection *selection)
   {
      iAxisModel *const axis = selection != nullptr ? selection->GetAxisModel() : nullptr;
      if(axis == nullptr || axis->GetAxis() == nullptr || FGraphModel == nullptr)
         return;
      for(IntfPtr<iViewSelection> const &other: FGraphModel->GetSelections())
         if(other.get() != selection && other->GetAxisModel() == axis)
            if(Chart::Axis *const vertical = other->GetAxis(); vertical != nullptr && !vertical->OtherSide.Get())
               vertical->Visible = false;
      if(Chart::Axis *const own = selection->GetAxis())
      {
         own->Visible = true;
         own->OtherSide = false;
      }
   }

   // Unlike SetAsLeftAxis it leaves the selection on the side where it is, and hides the axes of
   // its band on that side alone.
   void TGraphFormLogic::ShowAxisOnItsSide(iViewSelection *selection)
   {
      iAxisModel *const axis = selection != nullptr ? selection->GetAxisModel() : nullptr;
      Chart::Axis *const own = selection != nullptr ? selection->GetAxis() : nullptr;
      if(axis == nullptr || axis->GetAxis() == nullptr || own == nullptr || FGraphModel == nullptr)
         return;
      for(IntfPtr<iViewSelection> const &other: FGraphModel->GetSelections())
         if(other->GetAxisModel() == axis)
            if(Chart::Axis *const vertical = other->GetAxis();
               vertical != nullptr && vertical->OtherSide.Get() == own->OtherSide.Get())
               vertical->Visible = false;
      // Must come after the loop, which hides this axis along with its neighbours on the same
      // side.
      own->Visible = true;
   }

   // Expects the axis model to have made the series already, as ResetGraph does by calling the
   // axis model's SelectionAdded first. The added selection takes the left axis and the cursor.
   void TGraphFormLogic::SelectionAdded(iViewSelection *selection)
   {
      Chart::Series *const series = selection->GetSeries();
      SetAsLeftAxis(selection);
      // Each series is kept inside its own band by the chart's clip.
      FCursor.SetSeries(series);
      FCursor.Snap = true;
      UpdateAxisList();
      if(FCursor.Active)
      {
         FCursor.SetXValue(FCursor.XValue() + CursorNudge);
         CursorChange(0, 0, FLastCursorXValue, 0, FCursor.GetSeries(), SelectionAddedValueIndex);
      }
      else
      {
         // An inactive cursor is parked at the start of the window, so that the readout speaks of
         // what is shown there.
         if(iAxisModel *const axis = selection->GetAxisModel())
            FCursor.SetXValue(axis->GetFloatPosition());
         CursorChange(0, 0, FCursor.XValue(), 0, FCursor.GetSeries(), SelectionAddedValueIndex);
         FCursor.Active = false;
         SetCursorImage(false);
      }
      SetPanning();
   }

   void TGraphFormLogic::SelectionRemoved(iViewSelection *selection)
   {
      // The cursor must not keep a series that went.
      if(!ChartHasSeries(FChart, FCursor.GetSeries()))
         FCursor.SetSeries(nullptr);
      // What is left of the selection's series is looked up by tag, since the selection's own
      // pointer may already be cleared or name another series.
      if(Chart::Series *const tagged = GetSeries(selection))
      {
         // Cursor and selection let go of the series before the chart removes it; afterwards both
         // would point to a series the chart no longer holds.
         if(FCursor.GetSeries() == tagged)
            FCursor.SetSeries(nullptr);
         if(selection->GetSeries() == tagged)
            selection->SetSeries(nullptr);
         FChart.RemoveSeries(*tagged);
      }
      UpdateAxisList();
      // When the cursor has lost its series, this looks for another selection to put it on.
      SelectCursorSeries(nullptr);
      UpdateCommandStates();
      SetPanning();
      // UpdateAxisList has just built the list anew, so its index may be -1; AxisComboBoxChange
      // then takes the first item and ties the scroll bar to an axis that still exists.
      AxisComboBoxChange(FAxisItemIndex);
      if(iViewSelection *const selected = FGraphModel->GetSelectedSelection())
         UpdateScrollingRange(selected);
   }

   void TGraphFormLogic::SelectionChanged(iViewSelection *selection)
   {
      // A cursor that lost its series, for instance through a removal, takes that of the edited
      // selection.
      if(FCursor.GetSeries() == nullptr && selection->GetSeries() != nullptr)
         FCursor.SetSeries(selection->GetSeries());
      if(selection->GetAxisModel() == nullptr)
         return;
      FChart.BuiltInLeftAxis().AdjustMaxMin();
      FChart.BuiltInBottomAxis().AdjustMaxMin();
      // The range, not the position.
      std::int32_t const position = FScrollBar.Position;
      UpdateScrollingRange(selection);
      // UpdateScrollingRange moves the bar to the file's top row with time scrolling, or with a
      // single selection. An edit should not scroll, so the old position is set again once the new
      // range stands.
      SetScrollPosition(FScrollBar, position);
      Show(TGraphViewPart::ScrollBar);
   }

   // Hide, show and close are obeyed in the first switch, even without a model or while closing.
   // The second switch works on the model and is reached with a model and before BeginClose alone.
   void TGraphFormLogic::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      switch(ObsMessage)
      {
      case ViewMessage::HideGraphs:
         FView.HideForm();
         return;
      case ViewMessage::ShowGraphs:
         FView.ShowForm();
         return;
      case ViewMessage::CloseGraphs:
         FView.CloseForm();
         return;
      default:
         break;
      }
      if(FGraphModel == nullptr || FClosing)
         return;
      switch(ObsMessage)
      {
      case ViewMessage::SelectionEdited:
      {
         iViewSelection *const selection = TagInterface<iViewSelection>(tag);
         // ContainsSelection comes first, so that a selection of another model is not asked for
         // its axis. An edit on an axis the scroll bar does not move leaves the bar alone.
         if(selection != nullptr && FGraphModel->ContainsSelection(selection) && selection->GetAxisModel() != nullptr
            && selection->GetAxisModel() == FGraphModel->GetScrollbarScrolls())
            SelectionChanged(selection);
         return;
      }
      case ViewMessage::SelectionAdded:
      {
         iViewSelection *const selection = TagInterface<iViewSelection>(tag);
         if(selection == nullptr || !FGraphModel->ContainsSelection(selection))
            return;
         // A column that cannot be plotted skips cursor and range, yet the command states below
         // are renewed, because Statistics and Apply depend on the column selections.
         if(PlottableColumn(selection))
         {
            SelectionAdded(selection);
            UpdateScrollingRange(selection);
         }
         UpdateCommandStates();
         return;
      }
      case ViewMessage::SelectionRemoved:
         // The model tells this once, as the selection leaves its list.
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            SelectionRemoved(selection);
         return;
      case ViewMessage::GraphWidthChanged:
         if(iAxisModel *const axis = FGraphModel->GetDefaultAxis())
         {
            bool const locked = axis->GetScrollLock();
            axis->SetScrollLock(false);
            axis->SetScrollLock(locked);
         }
         // The last window starts elsewhere once the width has changed, so the bar's end has to be
         // worked out again.
         RefreshScrollEnd();
         return;
      // These three change what the series are made of, so moving ranges would not do. KeyDown
      // sends PlottingChanged after F8 and F9 for this rebuild.
      case ViewMessage::GraphPropertiesApplied:
      case ViewMessage::PlottingChanged:
      case ViewMessage::FileReloaded:
         if(Tracing())
            trace("GraphUnit.ObserverNotify ResetGraph due to " + IntToStr(ObsMessage));
         ResetGraph();
         return;
      case ViewMessage::ModelSelectionChanged:
      {
         iViewSelection *const selected = FGraphModel->GetSelectedSelection();
         // With common axes a change of selection leaves the axes as they are. A selection the
         // model does not allow gets no axis shown either.
         if(selected == nullptr || FGraphModel->GetCommonAxes() || !FGraphModel->SelectionAllowed(selected))
            return;
         iAxisModel *const axis = selected->GetAxisModel();
         Chart::Series *const series = selected->GetSeries();
         // A series switched off keeps its axis out of sight; otherwise selecting it would hide
         // the axis of a visible neighbour.
         if(axis != nullptr && axis->GetAxis() != nullptr && series != nullptr && series->Active.Get())
            ShowAxisOnItsSide(selected);
         return;
      }
      case ViewMessage::AxesLaidOut:
         FCursor.UseChartRect = true;
         // The number of axes may have changed with the layout, so the panels are counted anew and
         // their texts start empty.
         StatusPanelsPerBand();
         GraphWidthFromAxis(GetSelectedAxis());
         return;
      case ViewMessage::AxisFollowedGrid:
         AxisScrolled(TagInterface<iAxisModel>(tag));
         return;
      case ViewMessage::SynchronizeOff:
         SetImage(TGraphCommand::Synchronize,
            FGraphModel->GetSynchronize() ? GraphImage::Synchronized : GraphImage::NotSynchronized);
         return;
      case ViewMessage::AxisTypeChanged:
      {
         iAxisModel *const axis = TagInterface<iAxisModel>(tag);
         // The interval picker makes sense on a time axis alone; a message without an axis
         // disables it too.
         FCommands.Enable(GraphCommandId(TGraphCommand::IntervalPicker), axis != nullptr && axis->GetAxisType() == atDateTimeAxis);
         FCommands.Enable(GraphCommandId(TGraphCommand::Synchronize),
         FGraphModel->GetAxisCount() >= 2 && FGraphModel->Synchronizable());
         Show(TGraphViewPart::Commands);
         return;
      }
      case ViewMessage::FileLoaded:
         // The cast gives null when the sender is not a file. FileLoadingFinished then still
         // rebuilds the graph but leaves the scroll bar as it is.
         FileLoadingFinished(dynamic_cast<iViewFile *>(Sender));
         return;
      case ViewMessage::SelectionVisibilityChanged:
         if(iViewSelection *const selection = TagInterface<iViewSelection>(tag))
            if(Chart::Series *const series = selection->GetSeries(); series != nullptr && series->Active.Get())
               ShowAxisOnItsSide(selection);
         return;
      default:
         // 70, 184 and 200 are heard and left alone.
         return;
      }
   }

   // ---- rebuilding

   void TGraphFormLogic::ResetGraph()
   {
      if(FGraphModel == nullptr)
         return;
      // The work goes in three passes over this copy: keep the state, let the axis models make the
      // series anew, give the state back. Kept states are matched to selections by index, so the
      // copy must not change even if the model's list does.
      TSelectionList const selections = FGraphModel->GetSelections();
      TBusyScope busy("Rebuilding the graph", static_cast<std::int64_t>(selections.size()));
      // SelectionAdded moves the cursor and puts it on the added series, so its state and place
      // are noted here and set again at the end.
      bool const active = FCursor.Active;
      double const x_value = FCursor.XValue();
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      std::ptrdiff_t selected_index = -1;
      for(std::size_t i = 0; i < selections.size(); ++i)
         if(selections[i].get() == selected)
            selected_index = static_cast<std::ptrdiff_t>(i);

      // As many places as selections, however many there are.
      std::vector<TKeptState> kept(selections.size());
      // The cursor must let go first, because the series it stands on is about to be replaced.
      FCursor.SetSeries(nullptr);
      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         iViewSelection *const selection = selections[i].get();
         iAxisModel *const axis = selection->GetAxisModel();
         if(axis == nullptr)
            continue;
         TKeptState &state = kept[i];
         state.HasAxisModel = true;
         // The file gets the axis type in the first pass, before the second one has the series
         // built.
         if(iViewFile *const file = selection->GetViewFile())
            file->SetAxisType(axis->GetAxisType());
         Chart::Series *const series = selection->GetSeries();
         // A selection that had no series yet counts as active, so the series it gets now is
         // shown.
         state.Active = series == nullptr || series->Active.Get();
         if(Chart::Axis const *const vertical = selection->GetAxis())
         {
            state.AxisVisible = vertical->Visible;
            state.OtherSide = vertical->OtherSide;
            state.Minimum = vertical->Minimum();
            state.Maximum = vertical->Maximum();
         }
         state.CustomAxis = selection->GetCustomAxis();
         state.Logarithmic = series != nullptr && series->CustomVertAxis() != nullptr && series->CustomVertAxis()->Logarithmic.Get();
         // Further series hung on the selection go; its own is made anew by
         // its axis model, which takes the old one off first.
         for(std::size_t k = FChart.SeriesCount(); k > 0; --k)
            if(Chart::Series &each = FChart.SeriesAt(k - 1); SelectionOf(each) == selection && &each != series)
               FChart.RemoveSeries(each);
      }

      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         if(!kept[i].HasAxisModel)
            continue;
         iViewSelection *const selection = selections[i].get();
         if(iAxisModel *const axis = selection->GetAxisModel())
            axis->SelectionAdded(selection);
         // Comes after the axis model's own SelectionAdded, because it hands the new series to the
         // cursor.
         SelectionAdded(selection);
         busy.Step(static_cast<std::int64_t>(i) + 1);
      }

      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         TKeptState const &state = kept[i];
         if(!state.HasAxisModel)
            continue;
         iViewSelection *const selection = selections[i].get();
         // Set before the test below, which asks the selection itself whether its range is custom.
         // A kept minimum above the maximum, or one that is not a number, fails the comparison and
         // the new range stays.
         selection->SetCustomAxis(state.CustomAxis);
         Chart::Axis *const vertical = selection->GetAxis();
         if(selection->GetCustomAxis() && vertical != nullptr && state.Minimum <= state.Maximum)
         {
            // The minimum never passes the maximum on the way.
            if(vertical->Maximum() > state.Minimum)
            {
               vertical->SetMinimum(state.Minimum);
               vertical->SetMaximum(state.Maximum);
            }
            else
            {
               // Say the axis stands at 0 to 10 and the kept range is 20 to 30. The maximum 10 is
               // not above 20, so it goes to 30 first and the minimum to 20 after; the other order
               // would pass through 20 to 10. From 0 to 100 the minimum can go first.
               vertical->SetMaximum(state.Maximum);
               vertical->SetMinimum(state.Minimum);
            }
         }
         Chart::Series *const series = selection->GetSeries();
         if(series != nullptr)
            series->Active = state.Active;
         if(vertical != nullptr)
         {
            vertical->OtherSide = state.OtherSide;
            vertical->Automatic = selection->GetAutomatic();
            // A manual range is manual at both ends.
            if(!selection->GetAutomatic())
            {
               vertical->AutomaticMinimum = false;
               vertical->AutomaticMaximum = false;
            }
            if(state.OtherSide)
               vertical->Grid.Visible = false;
         }
         if(series != nullptr)
         {
            if(Chart::Axis *const custom = series->CustomVertAxis())
               custom->Logarithmic = state.Logarithmic;
            series->Title = selection->GetName();
         }
         // The second pass showed one vertical axis after the other and hid its neighbours, so the
         // kept visibility has to be put back for the selections one by one.
         if(vertical != nullptr)
            vertical->Visible = state.AxisVisible;
      }

      // The rebuild may have cost the model this selection, so it is selected again only if the
      // model still contains it.
      if(selected_index >= 0 && FGraphModel->ContainsSelection(selected))
         FGraphModel->SetSelectedSelection(selected);
      // Round the flag once, so that every axis takes it anew.
      FGraphModel->SetCommonAxes(!FUseCommonAxes);
      FGraphModel->SetCommonAxes(FUseCommonAxes);
      // Laid out after the flag has settled, since the bands depend on which axes are in use.
      FGraphModel->ResizeAxes();

      FCursor.Active = active;
      iViewSelection *const now_selected = FGraphModel->GetSelectedSelection();
      if(active && now_selected != nullptr && now_selected->GetSeries() != nullptr)
      {
         // Series first, then the value, then the snap to a point of that series; the readout
         // comes last and reports the point reached.
         FCursor.SetSeries(now_selected->GetSeries());
         FCursor.SetXValue(x_value);
         FCursor.SnapToNearest();
         RefreshReadout();
         SetCursorImage(true);
      }
      else
         SetCursorImage(false);
   }

   // ---- axis list and graph width

   void TGraphFormLogic::GraphWidthFromAxis(iAxisModel *axis)
   {
      if(axis == nullptr)
         return;
      // The axis gives nanoseconds and the picker takes milliseconds: 3600000000000 becomes
      // 3600000. Interval and record text that were typed but not applied are overwritten here.
      FPickerInterval = static_cast<std::int64_t>(std::llround(static_cast<double>(axis->GetQelGraphInterval()) / NsPerMs));
      FRecordText = IntToStr(axis->GetGraphNumberOfRecords());
      Show(TGraphViewPart::GraphWidth);
   }

   std::vector<std::string> TGraphFormLogic::AxisItemNames() const
   {
      std::vector<std::string> names;
      // Without several axes the one item is called Default, whatever its axis is named.
      // ChartClick looks an axis up by these names.
      bool const several = FGraphModel != nullptr && FGraphModel->GetMultipleAxes();
      for(iAxisModel *const axis: FAxisItems)
         names.push_back(several ? axis->GetName() : std::string("Default"));
      return names;
   }

   void TGraphFormLogic::UpdateAxisList()
   {
      if(FGraphModel == nullptr)
         return;
      bool const several = FGraphModel->GetMultipleAxes();
      FAxisListVisible = several && FGraphModel->GetAxisCount() > 1;
      // The items are borrowed pointers that the model may drop later, so GetSelectedAxis and
      // AxisComboBoxChange compare them with Axes() before use.
      FAxisItems.clear();
      // Stays -1 when the scroll bar's axis is not among the items; GetSelectedAxis then settles
      // on the first.
      FAxisItemIndex = -1;
      if(several)
      {
         iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
         for(iAxisModel *const axis: Axes())
         {
            if(axis == scrolling)
               FAxisItemIndex = static_cast<std::int32_t>(FAxisItems.size());
            FAxisItems.push_back(axis);
         }
         Show(TGraphViewPart::AxisList);
         GraphWidthFromAxis(GetSelectedAxis());
         return;
      }
      if(iAxisModel *const axis = FGraphModel->GetDefaultAxis())
      {
         FAxisItems.push_back(axis);
         FAxisItemIndex = 0;
      }
      Show(TGraphViewPart::AxisList);
   }

   // Null unless the model has several axes, so a caller that must go on needs its own way out, as
   // CalculateScrollInfo takes the reference selection's axis. The call can change state: with
   // nothing chosen it chooses the first item and shows that.
   iAxisModel *TGraphFormLogic::GetSelectedAxis()
   {
      if(FGraphModel == nullptr || !FGraphModel->GetMultipleAxes() || FAxisItems.empty())
         return nullptr;
      if(FAxisItemIndex < 0)
      {
         FAxisItemIndex = 0;
         Show(TGraphViewPart::AxisList);
      }
      if(static_cast<std::size_t>(FAxisItemIndex) >= FAxisItems.size())
         return nullptr;
      iAxisModel *const axis = FAxisItems[static_cast<std::size_t>(FAxisItemIndex)];
      // An item whose axis the model dropped meanwhile stands for nothing.
      std::vector<iAxisModel *> const axes = Axes();
      return std::find(axes.begin(), axes.end(), axis) != axes.end() ? axis : nullptr;
   }

   // An index beyond the list, or an axis the model has dropped, switches nothing. The scroll lock
   // picture is renewed in either case, because another axis may have another lock.
   void TGraphFormLogic::AxisComboBoxChange(std::int32_t index)
   {
      // Without a chosen item the first stands for the list, as Apply takes it.
      if(index < 0 && !FAxisItems.empty())
         index = 0;
      if(index >= 0 && static_cast<std::size_t>(index) < FAxisItems.size())
      {
         FAxisItemIndex = index;
         std::vector<iAxisModel *> const axes = Axes();
         iAxisModel *const axis = FAxisItems[static_cast<std::size_t>(index)];
         if(std::find(axes.begin(), axes.end(), axis) != axes.end())
            SwitchToAxisModel(axis);
      }
      SetScrollLockImage();
   }

   // The text is kept as typed; ApplyButtonClick cleans and checks it. FLastEdited decides there
   // whether records or the interval count.
   void TGraphFormLogic::RecordTextEdited(std::string const &text)
   {
      FRecordText = text;
      FLastEdited = ctRecordComboBox;
   }

   void TGraphFormLogic::IntervalEdited(std::int64_t milliseconds)
   {
      FPickerInterval = milliseconds;
      FLastEdited = ctIntervalPicker;
   }

   // Stops other characters at the keyboard. Text that arrives without key presses is stripped of
   // them in ApplyButtonClick.
   bool TGraphFormLogic::RecordKeyAllowed(int key) noexcept
   {
      return key >= '0' && key <= '9';
   }

   // Plots the typed number of records or the picked interval, whichever field was edited last, on
   // the axis chosen in the list.
   void TGraphFormLogic::ApplyButtonClick()
   {
      if(FGraphModel == nullptr)
         return;
      // The view is now set on purpose, so the pan before it is forgotten: unless a zoom is on,
      // the next pan or zoom stores a new state for undo.
      FPanned = false;
      FCommands.Enable(GraphCommandId(TGraphCommand::Statistics), ColumnSelectionCount() > 0 && !FZoomed);
      Show(TGraphViewPart::Commands);
      // A second click that arrives while the question or the plotting runs ends here.
      if(FApplying)
         return;
      // Resets the flag on each way out, including a refused question, the returns below and the
      // conversion error. Without it one failure would block Apply for good.
      struct TGuard
      {
         bool &flag;
         ~TGuard() { flag = false; }
      } const guard{FApplying};
      FApplying = true;

      iAxisModel *const axis = GetSelectedAxis();
      if(axis == nullptr || axis->GetViewfileCount() == 0)
         return;
      auto ask = [this](std::int64_t records) {
         return FView.AskExcessiveRecords(getStrFormat("ExcessiveRecords", "GraphUnit",
            "Plotting %s records will take a long time, do you want to continue?", {IntToStr(records)}));
      };
      if(FLastEdited == ctRecordComboBox)
      {
         // Keeps the digits alone: "1,200" becomes "1200", and the field is shown again because
         // its text changed.
         std::string digits;
         for(char const c: FRecordText)
            if(IsAsciiDigit(c))
               digits += c;
         if(digits != FRecordText)
         {
            FRecordText = digits;
            Show(TGraphViewPart::GraphWidth);
         }
         std::int32_t typed = 0;
         // Digits that cannot be converted end in an exception before the axis is touched.
         if(!TryStrToInt(digits, typed))
            throw EConvertError("'" + digits + "' is not a valid integer value");
         // At least 2 and then at most the lines of the axis' first file: 1 becomes 2, and 9000
         // becomes 500 for a file of 500 lines. The question below is asked with the limited
         // number, so it names what would really be plotted.
         std::uint32_t records = static_cast<std::uint32_t>(std::max(typed, 2));
         std::uint32_t const lines = axis->GetViewFile(0)->GetTotalLines();
         if(records > lines)
            records = lines;
         if(records <= AskRecordsFrom || ask(records))
         {
            TBusyScope busy("Plotting records", records);
            // The zoom is undone before the new number is set. ChartUndoZoom gives back the stored
            // number of records and interval, and would overwrite the new ones if it came later.
            if(FZoomed)
               FZoom.UndoZoom();
            axis->SetGraphNumberOfRecords(records);
            axis->SetIndexType(itRecordNumber);
            axis->RefreshSeries();
            axis->SelectAxis();
         }
      }
      else
      {
         // The axis takes days: 21600000 ms are 0.25.
         double const days = static_cast<double>(FPickerInterval) / MsPerDay;
         std::int32_t const records = axis->NumberOfRecordsInInterval(days);
         if(records <= AskIntervalRecordsFrom || ask(records))
         {
            TBusyScope busy("Plotting records", records);
            if(FZoomed)
               FZoom.UndoZoom();
            axis->SetGraphInterval(days);
            axis->SetIndexType(itDateTime);
            ResetGraph();
            axis->SelectAxis();
         }
      }
      // Reached after a refused question too: the fields then go back to what the axis really
      // shows.
      UpdateAxisList();
      // A wider window may now reach beyond the end of the data from where it starts.
      KeepWindowBeforeEnd();
   }

   // ---- scroll bar

   double TGraphFormLogic::LastWindowStartOf(iAxisModel *axis)
   {
      // The width is in records on a record axis and in days otherwise, the units of the axis'
      // minimum and maximum, so the three can be combined.
      double const width = WindowWidth(axis->GetAxisType() == atRecordNumberAxis, axis->GetGraphNumberOfRecords(),
         axis->GetGraphInterval());
      return LastWindowStart(axis->GetFloatMinimum(), axis->GetFloatMaximum(), width);
   }

   // Depends on FScrollLines, which RecordScale sets. Without a scrolling axis the window counts
   // as one record wide.
   std::uint32_t TGraphFormLogic::LastScrollRow() const
   {
      iAxisModel *const scrolling = FGraphModel != nullptr ? FGraphModel->GetScrollbarScrolls() : nullptr;
      return LastWindowRow(FScrollLines, scrolling != nullptr ? scrolling->GetGraphNumberOfRecords() : 1);
   }

   // Sets the bar's range but not its position: it returns the step of the file's top row and the
   // caller decides whether to go there. The multiplier is passed in because callers take it from
   // the scrolling axis even when another axis gives the range.
   std::int32_t TGraphFormLogic::TimeScale(iAxisModel *axis, double multiplier, iViewFile *file)
   {
      // From here on RefreshScrollEnd and KeepWindowBeforeEnd may work on the bar; until a scale
      // is set they return at once.
      FScrollScaleSet = true;
      SetTimeScrollRange(FScrollBar, axis->GetFloatMinimum(), LastWindowStartOf(axis), multiplier);
      // The top row in the axis' units: a row on a record axis, its stamp on a time axis.
      return TimeScrollStep(axis->RowToPosition(file, file->GetTopRow()), axis->GetFloatMinimum(), multiplier);
   }

   // The record counterpart of TimeScale, which also returns a step and does not move the bar. The
   // divisor follows the file's own lines, the range range_lines, which CalculateScrollInfo takes
   // from another file.
   std::int32_t TGraphFormLogic::RecordScale(iViewFile *file, std::uint32_t range_lines)
   {
      FScrollScaleSet = true;
      FScrollDivisor = RecordScrollDivisor(file->GetTotalLines());
      // Must be set before LastScrollRow is called below, which reads it.
      FScrollLines = range_lines;
      SetRecordScrollRange(FScrollBar, range_lines, FScrollDivisor, LastScrollRow());
      return TopRowRecordStep(file);
   }

   std::int32_t TGraphFormLogic::TopRowRecordStep(iViewFile *file) const
   {
      return RecordScrollStep(file->GetTopRow(), FScrollDivisor, LastScrollRow());
   }

   // Works out the bar's range alone after the window's width has changed. Divisor and line count
   // stay as the last scale left them, and the position is not moved on purpose.
   void TGraphFormLogic::RefreshScrollEnd()
   {
      iAxisModel *const scrolling = FGraphModel != nullptr ? FGraphModel->GetScrollbarScrolls() : nullptr;
      if(scrolling == nullptr || !FScrollScaleSet)
         return;
      if(FGraphModel->GetTimeScrolling())
         SetTimeScrollRange(FScrollBar, scrolling->GetFloatMinimum(), LastWindowStartOf(scrolling),
            scrolling->GetScrollingMultiplier());
      else
         SetRecordScrollRange(FScrollBar, FScrollLines, FScrollDivisor, LastScrollRow());
      Show(TGraphViewPart::ScrollBar);
   }

   // Pulls a window back that starts too late to be filled. With a last start of 800, a position
   // of 900 and a multiplier of 0.5, the window is 100 too far, more than one step, so the bar
   // goes to its end and the model follows.
   void TGraphFormLogic::KeepWindowBeforeEnd()
   {
      RefreshScrollEnd();
      iAxisModel *const scrolling = FGraphModel != nullptr ? FGraphModel->GetScrollbarScrolls() : nullptr;
      if(scrolling == nullptr || !FScrollScaleSet || scrolling->GetViewfileCount() == 0)
         return;
      // Within a step of the bar (about half a record) it is at the end already.
      if(scrolling->GetFloatPosition() - LastWindowStartOf(scrolling) <= scrolling->GetScrollingMultiplier())
         return;
      SetScrollPosition(FScrollBar, FScrollBar.Max);
      Show(TGraphViewPart::ScrollBar);
      ScrollBarChange();
   }

   void TGraphFormLogic::UpdateScrollingRange(iViewSelection *selection)
   {
      iAxisModel *const scrolling = FGraphModel != nullptr ? FGraphModel->GetScrollbarScrolls() : nullptr;
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      if(scrolling == nullptr || file == nullptr)
         return;
      if(FGraphModel->GetTimeScrolling())
      {
         iAxisModel *const axis = selection->GetAxisModel();
         if(axis == nullptr)
            return;
         // The range comes from the selection's axis but the step size from the scrolling axis,
         // because ScrollBarChange turns steps back into positions with that multiplier.
         std::int32_t const position = TimeScale(axis, scrolling->GetScrollingMultiplier(), file);
         SetScrollPosition(FScrollBar, position);
         if(Tracing())
            trace("GraphUnit UpdateScrollingRange, TimeScrolling ScrollPosition = " + IntToStr(position));
      }
      else
      {
         std::int32_t const position = RecordScale(file, file->GetTotalLines());
         // With several selections the range alone is renewed; the top row of one added file must
         // not move the bar for the others.
         if(FGraphModel->GetSelections().size() == 1)
            SetScrollPosition(FScrollBar, position);
      }
      Show(TGraphViewPart::ScrollBar);
   }

   // Any loaded file leads to a rebuild, but the bar is fitted to it only when it is the selected
   // selection's file.
   void TGraphFormLogic::FileLoadingFinished(iViewFile *file)
   {
      ResetGraph();
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      if(selected == nullptr || file == nullptr || selected->GetViewFile() != file || FGraphModel->GetScrollbarScrolls() == nullptr)
         return;
      if(Tracing() && FGraphModel->GetTimeScrolling())
         trace("GraphUnit OM_FileLoadingFinished ScrollPosition");
      UpdateScrollingRange(selected);
   }

   void TGraphFormLogic::AxisScrolled(iAxisModel *axis)
   {
      if(Tracing())
      {
         trace("GraphUnit.ObserverNotify OM_AxisScroll");
         trace("G1");
      }
      // The controller's current graph model decides whether the message matters: the axis must be
      // the one which that model's bar scrolls. A controller without such a model gives null, and
      // the message is dropped.
      iViewController *const controller = ViewControl();
      auto *const selected_model = controller != nullptr ? dynamic_cast<iGraphModel *>(controller->GetGraphModel()) : nullptr;
      if(axis == nullptr || selected_model == nullptr || selected_model->GetScrollbarScrolls() != axis)
         return;
      try
      {
         if(axis->GetViewfileCount() > 0)
         {
            iViewFile *const file = axis->GetViewFile(0);
            std::int32_t position = 0;
            if(FGraphModel->GetTimeScrolling())
            {
               // A top row before the axis' minimum would give a negative step; the bar stays at 0
               // then.
               position = std::max(TimeScrollStep(axis->RowToPosition(file, file->GetTopRow()), axis->GetFloatMinimum(),
                                      axis->GetScrollingMultiplier()),
                  0);
               if(Tracing())
                  trace("GraphUnit OM_AxisScroll ScrollPosition = " + IntToStr(position));
            }
            else
               position = TopRowRecordStep(file);
            SetScrollPosition(FScrollBar, position);
            Show(TGraphViewPart::ScrollBar);
         }
         // The cursor is moved to the start of the window and the readout refreshed there before
         // the cursor is switched off.
         FCursor.SetXValue(axis->GetFloatPosition());
         RefreshReadout();
         FCursor.Active = false;
         SetCursorImage(false);
      }
      catch(std::exception const &)
      {
         // Following the grid never fails the grid.
      }
      // Outside the try block, so it also runs when following has failed halfway: a cursor beyond
      // the visible range is brought to a point.
      if(Chart::Axis const *const chart_axis = axis->GetAxis())
         if(FCursor.XValue() < chart_axis->Minimum() || FCursor.XValue() > chart_axis->Maximum())
            FCursor.SnapToNearest();
   }

   void TGraphFormLogic::ScrollBarScrolled(std::int32_t position)
   {
      SetScrollPosition(FScrollBar, position);
      ScrollBarChange();
   }

   // Sends the bar's present position to the model. The caller sets the position first, as
   // ScrollBarScrolled, EndKey and NudgeScrollBar do.
   void TGraphFormLogic::ScrollBarChange()
   {
      if(FGraphModel == nullptr)
         return;
      // The window's own moves must not come back to it meanwhile.
      FSubscribedMessages.Exclude(ViewMessage::MoveGridToRow);
      FSubscribedMessages.Exclude(ViewMessage::AxisFollowedGrid);
      // Listens again on each way out, the return without a scrolling axis and an exception
      // included. Otherwise the window would stay deaf to the grid.
      struct TListenAgain
      {
         TMessageSet &set;
         ~TListenAgain()
         {
            set.Include(ViewMessage::MoveGridToRow);
            set.Include(ViewMessage::AxisFollowedGrid);
         }
      } const again{FSubscribedMessages};

      iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
      if(scrolling == nullptr)
         return;
      FCursor.Active = false;
      SetCursorImage(false);
      iViewController *const controller = ViewControl();
      if(FGraphModel->GetTimeScrolling())
         FGraphModel->Scroll(TimeScrollTarget(FScrollBar, FScrollBar.Position, scrolling->GetFloatMinimum(),
            scrolling->GetScrollingMultiplier(), LastWindowStartOf(scrolling)));
      else
      {
         // Set for the time of the model's scroll and the messages after it, with record
         // scrolling. It is cleared below for both kinds.
         if(controller != nullptr)
            controller->SetGraphScroll(true);
         FGraphModel->Scroll(ClampRow(RecordScrollRow(FScrollBar, FScrollBar.Position, FScrollDivisor, LastScrollRow())));
      }
      // Waiting messages are handled while the two above are still excluded, so the echo of this
      // move is dropped and does not move the bar again.
      FView.ProcessMessages();
      if(controller != nullptr)
         controller->SetGraphScroll(false);
      // The cursor follows the axis of its own series, which need not be the axis the bar scrolls.
      if(Chart::Series *const series = FCursor.GetSeries())
         if(iViewSelection *const selection = SelectionOf(*series))
            if(iAxisModel *const axis = selection->GetAxisModel())
            {
               FCursor.SetXValue(axis->GetFloatPosition());
               RefreshReadout();
            }
   }

   void TGraphFormLogic::SwitchToAxisModel(iAxisModel *axis)
   {
      if(axis == nullptr || FGraphModel == nullptr)
         return;
      // First, because LastScrollRow, called inside RecordScale, asks the model for the scrolling
      // axis and its number of records.
      FGraphModel->SetScrollbarScrolls(axis);
      if(axis->GetViewfileCount() > 0)
      {
         iViewFile *const file = axis->GetViewFile(0);
         std::int32_t position = 0;
         if(FGraphModel->GetTimeScrolling())
         {
            position = TimeScale(axis, axis->GetScrollingMultiplier(), file);
            if(Tracing())
               trace("GraphUnit SwitchToAxisModel ScrollbarPosition = " + IntToStr(position));
         }
         else
            position = RecordScale(file, file->GetTotalLines());
         SetScrollPosition(FScrollBar, position);
         Show(TGraphViewPart::ScrollBar);
      }
      // Done even for an axis without files, whose bar is left as it was.
      GraphWidthFromAxis(axis);
   }

   void TGraphFormLogic::CalculateScrollInfo()
   {
      if(FGraphModel == nullptr)
         return;
      // May move the cursor to another series before the bar is worked out; it does not affect the
      // choice of the reference below.
      SelectCursorSeries(nullptr);
      iAxisModel *const listed = GetSelectedAxis();
      iViewSelection *reference = nullptr;
      // While synchronized the listed axis' first selection is the reference, or the last
      // selection of the model when that axis has none. Otherwise the selected selection is. Its
      // file gives the top row and so the bar's position.
      if(FGraphModel->GetSynchronize())
      {
         reference = GetAnAxisSelection(listed);
         if(reference == nullptr && !FGraphModel->GetSelections().empty())
            reference = FGraphModel->GetSelections().back().get();
      }
      else
         reference = FGraphModel->GetSelectedSelection();
      iViewFile *const file = reference != nullptr ? reference->GetViewFile() : nullptr;
      if(file == nullptr)
         return;
      std::int32_t position = 0;
      if(FGraphModel->GetTimeScrolling())
      {
         iAxisModel *const axis = listed != nullptr ? listed : reference->GetAxisModel();
         if(axis == nullptr)
            return;
         iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
         // The steps keep the scrolling axis' size even when the range is taken from the listed
         // axis; without a scrolling axis the listed one gives both.
         position = TimeScale(axis, (scrolling != nullptr ? scrolling : axis)->GetScrollingMultiplier(), file);
         if(Tracing())
            trace("GraphUnit CalculateScrollInfo ScrollbarPosition = " + IntToStr(position));
      }
      else if(listed != nullptr && listed->GetViewfileCount() > 0)
         position = RecordScale(file, listed->GetViewFile(0)->GetTotalLines());
      else
      {
         // Without a listed axis the maximum stays as it is.
         std::int32_t const maximum = FScrollBar.Max;
         // RecordScale overwrites the line count and the range with those of this file. Both are
         // put back, so just divisor and position are new. A count of 0 means that no record scale
         // was set before, and then the file's own count stays.
         std::uint32_t const lines = FScrollLines;
         position = RecordScale(file, file->GetTotalLines());
         if(lines > 0)
            FScrollLines = lines;
         // The old maximum may lie below the new minimum, so it is lifted to that.
         FScrollBar.Max = std::max(maximum, FScrollBar.Min);
      }
      SetScrollPosition(FScrollBar, position);
      Show(TGraphViewPart::ScrollBar);
   }

   void TGraphFormLogic::ScrollLockButtonClick()
   {
      if(FGraphModel != nullptr)
         if(iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls())
            scrolling->SetScrollLock(!scrolling->GetScrollLock());
      SetScrollLockImage();
   }

   void TGraphFormLogic::SynchronizeButtonClick()
   {
      if(FGraphModel == nullptr)
         return;
      // The default axis' scroll lock is taken off before synchronizing, and the lock picture is
      // read again for it.
      if(iAxisModel *const axis = FGraphModel->GetDefaultAxis())
         axis->SetScrollLock(false);
      SetScrollLockImage();
      // The flag goes on and straight off again, so synchronizing is one act here. The picture
      // asks the model for the outcome instead of assuming it.
      FGraphModel->SetSynchronize(true);
      FGraphModel->SetSynchronize(false);
      SetImage(TGraphCommand::Synchronize,
         FGraphModel->GetSynchronize() ? GraphImage::Synchronized : GraphImage::NotSynchronized);
      FCursor.Active = false;
      SetCursorImage(false);
      CalculateScrollInfo();
      // Done once more now that CalculateScrollInfo has set the bar's scale and position.
      FGraphModel->SetSynchronize(true);
      FGraphModel->SetSynchronize(false);
      TQelOneShot::start(TQelOneShotMethod(this, &TGraphFormLogic::SynchronizeFinished), SynchronizeCompletionMs);
   }

   void TGraphFormLogic::SynchronizeFinished()
   {
      Chart::Series *const series = FCursor.GetSeries();
      if(series == nullptr || FGraphModel == nullptr)
         return;
      // SelectCursorSeries passes over the series the cursor is on, so the cursor goes to another
      // selection if one qualifies and stays otherwise.
      SelectCursorSeries(SelectionOf(*series));
      RefreshReadout();
      // The first readout may end by moving the cursor to another series, through
      // SelectCursorSeries in CursorChange. The second then reports for that one.
      RefreshReadout();
   }

   // ---- zoom and panning

   void TGraphFormLogic::StoreUndoState()
   {
      // Callers store only while neither zoomed nor panned. A second zoom would otherwise store
      // the first zoom's view, and undo could not get back to the start.
      for(iAxisModel *const axis: Axes())
      {
         // Serves as a mark as well: ChartUndoZoom passes over an axis whose stored interval is 0.
         axis->SetStoredInterval(axis->GetQelGraphInterval());
         axis->SetStoredMinimum(axis->GetFloatMinimum());
         axis->SetStoredMaximum(axis->GetFloatMaximum());
         axis->SetStoredNumberOfRecords(axis->GetGraphNumberOfRecords());
         axis->SetStoredPosition(axis->GetFloatPosition());
         axis->SetStoredVisible(axis->GetAxis() != nullptr && axis->GetAxis()->Visible.Get());
      }
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
         if(FGraphModel->SelectionAllowed(selection.get()))
            selection->SetStoredAxisVisible(selection->GetAxis() != nullptr && selection->GetAxis()->Visible.Get());
   }

   // Tells whether a pixel height lies in the axis' visible band, seen from the band's first
   // selection. Both ends are excluded, so a point exactly on the border of two bands is in
   // neither.
   bool TGraphFormLogic::PointWithinAxis(int y, iAxisModel *axis)
   {
      iViewSelection *const first = GetAnAxisSelection(axis);
      if(first == nullptr || first->GetAxis() == nullptr)
         return false;
      // Axis positions are per cent of the plot's height.
      Chart::PlotRectangle const plot = FChart.PlotRect();
      if(plot.Height() <= 0)
         return false;
      // With the plot's top at 50 and a height of 400, y = 150 is (150 - 50) * 100 / 400 = 25 per
      // cent, which lies in a band from 0 to 50.
      double const p = (y - plot.Top) * 100.0 / plot.Height();
      Chart::Axis const &vertical = *first->GetAxis();
      return vertical.StartPosition.Get() < p && p < vertical.EndPosition.Get() && axis->GetAxis() != nullptr
         && axis->GetAxis()->Visible.Get();
   }

   // Moves the bar to a position the axis already has. ScrollBarChange is not called, so the model
   // is not asked to scroll there again.
   void TGraphFormLogic::ScrollBarFollowsPosition(iAxisModel *axis, double position, double minimum)
   {
      std::int32_t bar = 0;
      if(FGraphModel->GetTimeScrolling())
         bar = TimeScrollStep(position, minimum, axis->GetScrollingMultiplier());
      else
      {
         iViewSelection *const selection = GetAnAxisSelection(axis);
         bar = RecordScrollStep(axis->PositionToRow(selection, position), FScrollDivisor, LastScrollRow());
      }
      SetScrollPosition(FScrollBar, bar);
      Show(TGraphViewPart::ScrollBar);
   }

   // Zooms in this order: find the bands under the rectangle, store the old view, read the values
   // under its corners, set the ranges of series and axis models, then stack the covered bands
   // over the whole plot. Reading after setting would take the corners from ranges already
   // changed.
   void TGraphFormLogic::ChartZoom()
   {
      if(FGraphModel == nullptr)
         return;
      int const X0 = FChart.Zoom.X0, Y0 = FChart.Zoom.Y0, X1 = FChart.Zoom.X1, Y1 = FChart.Zoom.Y1;
      Chart::PlotRectangle const plot = FChart.PlotRect();
      // A plot without height would make the percentages below divide by zero.
      if(plot.Height() <= 0)
         return;
      double const y0 = (Y0 - plot.Top) * 100.0 / plot.Height();
      double const y1 = (Y1 - plot.Top) * 100.0 / plot.Height();

      // The bands from the one holding the top of the rectangle to the one
      // holding its bottom; a top in the gap between two bands starts with
      // the band below it.
      std::vector<iAxisModel *> const axes = Axes();
      std::vector<iAxisModel *> covered;
      std::vector<TBandSpan> spans;
      bool covering = false;
      // Take bands at 0 to 45 and 55 to 100 and a rectangle from 50 to 80. The first band does not
      // hold 50 and starts above it, so it is passed. The second starts at 55, below 50, so
      // covering begins; it also holds 80, so covering ends there. One band is covered.
      for(iAxisModel *const axis: axes)
      {
         iViewSelection *const first = GetAnAxisSelection(axis);
         Chart::Axis const *const vertical = first != nullptr ? first->GetAxis() : nullptr;
         bool const visible = vertical != nullptr && axis->GetAxis() != nullptr && axis->GetAxis()->Visible.Get();
         if(!covering && covered.empty() && visible && (PointWithinAxis(Y0, axis) || y0 <= vertical->StartPosition.Get()))
            covering = true;
         if(!covering)
            continue;
         // covered and spans grow together, and the stacked bands are matched to the axes by the
         // same index further down.
         covered.push_back(axis);
         spans.push_back({vertical->StartPosition.Get(), vertical->EndPosition.Get()});
         if(PointWithinAxis(Y1, axis))
            covering = false;
      }
      // A rectangle below every band zooms into nothing.
      if(covered.empty())
         return;

      // Not before the test above: a rectangle that hits no band must leave the commands
      // unchanged.
      FCommands.Enable(GraphCommandId(TGraphCommand::UndoZoom), true);
      FCommands.Enable(GraphCommandId(TGraphCommand::Statistics), false);
      Show(TGraphViewPart::Commands);
      // Two flags, because a pan before the zoom has already stored the view but not the
      // selections' automatic and visible marks. Those are taken at the first zoom in either case.
      bool const first_zoom = !FZoomed;
      bool const store = !FZoomed && !FPanned;
      if(store)
         StoreUndoState();

      // Every value under the rectangle first, while the axes still have
      // the ranges the user drew it on.
      TSelectionList const selections = FGraphModel->GetSelections();
      std::vector<TZoomValues> values(selections.size());
      // The chart's minimum for an axis model before the zoom. emplace keeps the first entry, so
      // further selections on the same axis do not replace it.
      std::unordered_map<iAxisModel *, double> old_minimum;
      for(std::size_t i = 0; i < selections.size(); ++i)
         if(Chart::Series *const series = selections[i]->GetSeries())
         {
            Chart::Axis const &vertical = series->VertAxis();
            Chart::Axis const &horizontal = series->HorizAxis();
            values[i] = {vertical.PixelToValue(Y0), vertical.PixelToValue(Y1), horizontal.PixelToValue(X0),
               horizontal.PixelToValue(X1)};
            if(iAxisModel *const axis = selections[i]->GetAxisModel())
               old_minimum.emplace(axis, horizontal.Minimum());
         }

      auto is_covered = [&covered](iAxisModel *axis) {
         return std::find(covered.begin(), covered.end(), axis) != covered.end();
      };
      Chart::Chart::UpdateScope scope(FChart);
      // The horizontal axes of bands outside the rectangle disappear; their vertical axes follow
      // below.
      for(iAxisModel *const axis: axes)
         if(Chart::Axis *const chart_axis = axis->GetAxis())
            chart_axis->Visible = is_covered(axis);

      Chart::Series *const head_series = selections.empty() ? nullptr : selections.front()->GetSeries();
      std::vector<iAxisModel *> moved;
      iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         iViewSelection *const selection = selections[i].get();
         Chart::Series *const series = selection->GetSeries();
         if(series == nullptr)
            continue;
         iAxisModel *const axis = selection->GetAxisModel();
         if(first_zoom)
         {
            // With common axes the first selection's vertical axis answers for the others as well.
            // ChartUndoZoom reads this mark to decide which axes go back to automatic ranges.
            bool const common = axis != nullptr && axis->GetCommonAxes() && head_series != nullptr;
            selection->SetAutomatic((common ? head_series : series)->VertAxis().Automatic.Get());
            selection->SetWasVisible(series->VertAxis().Visible.Get());
         }
         TZoomValues const &under = values[i];
         series->VertAxis().SetMinMax(under.Top, under.Bottom);
         series->HorizAxis().SetMinMax(under.Left, under.Right);
         // Series get their ranges one by one, but an axis model shared by several selections is
         // narrowed once, by the first of them that has a series.
         if(axis == nullptr || std::find(moved.begin(), moved.end(), axis) != moved.end())
            continue;
         moved.push_back(axis);
         // Replaces the position StoreUndoState took from the axis model with the minimum the
         // chart really showed. After a pan the stored position is left alone, as it is older than
         // the pan.
         if(store)
            axis->SetStoredPosition(old_minimum[axis]);
         // A rectangle drawn from right to left has its values swapped: 80 to 20 gives a left of
         // 20 and a span of 60.
         double const left = std::min(under.Left, under.Right);
         double const span = std::fabs(under.Right - under.Left);
         axis->SetFloatPosition(left);
         // Records are whole and cannot be negative, so the span is rounded and held at 0 or
         // above; a time axis takes the span in days as it is.
         if(axis->GetAxisType() == atRecordNumberAxis)
            axis->SetGraphNumberOfRecords(static_cast<std::uint32_t>(std::max(NearestStep(span), 0)));
         else
            axis->SetGraphInterval(span);
         if(axis == scrolling)
         {
            // A narrower window reaches further before it shows the end.
            RefreshScrollEnd();
            ScrollBarFollowsPosition(axis, axis->GetFloatPosition(), axis->GetFloatMinimum());
            if(Tracing() && FGraphModel->GetTimeScrolling())
               trace("GraphUnit ChartZoom ScrollbarPosition = " + IntToStr(FScrollBar.Position));
         }
      }

      // An envelope drawn at the old width says too little of the rows under
      // the rectangle: they are read anew at their own resolution.
      for(iAxisModel *const axis: moved)
      {
         // One envelope among the series is enough to refresh the axis, as its series are read
         // together.
         bool coarse = false;
         for(IntfPtr<iViewSelection> const &selection: selections)
            if(selection->GetAxisModel() == axis && selection->GetSeries() != nullptr)
               coarse = coarse || TAxisModel::IsEnvelope(*selection->GetSeries());
         if(!coarse)
            continue;
         axis->RefreshSeries();
         // The zoomed horizontal range is set again, so that it holds whatever range the refreshed
         // series came with.
         for(std::size_t i = 0; i < selections.size(); ++i)
            if(Chart::Series *const series = selections[i]->GetSeries(); series != nullptr && selections[i]->GetAxisModel() == axis)
               series->HorizAxis().SetMinMax(values[i].Left, values[i].Right);
      }

      // The covered bands fill the plot between them.
      for(IntfPtr<iViewSelection> const &selection: selections)
         if(Chart::Axis *const vertical = selection->GetAxis())
            vertical->Visible = is_covered(selection->GetAxisModel()) && selection->GetWasVisible();
      // The covered bands share the height by what the rectangle took of them, and are then
      // stacked from the top without regard to the hidden ones.
      std::vector<TBandSpan> const stacked = StackBands(ZoomBandShares(spans, y0, y1));
      double s = 0;
      for(std::size_t k = 0; k < covered.size(); ++k)
      {
         for(IntfPtr<iViewSelection> const &selection: selections)
            if(selection->GetAxisModel() == covered[k])
               if(Chart::Axis *const vertical = selection->GetAxis())
               {
                  vertical->StartPosition = stacked[k].Start;
                  vertical->EndPosition = stacked[k].End;
               }
         s += stacked[k].End - stacked[k].Start;
         if(Chart::Axis *const chart_axis = covered[k]->GetAxis())
         {
            // Positions of horizontal axes are counted from the bottom. With stacked bands 0 to 40
            // and 40 to 100, s is 40 and then 100, so the axes sit at 60 and 0, under their own
            // bands. Rounding could carry s just past 100, hence the lower limit.
            chart_axis->PositionPercent = std::max(100 - s, 0.0);
            chart_axis->Visible = true;
         }
      }

      // Set at the end, because UpdateCommandStates and the next zoom read it as a zoom that is
      // complete.
      FZoomed = true;
      FGraphModel->ResetAxisFormat();
   }

   void TGraphFormLogic::ChartScroll()
   {
      if(FGraphModel == nullptr)
         return;
      // A pan during a zoom keeps the view the zoom has stored, so one undo leaves both.
      if(!FPanned && !FZoomed)
         StoreUndoState();
      FPanned = true;
      Enable(TGraphCommand::UndoZoom, true);
      // One completion per move: the grid follows a long drag.
      TQelOneShot::start(TQelOneShotMethod(this, &TGraphFormLogic::PanningFinished), PanningCompletionMs);
   }

   // Lets the rest follow a pan, which so far has moved the chart alone: the grid goes to the row
   // at the default axis' new minimum, and the scrolling axis to the same position.
   void TGraphFormLogic::PanningFinished()
   {
      if(FGraphModel == nullptr || FClosing)
         return;
      iAxisModel *const axis = FGraphModel->GetDefaultAxis();
      if(axis == nullptr || axis->GetViewfileCount() == 0 || axis->GetAxis() == nullptr)
         return;
      double const minimum = axis->GetAxis()->Minimum();
      iViewFile *const file = axis->GetViewFile(0);
      // Lives on the stack and travels as an address in the tag, so a receiver must read it during
      // the notification and not keep it.
      TPositionUpdate update{file, axis->PositionToRow(FGraphModel->GetSelectedSelection(), minimum)};
      file->NotifySubscribers(this, ViewMessage::MoveGridToRow, reinterpret_cast<TObserverTag>(&update));
      if(iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls())
         scrolling->Scroll(minimum);
      FChart.Changed();
   }

   void TGraphFormLogic::UndoZoomButtonClick()
   {
      // Goes through the tool, whose event calls ChartUndoZoom, so the button and the chart's own
      // undo take the same path.
      FZoom.UndoZoom();
   }

   // At 3 in a range of 0 to 10 the bar goes to 4 and back to 3; at 10 it goes to 9 and back. In a
   // range of 0 to 0 the neighbour would be -1, below the minimum, so the bar stays and the model
   // scrolls once.
   void TGraphFormLogic::NudgeScrollBar()
   {
      // One step and back: the model scrolls to where the bar stands.
      std::int32_t const position = FScrollBar.Position;
      std::int32_t const other = position < FScrollBar.Max ? position + 1 : position - 1;
      if(other < FScrollBar.Min)
      {
         ScrollBarChange();
         return;
      }
      SetScrollPosition(FScrollBar, other);
      Show(TGraphViewPart::ScrollBar);
      ScrollBarChange();
      SetScrollPosition(FScrollBar, position);
      Show(TGraphViewPart::ScrollBar);
      ScrollBarChange();
   }

   // Gives back the view from before the first zoom or pan. The axis models come first, then the
   // vertical axes, then the scroll that makes the model follow, and the layout of the bands after
   // that.
   void TGraphFormLogic::ChartUndoZoom()
   {
      if(FGraphModel == nullptr)
         return;
      if(FPanned)
         Enable(TGraphCommand::Statistics, true);
      // Nothing stored since the last undo: an undo now has nothing to give back.
      if(!FZoomed && !FPanned)
         return;
      FCommands.Enable(GraphCommandId(TGraphCommand::UndoZoom), false);
      FCommands.Enable(GraphCommandId(TGraphCommand::Statistics), true);
      Show(TGraphViewPart::Commands);
      bool const active = FCursor.Active;
      double const x_value = FCursor.XValue();

      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      iAxisModel *const selected_axis = selected != nullptr ? selected->GetAxisModel() : nullptr;
      for(iAxisModel *const axis: Axes())
      {
         // Nothing was stored for this axis, for instance because it was added during the zoom;
         // setting it back would give it an empty window.
         if(axis->GetStoredInterval() == 0)
            continue;
         axis->SetGraphNumberOfRecords(axis->GetStoredNumberOfRecords());
         axis->SetFloatPosition(static_cast<double>(axis->GetStoredPosition()));
         axis->SetQelGraphInterval(axis->GetStoredInterval());
         if(Chart::Axis *const chart_axis = axis->GetAxis())
            chart_axis->Visible = axis->GetStoredVisible();
         // Each stored axis gets its view back, but the bar is placed by the selected selection's
         // axis alone.
         if(axis != selected_axis)
            continue;
         std::int32_t position = 0;
         if(FGraphModel->GetTimeScrolling())
         {
            position = TimeScrollStep(static_cast<double>(axis->GetStoredPosition()), axis->GetStoredMinimum(),
               axis->GetScrollingMultiplier());
            if(Tracing())
               trace("GraphUnit ChartUndoZoom ScrollbarPosition = " + IntToStr(position));
         }
         else
            position = RecordScrollStep(axis->PositionToRow(selected, axis->GetFloatPosition()), FScrollDivisor,
               LastScrollRow());
         SetScrollPosition(FScrollBar, position);
         Show(TGraphViewPart::ScrollBar);
      }
      for(IntfPtr<iViewSelection> const &selection: TSelectionList(FGraphModel->GetSelections()))
      {
         if(Chart::Series *const series = selection->GetSeries())
         {
            // Just switches automatic ranges on. An axis that was manual before the zoom is not
            // made automatic.
            if(selection->GetAutomatic())
               series->VertAxis().Automatic = true;
            series->VertAxis().Visible = selection->GetStoredAxisVisible();
         }
         selection->SetDrawAllPointsNextTime(true);
      }
      if(!FClosing)
      {
         // NudgeScrollBar has the view process messages through ScrollBarChange; FCanClose is off
         // for just that time.
         FCanClose = false;
         NudgeScrollBar();
         FCanClose = true;
      }
      // Cleared after the nudge: while one of them stands, a scroll event from the chart does not
      // store a new view over the one being given back.
      FZoomed = false;
      FPanned = false;
      FGraphModel->ResizeAxes();

      // The nudge has switched the cursor off, so its earlier state and place are set again here.
      FCursor.Active = active;
      if(active)
      {
         SetCursorImage(true);
         if(selected != nullptr && FGraphModel->ContainsSelection(selected) && selected->GetSeries() != nullptr)
         {
            FCursor.SetSeries(selected->GetSeries());
            FCursor.SetXValue(x_value);
            FCursor.SnapToNearest();
            RefreshReadout();
         }
      }
      else
         SetCursorImage(false);
      FGraphModel->ResetAxisFormat();
   }

   // ---- the mouse

   void TGraphFormLogic::ChartClick(int, int y)
   {
      if(FGraphModel == nullptr)
         return;
      // A click in a band ties the scroll bar to its axis; a click between bands changes no axis
      // but still brings the focus to the bar.
      for(iAxisModel *const axis: Axes())
         if(PointWithinAxis(y, axis))
            SwitchToAxisModel(axis);
      if(iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls())
      {
         std::vector<std::string> const names = AxisItemNames();
         // Compared by name, so the first of two axes with the same name is marked. Without a
         // match the list keeps its choice.
         for(std::size_t i = 0; i < names.size(); ++i)
            if(names[i] == scrolling->GetName())
            {
               FAxisItemIndex = static_cast<std::int32_t>(i);
               Show(TGraphViewPart::AxisList);
               break;
            }
      }
      FView.FocusScrollBar();
   }

   // ---- cursor and readout

   void TGraphFormLogic::RefreshReadout()
   {
      // Passes 0 as the mouse position, so unless the real mouse is within 3 pixels of 0,
      // CursorChange also looks for a better cursor series. CursorButtonClick clears FUseMouse to
      // prevent that.
      CursorChange(0, 0, FCursor.XValue(), 0, FCursor.GetSeries(), WindowValueIndex);
   }

   void TGraphFormLogic::CursorButtonClick()
   {
      if(FGraphModel == nullptr || ColumnSelectionCount() == 0)
         return;
      FCursor.Active = !FCursor.Active;
      if(FCursor.Active)
      {
         SetCursorImage(true);
         // The axis with the longest data gets the cursor, as the cursor can travel furthest
         // there. A span of 0 does not beat the start value, so then the cursor keeps its series.
         double widest = 0;
         iViewSelection *best = nullptr;
         for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
            if(iAxisModel *const axis = selection->GetAxisModel())
            {
               double const span = axis->GetFloatMaximum() - axis->GetFloatMinimum();
               if(span > widest)
               {
                  widest = span;
                  best = selection.get();
               }
            }
         if(best != nullptr && best->GetSeries() != nullptr)
            FCursor.SetSeries(best->GetSeries());
         Chart::Series *const series = FCursor.GetSeries();
         iViewSelection *const selection = series != nullptr ? SelectionOf(*series) : nullptr;
         if(iAxisModel *const axis = selection != nullptr ? selection->GetAxisModel() : nullptr)
         {
            // The middle of what the graph shows.
            FUseMouse = false;
            // A window that starts at 10 and is 4 wide puts the cursor at 12. The mouse is left
            // out meanwhile, or the readout could move the cursor off the series just chosen.
            FCursor.SetXValue(axis->GetFloatPosition() + 0.5 * axis->GetGraphInterval());
            RefreshReadout();
            FUseMouse = true;
            FCursor.SnapToNearest();
         }
         return;
      }
      SetCursorImage(false);
      // SelectCursorSeries leaves out the selection it is given, so the cursor goes to another one
      // that has a row. The readout is then taken at the start of that window.
      if(FCursor.GetSeries() == nullptr)
         if(iViewSelection *const selected = FGraphModel->GetSelectedSelection())
            SelectCursorSeries(selected);
      if(Chart::Series *const series = FCursor.GetSeries())
         if(iViewSelection *const selection = SelectionOf(*series))
            if(iAxisModel *const axis = selection->GetAxisModel())
            {
               FCursor.SetXValue(axis->GetFloatPosition());
               RefreshReadout();
            }
   }

   // Works out the row and value under the cursor for the other series from one reference series,
   // then tells the observers. The row comes from XValue; ValueIndex is checked against the series
   // and passed on as the tag.
   void TGraphFormLogic::CursorChange(int x, int, double XValue, double, Chart::Series *Series, std::ptrdiff_t ValueIndex)
   {
      if(FGraphModel == nullptr)
         return;
      TChartPoint const mouse = FView.MousePosition();
      FLastCursorXValue = XValue;
      iViewSelection *reference = nullptr;
      double relative = 0;
      // The order of the tests matters: the series is looked for by address before its count is
      // read, so one that has left the chart is not touched.
      if(ValueIndex >= 0 && Series != nullptr && ChartHasSeries(FChart, Series)
         && static_cast<std::size_t>(ValueIndex) < Series->Count())
      {
         reference = SelectionOf(*Series);
         iAxisModel *const axis = reference != nullptr ? reference->GetAxisModel() : nullptr;
         if(axis != nullptr)
         {
            reference->SetCursorRow(ClampRow(axis->PositionToRow(reference, XValue)));
            Chart::Axis const &horizontal = Series->HorizAxis();
            // On an axis from 100 to 200 a cursor at 125 is at 0.25. For a file whose axis runs
            // from 0 to 40 that means x = 10. An axis without width counts as 0 instead of
            // dividing by zero.
            double const span = horizontal.Maximum() - horizontal.Minimum();
            relative = span != 0 ? (XValue - horizontal.Minimum()) / span : 0;
         }
         else
            reference = nullptr;
      }
      if(reference != nullptr)
      {
         iViewFile *const reference_file = reference->GetViewFile();
         std::int64_t const reference_row = reference->GetCursorRow();
         for(std::size_t i = 0; i < FChart.SeriesCount(); ++i)
         {
            Chart::Series &series = FChart.SeriesAt(i);
            iViewSelection *const other = SelectionOf(series);
            iViewFile *const file = other != nullptr ? other->GetViewFile() : nullptr;
            iAxisModel *const axis = other != nullptr ? other->GetAxisModel() : nullptr;
            if(file == nullptr || axis == nullptr)
               continue;
            std::int64_t const start = other->GetStartRow(), stop = other->GetStopRow();
            std::int64_t row = 0;
            // Selections of the same file share the row exactly; going through the position could
            // land on a neighbouring row.
            if(file == reference_file)
               row = reference_row;
            else
            {
               // Files of other intervals line up by where in their window they are.
               Chart::Axis const &horizontal = series.HorizAxis();
               double const x = horizontal.Minimum() + relative * (horizontal.Maximum() - horizontal.Minimum());
               row = axis->PositionToRow(file, x);
            }
            // Both ends belong to the selection's rows. The value is read inside them alone, so
            // the row is not negative when it is cast, provided the selection starts at 0 or
            // above.
            if(start <= row && row <= stop)
            {
               other->SetCursorValue(file->GetElementDouble(static_cast<std::uint32_t>(row), other->GetColumnIndex()));
               other->SetCursorRow(ClampRow(row));
            }
            else
            {
               // Infinity stands for no value at the cursor. The row falls back to the one under
               // the mouse if that lies strictly inside the selection, and otherwise to -1, which
               // makes SelectCursorSeries pass the selection over.
               other->SetCursorValue(std::numeric_limits<double>::infinity());
               Chart::Axis const &under = axis->GetAxis() != nullptr ? *axis->GetAxis() : series.HorizAxis();
               std::int64_t const fallback = axis->PositionToRow(other, under.PixelToValue(mouse.X));
               other->SetCursorRow(start < fallback && fallback < stop ? ClampRow(fallback) : -1);
            }
         }
         UpdateStatusPanel();
      }
      // Sent even without a reference series, so observers hear of cursor moves that gave no new
      // values.
      FGraphModel->NotifySubscribers(this, ViewMessage::CursorMoved, static_cast<TObserverTag>(ValueIndex));
      if(FUseMouse && std::abs(mouse.X - x) > CursorMouseSlack)
         SelectCursorSeries(nullptr);
   }

   // Finds another selection for the cursor: it must have a row, a series and a file, and the last
   // cursor position must lie strictly inside its axis. start counts only while the cursor has no
   // series; otherwise the cursor's own selection is passed over.
   iViewSelection *TGraphFormLogic::SelectCursorSeries(iViewSelection *start)
   {
      if(FGraphModel == nullptr)
         return nullptr;
      Chart::Series *const current = FCursor.GetSeries();
      iViewSelection *const from = current != nullptr ? SelectionOf(*current) : start;
      double const x = FLastCursorXValue;
      iViewSelection *best = nullptr;
      std::int64_t best_interval = std::numeric_limits<std::int64_t>::max();
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
      {
         if(selection.get() == from || selection->GetCursorRow() == -1 || selection->GetSeries() == nullptr)
            continue;
         iAxisModel *const axis = selection->GetAxisModel();
         iViewFile *const file = selection->GetViewFile();
         if(axis == nullptr || file == nullptr || !(axis->GetFloatMaximum() - x > 0 && x - axis->GetFloatMinimum() > 0))
            continue;
         std::int64_t const interval = file->GetInterval();
         // The file with the shortest interval wins, as its points lie closest together. On a tie
         // the earlier selection stays.
         if(interval < best_interval)
         {
            best_interval = interval;
            best = selection.get();
         }
      }
      // Without a candidate the cursor keeps the series it has, and the caller gets null.
      if(best != nullptr)
         FCursor.SetSeries(best->GetSeries());
      return best;
   }

   void TGraphFormLogic::StatusPanelsPerBand()
   {
      // A negative count would become a huge size in the cast, so it is held at 0.
      FStatusTexts.assign(static_cast<std::size_t>(std::max(FGraphModel->GetAxisCount(), 0)), std::string());
      Show(TGraphViewPart::StatusPanels);
   }

   void TGraphFormLogic::UpdateStatusPanel()
   {
      if(FGraphModel == nullptr)
         return;
      bool changed = false;
      for(std::size_t i = 0; i < FStatusTexts.size(); ++i)
      {
         // Panel and axis share the index, as StatusPanelsPerBand made one text per axis. The
         // axis' first file speaks for the band.
         iAxisModel *const axis = FGraphModel->GetAxis(static_cast<std::int32_t>(i));
         if(axis == nullptr || axis->GetViewfileCount() == 0)
            continue;
         iViewFile *const file = axis->GetViewFile(0);
         iViewSelection *const selection = file->GetSelectedSelection();
         if(selection == nullptr)
            continue;
         std::int32_t const row = selection->GetCursorRow();
         // Stamps are taken for rows 1 to the total. Row 0 and the -1 of a selection without a
         // cursor row leave the earlier text standing.
         if(row <= 0 || static_cast<std::uint32_t>(row) > file->GetTotalLines())
            continue;
         FStatusTexts[i] = file->GetTimeStampString(static_cast<std::uint32_t>(row));
         changed = true;
      }
      if(changed)
         Show(TGraphViewPart::StatusPanels);
   }

   // ---- keys

   void TGraphFormLogic::UpdateScrollbar()
   {
      // The model is not tested here; PageKey, the caller, has used it already.
      iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
      if(scrolling == nullptr)
         return;
      if(FGraphModel->GetTimeScrolling())
      {
         SetScrollPosition(FScrollBar, TimeScrollStep(scrolling->GetFloatPosition(), scrolling->GetFloatMinimum(),
                                          scrolling->GetScrollingMultiplier()));
         Show(TGraphViewPart::ScrollBar);
      }
      // As after a scroll by the bar, the cursor goes to the start of the window, is read there
      // and is switched off.
      FCursor.SetXValue(scrolling->GetFloatPosition());
      RefreshReadout();
      FCursor.Active = false;
      SetCursorImage(false);
   }

   void TGraphFormLogic::EndKey(bool end)
   {
      // Minimum and maximum are read right after, so they must fit the present width of the window
      // first.
      RefreshScrollEnd();
      SetScrollPosition(FScrollBar, end ? FScrollBar.Max : FScrollBar.Min);
      Show(TGraphViewPart::ScrollBar);
      ScrollBarChange();
   }

   void TGraphFormLogic::PageKey(bool next)
   {
      // Neither the model nor the scrolling axis is tested; KeyDown has done both before it calls
      // this.
      iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
      FSubscribedMessages.Exclude(ViewMessage::MoveGridToRow);
      // Messages are processed below, and a held key may bring the next page key meanwhile.
      // KeyDown swallows it while this is off, so pages do not nest.
      FKeyListening = false;
      struct TListenAgain
      {
         TMessageSet &set;
         bool &listening;
         ~TListenAgain()
         {
            listening = true;
            set.Include(ViewMessage::MoveGridToRow);
         }
      } const again{FSubscribedMessages, FKeyListening};
      if(next)
         scrolling->NextPage();
      else
         scrolling->LastPage();
      // Scrolling by pages goes past the bar, which therefore has to be brought to the new
      // position.
      UpdateScrollbar();
      FChart.Changed();
      FView.ProcessMessages();
   }

   // Returns true when the key is used up. The page keys count as used even without a model or
   // while another page is in progress, so they do not go on to another control.
   bool TGraphFormLogic::KeyDown(TGraphKey key)
   {
      if(FGraphModel == nullptr)
         return key == TGraphKey::PageUp || key == TGraphKey::PageDown;
      iAxisModel *const scrolling = FGraphModel->GetScrollbarScrolls();
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      iAxisModel *const selected_axis = selected != nullptr ? selected->GetAxisModel() : nullptr;
      switch(key)
      {
      case TGraphKey::PageUp:
      case TGraphKey::PageDown:
         if(scrolling != nullptr && FKeyListening)
            PageKey(key == TGraphKey::PageDown);
         return true;
      case TGraphKey::Home:
      case TGraphKey::End:
         // In a field Home and End move its caret.
         if(scrolling == nullptr || scrolling->GetViewfileCount() == 0 || FView.EditFieldFocused())
            return false;
         EndKey(key == TGraphKey::End);
         return true;
      case TGraphKey::F6:
         if(selected_axis == nullptr)
            return false;
         selected_axis->MoveToSelectionExtents();
         return true;
      case TGraphKey::F8:
      case TGraphKey::F9:
         if(selected_axis == nullptr)
            return false;
         // F8 turns to record numbers and F9 to time. Setting the type does not redraw here; the
         // message after it asks for the rebuild.
         selected_axis->SetAxisType(key == TGraphKey::F8 ? atRecordNumberAxis : atDateTimeAxis);
         FGraphModel->NotifySubscribers(this, ViewMessage::PlottingChanged, 0);
         return true;
      case TGraphKey::Left:
      case TGraphKey::Right:
      {
         if(FView.IntervalPickerFocused() || !FCursor.Active || scrolling == nullptr || scrolling->GetViewfileCount() == 0)
            return false;
         // One record: its interval on a time axis, one row on a record axis.
         double const step = scrolling->GetAxisType() == atRecordNumberAxis
            ? 1.0
            : static_cast<double>(scrolling->GetViewFile(0)->GetInterval()) / NsPerDay;
         // A file with one record a second has an interval of 1e9 ns, which is 1e9 / 8.64e13, or
         // about 0.0000116 days. The snap after the move takes up what the records deviate from an
         // even step.
         FCursor.SetXValue(FCursor.XValue() + (key == TGraphKey::Left ? -step : step));
         FCursor.SnapToNearest();
         RefreshReadout();
         return true;
      }
      }
      return false;
   }

   // ---- other commands

   void TGraphFormLogic::CommonAxisButtonClick()
   {
      if(FGraphModel == nullptr)
         return;
      // The window's own flag leads and the model follows: ResetGraph sets the model from it again
      // after a rebuild.
      FUseCommonAxes = !FUseCommonAxes;
      FGraphModel->SetCommonAxes(FUseCommonAxes);
      FGraphModel->ResizeAxes();
      SetImage(TGraphCommand::CommonAxis, FUseCommonAxes ? GraphImage::CommonAxes : GraphImage::IndependentAxes);
   }

   void TGraphFormLogic::ClearButtonClick()
   {
      // A pan still waiting for its completion would move the grid by selections that are about to
      // go.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TGraphFormLogic::PanningFinished));
      if(FGraphModel != nullptr)
         FGraphModel->ClearGraphSelections();
      // Set by hand, as these commands have nothing to work on in an empty graph;
      // UpdateCommandStates works their states out again with the next selection.
      for(TGraphCommand const command: {TGraphCommand::SaveData, TGraphCommand::Synchronize, TGraphCommand::Statistics,
             TGraphCommand::Options, TGraphCommand::Apply})
         FCommands.Enable(GraphCommandId(command), false);
      Show(TGraphViewPart::Commands);
   }

   void TGraphFormLogic::BeginClose()
   {
      // Set first, so that messages sent while the model is cleared no longer rebuild the graph,
      // and an undo no longer scrolls the model.
      FClosing = true;
      TQelOneShot::cancel(TQelOneShotMethod(this, &TGraphFormLogic::PanningFinished));
      TQelOneShot::cancel(TQelOneShotMethod(this, &TGraphFormLogic::SynchronizeFinished));
      // The items point to axes that may go with the model, so the list is emptied while they
      // still stand.
      FAxisItems.clear();
      FAxisItemIndex = -1;
      // The series go with the model's selections.
      FCursor.SetSeries(nullptr);
   }
}
