#ifndef ZARVELGRAPH_APP_MYCOMBOBOX_H
#define ZARVELGRAPH_APP_MYCOMBOBOX_H

#include <wx/combobox.h>

// A combo box that tells its parent when it gains or loses the focus, as a
// command event (set-focus, kill-focus) naming the parent as its object.
class MyComboBox: public wxComboBox
{
public:
   MyComboBox(wxWindow *parent, wxWindowID id, wxString const &value = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
      wxArrayString const &choices = wxArrayString(), long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxComboBoxNameStr);

protected:
   // The toolkit's best width with the present height.
   wxSize DoGetBestSize() const override;

private:
   void on_set_focus(wxFocusEvent &event);
   void on_kill_focus(wxFocusEvent &event);
   void tell_parent(wxEventType type);

   wxDECLARE_EVENT_TABLE();
};

#endif
