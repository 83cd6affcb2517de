#ifndef PLOTWELL_GRAPHS_WX_XYSERIESLOOKCONTROLS_H
#define PLOTWELL_GRAPHS_WX_XYSERIESLOOKCONTROLS_H

#include "plotwell/graphs/XYSeriesSettings.h"

#include <functional>
#include <span>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxWindow;

namespace Plotwell
{
   class TColorSwatch;
   class TWinSpinEdit;

   // The symbol and marks controls of an XY pair's point series, as the
   // series dialog and the options dialog's points page show them: each
   // writes into the series at once. GUI thread only.
   struct TXYSeriesLookControls
   {
      TColorSwatch *Color = nullptr;
      wxButton *ColorButton = nullptr;
      wxChoice *Symbol = nullptr;
      std::span<XYSeries::TSymbolItem const> Symbols;
      wxCheckBox *ShowMarks = nullptr;
      wxCheckBox *RoundFrame = nullptr;
      wxCheckBox *Transparent = nullptr;
      TWinSpinEdit *DrawEvery = nullptr;
      TColorSwatch *MarkColor = nullptr;
      wxButton *MarkColorButton = nullptr;
      wxChoice *MarkStyle = nullptr;

      // Binds every control to the series series() gives (none: nothing);
      // a symbol colour chosen also calls color_chosen.
      void Bind(wxWindow *dialog, std::function<Chart::Series *()> series, std::function<void()> color_chosen);
      // The series in the controls, firing none of their handlers.
      void Reflect(Chart::Series const &series);
      // A colour the "..." buttons' dialogs gave.
      void SymbolColorChosen(Chart::Series &series, Chart::TColor color);
      void MarkColorChosen(Chart::Series *series, Chart::TColor color);

      // Set while Reflect writes the controls.
      bool writing = false;
   };
}

#endif
