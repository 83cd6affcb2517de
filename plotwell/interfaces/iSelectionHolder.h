#ifndef PLOTWELL_INTERFACES_ISELECTIONHOLDER_H
#define PLOTWELL_INTERFACES_ISELECTIONHOLDER_H

#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/iSubject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plotwell
{
   // Selections in the order they were added; the list holds references,
   // which never free a selection.
   using TSelectionList = std::vector<IntfPtr<iViewSelection>>;

   // The owner of selections: it makes them with a colour of their own and
   // announces every addition, change, resize and removal to its observers
   // (with itself as sender). The operations stand in their interface order.
   // GUI thread only.
   class iSelectionHolder: public virtual iSubject
   {
   public:
      virtual void AddSelection(iViewSelection *selection) = 0;
      // Never releases the selection: whoever removes it decides.
      virtual void RemoveSelection(iViewSelection *selection) = 0;
      virtual void SelectionChanged(iViewSelection *selection) = 0;
      virtual void SelectionResized(iViewSelection *selection) = 0;
      // Removes the file's selections, last to first, letting pending window
      // messages run after each removal.
      virtual void ClearSelections(iViewFile *file) = 0;
      virtual bool ContainsSelection(iViewSelection *selection) = 0;
      // New selections, not yet added: the caller adds them.
      virtual iViewSelection *NewSelection(iViewFile *file, std::uint32_t column, std::uint32_t start_row,
         std::uint32_t stop_row) = 0;
      virtual iViewSelection *NewRowSelection(iViewFile *file, std::uint32_t row, std::uint32_t start_column,
         std::uint32_t stop_column) = 0;
      virtual iViewSelection *NewBlockSelection(iViewFile *file, std::uint32_t start_column,
         std::uint32_t stop_column, std::uint32_t start_row, std::uint32_t stop_row) = 0;
      // The list itself, not a copy.
      virtual TSelectionList &GetSelections() = 0;
      virtual iObserver *GetObserver() = 0;
      // Unsubscribes from the application controller.
      virtual void StopListening() = 0;
      // Lets go of files and controller, then frees the holder.
      virtual void Release() = 0;
      // The base, or the first of "base_2", "base_3", ... that no selection
      // bears (ASCII letters compared without case).
      virtual std::string GetUniqueName(std::string const &base) = 0;

   protected:
      ~iSelectionHolder() = default;
   };
}

#endif
