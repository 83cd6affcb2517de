#ifndef SETTINGS_PANEL_TESTS_GUI_WINDOWPICTURE_H
#define SETTINGS_PANEL_TESTS_GUI_WINDOWPICTURE_H

// What a window shows, as a PNG file, for a look by eye.

#include "testsupport/wx/WxTestApp.h"

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/window.h>

#include <cstdlib>
#include <filesystem>

namespace window_picture
{
   // Draws the window's client area into the file; when the environment
   // variable is set, the file is copied to the name it holds. False when
   // the file could not be written.
   inline bool save_png(wxWindow *window, std::filesystem::path const &file, char const *copy_variable)
   {
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      if(!testsupport::client_picture(*window).SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG))
         return false;
      if(char const *copy = std::getenv(copy_variable))
         std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
      return true;
   }
}

#endif
