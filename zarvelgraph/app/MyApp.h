#ifndef ZARVELGRAPH_APP_MYAPP_H
#define ZARVELGRAPH_APP_MYAPP_H

#include "messaging/DispatchServices.h"
#include "messaging/OneShot.h"
#include "zarvelgraph/app/logic/StartOptions.h"

#include "core/LoginManager.h"
#include "core/SharedPtr.h"

#include <wx/app.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform
{
   class SignalExit;
   class WxMessagePump;
}

namespace ZarvelGraph
{
   class MyFrame;

   // ZarvelGraph's application object: brings up the program's services in
   // a fixed order before the main loop (AppServices holds them for the
   // rest of the program) and takes them down after it, which writes the
   // settings.
   class MyApp: public wxApp, public OneShotClient
   {
   public:
      MyApp();
      ~MyApp() override;

      bool OnInit() override;
      int OnExit() override;
      // Reports what a handler let escape and goes on.
      bool OnExceptionInMainLoop() override;

      // The frame's destructor calls this: the process ends a second later
      // if the main loop is still running then.
      void arm_exit_timer();
      void onOneShotFired(std::uint32_t timer_id) override;

      // The running application, null when the toolkit runs another.
      static MyApp *get();

      // What main does before the toolkit starts: --help, --write-strings and
      // a bad command line end the program here, with the exit code; none
      // when the program is to go on.
      static std::optional<int> run_before_gui(char const *command_line);

   private:
      void finish_services();

      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<platform::SignalExit> signal_exit;
      Qel::SharedPtr<Qel::LoginManager> logins;
      std::uint32_t exit_timer_id;
      std::unique_ptr<Qel::DispatchServices> dispatch;
   };
}

#endif
