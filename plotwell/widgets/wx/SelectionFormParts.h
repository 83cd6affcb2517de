#ifndef PLOTWELL_WIDGETS_WX_SELECTIONFORMPARTS_H
#define PLOTWELL_WIDGETS_WX_SELECTIONFORMPARTS_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TDateTime.h"

#include <wx/string.h>

#include <initializer_list>

class wxButton;
class wxDC;
class wxFlexGridSizer;
class wxPanel;
class wxRect;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxWindow;

namespace Plotwell
{
   class iViewSelection;
   class TQelDateTimePicker;

   // What the two selection definition dialogs share: their pickers,
   // captions, colour group and background. GUI thread only.

   TQelDateTimePicker *DatePicker(wxWindow *parent, wxString const &name);
   TQelDateTimePicker *TimePicker(wxWindow *parent, wxString const &name);
   wxStaticText *Caption(wxWindow *parent, wxString const &text, wxString const &name);
   // A caption and its controls, one row of the grid.
   void AddCaptioned(wxFlexGridSizer &grid, wxWindow *parent, wxString const &text, wxString const &name,
      std::initializer_list<wxWindow *> controls);

   // A row time stamp in a picker; a stamp no picker can show (a broken
   // file's) leaves it as it was.
   void ShowDate(TQelDateTimePicker &picker, TDateTime value);
   void ShowTime(TQelDateTimePicker &picker, TDateTime value);

   // The group "Set Selection Color": the caption, the colour panel and
   // the "..." button beside it.
   struct TSelectionColorRow
   {
      wxStaticBoxSizer *Sizer;
      wxPanel *Panel;
      wxButton *Browse;
   };
   TSelectionColorRow ColorRow(wxWindow *parent);
   void ShowColor(wxPanel &panel, Chart::TColor color);

   // The colour dialog; a confirmed colour becomes the selection's and its
   // chart series' at once, and the panel's. True when one was confirmed.
   bool PickSelectionColor(wxWindow *parent, iViewSelection &selection, wxPanel &panel);

   // The form's client size: the size it was drawn at, or more where this
   // desktop's controls need it.
   void FitClientSize(wxWindow &form, wxSizer &sizer, int width, int height);

   // The forms' background: the button highlight at the top down to the
   // button face, a little darker, at the bottom.
   void PaintFormGradient(wxDC &dc, wxRect const &area);
}

#endif
