#ifndef TUNEWRIGHT_APP_APPSERVICES_H
#define TUNEWRIGHT_APP_APPSERVICES_H

#include "tunewright/session/AppConfig.h"
#include "tunewright/session/SessionTable.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "settings/panel/ModalRunner.h"

#include <functional>

namespace Qel::Prydon
{
   class LibraryManager;
}

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace Tunewright
{
   // What the session windows use of the application: set up by MyApp (or
   // a test) before the first window, taken down after the last. GUI
   // thread only.
   struct AppServices
   {
      Qel::SharedPtr<AppConfig> config;
      // Null when the device-description library could not be read.
      Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
      SessionTable sessions;
      // The printing service of the panels; not owned.
      PanelTunewright2::HtmlPrinter *printing = nullptr;
      // Ends the main loop; called when the last session has left the table.
      std::function<void()> exit_main_loop;
      // Set by a logout or a kill: nobody may be there to answer a box.
      bool ending_on_signal = false;
      // The program's help page; empty: tunewright.html beside the program.
      Qel::StrAsc help_file;

      // The help page the windows show.
      Qel::StrAsc get_help_file() const;

      static AppServices &get();
   };

   // A logout or a kill: the window settings are written at once, then
   // every session window closes without asking and the main loop ends, as
   // after the last window's close. While a window's question or dialog
   // holds its own loop, nothing can close under it: the process then ends
   // right after the writing.
   void end_at_signal();

   // Reads the device-description library of the folder into the services;
   // one that does not read is reported in a box (shown through the runner)
   // and leaves the services without a library.
   void load_library(Qel::StrAsc const &path, ModalRunner const &runner = ModalRunner());
}

#endif
