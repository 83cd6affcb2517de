/*
 * Runs the column format dialog for floating-point and date/time columns. FormatDialog is the way
 * in: it keeps one form, enables the half that suits the column kind, loads the current values,
 * shows the form modally and takes the results only after OK. Number settings travel through the
 * shared Fmt variables, while a date/time code goes back through the caller's string. Because the
 * form is reused, whatever must not carry over from the last showing has to be reset before
 * ShowModal.
 */
#include "plotwell/widgets/wx/FormatForm.h"

#include "plotwell/datafiles/TArrayFile.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/FormatRules.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/UserListSelection.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Plotwell
{
   // The one shared form, made by FormatDialog on first need and set back to null by the
   // destructor.
   TFormatForm *FormatForm = nullptr;

   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
      std::string Utf8(wxString const &s) { return s.utf8_string(); }

      // A count's edit, wide enough for what it may hold.
      TQelNumberEdit *count_edit(wxWindow *parent, wxString const &name, double min, double max)
      {
         auto *edit = new TQelNumberEdit(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
         edit->setMaxValue(max);
         edit->setMinValue(min);
         // Fractions may be typed here; the value becomes whole only when count_of reads it after
         // OK.
         edit->setAllowFloat(true);
         edit->setBeepOnError(true);
         edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent("00.000")).GetWidth(), -1));
         return edit;
      }

      // What OK takes of a count's edit: whole, and within the bounds even
      // when the edit was emptied (an empty edit holds 0).
      std::int32_t count_of(TQelNumberEdit const &edit, double min, double max)
      {
         return RoundFormatCount(std::clamp(edit.Value(), min, max));
      }

      wxStaticText *caption(wxWindow *parent, wxString const &text, wxString const &name)
      {
         return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
      }
   }

   TFormatForm::TFormatForm()
      : TQelForm<wxDialog>(nullptr, wxID_ANY, "Format Column", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
           "FormatForm")
   {
      auto *floats = new wxStaticBoxSizer(wxVERTICAL, this, "Floating Point Options");
      wxWindow *fbox = floats->GetStaticBox();
      fbox->SetName("GroupBox1");
      DecimalPlacesEdit = count_edit(fbox, "DecimalPlacesEdit", MinDecimalPlaces, MaxDecimalPlaces);
      DecimalPlacesEdit->setText("0");
      LeadingZerosEdit = count_edit(fbox, "LeadingZerosEdit", MinLeadingZeros, MaxLeadingZeros);
      LeadingZerosEdit->setValue(1);
      ScientificNotationCheckbox = new wxCheckBox(fbox, wxID_ANY, "Scientific Notation", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "ScientificNotationCheckbox");
      auto *counts = new wxFlexGridSizer(2, 6, 8);
      counts->Add(caption(fbox, "Decimal places", "Label1"), 0, wxALIGN_CENTER_VERTICAL);
      counts->Add(DecimalPlacesEdit);
      counts->Add(caption(fbox, "Leading zeroes", "Label2"), 0, wxALIGN_CENTER_VERTICAL);
      counts->Add(LeadingZerosEdit);
      floats->Add(counts, 0, wxALL, 6);
      floats->Add(ScientificNotationCheckbox, 0, wxALL, 6);

      auto *dates = new wxStaticBoxSizer(wxVERTICAL, this, "Date/Time Format Options");
      wxWindow *dbox = dates->GetStaticBox();
      dbox->SetName("GroupBox2");
      DateTimeListBox = new wxListBox(dbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
         wxDefaultValidator, "DateTimeListBox");
      // The list position is later used as an index into DateTimeFormatCodes, so examples and
      // codes must keep the same order. The list is filled once, so the examples show the time at
      // which the form was made.
      for(std::string const &example: DateTimeFormatExamples(NowDateTime()))
         DateTimeListBox->Append(Wx(example));
      DateTimeListBox->SetMinSize(wxSize(-1, DateTimeListBox->GetCharHeight() * 8));
      FormatCodeEdit = new wxTextCtrl(dbox, wxID_ANY, DefaultDateTimeFormatCode, wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "FormatCodeEdit");
      FormatCodeEdit->SetMinSize(
         wxSize(FormatCodeEdit->GetSizeFromTextSize(FormatCodeEdit->GetTextExtent("mm-dd-yyyy hh:nn:ss.zzz am/pm")).GetWidth(), -1));
      // The edit starts disabled; EnableFloatOptions(false) opens it for date/time columns.
      FormatCodeEdit->Disable();
      dates->Add(DateTimeListBox, 1, wxEXPAND | wxALL, 6);
      auto *code = new wxBoxSizer(wxHORIZONTAL);
      code->Add(caption(dbox, "Format code", "Label3"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      code->Add(FormatCodeEdit, 1);
      dates->Add(code, 0, wxEXPAND | wxALL, 6);

      ApplyToAllCheckBox = new wxCheckBox(this, wxID_ANY, "Apply to all columns of this type", wxDefaultPosition, wxDefaultSize,
         0, wxDefaultValidator, "ApplyToAllCheckBox");
      OKButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OKButton");
      CancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CancelButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "HelpButton");
      OKButton->SetDefault();

      auto *groups = new wxBoxSizer(wxHORIZONTAL);
      groups->Add(floats, 0, wxEXPAND | wxRIGHT, 8);
      groups->Add(dates, 1, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(ApplyToAllCheckBox, 0, wxALIGN_CENTER_VERTICAL);
      buttons->AddStretchSpacer();
      buttons->Add(OKButton, 0, wxRIGHT, 6);
      buttons->Add(CancelButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(groups, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizer(all);
      // The form's own size, or more where this desktop's controls need it.
      wxSize const best = all->GetMinSize();
      // Each dimension takes the larger value: a best size of 600 by 180 gives a client area of
      // 600 by 196. The minimum below is the best size alone, so the user may shrink the form to
      // that.
      SetClientSize(wxSize(std::max(537, best.GetWidth()), std::max(196, best.GetHeight())));
      SetMinClientSize(best);

      // The starting code, which holds until an active file supplies its own or OK stores another.
      DateTimeString = DefaultDateTimeFormatCode;
      SetHelpContext(this, FormatHelpContext);
      SetHelpContext(HelpButton, FormatHelpContext);

      BindUserSelection(DateTimeListBox, [this](int i) {
         // The index can be -1 when nothing is selected. It is tested for that before the cast,
         // which would turn it into a huge unsigned number.
         if(i >= 0 && static_cast<std::size_t>(i) < DateTimeFormatCodes().size())
            FormatCodeEdit->ChangeValue(DateTimeFormatCodes()[static_cast<std::size_t>(i)]);
      });
      ApplyToAllCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { FApplyToAll = ApplyToAllCheckBox->GetValue(); });
      // These handlers do not skip the event, so wxDialog's own handling of OK and Cancel does not
      // run and each must end the modal loop itself. Help does not end it, so the form stays open.
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnOK(); }, wxID_OK);
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
      Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(FormatHelpContext); }, wxID_HELP);
   }

   TFormatForm::~TFormatForm()
   {
      // Clearing the pointer lets the next FormatDialog call build a new form instead of using a
      // destroyed one. The test leaves the pointer alone when it refers to another instance.
      if(FormatForm == this)
         FormatForm = nullptr;
   }

   void TFormatForm::EnableFloatOptions(bool on)
   {
      // The two halves are always in opposite states, so only the controls for the current column
      // kind take input.
      DecimalPlacesEdit->Enable(on);
      LeadingZerosEdit->Enable(on);
      ScientificNotationCheckbox->Enable(on);
      DateTimeListBox->Enable(!on);
      FormatCodeEdit->Enable(!on);
   }

   void TFormatForm::OnOK()
   {
      // The code must be stored before EndModal, because FormatDialog reads DateTimeString once
      // ShowModal returns. This runs for both column kinds, though only the date/time path passes
      // the string on.
      DateTimeString = ChosenFormatCode(Utf8(FormatCodeEdit->GetValue()), DateTimeString);
      EndModal(wxID_OK);
   }

   bool FormatDialog(TColumnFormatType kind, bool &applyToAll, std::string &formatCode)
   {
      // Other column kinds are turned away before a form is made. On each false return, here or
      // after Cancel, applyToAll and formatCode keep the caller's values.
      if(kind != cfFloat && kind != cfDateTime)
         return false;
      if(FormatForm == nullptr)
         FormatForm = new TFormatForm;
      TFormatForm &form = *FormatForm;
      // The tick from the last showing must not carry over. SetValue sends no event, so
      // FApplyToAll has to be cleared separately.
      form.ApplyToAllCheckBox->SetValue(false);
      form.FApplyToAll = false;
      if(kind == cfFloat)
      {
         form.EnableFloatOptions(true);
         // The Fmt variables are both input and output: they fill the controls here and are
         // overwritten only after OK, so Cancel keeps the earlier settings. The next showing
         // reloads the controls from them, which discards cancelled entries.
         form.DecimalPlacesEdit->setValue(FmtPlaces);
         form.LeadingZerosEdit->setValue(FmtLeadingZeros);
         form.ScientificNotationCheckbox->SetValue(FmtScientificNotation);
         form.DecimalPlacesEdit->SetFocus();
         if(form.ShowModal() != wxID_OK)
            return false;
         // Reading through count_of matters because the edits accept fractions and may be empty.
         // formatCode is not touched on this path.
         FmtPlaces = count_of(*form.DecimalPlacesEdit, MinDecimalPlaces, MaxDecimalPlaces);
         FmtLeadingZeros = count_of(*form.LeadingZerosEdit, MinLeadingZeros, MaxLeadingZeros);
         FmtScientificNotation = form.ScientificNotationCheckbox->GetValue();
         applyToAll = form.ApplyToAllCheckBox->GetValue();
         return true;
      }
      form.EnableFloatOptions(false);
      // Without an active file the code in work stays what it was.
      if(iViewController *controller = ViewControl())
         if(iViewFile *file = controller->GetActiveViewFile())
            form.DateTimeString = file->GetDateTimeString();
      // Not the list: GTK would select its first entry as it takes the
      // focus, and the code with it.
      form.FormatCodeEdit->SetFocus();
      // EndModal hides the form without destroying it, so its controls and DateTimeString can
      // still be read after this returns.
      if(form.ShowModal() != wxID_OK)
         return false;
      formatCode = form.DateTimeString;
      applyToAll = form.ApplyToAllCheckBox->GetValue();
      return true;
   }
}
