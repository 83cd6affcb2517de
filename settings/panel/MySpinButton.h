#ifndef SETTINGS_PANEL_MYSPINBUTTON_H
#define SETTINGS_PANEL_MYSPINBUTTON_H

#include <wx/spinbutt.h>

// The toolkit's spin button that tells its parent about focus changes.
class MySpinButton: public wxSpinButton
{
public:
   MySpinButton(wxWindow *parent, wxWindowID id, wxPoint const &pos = wxDefaultPosition,
      wxSize const &size = wxDefaultSize, long style = wxSP_VERTICAL, wxString const &name = "wxSpinButton");
};

#endif
