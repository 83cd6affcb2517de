/*
 * Sends addresses to the default browser, or to a replacement held in one function-local static
 * that is empty until set.
 */
#include "settings/panel/Browser.h"

#include <wx/utils.h>

namespace
{
   std::function<void(wxString const &)> &browser_function()
   {
      static std::function<void(wxString const &)> browser;
      return browser;
   }
}

void open_in_browser(wxString const &url)
{
   if(browser_function())
      browser_function()(url);
   else
      wxLaunchDefaultBrowser(url, wxBROWSER_NEW_WINDOW);
}

void set_browser_function(std::function<void(wxString const &)> browser)
{
   browser_function() = std::move(browser);
}
