/*
 * Takes the keyboard focus on a left press and then skips both mouse events, so that the button's
 * own handling still sees them and produces the click.
 */
#include "zarvelgraph/app/MySettingButton.h"

wxBEGIN_EVENT_TABLE(MySettingButton, wxButton)
   EVT_LEFT_DOWN(MySettingButton::on_left_down)
   EVT_LEFT_UP(MySettingButton::on_left_up)
wxEND_EVENT_TABLE()

MySettingButton::MySettingButton(wxWindow *parent, wxWindowID id, wxString const &label):
   wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button")
{ }

void MySettingButton::on_left_down(wxMouseEvent &event)
{
   SetFocus();
   event.Skip();
}

void MySettingButton::on_left_up(wxMouseEvent &event)
{
   event.Skip();
}
