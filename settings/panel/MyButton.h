#ifndef SETTINGS_PANEL_MYBUTTON_H
#define SETTINGS_PANEL_MYBUTTON_H

#include <wx/button.h>

// The toolkit's button that tells its parent about focus changes.
class MyButton: public wxButton
{
public:
   MyButton(wxWindow *parent, wxWindowID id, wxString const &label = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxButtonNameStr);
};

#endif
