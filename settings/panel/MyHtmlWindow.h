#ifndef SETTINGS_PANEL_MYHTMLWINDOW_H
#define SETTINGS_PANEL_MYHTMLWINDOW_H

#include <wx/html/htmlwin.h>

// The toolkit's HTML view that states the character set of the pages it is
// given, so that their text is read the way it was written.
class MyHtmlWindow: public wxHtmlWindow
{
public:
   MyHtmlWindow(wxWindow *parent, wxWindowID id = wxID_ANY,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
      long style = wxHW_DEFAULT_STYLE, wxString const &name = "htmlWindow");

   // Shows the page with the character-set declaration added.
   bool SetPage(wxString const &source) override;
};

#endif
