/*
 * Builds the toolkit's button, then binds focus handlers to it that report each change to its
 * parent.
 */
#include "settings/panel/MyButton.h"

#include "settings/panel/FocusForwarding.h"

MyButton::MyButton(wxWindow *parent, wxWindowID id, wxString const &label, wxPoint const &pos, wxSize const &size,
   long style, wxValidator const &validator, wxString const &name):
   wxButton(parent, id, label, pos, size, style, validator, name)
{
   forward_focus_changes(this);
}
