/*
 * Builds the controls that selection and chart dialogs are made of, and moves values between those
 * controls and a selection or its series. The builder functions create windows under the parent
 * they are given, which then owns them, and hand back plain pointers, often grouped in a struct
 * with the sizer that lays them out. The caller places that sizer in its own layout;
 * PagesAndButtons goes further and installs the outermost one on the form. The controls come back
 * without handlers, so the caller binds them, with BindDialogEnds doing it for the closing buttons
 * and ReflectMarks later filling the marks controls. No state is kept here between calls.
 */
#include "plotwell/widgets/wx/SelectionFormParts.h"

#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "plotwell/widgets/wx/ChartLookGroups.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // The pickers take any day from year 1 to 9999.
      bool Showable(TDateTime value) { return std::isfinite(value) && value > -693593 && value < 2958466; }

      // The member pointer picks which half of the stamp is set, so ShowDate and ShowTime share
      // one range check and one error path.
      void ShowStamp(TQelDateTimePicker &picker, void (TQelDateTimePicker::*set)(TDateTime), TDateTime value)
      {
         // NaN, infinities and days outside the range leave the picker as it was, with no sign to
         // the caller.
         if(!Showable(value))
            return;
         // A value can pass the range check and still be refused by the setter; that error ends
         // here so that filling a form is not cut short.
         try
         {
            (picker.*set)(value);
         }
         catch(EDateTimeError const &)
         {
         }
      }
   }

   TQelDateTimePicker *DatePicker(wxWindow *parent, wxString const &name)
   {
      auto *picker = new TQelDateTimePicker(parent, wxID_ANY, name);
      picker->Rules().SetDateFormat(TDTDateFormat::dfShort);
      picker->Rules().SetDateMode(TDTDateMode::dmComboBox);
      return picker;
   }

   TQelDateTimePicker *TimePicker(wxWindow *parent, wxString const &name)
   {
      // The kind alone makes this a time picker; the date format and mode set in DatePicker are
      // left at their defaults.
      auto *picker = new TQelDateTimePicker(parent, wxID_ANY, name);
      picker->SetKind(TDateTimeKind::dtkTime);
      return picker;
   }

   wxStaticText *Caption(wxWindow *parent, wxString const &text, wxString const &name)
   {
      return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
   }

   // Fills the grid's next cells in order, caption first. Rows line up only if the grid has one
   // column more than there are controls: two controls need a three-column grid.
   void AddCaptioned(wxFlexGridSizer &grid, wxWindow *parent, wxString const &text, wxString const &name,
      std::initializer_list<wxWindow *> controls)
   {
      grid.Add(Caption(parent, text, name), 0, wxALIGN_CENTER_VERTICAL);
      for(wxWindow *control: controls)
         grid.Add(control, 0, wxALIGN_CENTER_VERTICAL);
   }

   void ShowDate(TQelDateTimePicker &picker, TDateTime value) { ShowStamp(picker, &TQelDateTimePicker::SetDate, value); }
   void ShowTime(TQelDateTimePicker &picker, TDateTime value) { ShowStamp(picker, &TQelDateTimePicker::SetTime, value); }

   // The caption, panel and button are children of the static box, not of parent, because the box
   // encloses them. The caller still has to bind the button, typically to PickSelectionColor with
   // the returned panel.
   TSelectionColorRow ColorRow(wxWindow *parent)
   {
      auto *group = new wxStaticBoxSizer(wxHORIZONTAL, parent, "Set Selection Color");
      wxWindow *box = group->GetStaticBox();
      box->SetName("GroupBox2");
      auto *panel = new wxPanel(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "SelectionColorPanel");
      // The swatch scales with the font: a character height of 16 gives a panel 24 high and at
      // least 192 wide.
      int const height = box->GetCharHeight() + 8;
      panel->SetMinSize(wxSize(8 * height, height));
      ShowColor(*panel, Chart::clWhite);
      auto *browse = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "WallBrowseButton");
      group->Add(Caption(box, "Selection Color", "Label20"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      group->Add(panel, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 6);
      group->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      return {group, panel, browse};
   }

   // ColorToRGB comes first because a TColor may name a system colour, which has no red, green and
   // blue parts of its own. Refresh is needed because a new background colour does not by itself
   // repaint a window already on screen.
   void ShowColor(wxPanel &panel, Chart::TColor color)
   {
      panel.SetBackgroundColour(Chart::WxColour(Chart::ColorToRGB(color)));
      panel.Refresh();
   }

   // Returns false when the colour dialog is cancelled, with panel, selection and series all
   // untouched. True means that the selection took the colour, even if it has no series to draw.
   bool PickSelectionColor(wxWindow *parent, iViewSelection &selection, wxPanel &panel)
   {
      std::optional<wxColour> const picked =
         Chart::DialogRunner::PickColour(parent, Chart::WxColour(Chart::ColorToRGB(selection.GetSeriesColor())));
      if(!picked)
         return false;
      Chart::TColor const color = Chart::RGBColor(picked->Red(), picked->Green(), picked->Blue());
      ShowColor(panel, color);
      selection.SetSeriesColor(color);
      // The series gets the colour read back from the selection, not the picked one, so the two
      // agree whatever the setter does with it.
      if(Chart::Series *const series = selection.GetSeries())
         series->Color = selection.GetSeriesColor();
      return true;
   }

   // Opens the form at the wanted size, or larger where the contents need it, while the user may
   // shrink it to what the sizer needs. Wanting 400 by 300 with a sizer minimum of 420 by 280
   // opens at 420 by 300 and allows 420 by 280.
   void FitClientSize(wxWindow &form, wxSizer &sizer, int width, int height)
   {
      wxSize const best = sizer.GetMinSize();
      form.SetClientSize(wxSize(std::max(width, best.GetWidth()), std::max(height, best.GetHeight())));
      form.SetMinClientSize(best);
   }

   void PaintFormGradient(wxDC &dc, wxRect const &area)
   {
      // Both ends are resolved from system colours at each call, so the gradient follows a change
      // of desktop theme at the next paint.
      Chart::TColor const top = Chart::ColorToRGB(Chart::clBtnHighlight);
      Chart::TColor const bottom = Chart::GetShadowColor(Chart::ColorToRGB(Chart::clBtnFace), -25);
      dc.GradientFillLinear(area, Chart::WxColour(top), Chart::WxColour(bottom), wxSOUTH);
   }

   // The range is 1 to maximum, and the value starts at 1, so a count of zero cannot be chosen.
   TWinSpinEdit *CountSpinEdit(wxWindow *parent, wxString const &name, int maximum)
   {
      auto *spin = new TWinSpinEdit(parent, wxID_ANY);
      spin->SetName(name);
      spin->OnGetValueText = [](std::int64_t value) { return IntToStr(value); };
      spin->SetMin(1);
      spin->SetMax(maximum);
      spin->SetValue(1);
      return spin;
   }

   // A source of 1 means that the text was typed and has to be parsed; any other source takes the
   // control's current value. Text that is no whole number, such as "12a", gives nullopt and
   // changes nothing, so the caller can wait for further typing.
   std::optional<int> SpinValue(TWinSpinEdit &spin, int source)
   {
      std::int64_t value = spin.GetValue();
      if(source == 1)
      {
         std::int64_t typed = 0;
         if(!TryStrToInt64(Trim(spin.GetText()), typed))
            return std::nullopt;
         // With a range of 1 to 500, typing 700 yields 500. Clamping happens in 64 bits, before
         // the cast to int, so a huge number ends at the limit instead of wrapping.
         value = std::clamp<std::int64_t>(typed, spin.GetMin(), spin.GetMax());
         spin.BacksetValue(value);
         // SetValue is called only when clamping changed the number; a typed number within the
         // range goes through BacksetValue alone.
         if(value != typed)
            spin.SetValue(value);
      }
      return static_cast<int>(value);
   }

   // The limits are symmetric, from -range to range, so range must not be negative.
   TQelNumberEdit *LimitEdit(wxWindow *parent, wxString const &name, char const *text, double range)
   {
      auto *edit = new TQelNumberEdit(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
      edit->setAllowFloat(true);
      edit->setBeepOnError(true);
      edit->setMinValue(-range);
      edit->setMaxValue(range);
      edit->setText(text);
      // Room for a ten-digit negative number with three decimals, measured in the edit's own font.
      // The height of -1 keeps the default.
      edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent("-2147483647.000")).GetWidth(), -1));
      return edit;
   }

   namespace
   {
      wxButton *NamedButton(wxWindow *parent, wxWindowID id, wxString const &caption, wxString const &name, long style = 0)
      {
         return new wxButton(parent, id, caption, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
      }

      wxCheckBox *NamedCheck(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         return new wxCheckBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
      }

      wxTextCtrl *WideEdit(wxWindow *parent, wxString const &name, wxString const &sample)
      {
         auto *edit = new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
         // The sample is only measured, never shown; a longer one makes the edit wider.
         edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent(sample)).GetWidth(), -1));
         return edit;
      }

      wxStaticBoxSizer *NamedGroup(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         auto *group = new wxStaticBoxSizer(wxVERTICAL, parent, caption);
         // An empty name keeps the name wxWidgets gave the box.
         if(!name.empty())
            group->GetStaticBox()->SetName(name);
         return group;
      }
   }

   TNameColorControls NameColorRows(wxWindow *parent, wxString const &name_label, wxString const &color_label)
   {
      TNameColorControls c{};
      c.Name = WideEdit(parent, "SelectionNameEdit", "A selection's long name");
      c.Color = new TColorSwatch(parent, Chart::clGray, "ColorPanel");
      c.Browse = NamedButton(parent, wxID_ANY, "...", "ColorDialogButton", wxBU_EXACTFIT);
      c.Sizer = new wxFlexGridSizer(2, 6, 8);
      // The second column takes the spare width, so the name edit widens with the dialog while the
      // captions stay put.
      c.Sizer->AddGrowableCol(1);
      c.Sizer->Add(Caption(parent, "Name:", name_label), 0, wxALIGN_CENTER_VERTICAL);
      c.Sizer->Add(c.Name, 1, wxEXPAND);
      c.Sizer->Add(Caption(parent, "Color:", color_label), 0, wxALIGN_CENTER_VERTICAL);
      auto *color = new wxBoxSizer(wxHORIZONTAL);
      color->Add(c.Color, 0, wxEXPAND | wxRIGHT, 4);
      color->Add(c.Browse);
      c.Sizer->Add(color);
      return c;
   }

   // The position of a caption in styles is its index in the choice. ReflectMarks relies on that,
   // so its list of styles must have the same order as this one.
   TMarksControls MarksControls(wxWindow *parent, std::initializer_list<char const *> styles, int max_draw_every,
      int border)
   {
      TMarksControls c{};
      c.ShowMarks = NamedCheck(parent, "Show Marks", "cbShowMarks");
      c.RoundFrame = NamedCheck(parent, "Round Frame", "cbRoundFrame");
      c.Transparent = NamedCheck(parent, "Transparent", "cbTransparent");
      c.Style = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "cbMarkStyle");
      for(char const *style: styles)
         c.Style->Append(style);
      // Entry 0 is selected straight away, so styles needs at least one caption.
      c.Style->SetSelection(0);
      c.Color = new TColorSwatch(parent, Chart::clYellow, "stMarkColor");
      c.ColorButton = NamedButton(parent, wxID_ANY, "...", "MarkColorButton", wxBU_EXACTFIT);
      c.DrawEvery = CountSpinEdit(parent, "seDrawEvery", max_draw_every);
      auto *boxes = new wxBoxSizer(wxVERTICAL);
      boxes->Add(c.ShowMarks, 0, wxBOTTOM, 6);
      boxes->Add(c.RoundFrame, 0, wxBOTTOM, 6);
      boxes->Add(c.Transparent);
      auto *grid = new wxFlexGridSizer(2, 6, 8);
      grid->Add(Caption(parent, "Style:", "Label16"), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(c.Style, 0, wxEXPAND);
      grid->Add(Caption(parent, "Color:", "Label15"), 0, wxALIGN_CENTER_VERTICAL);
      auto *color = new wxBoxSizer(wxHORIZONTAL);
      color->Add(c.Color, 0, wxEXPAND | wxRIGHT, 4);
      color->Add(c.ColorButton);
      grid->Add(color);
      grid->Add(Caption(parent, "Draw Every:", "Label14"), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(c.DrawEvery);
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(boxes, 0, wxALL, border);
      row->Add(grid, 0, wxALL, border);
      c.Sizer = row;
      return c;
   }

   // The texts 100 and 0 are only starting values until the caller fills in the real limits.
   TLimitsControls LimitsGroup(wxWindow *parent, wxString const &caption, wxString const &name, double range)
   {
      TLimitsControls c{};
      c.Sizer = NamedGroup(parent, caption, name);
      wxWindow *const box = c.Sizer->GetStaticBox();
      c.Max = LimitEdit(box, "MaxValueNumberEdit", "100", range);
      c.Min = LimitEdit(box, "MinValueNumberEdit", "0", range);
      c.Apply = NamedButton(box, wxID_APPLY, "Apply", "ApplyButton");
      auto *edits = new wxFlexGridSizer(2, 6, 8);
      edits->Add(Caption(box, "Max Value:", "Label18"), 0, wxALIGN_CENTER_VERTICAL);
      edits->Add(c.Max);
      edits->Add(Caption(box, "Min Value:", "Label21"), 0, wxALIGN_CENTER_VERTICAL);
      edits->Add(c.Min);
      c.Sizer->Add(edits, 0, wxALL, 4);
      c.Sizer->Add(c.Apply, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return c;
   }

   TScalingControls ScalingGroup(wxWindow *parent, wxString const &caption, wxString const &name)
   {
      TScalingControls c{};
      c.Sizer = NamedGroup(parent, caption, name);
      wxWindow *const box = c.Sizer->GetStaticBox();
      // wxRB_GROUP starts a new group and the next radio button joins it, which makes the two
      // exclude each other. The creation order matters: a radio button made after Custom without
      // that flag would join as well.
      c.Automatic = new wxRadioButton(box, wxID_ANY, "Automatic Scaling", wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
         wxDefaultValidator, "AutomaticScalingRadioButton");
      c.Custom = new wxRadioButton(box, wxID_ANY, "Use Custom Limits", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "CustomScalingRadioButton");
      c.Logarithmic = NamedCheck(box, "Logarithmic Scale", "LogarithmicCheckbox");
      c.Sizer->Add(c.Automatic, 0, wxALL, 4);
      c.Sizer->Add(c.Custom, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      c.Sizer->Add(c.Logarithmic, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return c;
   }

   TTitleControls TitleGroup(wxWindow *parent, wxString const &caption, wxString const &show_caption,
      std::initializer_list<char const *> names)
   {
      // The names of the box, the button and the edit, in that order.
      char const *const box_name = names.size() > 0 ? names.begin()[0] : "cbShowAxisTitle";
      // Names are taken by position and a short list falls back to the defaults. Two names rename
      // the check box and the button, while the edit stays "AxisTitleEdit" and the group keeps its
      // default name.
      char const *const font_name = names.size() > 1 ? names.begin()[1] : "AxisTitleBrowseButton";
      char const *const edit_name = names.size() > 2 ? names.begin()[2] : "AxisTitleEdit";
      char const *const group_name = names.size() > 3 ? names.begin()[3] : "";
      TTitleControls c{};
      c.Sizer = NamedGroup(parent, caption, group_name);
      wxWindow *const box = c.Sizer->GetStaticBox();
      c.Show = NamedCheck(box, show_caption, box_name);
      c.Font = NamedButton(box, wxID_ANY, "Font...", font_name);
      c.Edit = WideEdit(box, edit_name, "An axis title of length");
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(c.Show, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
      row->Add(c.Font);
      c.Sizer->Add(row, 0, wxEXPAND | wxALL, 4);
      c.Sizer->Add(c.Edit, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return c;
   }

   // The pages must already be a child of form. They take all spare height, and the stretch spacer
   // keeps the buttons at the right edge. SetSizer hands the whole layout to the form, so the
   // returned sizer must not be deleted; it is there for sizing, as in FitClientSize.
   TDialogButtons PagesAndButtons(wxWindow &form, wxWindow &pages)
   {
      TDialogButtons c{};
      c.Ok = NamedButton(&form, wxID_OK, "OK", "OkButton");
      c.Cancel = NamedButton(&form, wxID_CANCEL, "Cancel", "CancelButton");
      c.Help = NamedButton(&form, wxID_HELP, "Help", "HelpButton");
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(c.Ok, 0, wxRIGHT, 6);
      buttons->Add(c.Cancel, 0, wxRIGHT, 6);
      buttons->Add(c.Help);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(&pages, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      form.SetSizer(all);
      c.Sizer = all;
      return c;
   }

   // The hook sees a key before the focused control does, so F1 works from inside an edit. Other
   // keys, and F1 with a modifier, must be skipped onwards, or typing and the dialog's own keys
   // would stop working. The help function must not be empty.
   void BindHelpKey(wxWindow &form, std::function<void()> help)
   {
      form.Bind(wxEVT_CHAR_HOOK, [help = std::move(help)](wxKeyEvent &event) {
         if(event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
            help();
         else
            event.Skip();
      });
   }

   // The button handlers do not skip their events, so wxDialog's own handling of OK and Cancel
   // does not run: the callbacks themselves must end the dialog. Help is shared by the button and
   // F1.
   void BindDialogEnds(wxDialog &dialog, TDialogButtons const &buttons, TDialogEnds ends)
   {
      buttons.Ok->Bind(wxEVT_BUTTON, [ok = ends.Ok](wxCommandEvent &) { ok(); });
      buttons.Cancel->Bind(wxEVT_BUTTON, [cancel = ends.Cancel](wxCommandEvent &) { cancel(); });
      buttons.Help->Bind(wxEVT_BUTTON, [help = ends.Help](wxCommandEvent &) { help(); });
      BindHelpKey(dialog, ends.Help);
      dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog, closed = std::move(ends.Closed)](wxCloseEvent &event) {
         // For a modal dialog the close box runs only the callback, which must end the modal loop.
         // Otherwise the event goes on to the default handling.
         if(dialog.IsModal())
            closed();
         else
            event.Skip();
      });
   }

   // Brings the marks controls into line with the series. The handlers are passed in so that
   // whatever depends on a control, such as the enabling of others, can follow the new value.
   void ReflectMarks(TMarksControls const &controls, Chart::Series const &series,
      std::span<Chart::MarksStyle const> styles, TMarksHandlers const &handlers)
   {
      SetCheckedFiring(controls.ShowMarks, series.Marks.Visible, handlers.ShowMarks);
      // The handler runs only if the count differs. Its argument 0 marks a change not typed by the
      // user, which SpinValue answers with the control's value instead of parsing text.
      if(controls.DrawEvery->GetValue() != series.Marks.DrawEvery)
      {
         controls.DrawEvery->SetValue(series.Marks.DrawEvery);
         handlers.DrawEvery(0);
      }
      // The box knows two states, so any shape but the rounded rectangle shows as unticked.
      SetCheckedFiring(controls.RoundFrame, series.Marks.Shape == Chart::MarksShape::RoundRectangle, handlers.RoundFrame);
      SetCheckedFiring(controls.Transparent, series.Marks.Transparent, handlers.Transparent);
      controls.Color->SetColor(series.Marks.Color);
      // A style found at styles[2] selects the third entry. One that is not in the list leaves the
      // choice as it was, and selecting from code sends no event, so no handler is called for it.
      for(std::size_t i = 0; i < styles.size(); ++i)
         if(series.Marks.Style == styles[i])
            controls.Style->SetSelection(static_cast<int>(i));
   }
}
