/*
 * Openers sit in one map keyed by graph type and dialog, which registering fills and opening looks
 * up.
 */
#include "plotwell/graphs/SelectionDialogs.h"

#include <map>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // Built on first use, so registering works even from another unit's static initialiser.
      std::map<std::pair<TProcessType, TSelectionDialog>, TSelectionDialogOpener> &Openers()
      {
         static std::map<std::pair<TProcessType, TSelectionDialog>, TSelectionDialogOpener> openers;
         return openers;
      }
   }

   void RegisterSelectionDialog(TProcessType type, TSelectionDialog dialog, TSelectionDialogOpener opener)
   {
      // An empty function erases the entry, so opening never calls an empty one.
      if(opener)
         Openers()[{type, dialog}] = std::move(opener);
      else
         Openers().erase({type, dialog});
   }

   bool OpenSelectionDialog(TProcessType type, TSelectionDialog dialog, TSelectionDialogRequest const &request)
   {
      auto const found = Openers().find({type, dialog});
      if(found == Openers().end())
         return false;
      // A copy: the dialog may register again while it runs.
      TSelectionDialogOpener const opener = found->second;
      opener(request);
      return true;
   }
}
