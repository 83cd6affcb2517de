/*
 * Edits one series in place: the controls are built, handed to FLook, and from then on their
 * handlers write into the series that FSeries points to, without waiting for OK. SetSeries belongs
 * before the modal run, since it takes the snapshot and then fills the controls. Cancel writes the
 * snapshot back, while OK just ends the run. The dialog does not own the series, which has to
 * outlive it.
 */
#include "plotwell/graphs/wx/XYSeriesDialogForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace Plotwell
{
   namespace
   {
      constexpr int MaxDrawEvery = 500;
      constexpr int Border = 6;
      char const *const FormContext = "XYSeriesDialogForm";

      // FromUTF8 gives an empty string for malformed bytes, so looked-up texts have to be valid
      // UTF-8.
      wxString FormText(char const *id, char const *fallback)
      {
         return wxString::FromUTF8(getStr(id, FormContext, fallback));
      }
   }

   TXYSeriesDialogForm::TXYSeriesDialogForm(wxWindow *parent):
      TQelForm<wxDialog>(parent, wxID_ANY, FormText("Caption", "XY Series Options"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION, FormContext)
   {
      // BindControls dereferences the control pointers, so Build has to run first.
      Build();
      BindControls();
   }

   TXYSeriesDialogForm::~TXYSeriesDialogForm() = default;

   void TXYSeriesDialogForm::Build()
   {
      auto *symbol = new wxStaticBoxSizer(wxVERTICAL, this, FormText("GroupBox3", "Symbol"));
      wxWindow *const sbox = symbol->GetStaticBox();
      ColorPanel = new TColorSwatch(sbox, Chart::clGray, "ColorPanel");
      Button1 = new wxButton(sbox, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
         "Button1");
      SymbolComboBox = new wxChoice(sbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "SymbolComboBox");
      // Keeps the table's order, because FLook turns the chosen index back into a style through
      // the same table. Sorting or skipping entries here would select the wrong symbol.
      for(XYSeries::TSymbolItem const &item: XYSeries::DialogSymbols)
         SymbolComboBox->Append(FormText(item.Name, item.Name));
      auto *grid = new wxFlexGridSizer(2, Border, 8);
      grid->Add(new wxStaticText(sbox, wxID_ANY, FormText("Label1", "Color:")), 0, wxALIGN_CENTER_VERTICAL);
      auto *color = new wxBoxSizer(wxHORIZONTAL);
      color->Add(ColorPanel, 0, wxEXPAND | wxRIGHT, 4);
      color->Add(Button1);
      grid->Add(color);
      grid->Add(new wxStaticText(sbox, wxID_ANY, FormText("Label2", "Style:")), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(SymbolComboBox, 0, wxEXPAND);
      symbol->Add(grid, 0, wxALL, Border);

      auto *marks = new wxStaticBoxSizer(wxVERTICAL, this, FormText("GroupBox1", "Marks"));
      std::initializer_list<char const *> const styles = {XYSeries::MarkStyleNames[0], XYSeries::MarkStyleNames[1],
         XYSeries::MarkStyleNames[2]};
      TMarksControls const m = MarksControls(marks->GetStaticBox(), styles, MaxDrawEvery, Border);
      cbShowMarks = m.ShowMarks;
      cbRoundFrame = m.RoundFrame;
      cbTransparent = m.Transparent;
      cbMarkStyle = m.Style;
      stMarkColor = m.Color;
      MarkColorButton = m.ColorButton;
      seDrawEvery = m.DrawEvery;
      marks->Add(m.Sizer);

      Button2 = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Button2");
      Button2->SetDefault();
      // wxDialog turns Escape into a click on the button with wxID_CANCEL, so this id is what
      // leads Escape to the restore.
      CancelButton = new wxButton(this, wxID_CANCEL, FormText("CancelButton", "Cancel"), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "CancelButton");
      HelpButton = new wxButton(this, wxID_HELP, FormText("HelpButton", "Help"), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "HelpButton");
      auto *buttons = new wxBoxSizer(wxVERTICAL);
      buttons->Add(Button2, 0, wxEXPAND | wxBOTTOM, Border);
      buttons->Add(CancelButton, 0, wxEXPAND | wxBOTTOM, Border);
      buttons->Add(HelpButton, 0, wxEXPAND);
      auto *groups = new wxBoxSizer(wxVERTICAL);
      groups->Add(symbol, 0, wxEXPAND | wxBOTTOM, Border);
      groups->Add(marks, 0, wxEXPAND);
      auto *all = new wxBoxSizer(wxHORIZONTAL);
      all->Add(groups, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
      SetSizer(all);
      FitClientSize(*this, *all, 401, 237);
      Centre();
   }

   void TXYSeriesDialogForm::BindControls()
   {
      // The braces fill the members in declaration order. The three check boxes share a type, as
      // do the two swatches, so swapping them would still compile. Bind gets a function, not the
      // pointer, because FSeries is still null here.
      FLook = TXYSeriesLookControls{ColorPanel, Button1, SymbolComboBox, XYSeries::DialogSymbols, cbShowMarks,
         cbRoundFrame, cbTransparent, seDrawEvery, stMarkColor, MarkColorButton, cbMarkStyle};
      // A new symbol colour: the panel repaints its swatch.
      FLook.Bind(this, [this] { return FSeries; }, [this] { NotifySubscribers(this, ViewMessage::SelectionEdited, 0); });
      Button2->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); });
      CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CancelButtonClick(); });
      HelpButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(HelpContext); });
      BindHelpKey(*this, [] { HelpShowContext(HelpContext); });
      // A close during the modal run counts as Cancel. The event is not skipped then, so the
      // default close handling does not follow EndModal.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(IsModal())
            CancelButtonClick();
         else
            event.Skip();
      });
      // A paint handler has to create a wxPaintDC, or the system may go on asking for the same
      // repaint.
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
         wxPaintDC dc(this);
         PaintFormGradient(dc, wxRect(GetClientSize()));
      });
   }

   // Null detaches the dialog: the controls keep their values, but the handlers no longer reach a
   // series. Passing another series replaces the only snapshot, so edits to the earlier one can't
   // be undone here.
   void TXYSeriesDialogForm::SetSeries(Chart::Series *series)
   {
      FSeries = series;
      if(series == nullptr)
         return;
      StoreSettings();
      FLook.Reflect(*series);
   }

   // Calling this during editing moves the state that Cancel returns to.
   void TXYSeriesDialogForm::StoreSettings()
   {
      if(FSeries != nullptr)
         FStoredSettings = XYSeries::StoreSettings(*FSeries);
   }

   // Changes only the series: the controls still show the edited values and no observer is told.
   void TXYSeriesDialogForm::RestoreSettings()
   {
      if(FSeries != nullptr)
         XYSeries::RestoreSettings(*FSeries, FStoredSettings);
   }

   // Observers are told after the series has its new colour, so one that repaints at once reads
   // the right value.
   void TXYSeriesDialogForm::SymbolColorChosen(Chart::TColor color)
   {
      if(FSeries == nullptr)
         return;
      FLook.SymbolColorChosen(*FSeries, color);
      NotifySubscribers(this, ViewMessage::SelectionEdited, 0);
   }

   // Sends no notice, as the panel's rows don't show the mark colour. Without a series just the
   // swatch changes.
   void TXYSeriesDialogForm::MarkColorChosen(Chart::TColor color)
   {
      FLook.MarkColorChosen(FSeries, color);
   }

   // EndModal is valid only during a modal run, so outside one this merely restores.
   void TXYSeriesDialogForm::CancelButtonClick()
   {
      RestoreSettings();
      if(IsModal())
         EndModal(wxID_CANCEL);
   }
}
