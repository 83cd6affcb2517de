#ifndef PLOTWELL_GRAPHS_SELECTIONDIALOGS_H
#define PLOTWELL_GRAPHS_SELECTIONDIALOGS_H

#include "plotwell/interfaces/TProcessFieldInfo.h"

#include <functional>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewSelection;

   // The dialogs the histogram, FFT and rainflow windows and their
   // selection panel open on a model: the setup dialog of the model's
   // graph type (which output and record) and the properties dialog of one
   // selection. The library of those dialogs registers them; a graph window
   // only asks. GUI thread only.
   enum class TSelectionDialog : std::uint8_t
   {
      Setup,
      Properties
   };

   struct TSelectionDialogRequest
   {
      iBaseGraphModel *Model = nullptr;
      // The selection a properties dialog edits.
      iViewSelection *Selection = nullptr;
      // The setup dialog names the selection it makes (the panel's New).
      bool NameSelection = false;
   };

   using TSelectionDialogOpener = std::function<void(TSelectionDialogRequest const &request)>;

   // One opener a graph type and dialog; none clears it.
   void RegisterSelectionDialog(TProcessType type, TSelectionDialog dialog, TSelectionDialogOpener opener);
   // Runs the opener; false, doing nothing, without one.
   bool OpenSelectionDialog(TProcessType type, TSelectionDialog dialog, TSelectionDialogRequest const &request);
}

#endif
