/*
 * Builds the toolkit's button unchanged and hooks the focus forwarding onto it at construction.
 */
#include "settings/panel/MySpinButton.h"

#include "settings/panel/FocusForwarding.h"

MySpinButton::MySpinButton(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size, long style,
   wxString const &name):
   wxSpinButton(parent, id, pos, size, style, name)
{
   forward_focus_changes(this);
}
