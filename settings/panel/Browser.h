#ifndef SETTINGS_PANEL_BROWSER_H
#define SETTINGS_PANEL_BROWSER_H

#include <wx/string.h>

#include <functional>

// Opens an address (a web address or a file URL) in the default browser,
// in a new window.
void open_in_browser(wxString const &url);

// Replaces what open_in_browser does (tests note the addresses); an empty
// function restores the browser.
void set_browser_function(std::function<void(wxString const &)> browser);

#endif
