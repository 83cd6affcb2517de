#ifndef TUNEWRIGHT_APP_REPORTFAILURE_H
#define TUNEWRIGHT_APP_REPORTFAILURE_H

#include "settings/panel/ModalRunner.h"

#include <exception>

namespace Tunewright
{
   // The one place a failure that reached a boundary of the program is told:
   // a trace line naming where it was caught, then the failure's text in the
   // error box the program shows its own errors in ("Zarvel Graph Error"),
   // through the runner. GUI thread only.
   void report_failure(char const *where, std::exception const &error, ModalRunner const &runner = ModalRunner());
   // The same for something thrown that is no std::exception.
   void report_failure(char const *where, ModalRunner const &runner = ModalRunner());

   // Reports the exception being handled (call it from a catch); true: the
   // program goes on, as after any failure it reports.
   bool report_current_exception(char const *where, ModalRunner const &runner = ModalRunner());
}

#endif
