/*
 * Keeps the one services object that the session windows share and provides the actions that work
 * on it as a whole: finding the help page, ending the program at a signal and loading the library.
 * The ending relies on the windows' own close handling to empty the session table and stop the
 * main loop.
 */
#include "tunewright/app/AppServices.h"

#include <iostream>

#include "tunewright/app/DlgSession.h"
#include "tunewright/session/StartCommand.h"

#include "core/FileUtils.h"
#include "settings/model/LibraryManager.h"
#include "settings/panel/ModalCounter.h"

#include <wx/msgdlg.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <vector>

namespace Tunewright
{
   AppServices &AppServices::get()
   {
      static AppServices services;
      return services;
   }

   Qel::StrAsc AppServices::get_help_file() const
   {
      if(help_file.length() != 0)
         return help_file;
      Qel::StrAsc path;
      Qel::get_program_path(path);
      path += "/tunewright.html";
      return path;
   }

   void end_at_signal()
   {
      auto &services = AppServices::get();
      services.ending_on_signal = true;
      // A failed write is only reported on the error stream; the ending goes on regardless.
      if(services.config.get_rep() != nullptr && services.config->get_changed() && !services.config->save_sessions())
         std::cerr << services.config->get_save_problem() << std::endl;
      // _Exit runs no destructors or exit handlers, so the settings have to be written before this
      // point.
      if(ModalCounter::is_any_open())
         std::_Exit(0);
      // Gathered first, because closing windows may change wxTopLevelWindows during the walk.
      std::vector<DlgSession *> windows;
      for(auto *window: wxTopLevelWindows)
         if(auto *dialog = dynamic_cast<DlgSession *>(window); dialog != nullptr && !dialog->IsBeingDeleted())
            windows.push_back(dialog);
      // A forced close cannot be vetoed, so on_close_event skips its question about unsaved
      // changes.
      for(auto *dialog: windows)
         dialog->Close(true);
      // the last window's close ends the loop; a first instance without a
      // window ends here
      if(windows.empty() && services.exit_main_loop)
         services.exit_main_loop();
   }

   void load_library(Qel::StrAsc const &path, ModalRunner const &runner)
   {
      auto &services = AppServices::get();
      try
      {
         services.library.bind(new Qel::Prydon::LibraryManager(path));
      }
      catch(std::exception const &e)
      {
         // When the constructor throws, bind is not reached, and a library from an earlier call
         // would otherwise stay in place.
         services.library = decltype(services.library)();
         auto const text = [](std::uint32_t id) { return wxString::FromUTF8(app_strings().get_string(id).c_str()); };
         wxMessageDialog box(nullptr,
            text(app_library_error) + "\"" + wxString::FromUTF8(e.what()) + "\"\n\n" + text(app_library_error_2),
            text(app_library_error_title), wxOK | wxICON_ERROR);
         // Counts the box as open while it runs, so that end_at_signal exits the process instead
         // of closing windows under it.
         ModalCounter const counter;
         run_modal(runner, box);
      }
   }
}
