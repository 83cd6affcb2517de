/*
 * Brings the program up, keeps it running past failed handlers and takes it down again with its
 * settings written. The command line is checked first, before the toolkit starts; OnInit then
 * builds the message pump, the dispatcher, the login store, the settings, the frame and the
 * settings library in that order, as later ones use earlier ones. What the rest of the program
 * needs is put in AppServices. The end comes by OnExit, by the exit timer or by a signal, and each
 * of these paths sees to the settings itself.
 */
#include "zarvelgraph/app/MyApp.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/FailureReport.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/logic/RememberLogin.h"

#include "messaging/Event.h"
#include "platform/DataProtection.h"
#include "platform/wx/ModalUnwind.h"
#include "platform/wx/SignalExit.h"
#include "platform/wx/WxMessagePump.h"
#include "settings/model/LibraryManager.h"
#include "settings/panel/ModalCounter.h"

#include "core/FileUtils.h"
#include "core/LgrDate.h"
#include "core/LocalStringLoader.h"
#include "core/RegistryManager.h"
#include "core/StrUni.h"
#include "core/OsException.h"
#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/image.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace ZarvelGraph
{
   namespace
   {
      // The forced close gives the frame no veto. With no frame, ending the main loop is what is
      // left to do.
      void close_frame()
      {
         if(MyFrame *const frame = AppServices::get().frame; frame != nullptr)
            frame->Close(true);
         else if(wxTheApp != nullptr)
            wxTheApp->ExitMainLoop();
      }

      Qel::LocalStringLoader::default_type const app_rows[] = {
         {1, "Socket initialization error = ", "socket_init_error", 0},
         {2, "ZarvelGraph Startup Failure", "startup_failure", 0},
         {3, "Zarvel Graph Error", "zarvel_graph_error", 0},
         {4, "There was a critical error reading the settings library:\n\n", "prydon_error1", 0},
         {5, "Zarvel settings will not be displayed.", "prydon_error2", 0},
         {6, "Zarvel Settings Library Read Error", "prydon_error_title", 0},
         {7, "Command Line parsing error", "command_line_error", 0},
         {8, "Unknown failure", "unknown_failure", 0},
         {0, nullptr, nullptr, 0}};
      Qel::LocalStringLoader const app_strings(product_name, strings_version, "MyApp", app_rows);

      wxString text(std::uint32_t id)
      { return make_wxString(app_strings.get_string(id)); }

      // The box has no parent, so it can be shown before the frame exists.
      void show_error(wxString const &message, wxString const &caption)
      {
         wxMessageBox(message, caption, wxOK | wxICON_ERROR, nullptr);
      }

      // Traces before it shows the box, so the failure is recorded even if the box throws. The
      // counter marks the box as open for the signal handler set up in OnInit, which acts
      // differently while one is.
      void show_failure(char const *where, char const *what) noexcept
      {
         Qel::trace("ZarvelGraph: failure in %s: %s", where, what);
         try
         {
            ModalCounter counter;
            show_error(wxString::FromUTF8(what), text(3));
         }
         catch(...)
         {
            // not even the box could be shown: the trace line is all there is
         }
      }
   }

   void report_failure(char const *where, std::exception const &error) noexcept
   {
      show_failure(where, Qel::readable_error(error).c_str());
   }

   // Looking up the text can itself throw, and an exception leaving a noexcept function would end
   // the program; the bare trace line is the fallback.
   void report_failure(char const *where) noexcept
   {
      try
      {
         show_failure(where, app_strings.get_string(8).c_str());
      }
      catch(...)
      {
         Qel::trace("ZarvelGraph: failure in %s", where);
      }
   }

   void trace_failure(char const *where, std::exception const &error) noexcept
   {
      Qel::trace("ZarvelGraph: failure in %s: %s", where, error.what());
   }

   bool MyApp::OnExceptionInMainLoop()
   {
      // told, and the program goes on: one failed handler must not end the
      // view of the network
      try
      {
         // The toolkit calls this from inside its own catch block, so a bare throw raises the same
         // exception again and the handlers below can sort it by type.
         throw;
      }
      catch(std::exception &e)
      {
         report_failure("the main loop", e);
      }
      catch(...)
      {
         report_failure("the main loop");
      }
      return true;
   }

   MyApp::MyApp():
      exit_timer_id(0)
   {
      AppServices::get().timer.bind(new OneShot);
      // The callback holds this object's address, so the destructor clears it before anything
      // else.
      AppServices::get().frame_gone = [this] { arm_exit_timer(); };
   }

   // The toolkit does not call OnExit when OnInit has returned false, so the services are released
   // here as well. After a normal exit they are already empty and this changes nothing.
   MyApp::~MyApp()
   {
      auto &services = AppServices::get();
      services.frame_gone = nullptr;
      services.library = decltype(services.library)();
      services.timer = decltype(services.timer)();
      services.config = decltype(services.config)();
   }

   MyApp *MyApp::get()
   {
      return dynamic_cast<MyApp *>(wxApp::GetInstance());
   }

   // A bad command line is reported ahead of everything else and returns 1, help returns 0, and
   // writing the strings returns 0 or, when it throws, 1. An empty result means that the toolkit
   // is to be started.
   std::optional<int> MyApp::run_before_gui(char const *command_line)
   {
      // the password of the command line or of the login store is held from here
      platform::keep_out_of_core_dumps();
      auto const options = StartOptions::parse(command_line);
      if(options.error.length() != 0)
      {
         std::cerr << app_strings.get_string(7) << options.error << "\n"
                   << "zarvelgraph --help lists the options.\n";
         return 1;
      }
      if(options.help)
      {
         write_usage(std::cout);
         return 0;
      }
      if(options.write_strings)
      {
         try
         {
            Qel::LocalStringLoader::write_default_strings(options.strings_dir, false);
         }
         catch(std::exception &e)
         {
            std::cerr << "zarvelgraph: " << e.what() << "\n";
            return 1;
         }
         return 0;
      }
      return std::nullopt;
   }

   bool MyApp::OnInit()
   {
      wxInitAllImageHandlers();
      auto &services = AppServices::get();
      try
      {
         // the toolkit's loop pumps the message windows from before the
         // dispatcher exists until the loop has ended
         pump = std::make_unique<platform::WxMessagePump>();
         dispatch = std::make_unique<Qel::DispatchServices>();
      }
      catch(std::exception &e)
      {
         show_error(text(1) + wxString::FromUTF8(Qel::readable_error(e).c_str()), text(2));
         return false;
      }
      Qel::LgrDate::system_clock_mode = 2;
      logins.bind(new Qel::LoginManager("Tidewell", "4.2"));
      // run_before_gui keeps nothing of what it parsed, so the options are read a second time
      // here.
      auto const options = StartOptions::parse(Qel::get_command_line());
      if(options.error.length() != 0)
      {
         show_error(text(7) + make_wxString(options.error), text(2));
         return false;
      }
      if(options.write_strings)
         return false;
      logins->load();
      Qel::StrAsc not_remembered;
      // The login is added after the store has been loaded. A refusal is kept until the frame
      // exists, since only then is there a log to show it in.
      if(options.login_given)
      {
         not_remembered = remember_login(
            *logins, options.server, Qel::StrUni(options.user_name), Qel::StrUni(options.password), true, true);
         if(not_remembered.length() != 0)
            std::cerr << not_remembered << std::endl;
      }
      try
      {
         Qel::SharedPtr<Qel::Win32::RegistryManager> registry(
            new Qel::Win32::RegistryManager(product_name, strings_version));
         // The settings are bound before the frame is made: its position and size come from them,
         // and the canvas looks them up through AppServices.
         services.config.bind(new AppConfig(registry, logins));
         AppConfig &config = *services.config;
         services.frame = new MyFrame(logins, program_title, wxPoint(config.xpos, config.ypos),
            wxSize(config.width, config.height), wxDEFAULT_FRAME_STYLE | 0x00010000);
      }
      catch(std::exception &e)
      {
         show_error(wxString::FromUTF8(Qel::readable_error(e).c_str()), text(3));
         return false;
      }
      if(not_remembered.length() != 0)
         services.frame->add_log(make_wxString(not_remembered));
      if(services.config->maximized)
         services.frame->Maximize(true);
      services.frame->Show(true);
      // a logout or a kill closes the frame by force: no question about
      // device settings, which nobody may be there to answer
      try
      {
         // Without an open message box the close is handed to close_after_modal_loops, and the
         // program ends through its normal path. With one open the process ends on the spot; _Exit
         // runs no destructors, so the settings have to be saved by hand first.
         signal_exit = std::make_unique<platform::SignalExit>([] {
            // a message box the toolkit runs without its loop cannot be
            // ended from here: the settings are written and the process ends
            if(ModalCounter::is_any_open())
            {
               auto &services = AppServices::get();
               if(services.frame != nullptr)
                  services.frame->save_settings();
               if(services.config.get_rep() != nullptr && !services.config->save())
                  std::cerr << services.config->save_problem << std::endl;
               std::_Exit(0);
            }
            platform::close_after_modal_loops(close_frame);
         });
      }
      catch(std::exception &e)
      {
         // the program runs as well without: only a logout ends it harder
         trace_failure("the signal handler's start", e);
      }
      // A library that cannot be read is not fatal: the user is told, the pointer is left empty
      // and the program starts without it.
      try
      {
         services.library.bind(
            new Qel::Prydon::LibraryManager(Qel::Prydon::LibraryManager::default_library_path()));
      }
      catch(std::exception &e)
      {
         show_error(text(4) + "\"" + wxString::FromUTF8(Qel::readable_error(e).c_str()) + "\"\n\n" + text(5), text(6));
         services.library = decltype(services.library)();
      }
      return true;
   }

   // The signal handler goes first, as its callback reads the frame and the settings that are
   // released next. The pump goes last, after the dispatcher whose message windows it serves.
   int MyApp::OnExit()
   {
      signal_exit.reset();
      finish_services();
      pump.reset();
      return wxApp::OnExit();
   }

   // Only the pointer to the frame is cleared here; the frame is not deleted. Each service is
   // released by assigning an empty pointer, so a second call does no harm.
   void MyApp::finish_services()
   {
      auto &services = AppServices::get();
      services.frame = nullptr;
      services.timer = decltype(services.timer)();
      // the last holder writes the settings when they changed
      services.config = decltype(services.config)();
      services.library = decltype(services.library)();
      dispatch.reset();
   }

   void MyApp::arm_exit_timer()
   {
      auto &timer = AppServices::get().timer;
      exit_timer_id = timer->arm(this, 1000);
   }

   // An id of 0 means that no timer is armed. Without that test it would match the idle
   // exit_timer_id and end the program.
   void MyApp::onOneShotFired(std::uint32_t id)
   {
      if(id == 0 || id != exit_timer_id)
         return;
      exit_timer_id = 0;
      // from inside the loop that failed to end: the settings are written,
      // then the process ends without unwinding the toolkit under it
      finish_services();
      // _Exit need not flush the C streams, so buffered output is written out first.
      std::fflush(nullptr);
      std::_Exit(0);
   }
}
