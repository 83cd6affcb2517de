#include "zarvelgraph/app/IntEntryDialog.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/ModalRunner.h"
#include "settings/panel/MySpinCtrl.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

IntEntryDialog::IntEntryDialog(wxWindow *parent, wxString const &title, wxString const &prompt,
   std::int32_t initial_value, std::int32_t minimum, std::int32_t maximum):
   wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(200, 150), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
   value(initial_value)
{
   label = new wxStaticText(this, wxID_ANY, prompt);
   spin = new MySpinCtrl(this, id_spin, minimum, maximum, initial_value);
   // Ids of our own, not the toolkit's OK and Cancel: the toolkit would
   // otherwise end the dialog without asking the spin control.
   ok = new wxButton(this, id_ok, common_string(common_strings::ok));
   cancel = new wxButton(this, id_cancel, common_string(common_strings::cancel));
   ok->SetDefault();

   auto *buttons = new wxBoxSizer(wxHORIZONTAL);
   buttons->Add(ok);
   buttons->Add(10, 0);
   buttons->Add(cancel);
   auto *sizer = new wxBoxSizer(wxVERTICAL);
   sizer->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 10);
   sizer->Add(0, 5);
   sizer->Add(spin, 0, wxLEFT | wxRIGHT, 10);
   sizer->Add(buttons, 0, wxALL, 10);
   // Window managers draw the caption in bold, beside an icon and three
   // buttons: the dialog is wide enough to show it whole.
   wxFont const bold = GetFont().Bold();
   int title_width = 0;
   GetTextExtent(title, &title_width, nullptr, nullptr, nullptr, &bold);
   sizer->SetMinSize(title_width + FromDIP(100), -1);
   SetSizerAndFit(sizer);
   // the spin control knows its width only once it is realized
   Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
      event.Skip();
      if(event.IsShown())
         Fit();
   });

   Bind(myEVT_SPIN_CTRL_CHANGED, &IntEntryDialog::on_spin_changed, this, id_spin);
   ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
      value = spin->get_value();
      finish_dialog(*this, wxID_OK);
   });
   cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { finish_dialog(*this, wxID_CANCEL); });
}

wxString IntEntryDialog::get_prompt() const
{
   return label->GetLabel();
}

void IntEntryDialog::on_spin_changed(MySpinCtrlChangedEvent &event)
{
   ok->Enable(event.valid);
}
