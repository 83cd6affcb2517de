#ifndef SETTINGS_PANEL_ADDRESSFOCUS_H
#define SETTINGS_PANEL_ADDRESSFOCUS_H

#include <functional>
#include <string>

class wxFocusEvent;
class wxTextCtrl;

// The focus loss of the address fields: a text that can be no address beeps
// and ends there; else the completed text, when it differs, goes in and the
// parent hears of it (a text-updated command event), then of the focus loss.
// The focus event goes on to the toolkit in every case.
void complete_address_on_focus_loss(wxTextCtrl *control, wxFocusEvent &event,
   std::function<bool(std::string const &)> const &partially_valid,
   std::function<std::string(std::string const &)> const &complete);

// The field's text in UTF-8.
std::string address_text_of(wxTextCtrl const *control);

#endif
