#ifndef PLOTWELL_WIDGETS_WX_SELECTIONFORMPARTS_H
#define PLOTWELL_WIDGETS_WX_SELECTIONFORMPARTS_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/TDateTime.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDC;
class wxDialog;
class wxFlexGridSizer;
class wxPanel;
class wxRadioButton;
class wxTextCtrl;
class wxRect;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxWindow;

namespace Plotwell
{
   class iViewSelection;
   class TColorSwatch;
   class TQelDateTimePicker;
   class TQelNumberEdit;
   class TWinSpinEdit;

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

   // A spin edit of counts from 1 to maximum, showing 1.
   TWinSpinEdit *CountSpinEdit(wxWindow *parent, wxString const &name, int maximum);
   // The spin edit's value within its range: a typed text out of range is
   // replaced by the nearest end; none for a text that is no number.
   std::optional<int> SpinValue(TWinSpinEdit &spin, int source);
   // An edit of one end of an axis: a number between -range and range,
   // fractions allowed, a beep for a key it refuses.
   TQelNumberEdit *LimitEdit(wxWindow *parent, wxString const &name, char const *text, double range);

   // The groups the selection properties dialogs share, each its controls
   // and the sizer that holds them.

   // "Name:" and its edit above "Color:", the colour panel and its "...".
   struct TNameColorControls
   {
      wxTextCtrl *Name;
      TColorSwatch *Color;
      wxButton *Browse;
      wxFlexGridSizer *Sizer;
   };
   TNameColorControls NameColorRows(wxWindow *parent, wxString const &name_label, wxString const &color_label);

   // The value marks: "Show Marks", "Round Frame" and "Transparent" beside
   // the style list, the marks colour and "Draw Every:".
   struct TMarksControls
   {
      wxCheckBox *ShowMarks;
      wxCheckBox *RoundFrame;
      wxCheckBox *Transparent;
      wxChoice *Style;
      TColorSwatch *Color;
      wxButton *ColorButton;
      TWinSpinEdit *DrawEvery;
      wxSizer *Sizer;
   };
   TMarksControls MarksControls(wxWindow *parent, std::initializer_list<char const *> styles, int max_draw_every,
      int border);

   // What the marks controls do when they change.
   struct TMarksHandlers
   {
      std::function<void()> ShowMarks, RoundFrame, Transparent;
      std::function<void(int source)> DrawEvery;
   };
   // The series' marks in the controls: the boxes and the draw-every run
   // their handlers when they change (writing the same values back), the
   // colour and the style, by the list's styles, do not; a style the list
   // lacks leaves the list as it was.
   void ReflectMarks(TMarksControls const &controls, Chart::Series const &series,
      std::span<Chart::MarksStyle const> styles, TMarksHandlers const &handlers);

   // "Max Value:" and "Min Value:" above "Apply".
   struct TLimitsControls
   {
      TQelNumberEdit *Max;
      TQelNumberEdit *Min;
      wxButton *Apply;
      wxStaticBoxSizer *Sizer;
   };
   TLimitsControls LimitsGroup(wxWindow *parent, wxString const &caption, wxString const &name, double range);

   // "Automatic Scaling", "Use Custom Limits", "Logarithmic Scale".
   struct TScalingControls
   {
      wxRadioButton *Automatic;
      wxRadioButton *Custom;
      wxCheckBox *Logarithmic;
      wxStaticBoxSizer *Sizer;
   };
   TScalingControls ScalingGroup(wxWindow *parent, wxString const &caption, wxString const &name);

   // An axis title: its box and "Font..." above its edit.
   struct TTitleControls
   {
      wxCheckBox *Show;
      wxButton *Font;
      wxTextCtrl *Edit;
      wxStaticBoxSizer *Sizer;
   };
   TTitleControls TitleGroup(wxWindow *parent, wxString const &caption, wxString const &show_caption,
      std::initializer_list<char const *> names);

   // A properties dialog's pages above "OK", "Cancel" and "Help" at the
   // right: the form's whole sizer, set.
   struct TDialogButtons
   {
      wxButton *Ok;
      wxButton *Cancel;
      wxButton *Help;
      wxSizer *Sizer;
   };
   TDialogButtons PagesAndButtons(wxWindow &form, wxWindow &pages);

   // F1 without modifiers runs help and goes no further. Bound after the
   // base form's own key hook, so it is asked first.
   void BindHelpKey(wxWindow &form, std::function<void()> help);

   // The ends of a properties dialog: OK, Cancel and Help by their buttons
   // and F1 as Help; closed otherwise (the window manager, Escape) while
   // modal: closed, the close's own work (Cancel's, or a plain end).
   struct TDialogEnds
   {
      std::function<void()> Ok, Cancel, Help, Closed;
   };
   void BindDialogEnds(wxDialog &dialog, TDialogButtons const &buttons, TDialogEnds ends);

   // The forms' background: the button highlight at the top down to the
   // button face, a little darker, at the bottom.
   void PaintFormGradient(wxDC &dc, wxRect const &area);
}

#endif
