#ifndef TUNEWRIGHT_APP_APPSERVICES_H
#define TUNEWRIGHT_APP_APPSERVICES_H

#include "tunewright/session/AppConfig.h"
#include "tunewright/session/SessionTable.h"

#include "core/SharedPtr.h"

#include <functional>

class wxHtmlEasyPrinting;

namespace Qel::Prydon
{
   class LibraryManager;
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
      wxHtmlEasyPrinting *printing = nullptr;
      // Ends the main loop; called when the last session has left the table.
      std::function<void()> exit_main_loop;

      static AppServices &get();
   };
}

#endif
