#ifndef PLOTWELL_APP_WX_TESTS_GUI_SETUPANSWERS_H
#define PLOTWELL_APP_WX_TESTS_GUI_SETUPANSWERS_H

#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/WindroseSelectorForm.h"

#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>

namespace mainform_tests
{
   // A graph's set-up dialog answered with OK once it shows, as it offers
   // itself; false for a dialog of another kind.
   inline bool AnswerSetupWithOk(wxDialog &shown)
   {
      testsupport::pump_wx_until([&] { return shown.IsShownOnScreen(); });
      if(auto *const selector = dynamic_cast<Plotwell::TWindroseSelectorForm *>(&shown))
         selector->OkButtonClick();
      else if(auto *const setup = dynamic_cast<Plotwell::TProcessSelectorForm *>(&shown))
         testsupport::click(setup->OkButton);
      else
         return false;
      return true;
   }
}

#endif
