#ifndef PLOTWELL_DATAFILES_WX_TESTS_GUI_DATAFILESHOTS_H
#define PLOTWELL_DATAFILES_WX_TESTS_GUI_DATAFILESHOTS_H

#include "testsupport/wx/WxTestApp.h"

#include <wx/window.h>

#include <chrono>
#include <string>

namespace datafile_shots
{
   // Repaints the window and leaves what it shows for a person to look at.
   // The desktop animates a radio button's check: the picture waits for its
   // end (the tests assert on the state, never on the picture).
   inline void save_shot(wxWindow &window, std::string const &name)
   {
      window.Refresh();
      window.Update();
      testsupport::pump_wx_until([] { return false; }, std::chrono::milliseconds(400));
      testsupport::save_picture(window, DATAFILES_SCREENSHOT_DIR, name);
   }
}

#endif
