/*
 * Keeps the selections one graph draws: which are admitted, which one is selected and when they
 * are freed. They enter through AddSelection, which asks SelectionAllowed, and leave through
 * RemoveSelection, which detaches without freeing; RemoveAndFreeSelections does both.
 * FSelectedSelection and its predecessor FLastSelectedSelection can name something no longer
 * listed, so GetSelectedSelection checks them against FSelections before returning one.
 * Subscribers hear of changes as ViewMessage notifications, often in the middle of a method, so
 * the list may change under a caller. Release raises FReleasing first, which keeps RemoveSelection
 * from choosing a successor during teardown.
 */
#include "plotwell/graphs/TBaseGraphModel.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // Blocks do not count as columns; a graph type that takes them has to name stBlock itself.
      bool IsColumnKind(TSelectionType type) noexcept
      {
         return type == stColumn || type == stColumnSegment;
      }
   }

   void TBaseGraphModel::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      TSelectionHolder::ObserverNotify(Sender, ObsMessage, tag);
      if(ObsMessage != ViewMessage::FileClosing)
         return;
      // Only a file's or a table window's 70 carries the closing file.
      if(dynamic_cast<iViewFile *>(Sender) == nullptr && dynamic_cast<iDataTableWindow *>(Sender) == nullptr)
         return;
      iViewFile *const file = TagInterface<iViewFile>(tag);
      // Must precede the emptiness test below: a graph that still shows selections of other files
      // stays open.
      ClearSelections(file);
      // Once this is null, AddSelection takes the file of the next selection it admits.
      if(FViewFile == file)
         FViewFile = nullptr;
      if(FSelections.empty())
         NotifySubscribers(this, ViewMessage::CloseGraphs, 0);
   }

   // Null is accepted and means nothing is selected. Membership is not checked, because
   // AddSelection calls this before the selection is listed.
   void TBaseGraphModel::SetSelectedSelection(iViewSelection *selection)
   {
      if(selection != nullptr)
         if(iViewController *const controller = ViewControl())
         {
            controller->SetActiveViewFile(selection->GetViewFile());
            // The active file is read back from the controller, so the mark goes to the file the
            // controller really has active, or nowhere if it has none.
            if(iViewFile *const active = controller->GetActiveViewFile())
               active->SetSelectedSelection(selection);
         }
      // The old value must move before it is overwritten. With A selected, choosing B leaves A as
      // the fallback; choosing B once more leaves B in both.
      FLastSelectedSelection = FSelectedSelection;
      FSelectedSelection = selection;
      NotifySubscribers(this, ViewMessage::ModelSelectionChanged, InterfaceTag(selection));
   }

   // Tries the selected one, then the previous one, then the first in the list, so the result is
   // null only when the list is empty.
   iViewSelection *TBaseGraphModel::GetSelectedSelection()
   {
      if(ContainsSelection(FSelectedSelection))
         return FSelectedSelection;
      if(ContainsSelection(FLastSelectedSelection))
         return FLastSelectedSelection;
      if(FSelections.empty())
         return nullptr;
      // Assigned directly rather than through SetSelectedSelection, so that asking sends no
      // message and leaves the active file alone.
      FSelectedSelection = FSelections.front().get();
      return FSelectedSelection;
   }

   void TBaseGraphModel::SetSeriesType(TSeriesType value)
   {
      if(value == FSeriesType)
         return;
      Chart::SeriesKind const kind = SeriesKindOf(value);
      Chart::Chart *const chart = FGraphForm != nullptr ? FGraphForm->GetChart() : nullptr;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
      {
         // The series changes its class in place and keeps its points; the
         // selection then gives it its drawing settings again.
         for(bool const secondary: {false, true})
         {
            Chart::Series *const series = secondary ? selection->GetSecondarySeries() : selection->GetSeries();
            if(series == nullptr)
               continue;
            series->SetKind(kind);
            if(value == stBar)
               series->MultiBar = Chart::MultiBarKind::None;
            if(value == stLine)
               series->Active = true;
            if(secondary)
               selection->SetSecondarySeries(series);
            else
               selection->SetSeries(series);
         }
         if(value == stLine && chart != nullptr)
            chart->Changed();
      }
      // Stored last: while the loop runs, FSeriesType still holds the former type.
      FSeriesType = value;
   }

   // Notifies even when the value is unchanged, unlike SetSeriesType, which returns early.
   void TBaseGraphModel::SetShowValues(bool value)
   {
      FShowValues = value;
      NotifySubscribers(this, ViewMessage::ShowValuesChanged, 0);
   }

   // A row without process info is left out, although SelectionAllowed would admit it to a
   // histogram or FFT graph.
   TSelectionList TBaseGraphModel::GetRowSelections()
   {
      TSelectionList rows;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         if(selection->GetSelectionType() == stRow)
            if(iProcessFieldInfo *const info = selection->GetProcessInfo(); info != nullptr && info->GetProcessType() == FGraphType)
               rows.push_back(selection);
      return rows;
   }

   TSelectionList TBaseGraphModel::GetColumnSelections()
   {
      TSelectionList columns;
      for(IntfPtr<iViewSelection> const &selection: FSelections)
         if(IsColumnKind(selection->GetSelectionType()))
            columns.push_back(selection);
      return columns;
   }

   // The new model takes over the file and the graph type but starts without selections;
   // CopySelection on it can fill it.
   iBaseGraphModel *TBaseGraphModel::Duplicate(std::string const &name, iGraphForm *window)
   {
      auto *const model = new TBaseGraphModel(FViewFile);
      model->SetName(name);
      model->SetGraphForm(window);
      model->SetGraphType(FGraphType);
      if(window != nullptr)
         model->Subscribe(window);
      if(iViewController *const controller = ViewControl())
         controller->Subscribe(model);
      return model;
   }

   void TBaseGraphModel::RemoveAndFreeSelections(bool clear_files)
   {
      std::size_t position = FSelections.size();
      while(position > 0 && !FSelections.empty())
      {
         // Removal sends messages whose receivers may shorten the list, so the position is clamped
         // on each pass. Normally 3 entries give 2, 1, 0; if 5 was reached and only 3 remain,
         // min(5, 3) - 1 goes on at index 2.
         position = std::min(position, FSelections.size()) - 1;
         iViewSelection *const selection = FSelections[position].get();
         if(clear_files)
            if(iViewFile *const file = selection->GetViewFile())
               file->SetSelectedSelection(nullptr);
         RemoveSelection(selection);
         // Listed twice (adding checks for no duplicate): freed with the last.
         if(!ContainsSelection(selection))
            selection->Release();
      }
   }

   // Outside a release, RemoveSelection still selects a remaining entry after each removal, so
   // subscribers hear of interim selections. With A, B and C listed, removing C and then B selects
   // A each time; removing A leaves both pointers null.
   void TBaseGraphModel::ClearGraphSelections()
   {
      FSelectedSelection = nullptr;
      FLastSelectedSelection = nullptr;
      RemoveAndFreeSelections(true);
   }

   // A null or refused selection is dropped silently; ContainsSelection tells afterwards whether
   // it was taken.
   void TBaseGraphModel::AddSelection(iViewSelection *selection)
   {
      if(selection == nullptr || !SelectionAllowed(selection))
         return;
      // Null here means the list is empty, so the first selection is already the selected one when
      // SelectionAdded goes out.
      if(GetSelectedSelection() == nullptr)
         SetSelectedSelection(selection);
      if(!ContainsSelection(selection))
      {
         FSelections.emplace_back(selection);
         // A temporary selection joins without this message.
         if(!selection->GetTemporary())
            NotifySubscribers(this, ViewMessage::SelectionAdded, InterfaceTag(selection));
      }
      // Only the first file is adopted; selections from other files do not replace it.
      if(FViewFile == nullptr)
         FViewFile = selection->GetViewFile();
      if(GetSelectedSelection() == nullptr)
         SetSelectedSelection(selection);
   }

   // Drops the references to the selection but does not free it; that is left to the caller.
   void TBaseGraphModel::RemoveSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      TSelectionHolder::RemoveSelection(selection);
      // A file must not keep a selection that has left: whoever removed it may free it.
      if(iViewFile *const file = selection->GetViewFile())
         if(file == FViewFile || file->GetStoredSelectedSelection() == selection)
            file->SetStoredSelectedSelection(nullptr);
      if(FSelectedSelection == selection)
         FSelectedSelection = nullptr;
      if(FLastSelectedSelection == selection)
         FLastSelectedSelection = nullptr;
      if(FReleasing)
         return;
      // The previous selection is preferred to the first in the list. With B selected and A before
      // it, removing B makes A selected and leaves the fallback null.
      if(FLastSelectedSelection != nullptr)
         SetSelectedSelection(FLastSelectedSelection);
      else if(!FSelections.empty())
         SetSelectedSelection(FSelections.front().get());
      NotifySubscribers(this, ViewMessage::SelectedSelectionChanged, InterfaceTag(FSelectedSelection));
   }

   void TBaseGraphModel::SelectionChanged(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      if(iViewFile *const file = selection->GetViewFile())
         file->NotifySubscribers(this, ViewMessage::SelectionEdited, InterfaceTag(selection));
      if(selection->GetTemporary() && SelectionAllowed(selection))
      {
         // The flag is cleared after the adding, so AddSelection still sees a temporary selection
         // and sends no SelectionAdded.
         AddSelection(selection);
         selection->SetTemporary(false);
      }
      TSelectionHolder::SelectionChanged(selection);
   }

   void TBaseGraphModel::SelectionResized(iViewSelection *selection)
   {
      SelectionChanged(selection);
      NotifySubscribers(this, ViewMessage::SelectionResized, InterfaceTag(selection));
   }

   bool TBaseGraphModel::SelectionAllowed(iViewSelection *selection)
   {
      if(selection == nullptr)
         return false;
      iProcessFieldInfo *const info = selection->GetProcessInfo();
      TSelectionType const type = selection->GetSelectionType();
      // True for plain data, which has no process info, and for results processed for this very
      // graph type; an FFT result is thus refused by a histogram.
      bool const own_output = info == nullptr || info->GetProcessType() == FGraphType;
      switch(FGraphType)
      {
      case ptUnknown:
      case ptNonGraph:
         return true;
      case ptHistogram:
      case ptRainflowHistogram:
      case ptFFT:
         return type == stRow && own_output;
      case ptWindVector:
         return (IsColumnKind(type) || type == stBlock) && own_output;
      case ptXYGraph:
         // Takes unprocessed columns only, and more than one row: rows 5 to 5 are refused, 5 to 6
         // accepted.
         return info == nullptr && IsColumnKind(type) && selection->GetStartRow() != selection->GetStopRow();
      default:
         return false;
      }
   }

   // Without a window of its own, the model asks its subscribers to do it and passes itself as the
   // tag.
   void TBaseGraphModel::BringGraphToFront()
   {
      if(FGraphForm != nullptr)
      {
         FGraphForm->Show();
         FGraphForm->BringToFront();
      }
      else
         NotifySubscribers(this, ViewMessage::GraphActivated, InterfaceTag(static_cast<iBaseGraphModel *>(this)));
   }

   void TBaseGraphModel::Release()
   {
      FReleasing = true;
      // With false, the files are not told to deselect, though RemoveSelection still clears their
      // stored selection.
      RemoveAndFreeSelections(false);
      if(FGraphForm != nullptr)
         UnSubscribe(FGraphForm);
      TSelectionHolder::Release();
   }

   iViewSelection *TBaseGraphModel::CopySelection(iViewSelection *selection, bool add, bool new_color)
   {
      if(selection == nullptr)
         return nullptr;
      auto *const copy = new TViewSelection;
      copy->SetOwner(this);
      if(FGraphForm != nullptr)
         copy->SetChart(FGraphForm->GetChart());
      copy->SetViewFile(selection->GetViewFile());
      // Switches this graph to the source's file even when the copy is not added.
      SetViewFile(selection->GetViewFile());
      copy->CopySettingsFrom(selection);
      // Follows CopySettingsFrom so that the new colour is not overwritten by the copied settings.
      if(new_color)
         copy->SetSeriesColor(PopSelectionColor());
      copy->SetRecycleColor(true);
      // Has to be set before AddSelection, since SelectionAllowed judges by it.
      copy->SetProcessInfo(selection->GetProcessInfo());
      // A copy that is not added, or is refused, is still returned; being unlisted, it is not
      // freed by RemoveAndFreeSelections.
      if(add)
         AddSelection(copy);
      return copy;
   }

   iViewSelection *TBaseGraphModel::NewSelection(iViewFile *file, std::uint32_t column, std::uint32_t start_row,
      std::uint32_t stop_row)
   {
      iViewSelection *const selection = TSelectionHolder::NewSelection(file, column, start_row, stop_row);
      if(FGraphForm != nullptr)
         selection->SetChart(FGraphForm->GetChart());
      return selection;
   }

   // Unlike NewSelection, this also makes the file the graph's own.
   iViewSelection *TBaseGraphModel::NewRowSelection(iViewFile *file, std::uint32_t row, std::uint32_t start_column,
      std::uint32_t stop_column)
   {
      iViewSelection *const selection = TSelectionHolder::NewRowSelection(file, row, start_column, stop_column);
      if(FGraphForm != nullptr)
         selection->SetChart(FGraphForm->GetChart());
      SetViewFile(file);
      return selection;
   }

   iBaseGraphModel *GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      auto *const model = new TBaseGraphModel(file);
      model->SetSelectedSelection(nullptr);
      model->SetName(name);
      model->SetGraphForm(window);
      model->SetViewFile(file);
      // The window observes the file here, whereas Duplicate lets it observe the model.
      if(window != nullptr && file != nullptr)
         file->Subscribe(window);
      if(iViewController *const controller = ViewControl())
         controller->Subscribe(model);
      return model;
   }
}
