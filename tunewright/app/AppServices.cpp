#include "tunewright/app/AppServices.h"

#include "tunewright/session/StartCommand.h"

#include "settings/model/LibraryManager.h"

#include <wx/msgdlg.h>

#include <exception>

namespace Tunewright
{
   AppServices &AppServices::get()
   {
      static AppServices services;
      return services;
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
         services.library = decltype(services.library)();
         auto const text = [](std::uint32_t id) { return wxString::FromUTF8(app_strings().get_string(id).c_str()); };
         wxMessageDialog box(nullptr,
            text(app_library_error) + "\"" + wxString::FromUTF8(e.what()) + "\"\n\n" + text(app_library_error_2),
            text(app_library_error_title), wxOK | wxICON_ERROR);
         run_modal(runner, box);
      }
   }
}
