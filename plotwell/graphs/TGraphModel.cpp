/*
 * Keeps a graph's column selections together with the axis models that show them, and ties both to
 * the view files, the window and the controller by messages. AddSelection takes a selection in
 * and, if it is permanent and allowed, AddSelectionToGraph finds or makes its axis;
 * RemoveSelection undoes this and drops an axis that lost its last selection. Both have ResizeAxes
 * share out the chart's height again. Scrolling goes through FScrollbarScrolls, which the other
 * axes follow when synchronized, or through offsets stored per axis. When a file closes,
 * ObserverNotify clears it from the selections, the axes and the file list.
 */
#include "plotwell/graphs/TGraphModel.h"

#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TAxisModel.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace Plotwell
{
   namespace
   {
      bool IsColumnSelection(iViewSelection *selection)
      {
         TSelectionType const type = selection->GetSelectionType();
         return type == stColumn || type == stColumnSegment;
      }

      // The current date-time in days.
      double NowInDays()
      {
         using namespace std::chrono;
         double const seconds = duration<double>(system_clock::now().time_since_epoch()).count();
         // The Unix epoch is day 25569 of this count, and the fraction is the time of day: 43200
         // seconds after the epoch gives 25569.5.
         return seconds / 86400.0 + 25569.0;
      }

      Chart::Chart *ChartOf(iGraphForm *form)
      {
         return form != nullptr ? form->GetChart() : nullptr;
      }
   }

   // The file is subscribed to but not entered in FViewFiles: ViewFileAssociated is false for it
   // until AddSelection brings a selection of that file.
   TGraphModel::TGraphModel(iViewFile *file): TBaseGraphModel(file)
   {
      if(iViewController *const controller = ViewControl())
         FTimeScrolling = controller->GetTimeScrolling();
      if(file != nullptr)
         file->Subscribe(this);
   }

   TGraphModel::~TGraphModel()
   {
      // After Release the lists are empty and FViewFile is null, so these steps have work only
      // when the model is deleted without it.
      for(iViewFile *const file: FViewFiles)
         file->UnSubscribe(this);
      if(FViewFile != nullptr)
         FViewFile->UnSubscribe(this);
      // Selections first: each leaves its axis model, which must still be there.
      FReleasing = true;
      RemoveAndFreeSelections(false);
      // The library is emptied before the axes are released, so a call back into the model
      // meanwhile finds no axis that is already gone.
      std::vector<iAxisModel *> const axes = std::exchange(FAxisLibrary, {});
      FScrollbarScrolls = nullptr;
      for(iAxisModel *const axis: axes)
         axis->Release();
      FViewFiles.clear();
      FSelectedSelection = nullptr;
   }

   TMessageSet TGraphModel::GetSubscribedMessages()
   {
      return {70, 93, 94, 188, 190, 195, 198, 221, 224};
   }

   // The weaker of the two tests: it looks only at the file and the column's type.
   // SelectionAllowed adds the demands on rows, column index and time stamps.
   bool TGraphModel::ColumnPlottable(iViewSelection *selection)
   {
      iViewFile *const file = selection->GetViewFile();
      if(file == nullptr)
         return false;
      TColumnFormatType const type = file->GetFieldType(selection->GetColumnIndex());
      return type != cfDateTime && type != cfString;
   }

   // Accepts a column or column segment with index 1 or higher that spans at least three rows, in
   // a plottable column of a file with time stamps. Rows 5 to 7 differ by 2 and pass; rows 5 to 6
   // do not.
   bool TGraphModel::SelectionAllowed(iViewSelection *selection)
   {
      if(selection == nullptr || !IsColumnSelection(selection) || selection->GetColumnIndex() < 1)
         return false;
      std::uint32_t const start = selection->GetStartRow(), stop = selection->GetStopRow();
      // The rows are unsigned and may come in either order, so the smaller is taken from the
      // larger; the other way round the difference would wrap to a huge number and pass.
      if((start > stop ? start - stop : stop - start) < 2)
         return false;
      iViewFile *const file = selection->GetViewFile();
      // ColumnPlottable comes first because it refuses a selection without a file, which keeps the
      // null pointer from being used for the time stamp test.
      return ColumnPlottable(selection) && file->GetHasTimeStamp();
   }

   TSelectionList TGraphModel::GetColumnSelections()
   {
      TSelectionList columns;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         if(SelectionAllowed(selection.get()))
            columns.push_back(selection);
      return columns;
   }

   // Goes by the files that have selections in the graph, not by FViewFile alone as the base model
   // does.
   bool TGraphModel::ViewFileAssociated(iViewFile *file)
   {
      return std::find(FViewFiles.begin(), FViewFiles.end(), file) != FViewFiles.end();
   }

   // ---- axes

   iAxisModel *TGraphModel::AddAxis(Chart::Axis *axis)
   {
      // The axis may be null, for a model without a chart; the axis model is made and entered in
      // the library all the same.
      auto *const model = new TAxisModel;
      model->SetAxis(axis);
      // For the whole process: date-times elsewhere are written so too.
      TFormatSettings settings = FormatSettings();
      settings.ShortTimeFormat = "hh:mm:ss.zzz";
      SetFormatSettings(settings);
      FAxisLibrary.push_back(model);
      // Numbered by the library's length after the push, so the first axis is Axis_1.
      model->SetName("Axis_" + IntToStr(static_cast<std::int64_t>(FAxisLibrary.size())));
      model->SetGraphModel(this);
      // The newest axis takes over the scrollbar.
      FScrollbarScrolls = model;
      // As a subscriber the axis model hears what this model sends, such as SelectionAdded;
      // DropAxis and Release end the subscription before they release it.
      Subscribe(model);
      return model;
   }

   // The index counts from 0; a negative one or one past the end gives null.
   iAxisModel *TGraphModel::GetAxis(std::int32_t index)
   {
      if(index < 0 || static_cast<std::size_t>(index) >= FAxisLibrary.size())
         return nullptr;
      return FAxisLibrary[static_cast<std::size_t>(index)];
   }

   // Takes an axis out of the graph for good. An axis that is not in the library is left alone, so
   // it is not released a second time.
   void TGraphModel::DropAxis(iAxisModel *axis)
   {
      auto const at = std::find(FAxisLibrary.begin(), FAxisLibrary.end(), axis);
      if(at == FAxisLibrary.end())
         return;
      FAxisLibrary.erase(at);
      if(FScrollbarScrolls == axis)
         FScrollbarScrolls = FAxisLibrary.empty() ? nullptr : FAxisLibrary.front();
      else
         FScrollbarScrolls = nullptr;   // the window chooses one again
      // Unsubscribed before it is released, or the next NotifySubscribers would reach a freed axis
      // model. The library has let go of it already, so calls made during the cleanup do not find
      // it there.
      UnSubscribe(axis);
      if(auto *const model = dynamic_cast<TAxisModel *>(axis))
         model->RemoveCommonAxes();
      axis->Cleanup();
      axis->Release();
   }

   // True as well when there is no selection or it has no series yet: only a series with a custom
   // axis of its own counts as not default.
   bool TGraphModel::DefaultHorizontalAxis(iViewSelection *selection)
   {
      Chart::Series *const series = selection != nullptr ? selection->GetSeries() : nullptr;
      return series == nullptr || series->CustomHorizAxis() == nullptr;
   }

   bool TGraphModel::DefaultVerticalAxis(iViewSelection *selection)
   {
      Chart::Series *const series = selection != nullptr ? selection->GetSeries() : nullptr;
      return series == nullptr || series->CustomVertAxis() == nullptr;
   }

   void TGraphModel::AddSelectionToGraph(iViewSelection *selection)
   {
      // FReleasing stops a selection from getting a new axis while Release or the destructor is
      // taking the graph down.
      if(FReleasing || selection == nullptr || !ColumnPlottable(selection))
         return;
      iViewFile *const file = selection->GetViewFile();
      iAxisModel *axis = nullptr;
      // With multiple axes there is one axis per controlling file. The library is searched from
      // the front, and the first axis that is either free or already controlled by this file is
      // taken; a free one becomes the file's. Otherwise all selections share the front axis.
      if(FMultipleAxes)
         for(iAxisModel *const each: FAxisLibrary)
         {
            if(each->GetControllingViewFile() == nullptr)
            {
               each->SetControllingViewFile(file);
               axis = each;
               break;
            }
            if(each->GetControllingViewFile() == file)
            {
               axis = each;
               break;
            }
         }
      else if(!FAxisLibrary.empty())
         axis = FAxisLibrary.front();
      // Reached for the first selection of a graph, or with multiple axes when no axis is free and
      // none belongs to this file.
      if(axis == nullptr)
      {
         if(TraceListening("trace"))
         {
            trace("__________________TChartAxis.Create(GraphForm.TeeChart)");
            trace("                  Creating horizontal axis");
         }
         Chart::Axis *chart_axis = nullptr;
         if(Chart::Chart *const chart = ChartOf(FGraphForm))
         {
            chart_axis = &chart->AddCustomAxis(true);
            // The automatic range is switched off so that the chart does not fit this axis to its
            // points, which would work against the scrolled position.
            chart_axis->Automatic = false;
            chart_axis->AutomaticMinimum = false;
            chart_axis->AutomaticMaximum = false;
            chart_axis->Visible = true;
         }
         axis = AddAxis(chart_axis);
         axis->SetGraphModel(this);
         axis->SetControllingViewFile(file);
      }
      // Set before the message goes out, so that a subscriber handling SelectionAdded can already
      // ask the selection for its axis model. Only then is the selection made the selected one.
      selection->SetAxisModel(axis);
      NotifySubscribers(this, ViewMessage::SelectionAdded, InterfaceTag(selection));
      SetSelectedSelection(selection);
      if(FMultipleAxes && FCommonAxes)
         axis->SetCommonAxes(true);
      // A new axis makes the band of each existing one smaller, and a new value axis needs its
      // place within its band.
      ResizeAxes();
      if(FMultipleAxes && file != nullptr)
      {
         // The new axis follows its grid once.
         axis->SetIgnoreGridScroll(FIgnoreGridScroll);
         file->SetTopRow(file->GetTopRow());
         axis->ObserverNotify(this, ViewMessage::TopRowChanged, InterfaceTag(file));
         axis->SetIgnoreGridScroll(FIgnoreGridScroll);
      }
   }

   // Gives each axis model an equal band of the chart's height. With two axes, the value axes of
   // the first run from 0 to 50 and its horizontal axis is at 50; those of the second run from 50
   // to 100 and its horizontal axis is at 0. An empty library skips the loop, so n is never 0 in a
   // division.
   void TGraphModel::ResizeAxes()
   {
      std::size_t const n = FAxisLibrary.size();
      iViewSelection *const head = FSelections.empty() ? nullptr : FSelections.front().get();
      for(std::size_t i = 0; i < n; ++i)
      {
         iAxisModel *const axis = FAxisLibrary[i];
         double const band_start = 100.0 * static_cast<double>(i) / static_cast<double>(n);
         double const band_end = 100.0 * static_cast<double>(i + 1) / static_cast<double>(n);
         for(IntfPtr<iViewSelection> const &selection: FSelections)
            if(selection->GetAxisModel() == axis)
               if(Chart::Axis *const value_axis = selection->GetAxis())
               {
                  // Value axes start 4 points into the band, except that of the graph's first
                  // selection, which starts at its edge: in a band from 50 to 100 the others start
                  // at 54.
                  value_axis->StartPosition = band_start + (selection.get() != head ? 4.0 : 0.0);
                  value_axis->EndPosition = band_end;
               }
         if(Chart::Axis *const chart_axis = axis->GetAxis())
            chart_axis->PositionPercent = 100.0 * static_cast<double>(n - i - 1) / static_cast<double>(n);
      }
      // Sent after all positions are set, and also when there are no axes; the selected selection
      // in the second message may be none.
      NotifySubscribers(this, ViewMessage::AxesLaidOut, 0);
      NotifySubscribers(this, ViewMessage::ModelSelectionChanged, InterfaceTag(GetSelectedSelection()));
   }

   // ---- selections

   void TGraphModel::AddSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      // A selection already held is not entered twice, but the steps after this still run for it.
      if(!ContainsSelection(selection))
      {
         selection->SetOwner(this);
         FSelections.emplace_back(selection);
      }
      iViewFile *const file = selection->GetViewFile();
      if(file != nullptr && !ViewFileAssociated(file))
         FViewFiles.push_back(file);
      // A model made without a file takes that of its first selection.
      if(FViewFile == nullptr)
         FViewFile = file;
      // A temporary selection is held without a series until SelectionChanged or SelectionResized
      // finds it allowed and makes it permanent.
      if(!selection->GetTemporary() && SelectionAllowed(selection))
         AddSelectionToGraph(selection);
   }

   // Called for a SelectionDefined message; it leaves alone a selection that another model holds,
   // since the message is not meant for this one only.
   void TGraphModel::RemoveDisallowed(iViewSelection *selection)
   {
      if(selection == nullptr || SelectionAllowed(selection) || !ContainsSelection(selection))
         return;
      RemoveSelection(selection);
   }

   // Takes a selection out of the graph without freeing it: callers that want it gone call its
   // Release afterwards. The order matters: series and axis first, then the choice of a new
   // selected selection, then the list, and last the layout of what remains.
   void TGraphModel::RemoveSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      iAxisModel *const axis = selection->GetAxisModel();
      // Found out before the selection gives up its axis model below; the axis is dropped only if
      // no other selection uses it.
      bool last_user = axis != nullptr;
      for(IntfPtr<iViewSelection> const &each: FSelections)
         if(each.get() != selection && each->GetAxisModel() == axis)
            last_user = false;
      if(axis != nullptr)
      {
         // Its series leaves with it, whether or not its axis stays.
         axis->ObserverNotify(this, ViewMessage::SelectionRemoved, InterfaceTag(selection));
         selection->SetAxisModel(nullptr);
      }
      if(last_user)
         DropAxis(axis);

      iViewFile *const file = selection->GetViewFile();
      // Normally the selection before the removed one becomes selected: of A, B and C with B
      // selected, removing B selects A. Removing a selected A selects nothing, though B and C
      // remain. With the flag off, as ClearGraphSelections sets it, no successor is chosen and the
      // selection is simply cleared.
      if(FSetSelectionOnRemoved)
      {
         if(GetSelectedSelection() == selection)
         {
            FSelectedSelection = nullptr;
            FLastSelectedSelection = nullptr;
            // Looked up while the selection is still in the list, since its position tells which
            // one comes before it.
            auto const at = std::find_if(FSelections.begin(), FSelections.end(),
               [&](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
            if(at == FSelections.end() || at == FSelections.begin())
            {
               if(file != nullptr)
                  file->SetStoredSelectedSelection(nullptr);
               NotifySubscribers(this, ViewMessage::SelectedSelectionChanged, 0);
            }
            else
            {
               FSelectedSelection = (at - 1)->get();
               NotifySubscribers(this, ViewMessage::SelectedSelectionChanged, InterfaceTag(FSelectedSelection));
            }
         }
      }
      else
      {
         if(FSelectedSelection != nullptr)
            if(iViewFile *const selected_file = FSelectedSelection->GetViewFile())
               selected_file->SetSelectedSelection(nullptr);
         FSelectedSelection = nullptr;
      }
      // Neither the model nor the file may keep a pointer to a selection that the caller may free
      // next.
      if(FLastSelectedSelection == selection)
         FLastSelectedSelection = nullptr;
      if(file != nullptr && file->GetStoredSelectedSelection() == selection)
         file->SetStoredSelectedSelection(nullptr);

      // Calls the holder's method directly, passing over the base graph model's own override.
      TSelectionHolder::RemoveSelection(selection);
      // A file without selections leaves the graph: the holder no longer hears it close.
      if(file != nullptr && !HoldsFileSelection(file))
         if(auto const at = std::find(FViewFiles.begin(), FViewFiles.end(), file); at != FViewFiles.end())
            FViewFiles.erase(at);

      // The remaining axes divide the height anew. With no selection left, the vertical custom
      // axes are taken off the chart instead, counted down because each removal shifts the axes
      // that follow it.
      if(!FSelections.empty())
         ResizeAxes();
      else if(Chart::Chart *const chart = ChartOf(FGraphForm))
      {
         for(std::size_t i = chart->CustomAxisCount(); i > 0; --i)
            if(Chart::Axis &each = chart->CustomAxis(i - 1); !each.Horizontal.Get())
               chart->RemoveCustomAxis(each);
      }
   }

   // Called after a selection was edited. The edit can turn a temporary selection into a plotted
   // one, or make a plotted one unfit for the graph, such as when fewer than three rows are left.
   void TGraphModel::SelectionChanged(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      // The file's subscribers hear of the edit first, even if the selection is removed right
      // after.
      if(iViewFile *const file = selection->GetViewFile())
         file->NotifySubscribers(this, ViewMessage::SelectionEdited, InterfaceTag(selection));
      if(selection->GetTemporary())
      {
         if(SelectionAllowed(selection))
         {
            selection->SetTemporary(false);
            AddSelectionToGraph(selection);
         }
      }
      else if(!SelectionAllowed(selection) && ContainsSelection(selection))
      {
         RemoveSelection(selection);
         // Removed, the selection has no axis model any more that could be told.
         return;
      }
      // Also reached by a selection that was plotted just above, which has its axis model by now.
      if(iAxisModel *const axis = selection->GetAxisModel())
         axis->ObserverNotify(this, ViewMessage::SelectionEdited, InterfaceTag(selection));
   }

   void TGraphModel::SelectionResized(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      if(selection->GetTemporary())
      {
         // Made permanent before it is plotted, and temporary again if it is still not allowed.
         // Unlike SelectionChanged, this method does not remove a permanent selection that has
         // become too short.
         selection->SetTemporary(false);
         if(SelectionAllowed(selection))
            AddSelectionToGraph(selection);
         else
            selection->SetTemporary(true);
      }
      if(iAxisModel *const axis = selection->GetAxisModel())
         axis->ObserverNotify(this, ViewMessage::SelectionResized, InterfaceTag(selection));
      NotifySubscribers(this, ViewMessage::SelectionResized, InterfaceTag(selection));
   }

   // Returns null for a selection that this graph cannot show, a null one included.
   iViewSelection *TGraphModel::CopySelection(iViewSelection *selection, bool add, bool new_color)
   {
      if(!SelectionAllowed(selection))
         return nullptr;
      // While the base model copies, AddSelectionToGraph hands this flag on to the axis, so that
      // adding the copy does not scroll it with the grid.
      FIgnoreGridScroll = true;
      iViewSelection *const copy = TBaseGraphModel::CopySelection(selection, add, new_color);
      FIgnoreGridScroll = false;
      // The flag reached the axis too and would stay set there. Plotting a copy makes it the
      // selected selection, so its axis is found this way.
      if(iViewSelection *const selected = GetSelectedSelection())
         if(iAxisModel *const axis = selected->GetAxisModel())
            axis->SetIgnoreGridScroll(false);
      return copy;
   }

   void TGraphModel::ClearGraphSelections()
   {
      // A copy, because RemoveSelection erases a file from FViewFiles with its last selection, and
      // the files are needed again at the end.
      std::vector<iViewFile *> const files = FViewFiles;
      for(iViewFile *const file: files)
         file->SetSelectedSelection(nullptr);
      FSelectedSelection = nullptr;
      FLastSelectedSelection = nullptr;
      bool const select = FSetSelectionOnRemoved;
      std::size_t position = FSelections.size();
      while(position > 0 && !FSelections.empty())
      {
         // Goes from the last to the first. A removal may take out more than one selection, so the
         // position is brought back within the list each time: from 5, with only 3 left, it goes
         // on at 2.
         position = std::min(position, FSelections.size()) - 1;
         iViewSelection *const selection = FSelections[position].get();
         // Off during the removal only, so that no selection about to be freed becomes the
         // selected one.
         FSetSelectionOnRemoved = false;
         RemoveSelection(selection);
         FSetSelectionOnRemoved = select;
         // Freed only once it has really left the list, which would otherwise hold a dangling
         // pointer.
         if(!ContainsSelection(selection))
            selection->Release();
      }
      for(iViewFile *const file: files)
         file->SetSelectedSelection(nullptr);
   }

   // Takes the graph down in order: selections, axes, files, and then the base model, which frees
   // this object. Nothing may touch a member after that last call.
   void TGraphModel::Release()
   {
      FReleasing = true;
      std::size_t position = FSelections.size();
      while(position > 0 && !FSelections.empty())
      {
         position = std::min(position, FSelections.size()) - 1;
         iViewSelection *const selection = FSelections[position].get();
         RemoveSelection(selection);
         if(!ContainsSelection(selection))
            selection->Release();
      }
      std::vector<iAxisModel *> const axes = std::exchange(FAxisLibrary, {});
      FScrollbarScrolls = nullptr;
      for(iAxisModel *const axis: axes)
      {
         // Unsubscribed first, since the model can still send messages until it is freed.
         UnSubscribe(axis);
         axis->Release();
      }
      for(iViewFile *const file: FViewFiles)
         file->UnSubscribe(this);
      FViewFiles.clear();
      // Unsubscribed on its own because FViewFile need not be in FViewFiles, and set to null so
      // that the destructor does not do it again.
      if(FViewFile != nullptr)
         FViewFile->UnSubscribe(this);
      FViewFile = nullptr;
      TBaseGraphModel::Release();
   }

   // ---- settings passed to the axes

   void TGraphModel::SetLineOption(TLineOption value)
   {
      FLineOption = value;
      for(iAxisModel *const axis: FAxisLibrary)
         axis->SetLineOption(value);
   }

   void TGraphModel::SetSeriesType(TSeriesType value)
   {
      for(iAxisModel *const axis: FAxisLibrary)
         axis->SetSeriesType(value);
   }

   void TGraphModel::ResetAxisFormat()
   {
      for(iAxisModel *const axis: FAxisLibrary)
         axis->ResetAxisFormat();
   }

   void TGraphModel::SetCommonAxes(bool value)
   {
      if(value == FCommonAxes)
         return;
      FCommonAxes = value;
      // Runs over a copy of the library, so that an axis added or dropped during the calls does
      // not invalidate the loop. The scrolling methods do the same.
      for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
         axis->SetCommonAxes(value);
   }

   void TGraphModel::SetDrawAllPoints(bool value)
   {
      // Stored in any case, but passed on only to fast-line series and only while the line option
      // is soLineOnly.
      FDrawAllPoints = value;
      if(FLineOption != soLineOnly)
         return;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         if(Chart::Series *const series = selection->GetSeries(); series != nullptr && series->Kind() == Chart::SeriesKind::FastLine)
            series->DrawAll = value;
   }

   void TGraphModel::SetIgnoreNulls(bool value)
   {
      FIgnoreNulls = value;
      if(FLineOption != soLineOnly)
         return;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         if(Chart::Series *const series = selection->GetSeries(); series != nullptr && series->Kind() == Chart::SeriesKind::FastLine)
         {
            series->IgnoreNulls = value;
            // With nulls ignored the null points are not painted; otherwise they are skipped.
            series->TreatNulls = value ? Chart::NullTreatment::DontPaint : Chart::NullTreatment::Skip;
         }
   }

   // ---- scrolling

   void TGraphModel::Scroll(std::int32_t row)
   {
      if(FScrollbarScrolls == nullptr)
         return;
      FScrollbarScrolls->AxisScroll(row);
      if(!FSynchronize)
         return;
      // Read after the scroll, so it is the new position. The same row can mean another time in
      // another file, so each axis turns the position into a row of its own first file; an axis
      // without files is passed over.
      double const position = FScrollbarScrolls->GetFloatPosition();
      for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
         if(axis != FScrollbarScrolls && axis->GetViewfileCount() > 0)
            axis->AxisScroll(axis->PositionToRow(axis->GetViewFile(0), position));
   }

   void TGraphModel::Scroll(double position)
   {
      if(FScrollbarScrolls == nullptr)
         return;
      // A position needs no conversion by file, so axes without files follow here too.
      FScrollbarScrolls->AxisScroll(position);
      if(!FSynchronize)
         return;
      for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
         if(axis != FScrollbarScrolls)
            axis->AxisScroll(position);
   }

   // Prepares scrolling all axes together by elapsed time rather than by date. Turning it off
   // changes the flag only; with no files, turning it on does no more either.
   void TGraphModel::SetScrollAll(bool value)
   {
      FScrollAll = value;
      if(!value)
         return;
      iViewFile *earliest = nullptr;
      double earliest_start = std::numeric_limits<double>::max();
      for(iViewFile *const file: FViewFiles)
      {
         // Rows start at 1.
         double const start = file->GetAxisType() == atDateTimeAxis ? file->GetTimeStamp(1) : 0.0;
         if(start < earliest_start)
         {
            earliest_start = start;
            earliest = file;
         }
      }
      if(earliest == nullptr)
         return;
      FEarliestStartPosition = earliest_start;
      FLatestStopPosition = 0;
      // How far the earliest file has moved from its start. If it starts at 100 and stands at 102,
      // the base is 2; an axis at 205 gets the offset 203, and ScrollAllTo(3) moves it to 206.
      double const base = earliest->GetPosition() - FEarliestStartPosition;
      FScrollAllPosition = base;
      // The current date serves as a large starting value, from which the loop goes down to the
      // smallest nonzero spacing between the first two rows of the axes' files.
      FScrollAllIncrement = NowInDays();
      for(iAxisModel *const axis: FAxisLibrary)
      {
         axis->SetBeginOffset(axis->GetFloatPosition() - base);
         if(axis->GetViewfileCount() == 0)
            continue;
         iViewFile *const file = axis->GetViewFile(0);
         double const spacing = file->GetTimeStamp(2) - file->GetTimeStamp(1);
         if(spacing != 0 && spacing < FScrollAllIncrement)
            FScrollAllIncrement = spacing;
      }
      for(iAxisModel *const axis: FAxisLibrary)
         if(axis->GetViewfileCount() > 0)
         {
            iViewFile *const file = axis->GetViewFile(0);
            // A length of time and not a date: files lasting 2 and 5 days give 5.
            FLatestStopPosition = std::max(FLatestStopPosition, file->GetTimeStamp(file->GetTotalLines()) - file->GetTimeStamp(1));
         }
   }

   void TGraphModel::ScrollAllTo(double position)
   {
      if(!FScrollAll)
         return;
      for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
         axis->Scroll(position + axis->GetBeginOffset());
   }

   // Tells whether the axes' files overlap in time. It needs at least two axes, each with a file,
   // and an axis type other than record numbers. A file from 10 to 20 fits one from 15 to 30, but
   // not one from 21 to 30.
   bool TGraphModel::Synchronizable()
   {
      if(FAxisType == atRecordNumberAxis || FAxisLibrary.size() < 2 || FAxisLibrary.front()->GetViewfileCount() == 0)
         return false;
      iViewFile *const file = FAxisLibrary.front()->GetViewFile(0);
      double first = file->GetTimeStamp(1);
      double last = file->GetTimeStamp(file->GetTotalLines());
      bool result = true;
      for(std::size_t k = 1; k < FAxisLibrary.size(); ++k)
      {
         iAxisModel *const axis = FAxisLibrary[k];
         if(axis->GetViewfileCount() == 0)
            return false;
         iViewFile *const other = axis->GetViewFile(0);
         // After a passed test the bound is taken from the axis just compared, so the next file is
         // measured against that one. A failed test is final, as result does not turn true again.
         if(other->GetTimeStamp(other->GetTotalLines()) >= first)
            first = axis->GetFloatMinimum();
         else
            result = false;
         if(other->GetTimeStamp(1) > last)
            result = false;
         else
            last = axis->GetFloatMaximum();
      }
      return result;
   }

   void TGraphModel::SetSynchronize(bool value)
   {
      FSynchronize = value;
      if(value)
         SynchronizeAxes();
   }

   // Moves the other axes to the position and interval of the scrollbar's axis, and the grids of
   // their files along with them.
   void TGraphModel::SynchronizeAxes()
   {
      if(FAxisLibrary.size() <= 1 || FScrollbarScrolls == nullptr)
         return;
      double const position = FScrollbarScrolls->GetFloatPosition();
      double const interval = FScrollbarScrolls->GetGraphInterval();
      for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
      {
         if(axis == FScrollbarScrolls)
            continue;
         axis->SetIndexType(itDateTime);
         axis->SetDrawAllPointsNextTime(true);
         // Interval, record count and position are stored before MoveTo overwrites them, so that
         // they hold the state before synchronizing.
         axis->SetStoredInterval(axis->GetQelGraphInterval());
         axis->SetStoredNumberOfRecords(axis->GetGraphNumberOfRecords());
         axis->SetStoredPosition(axis->GetFloatPosition());
         axis->SetRestoreGraphWidthOnScroll(true);
         axis->MoveTo(position, interval);
         if(axis->GetAxisType() != atDateTimeAxis || axis->GetViewfileCount() == 0)
            continue;
         iViewFile *const file = axis->GetViewFile(0);
         std::uint32_t const row = file->GetRowIndex(position);
         // The grid stays where it is if the position gives row 0 or falls on or beyond the last
         // line.
         if(row == 0 || row >= file->GetTotalLines())
            continue;
         // The axis has just been moved, so it ignores the grid scroll that this causes and does
         // not move a second time.
         axis->SetIgnoreGridScroll(true);
         file->SetTopRow(row);
         axis->SetIgnoreGridScroll(false);
         // The tag points to this local variable, so a receiver must read it during the call and
         // not keep it.
         TPositionUpdate update{file, row};
         file->NotifySubscribers(this, ViewMessage::MoveGridToRow, reinterpret_cast<TObserverTag>(&update));
      }
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         selection->SetDrawAllPointsNextTime(true);
   }

   // ---- messages

   void TGraphModel::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      if(TraceListening("trace"))
         trace("====================GraphModel observer message = " + IntToStr(ObsMessage));
      // The model sends messages through its files and so can get its own back, as with
      // SelectionEdited; acting on them would repeat the work.
      if(Sender == static_cast<TObject *>(this))
         return;
      switch(ObsMessage)
      {
      case ViewMessage::FileClosing:
      {
         if(dynamic_cast<iViewFile *>(Sender) == nullptr && dynamic_cast<iDataTableWindow *>(Sender) == nullptr)
            return;
         iViewFile *const file = TagInterface<iViewFile>(tag);
         // The model owns its selections: those of the closing file go for good.
         std::vector<iViewSelection *> closing;
         // Noted down before ClearSelections takes them off the list, as they could not be found
         // afterwards for their Release.
         for(IntfPtr<iViewSelection> const &selection: FSelections)
            if(selection->GetViewFile() == file)
               closing.push_back(selection.get());
         ClearSelections(file);
         for(iViewSelection *const selection: closing)
            if(!ContainsSelection(selection))
               selection->Release();
         if(auto const at = std::find(FViewFiles.begin(), FViewFiles.end(), file); at != FViewFiles.end())
            FViewFiles.erase(at);
         // The last axis showing the file goes, unless selections of other
         // files are still on it; no axis keeps the closing file.
         bool dropped = false;
         // Counted down because DropAxis erases from the library while the loop runs.
         for(std::size_t i = FAxisLibrary.size(); i > 0; --i)
         {
            iAxisModel *const axis = FAxisLibrary[i - 1];
            if(!axis->ViewFileRepresented(file))
               continue;
            bool const used = std::any_of(FSelections.begin(), FSelections.end(),
               [axis](IntfPtr<iViewSelection> const &selection) { return selection->GetAxisModel() == axis; });
            if(!dropped && !used)
               DropAxis(axis);
            else if(auto *const model = dynamic_cast<TAxisModel *>(axis))
               model->ForgetViewFile(file);
            dropped = true;
         }
         if(FViewFile == file)
            FViewFile = nullptr;
         // A graph that has nothing left to show tells its subscribers to close.
         if(FSelections.empty())
            NotifySubscribers(this, ViewMessage::CloseGraphs, 0);
         return;
      }
      case ViewMessage::HideGraphs:
      case ViewMessage::ShowGraphs:
         NotifySubscribers(this, ObsMessage, tag);
         return;
      case ViewMessage::GraphActivated:
         TBaseGraphModel::ObserverNotify(Sender, ObsMessage, tag);
         // Only the graph that was activated brings the grids to the rows its axes show; a row
         // position below 1 is passed as 0.
         if(TagInterface<iBaseGraphModel>(tag) == static_cast<iBaseGraphModel *>(this))
            for(iAxisModel *const axis: std::vector<iAxisModel *>(FAxisLibrary))
               if(axis->GetViewfileCount() > 0)
               {
                  std::int32_t const row = axis->GetRowPosition();
                  axis->GetViewFile(0)->SetTopRow(row > 0 ? static_cast<std::uint32_t>(row) : 0);
               }
         return;
      case ViewMessage::LineCountChanged:
         if(auto *const file = dynamic_cast<iViewFile *>(Sender))
            for(IntfPtr<iViewSelection> const &selection: TSelectionList(FSelections))
               if(selection->GetSelectionType() == stColumn && selection->GetViewFile() == file)
               {
                  selection->SetStopRow(static_cast<std::uint32_t>(tag));
                  NotifySubscribers(this, ViewMessage::RebuildSeries, InterfaceTag(selection.get()));
               }
         return;
      case ViewMessage::ActiveFileChanged:
         TBaseGraphModel::ObserverNotify(Sender, ObsMessage, tag);
         // The base model handles the message first. Then, if the file has selections here, each
         // axis showing FViewFile is put under its control.
         if(iViewFile *const file = TagInterface<iViewFile>(tag); file != nullptr && ViewFileAssociated(file))
            for(iAxisModel *const axis: FAxisLibrary)
               if(FViewFile != nullptr && axis->ViewFileRepresented(FViewFile))
                  axis->SetControllingViewFile(FViewFile);
         return;
      case ViewMessage::SelectionDefined:
         RemoveDisallowed(TagInterface<iViewSelection>(tag));
         return;
      case ViewMessage::GraphWindowClosing:
         // Ends here on purpose of the case: the message is not handed to the base model as
         // unknown ones are.
         return;
      default:
         TBaseGraphModel::ObserverNotify(Sender, ObsMessage, tag);
         return;
      }
   }

   // ---- copies

   iGraphModel *TGraphModel::DuplicateLineGraph(std::string const &name, iGraphForm *form)
   {
      // The copy takes over the look and the line options but no selections, so it starts without
      // axes. The constructor has already subscribed it to the file.
      auto *const model = new TGraphModel(FViewFile);
      model->SetName(name);
      model->SetGraphForm(form);
      model->SetGraphType(FGraphType);
      Chart::Chart *const from = ChartOf(FGraphForm);
      Chart::Chart *const to = ChartOf(form);
      // The chart's look can be copied only if both models have a window with a chart.
      if(from != nullptr && to != nullptr)
      {
         to->BackWall.Color = from->BackWall.Color.Get();
         to->BackWall.WallGradient.Visible = from->BackWall.WallGradient.Visible.Get();
         to->ChartLegend.Visible = from->ChartLegend.Visible.Get();
         to->ChartLegend.Alignment = from->ChartLegend.Alignment.Get();
         for(int i = 0; i < 4; ++i)
            to->SetMargin(i, from->Margin(i));
      }
      model->FIgnoreNulls = FIgnoreNulls;
      model->FLineOption = FLineOption;
      model->FDrawAllPoints = FDrawAllPoints;
      if(form != nullptr)
         model->Subscribe(form);
      if(iViewController *const controller = ViewControl())
         controller->Subscribe(model);
      return model;
   }

   iGraphModel *LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      // The constructor subscribes the model to the file; the window is subscribed below to both
      // file and model. Name and window are set before the controller can send the model a
      // message.
      auto *const model = new TGraphModel(file);
      model->SetName(name);
      model->SetGraphForm(window);
      if(window != nullptr)
      {
         if(file != nullptr)
            file->Subscribe(window);
         model->Subscribe(window);
      }
      if(iViewController *const controller = ViewControl())
         controller->Subscribe(model);
      return model;
   }
}
