/*
 * Keeps an ordered list of selections and stands between two sides: it hears messages from the
 * view controller and the view files, and tells its own observers in its own name. New selections
 * come from the three factory methods with a colour popped from the colour stack, enter the list
 * through AddSelection and leave it through RemoveSelection, which may push the colour back.
 * Messages name a selection only by a tag, so the tag is matched against the list before it
 * becomes the current selection. Teardown goes through Release, which stops listening before it
 * frees the holder.
 */
#include "plotwell/graphs/TSelectionHolder.h"

#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/ColorStack.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // The hook is a function-local static, so it exists from the first call on, whatever order
      // the program's globals are built in.
      TProcessMessagesHook &process_messages()
      {
         static TProcessMessagesHook hook;
         return hook;
      }
   }

   // The exchange hands back the hook it replaces, so a caller can install its own for a while and
   // then restore the old one.
   TProcessMessagesHook SetProcessMessagesHook(TProcessMessagesHook hook)
   {
      return std::exchange(process_messages(), std::move(hook));
   }

   // After Release these steps run a second time. StopListening called from here is this class's
   // own version, since the derived part is already gone; a derived override runs only through
   // Release.
   TSelectionHolder::~TSelectionHolder()
   {
      LeaveFiles();
      FSelectedSelection = nullptr;
      FLastSelectedSelection = nullptr;
      StopListening();
   }

   void TSelectionHolder::Subscribe(iObserver *Observer)
   {
      if(Observer != nullptr && TraceListening("trace"))
         trace(" SelectionHolder " + ClassNameOf(typeid(*this)) + " Subscribing " + ClassNameOf(Observer->ClassType()));
      FObservers.Append(Observer);
   }

   void TSelectionHolder::UnSubscribe(iObserver *Observer)
   {
      FObservers.RemoveFirst(Observer);
   }

   void TSelectionHolder::NotifySubscribers(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      if(TraceListening("trace"))
         trace(" TSelectionHolder.NotifySubscribers " + IntToStr(ObsMessage));
      FObservers.Notify(this, ObsMessage, tag);
   }

   TMessageSet TSelectionHolder::GetSubscribedMessages()
   {
      using namespace ViewMessage;
      return {FileClosing, HideGraphs, ShowGraphs, SelectionRemoved, SelectedSelectionChanged, GraphWindowClosing,
         LineCountChanged, ActiveFileChanged, CloseGraphs};
   }

   iViewSelection *TSelectionHolder::ListedSelection(TObserverTag tag) const
   {
      // Compared before use: a message may name a selection that is not ours.
      auto *const named = TagInterface<iViewSelection>(tag);
      for(IntfPtr<iViewSelection> const &held: FSelections)
         if(held.get() == named)
            return named;
      return nullptr;
   }

   void TSelectionHolder::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      using namespace ViewMessage;
      switch(ObsMessage)
      {
      // These go on with number and tag unchanged. The tag is not matched against the list here,
      // so an observer may be told of a selection this holder does not have.
      case FileClosing:
      case HideGraphs:
      case ShowGraphs:
      case SelectionRemoved:
      case GraphWindowClosing:
      case CloseGraphs:
         NotifySubscribers(this, ObsMessage, tag);
         break;
      // Taken up only when the selection is in this list and its file is the controller's active
      // one. Observers then hear ModelSelectionChanged, not the number that came in.
      case SelectedSelectionChanged:
         if(iViewSelection *const selection = ListedSelection(tag))
         {
            iViewController *const controller = ViewControl();
            if(controller != nullptr && selection->GetViewFile() != nullptr
               && selection->GetViewFile() == controller->GetActiveViewFile())
            {
               FSelectedSelection = selection;
               NotifySubscribers(this, ModelSelectionChanged, tag);
            }
         }
         break;
      // The sender must be the file itself, and the tag carries the new stop row as a number, not
      // a selection.
      case LineCountChanged:
         // Whole columns follow the file; segments, rows and blocks keep their range.
         if(auto *const file = dynamic_cast<iViewFile *>(Sender))
            for(IntfPtr<iViewSelection> const &selection: FSelections)
               if(selection->GetSelectionType() == stColumn && selection->GetViewFile() == file)
                  selection->SetStopRow(static_cast<std::uint32_t>(tag));
         break;
      default:
         break;
      }
   }

   // The list already holds the selection when SelectionAdded goes out, but FSelectedSelection is
   // still the previous one. SelectedSelectionChanged follows only after both the holder and the
   // file have been given the new one. Null is ignored.
   void TSelectionHolder::AddSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      selection->SetOwner(this);
      FSelections.emplace_back(selection);
      NotifySubscribers(this, ViewMessage::SelectionAdded, InterfaceTag(selection));
      FSelectedSelection = selection;
      if(iViewFile *const file = selection->GetViewFile())
         file->SetSelectedSelection(selection);
      NotifySubscribers(this, ViewMessage::SelectedSelectionChanged, InterfaceTag(selection));
   }

   bool TSelectionHolder::HoldsFileSelection(iViewFile *file) const
   {
      return std::any_of(FSelections.begin(), FSelections.end(),
         [file](IntfPtr<iViewSelection> const &held) { return held->GetViewFile() == file; });
   }

   // For a selection that is not in the list only the erase is skipped: its colour may still go
   // back on the stack, and the messages still go out.
   void TSelectionHolder::RemoveSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      iViewFile *const file = selection->GetViewFile();
      if(selection->GetRecycleColor())
         PushSelectionColor(selection->GetSeriesColor());
      auto const at = std::find_if(FSelections.begin(), FSelections.end(),
         [selection](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
      if(at != FSelections.end())
         FSelections.erase(at);
      // The holder leaves a file along with its last selection. The test must come after the
      // erase, or the selection being removed would count itself and the holder would go on
      // listening.
      if(file != nullptr && !HoldsFileSelection(file))
         file->UnSubscribe(this);
      // Sent once the list is up to date, so an observer that walks the list sees it without the
      // removed entry. The controller is then asked to tell its own observers as well.
      NotifySubscribers(this, ViewMessage::SelectionRemoved, InterfaceTag(selection));
      if(iViewController *const controller = ViewControl())
         controller->NotifySubscribers(this, ViewMessage::SelectionRemoved, InterfaceTag(selection));
   }

   void TSelectionHolder::SelectionChanged(iViewSelection *selection)
   {
      NotifySubscribers(this, ViewMessage::SelectionEdited, InterfaceTag(selection));
   }

   void TSelectionHolder::SelectionResized(iViewSelection *selection)
   {
      NotifySubscribers(this, ViewMessage::SelectionResized, InterfaceTag(selection));
   }

   void TSelectionHolder::ClearSelections(iViewFile *file)
   {
      if(file == nullptr)
         return;
      // Observers run between removals and may change the list: the walk
      // takes its count again after each one.
      std::size_t position = FSelections.size();
      // Walks from the back, so an erase does not shift the entries still to be visited. With
      // three entries the first index is 2; if observers then shrink the list to one entry, the
      // next index is min(2, 1) - 1 = 0 and not 1, which would be past the end. The test for an
      // empty list keeps the subtraction from wrapping below zero.
      while(position > 0 && !FSelections.empty())
      {
         position = std::min(position, FSelections.size()) - 1;
         iViewSelection *const selection = FSelections[position].get();
         if(selection->GetViewFile() != file)
            continue;
         RemoveSelection(selection);
         // The hook is copied before the call, so a message handler may install another hook
         // without destroying the one that is running.
         if(TProcessMessagesHook const hook = process_messages())
            hook();
      }
      file->SetSelectedSelection(nullptr);
      // The current selection is dropped even when it belonged to another file.
      FSelectedSelection = nullptr;
      FLastSelectedSelection = nullptr;
   }

   bool TSelectionHolder::ContainsSelection(iViewSelection *selection)
   {
      return selection != nullptr && ListedSelection(InterfaceTag(selection)) != nullptr;
   }

   // Makes a whole or partial column: for column 5 the column index, start column and stop column
   // are all 5. The result is not in the list yet, so the caller has to pass it to AddSelection.
   // Its colour is off the stack from now on, and RemoveSelection puts it back only if
   // GetRecycleColor says so.
   iViewSelection *TSelectionHolder::NewSelection(iViewFile *file, std::uint32_t column, std::uint32_t start_row,
      std::uint32_t stop_row)
   {
      auto *const selection = new TViewSelection;
      selection->SetOwner(this);
      selection->SetViewFile(file);
      selection->SetSelectionType(stColumn);
      selection->SetColumnIndex(static_cast<std::int32_t>(column));
      selection->SetStartColumn(column);
      selection->SetStopColumn(column);
      selection->SetStartRow(start_row);
      selection->SetStopRow(stop_row);
      selection->SetSeriesColor(PopSelectionColor());
      return selection;
   }

   // The mirror image of NewSelection: start and stop row are both the given row, the columns span
   // the range, and the row index is set instead of the column index.
   iViewSelection *TSelectionHolder::NewRowSelection(iViewFile *file, std::uint32_t row, std::uint32_t start_column,
      std::uint32_t stop_column)
   {
      auto *const selection = new TViewSelection;
      selection->SetOwner(this);
      selection->SetViewFile(file);
      selection->SetSelectionType(stRow);
      selection->SetRowIndex(static_cast<std::int32_t>(row));
      selection->SetStartRow(row);
      selection->SetStopRow(row);
      selection->SetStartColumn(start_column);
      selection->SetStopColumn(stop_column);
      selection->SetSeriesColor(PopSelectionColor());
      return selection;
   }

   // A block has no single column, so its column index is the first column of the range.
   iViewSelection *TSelectionHolder::NewBlockSelection(iViewFile *file, std::uint32_t start_column,
      std::uint32_t stop_column, std::uint32_t start_row, std::uint32_t stop_row)
   {
      auto *const selection = new TViewSelection;
      selection->SetOwner(this);
      selection->SetViewFile(file);
      selection->SetSelectionType(stBlock);
      selection->SetColumnIndex(static_cast<std::int32_t>(start_column));
      selection->SetStartColumn(start_column);
      selection->SetStopColumn(stop_column);
      selection->SetStartRow(start_row);
      selection->SetStopRow(stop_row);
      selection->SetSeriesColor(PopSelectionColor());
      return selection;
   }

   void TSelectionHolder::StopListening()
   {
      if(iViewController *const controller = ViewControl())
         controller->UnSubscribe(this);
   }

   // Walks every open file, not just those with a selection in the list. Without a controller
   // there is no file list to walk, and nothing happens.
   void TSelectionHolder::LeaveFiles()
   {
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return;
      for(std::int32_t i = 0, count = controller->GetViewFileCount(); i < count; ++i)
         if(iViewFile *const file = controller->GetViewFile(i))
            file->UnSubscribe(this);
   }

   // Calls StopListening while the object is still whole, so a derived override takes part.
   // Nothing may touch the holder after the delete.
   void TSelectionHolder::Release()
   {
      LeaveFiles();
      StopListening();
      delete this;
   }

   // The base name is returned unchanged when it is free; otherwise numbering starts at 2. With
   // "Temp" and "Temp_2" taken, the result is "Temp_3". The name is not reserved: a second call
   // gives the same answer until a listed selection carries it.
   std::string TSelectionHolder::GetUniqueName(std::string const &base)
   {
      auto const taken = [this](std::string const &name) {
         return std::any_of(FSelections.begin(), FSelections.end(),
            [&name](IntfPtr<iViewSelection> const &held) { return SameText(held->GetName(), name); });
      };
      if(!taken(base))
         return base;
      // One of the first count + 1 candidates is free.
      for(std::size_t n = 2;; ++n)
      {
         std::string const candidate = base + "_" + IntToStr(static_cast<std::int64_t>(n));
         if(!taken(candidate))
            return candidate;
      }
   }
}
