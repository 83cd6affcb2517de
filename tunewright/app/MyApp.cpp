/*
 * Runs the program from start to end: start_up brings up sockets, message dispatch, settings and
 * printing, then settles whether this process stays or leaves its station to one already running.
 * Stations travel through the sessions file in both cases, and on_comm_event reads them from
 * there, after which show_session gives a session its window. OnExit takes the services down
 * again, also after a failed start. AppServices is the state shared with the rest of the program.
 */
#include "tunewright/app/MyApp.h"

#include "tunewright/app/AppServices.h"
#include "tunewright/app/DlgSession.h"
#include "tunewright/app/MyFrame.h"
#include "tunewright/app/ReportFailure.h"
#include "tunewright/session/SessionsFile.h"
#include "tunewright/session/StartCommand.h"

#include "core/FileUtils.h"
#include "core/LgrDate.h"
#include "core/OStrAscStream.h"
#include "core/Trace.h"
#include "messaging/Event.h"
#include "platform/wx/SignalExit.h"
#include "platform/wx/WxMessagePump.h"
#include "settings/model/LibraryManager.h"
#include "settings/panel/HtmlPrinter.h"

#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <exception>
#include <sstream>

namespace Tunewright
{
   namespace
   {
      // Kept outside the object, since it is set through a static method that needs no MyApp yet.
      Qel::StrAsc start_error;
      std::optional<int> start_exit_code;

      wxString text(std::uint32_t id)
      { return wxString::FromUTF8(app_strings().get_string(id).c_str()); }

      void show_error(wxString const &message, wxString const &caption)
      { wxMessageBox(message, caption, wxOK | wxICON_ERROR, nullptr); }
   }

   MyApp::MyApp():
      frame(nullptr),
      printing(nullptr)
   { }

   // After OnExit the guard and the settings are already empty, and emptying them again does
   // nothing.
   MyApp::~MyApp()
   {
      guard = Qel::SharedPtr<Qel::Win32::AppExcluder>();
      auto &services = AppServices::get();
      services.sessions.clear();
      services.library = decltype(services.library)();
      services.config = decltype(services.config)();
   }

   void MyApp::set_start_error(Qel::StrAsc const &error)
   { start_error = error; }

   // 1 after a failed start, 0 after a handover, empty once start_up has succeeded.
   std::optional<int> MyApp::get_start_exit_code()
   { return start_exit_code; }

   bool MyApp::OnInit()
   {
      // a start that ends here takes down what it brought up
      bool const going_on = start_up();
      // The toolkit does not call OnExit when OnInit returns false, so it is called by hand.
      if(!going_on)
         OnExit();
      return going_on;
   }

   bool MyApp::start_up()
   {
      wxInitAllImageHandlers();
      auto &services = AppServices::get();
      // Preset to failure, so that the error returns below need not set it; only the handover and
      // the success change it.
      start_exit_code = 1;
      try
      {
         sockets = std::make_unique<Qel::Win32::WinsockInitialisor>();
         // the toolkit's loop pumps the message windows from before the
         // dispatcher exists until the loop has ended
         pump = std::make_unique<platform::WxMessagePump>();
         dispatch = std::make_unique<Qel::DispatchServices>();
         Qel::LgrDate::system_clock_mode = 2;
         services.config.bind(new AppConfig);
         printing = new wxHtmlEasyPrinting(text(app_print_settings), nullptr);
         printer = std::make_unique<PanelTunewright2::EasyHtmlPrinter>(*printing);
         services.printing = printer.get();
         services.exit_main_loop = [] {
            if(wxTheApp != nullptr)
               wxTheApp->ExitMainLoop();
         };
      }
      catch(std::exception const &e)
      {
         show_error(text(app_socket_error) + wxString::FromUTF8(e.what()), text(app_startup_failure));
         return false;
      }
      Session::set_window_maker(this);
      if(start_error.length() != 0)
      {
         show_error(text(app_command_line_error) + wxString::FromUTF8(start_error.c_str()), text(app_startup_failure));
         return false;
      }
      try
      {
         Session const session(Qel::get_command_line());
         // The station is written before the guard starts, so that it is already in the file when
         // an instance reads it. Without a station nothing is written, and a first instance simply
         // stays windowless.
         if(session.get_station().length() != 0)
         {
            std::ostringstream line;
            session.format_command_line(line);
            SessionsFile(services.config->get_sessions_file()).append(line.str().c_str());
         }
         guard.bind(new Qel::Win32::AppExcluder(this, ""));
         guard->start();
         if(!guard->get_first_instance())
         {
            // handed over: the running instance opens the station
            start_exit_code = 0;
            return false;
         }
         (new Qel::Win32::AppExcluder::comm_event_signalled(this))->post();
      }
      catch(std::exception const &e)
      {
         show_error(text(app_command_line_error) + wxString::FromUTF8(e.what()), text(app_startup_failure));
         return false;
      }
      try
      {
         frame = new MyFrame;
         SetTopWindow(frame);
      }
      catch(std::exception const &e)
      {
         show_error(wxString::FromUTF8(e.what()), text(app_zarvel_graph_error));
         return false;
      }
      // a logout or a kill ends the program as closing its windows does
      try
      {
         signal_exit = std::make_unique<platform::SignalExit>([] { end_at_signal(); });
      }
      catch(std::exception const &e)
      {
         // the program runs as well without: only a logout ends it harder
         Qel::trace("no ending on signals: %s", e.what());
      }
      load_library(Qel::Prydon::LibraryManager::default_library_path());
      start_exit_code.reset();
      return true;
   }

   void MyApp::on_comm_event(Qel::SharedPtr<Qel::Event> &event)
   {
      // receive passes every event on to here, so other types are dropped.
      if(event->get_type() != Qel::Win32::AppExcluder::comm_event_signalled::event_id)
         return;
      auto &services = AppServices::get();
      // OnExit empties the settings, and without them there is no path to read from.
      if(services.config.get_rep() == nullptr)
         return;
      services.sessions.take_sessions_file(SessionsFile(services.config->get_sessions_file()));
   }

   // The toolkit calls this while the exception is being handled, which the rethrow in
   // report_current_exception relies on. Its result is true, which keeps the main loop running.
   bool MyApp::OnExceptionInMainLoop()
   { return report_current_exception("event handler"); }

   SessionWindow *MyApp::show_session(Session &session)
   {
      // The constructor already starts the connection; Show only makes the window visible.
      auto *const dialog = new DlgSession(&session);
      dialog->Show();
      return dialog;
   }

   // Also runs after a start that stopped halfway, so each step must cope with members that were
   // never set.
   int MyApp::OnExit()
   {
      auto &services = AppServices::get();
      Session::set_window_maker(nullptr);
      signal_exit.reset();
      guard = Qel::SharedPtr<Qel::Win32::AppExcluder>();
      sockets.reset();
      // written here, where a failure can still be told
      if(services.config.get_rep() != nullptr && !services.ending_on_signal && services.config->get_changed()
         && !services.config->save_sessions())
         report_failure("settings", Qel::MsgExcept(services.config->get_save_problem().c_str()));
      services.config = decltype(services.config)();
      // The shared pointer is cleared before the printer it points to goes, and the printer before
      // the wxHtmlEasyPrinting it refers to.
      services.printing = nullptr;
      printer.reset();
      delete printing;
      printing = nullptr;
      services.exit_main_loop = nullptr;
      // Reverse of the order in start_up: the pump has to outlast the dispatcher.
      dispatch.reset();
      pump.reset();
      wxApp::OnExit();
      return 0;
   }
}
