#ifndef SETTINGS_PANEL_MYTEXTCTRL_H
#define SETTINGS_PANEL_MYTEXTCTRL_H

#include <wx/textctrl.h>

// The toolkit's text control that tells its parent about focus changes.
class MyTextCtrl: public wxTextCtrl
{
public:
   MyTextCtrl(wxWindow *parent, wxWindowID id, wxString const &value = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxTextCtrlNameStr);
};

#endif
