#ifndef SETTINGS_PANEL_MYCHECKBOX_H
#define SETTINGS_PANEL_MYCHECKBOX_H

#include <wx/checkbox.h>

// The toolkit's check box that tells its parent about focus changes.
class MyCheckBox: public wxCheckBox
{
public:
   MyCheckBox(wxWindow *parent, wxWindowID id, wxString const &label, wxPoint const &pos = wxDefaultPosition,
      wxSize const &size = wxDefaultSize, long style = 0, wxValidator const &validator = wxDefaultValidator,
      wxString const &name = wxCheckBoxNameStr);
};

#endif
