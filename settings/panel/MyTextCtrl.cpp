#include "settings/panel/MyTextCtrl.h"

#include "settings/panel/FocusForwarding.h"

MyTextCtrl::MyTextCtrl(wxWindow *parent, wxWindowID id, wxString const &value, wxPoint const &pos,
   wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
   forward_focus_changes(this);
}
