#include "tunewright/app/ReportFailure.h"

#include "tunewright/session/StartCommand.h"

#include "core/OsException.h"
#include "core/Trace.h"
#include "settings/panel/ModalCounter.h"

#include <wx/msgdlg.h>

namespace Tunewright
{
   namespace
   {
      // Neither strings nor a failed box may throw out of a report: it runs
      // where the exception would otherwise end the program.
      void show(char const *where, char const *text, ModalRunner const &runner) noexcept
      {
         Qel::trace("%s: %s", where, text);
         try
         {
            wxString const caption = wxString::FromUTF8(app_strings().get_string(app_zarvel_graph_error).c_str());
            wxMessageDialog box(nullptr, wxString::FromUTF8(text), caption, wxOK | wxICON_ERROR);
            // a logout meanwhile ends the program instead of closing the
            // windows under the box
            ModalCounter const counter;
            run_modal(runner, box);
         }
         catch(std::exception const &e)
         {
            Qel::trace("%s: the failure could not be shown: %s", where, e.what());
         }
      }
   }

   void report_failure(char const *where, std::exception const &error, ModalRunner const &runner)
   { show(where, Qel::readable_error(error).c_str(), runner); }

   void report_failure(char const *where, ModalRunner const &runner)
   { show(where, "unknown exception", runner); }

   bool report_current_exception(char const *where, ModalRunner const &runner)
   {
      try
      {
         throw;
      }
      catch(std::exception const &e)
      {
         report_failure(where, e, runner);
      }
      catch(...)
      {
         report_failure(where, runner);
      }
      return true;
   }
}
