#ifndef SETTINGS_PANEL_MYIPADDRESSCTRL_H
#define SETTINGS_PANEL_MYIPADDRESSCTRL_H

#include "settings/panel/MyTextCtrl.h"

#include <cstdint>

// A text field for a dotted IPv4 address: takes digits and "." only and, on
// losing the focus, fills a shortened address up to four groups ("10" to
// "10.0.0.0") and tells the parent of the new text, or beeps at a text that
// can be no address.
class MyIpAddressCtrl: public MyTextCtrl
{
public:
   MyIpAddressCtrl(wxWindow *parent, wxWindowID id, wxString const &value = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxTextCtrlNameStr);

   // Valid as far as typed: a shortened address passes.
   bool is_valid() const;

   // The standard conversion of the whole text (a shortened form as the
   // C library reads it, "10.1" is 10.0.0.1), first octet most significant;
   // 0 for an empty text.
   std::uint32_t get_address() const;

protected:
   void on_focus_lost(wxFocusEvent &event) override;
};

#endif
