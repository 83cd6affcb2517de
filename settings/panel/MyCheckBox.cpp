/*
 * Builds the toolkit's check box, then binds focus handlers to it that report each change to its
 * parent.
 */
#include "settings/panel/MyCheckBox.h"

#include "settings/panel/FocusForwarding.h"

MyCheckBox::MyCheckBox(wxWindow *parent, wxWindowID id, wxString const &label, wxPoint const &pos,
   wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   wxCheckBox(parent, id, label, pos, size, style, validator, name)
{
   forward_focus_changes(this);
}
