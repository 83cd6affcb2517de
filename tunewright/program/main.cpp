// Tunewright: the options that need no display are handled before the
// toolkit starts.
#include "tunewright/app/MyApp.h"
#include "tunewright/session/StartCommand.h"

#include "settings/panel/logic/WidgetryStrings.h"

#include "core/FileUtils.h"

#include <wx/app.h>

#include <cstdlib>
#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(Tunewright::MyApp);

int main(int argc, char **argv)
{
   // the panel library's texts, for the windows and for --write-strings
   WidgetryStrings const widgetry_strings;
   Qel::StrAsc error;
   if(auto const ended = Tunewright::run_before_gui(Qel::get_command_line(), std::cout, std::cerr, error))
   {
      // with a display, a command line that did not read is also shown there
      bool const has_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
      if(error.length() == 0 || !has_display)
         return *ended;
      Tunewright::MyApp::set_start_error(error);
      wxEntry(argc, argv);
      return *ended;
   }
   int const code = wxEntry(argc, argv);
   return Tunewright::MyApp::get_start_exit_code().value_or(code);
}
