#ifndef PLOTWELL_GRAPHS_WX_SELECTIONDIALOGOPENERS_H
#define PLOTWELL_GRAPHS_WX_SELECTIONDIALOGOPENERS_H

namespace Plotwell
{
   // Registers the setup and properties dialogs of the FFT, histogram and
   // rainflow windows and their selection panel (SelectionDialogs.h): the
   // setup dialog shows only when the file has an output of its kind, the
   // properties dialog only for a selection. The program calls it once at
   // start-up; UnregisterSelectionDialogs takes them away again. GUI thread
   // only.
   void RegisterSelectionDialogs();
   void UnregisterSelectionDialogs();
}

#endif
