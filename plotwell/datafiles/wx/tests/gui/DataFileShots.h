#ifndef PLOTWELL_DATAFILES_WX_TESTS_GUI_DATAFILESHOTS_H
#define PLOTWELL_DATAFILES_WX_TESTS_GUI_DATAFILESHOTS_H

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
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
      if(!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
         wxImage::AddHandler(new wxPNGHandler);
      std::filesystem::create_directories(DATAFILES_SCREENSHOT_DIR);
      EXPECT_TRUE(testsupport::client_picture(window).SaveFile(
         std::string(DATAFILES_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
   }
}

#endif
