#ifndef SETTINGS_PANEL_MYIP6ADDRESSCTRL_H
#define SETTINGS_PANEL_MYIP6ADDRESSCTRL_H

#include "settings/panel/MyTextCtrl.h"

#include "core/SocketAddress.h"

// A text field for an IPv6 address, optionally with "/" and a prefix length:
// takes hexadecimal digits, ":" and "/" only and, on losing the focus,
// writes "::0" into an empty field, or beeps at a text that can be no
// address.
class MyIp6AddressCtrl: public MyTextCtrl
{
public:
   MyIp6AddressCtrl(wxWindow *parent, wxWindowID id, wxString const &value = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxTextCtrlNameStr);

   // A complete address.
   bool is_valid() const;

   // The address of the text before its first "/"; all zero, without an
   // address family, when it does not resolve.
   Qel::SocketAddress get_address() const;

protected:
   void on_focus_lost(wxFocusEvent &event) override;
};

#endif
