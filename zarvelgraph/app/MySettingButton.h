#ifndef ZARVELGRAPH_APP_MYSETTINGBUTTON_H
#define ZARVELGRAPH_APP_MYSETTINGBUTTON_H

#include <wx/button.h>

// A button of the device settings dialog: pressing it with the mouse takes
// the keyboard focus first, so that the editor being left reports its value
// before the button acts.
class MySettingButton: public wxButton
{
public:
   MySettingButton(wxWindow *parent, wxWindowID id, wxString const &label);

private:
   void on_left_down(wxMouseEvent &event);
   void on_left_up(wxMouseEvent &event);

   wxDECLARE_EVENT_TABLE();
};

#endif
