#ifndef ZARVELGRAPH_APP_APPSERVICES_H
#define ZARVELGRAPH_APP_APPSERVICES_H

#include "messaging/OneShot.h"
#include "settings/model/LibraryManager.h"
#include "zarvelgraph/app/logic/AppConfig.h"

#include "core/SharedPtr.h"

#include <functional>

namespace ZarvelGraph
{
   class MyFrame;

   // What the whole program shares: the application object fills it at
   // start and empties it at exit; the view, the nodes, the frame and the
   // dialogs read it. Tests fill it themselves. GUI thread only.
   struct AppServices
   {
      // the per-server settings
      Qel::SharedPtr<AppConfig> config;
      // not owned: the toolkit destroys top-level windows
      MyFrame *frame = nullptr;
      // the program's one timer service
      Qel::SharedPtr<OneShot> timer;
      // null when it could not be read
      Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
      // What the frame's destructor calls: the application ends the process
      // a second later if the main loop still runs then.
      std::function<void()> frame_gone;

      static AppServices &get();
   };
}

#endif
