#ifndef TUNEWRIGHT_APP_MYAPP_H
#define TUNEWRIGHT_APP_MYAPP_H

#include "tunewright/session/AppExcluder.h"
#include "tunewright/session/Session.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"
#include "core/WinsockException.h"
#include "messaging/DispatchServices.h"
#include "messaging/EventReceiver.h"

#include <wx/app.h>

#include <memory>
#include <optional>

class wxHtmlEasyPrinting;

namespace PanelTunewright2
{
   class EasyHtmlPrinter;
}

namespace platform
{
   class SignalExit;
   class WxMessagePump;
}

namespace Tunewright
{
   class MyFrame;

   // Tunewright's application object: the first instance keeps running,
   // windowless until a station comes, and opens one session window per
   // station handed to it; a later start hands its station over and ends.
   class MyApp: public wxApp, public Qel::EventReceiver, public SessionWindowMaker
   {
   public:
      MyApp();
      ~MyApp() override;

      bool OnInit() override;
      int OnExit() override;
      // What escapes an event handler is reported, and the program goes on.
      bool OnExceptionInMainLoop() override;

      // The sessions file was written to: open what it holds.
      void on_comm_event(Qel::SharedPtr<Qel::Event> &event);
      void receive(Qel::SharedPtr<Qel::Event> &event) override
      { on_comm_event(event); }

      SessionWindow *show_session(Session &session) override;

      // A command line that did not read before the toolkit started: shown
      // in a box by OnInit, which then ends the start.
      static void set_start_error(Qel::StrAsc const &error);
      // The exit code of a start that ended in OnInit, when it decided one.
      static std::optional<int> get_start_exit_code();

   private:
      bool start_up();

      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<platform::SignalExit> signal_exit;
      std::unique_ptr<Qel::Win32::WinsockInitialisor> sockets;
      MyFrame *frame;
      Qel::SharedPtr<Qel::Win32::AppExcluder> guard;
      wxHtmlEasyPrinting *printing;
      std::unique_ptr<PanelTunewright2::EasyHtmlPrinter> printer;
      std::unique_ptr<Qel::DispatchServices> dispatch;
   };
}

#endif
