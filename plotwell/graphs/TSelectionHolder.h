#ifndef PLOTWELL_GRAPHS_TSELECTIONHOLDER_H
#define PLOTWELL_GRAPHS_TSELECTIONHOLDER_H

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"

#include <functional>
#include <string>

namespace Plotwell
{
   // Runs the window messages that wait while a holder removes a file's
   // selections, so that observers repaint meanwhile: the program installs
   // its event loop, tests platform::pump_until. None by default. Returns
   // the one before. GUI thread only.
   using TProcessMessagesHook = std::function<void()>;
   TProcessMessagesHook SetProcessMessagesHook(TProcessMessagesHook hook);

   // An ordered list of selections with the current one. It makes new
   // selections with a colour from the colour stack, tells its observers of
   // each addition, change, resize and removal, and relays the file and
   // window messages it hears. Calls among its own operations go through
   // the virtual ones, so a derived model's version runs. A holder never
   // releases what it removes. Freed by Release, never by a count. GUI
   // thread only.
   class TSelectionHolder: public TStaticInterfacedObject, public iObserver, public virtual iSelectionHolder
   {
   public:
      TSelectionHolder() = default;
      ~TSelectionHolder() override;
      TSelectionHolder(TSelectionHolder const &) = delete;
      TSelectionHolder &operator=(TSelectionHolder const &) = delete;

      // iSubject: observers in subscription order, the same one as often as
      // it subscribes; the last subscribed hears first. The sender passed on
      // is always the holder, whatever the caller named.
      void Subscribe(iObserver *Observer) override;
      void UnSubscribe(iObserver *Observer) override;
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      // iObserver: 70, 93, 94, 183, 188, 190, 195, 198 and 224.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      void AddSelection(iViewSelection *selection) override;
      void RemoveSelection(iViewSelection *selection) override;
      void SelectionChanged(iViewSelection *selection) override;
      void SelectionResized(iViewSelection *selection) override;
      void ClearSelections(iViewFile *file) override;
      bool ContainsSelection(iViewSelection *selection) override;
      iViewSelection *NewSelection(iViewFile *file, std::uint32_t column, std::uint32_t start_row,
         std::uint32_t stop_row) override;
      iViewSelection *NewRowSelection(iViewFile *file, std::uint32_t row, std::uint32_t start_column,
         std::uint32_t stop_column) override;
      iViewSelection *NewBlockSelection(iViewFile *file, std::uint32_t start_column, std::uint32_t stop_column,
         std::uint32_t start_row, std::uint32_t stop_row) override;
      TSelectionList &GetSelections() override { return FSelections; }
      iObserver *GetObserver() override { return this; }
      void StopListening() override;
      // Unsubscribes from the controller's files and the controller, then
      // frees the holder: a derived Release calls it last.
      void Release() override;
      std::string GetUniqueName(std::string const &base) override;

   protected:
      // Unsubscribes from every file the controller has open.
      void LeaveFiles();
      // Whether a selection of the file is in the list.
      bool HoldsFileSelection(iViewFile *file) const;
      // The listed selection behind a message's data; none when it is not listed.
      iViewSelection *ListedSelection(TObserverTag tag) const;

      TSelectionList FSelections;
      TObserverList FObservers;
      // Pointers compared against the list before use: a selection freed by
      // its remover leaves nothing here to count down.
      iViewSelection *FSelectedSelection = nullptr;
      iViewSelection *FLastSelectedSelection = nullptr;
      iViewSelection *FSecondarySelection = nullptr;
   };
}

#endif
