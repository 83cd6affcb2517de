// ZarvelGraph: the options that need no display are handled before the
// toolkit starts.
#include "zarvelgraph/app/MyApp.h"

#include "settings/panel/logic/WidgetryStrings.h"

#include "core/FileUtils.h"

#include <wx/app.h>

wxIMPLEMENT_APP_NO_MAIN(ZarvelGraph::MyApp);

int main(int argc, char **argv)
{
   // the panel library's texts, for the windows and for --write-strings
   WidgetryStrings const widgetry_strings;
   if(auto const ended = ZarvelGraph::MyApp::run_before_gui(Qel::get_command_line()))
      return *ended;
   return wxEntry(argc, argv);
}
