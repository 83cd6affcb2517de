#ifndef PLOTWELL_WIDGETS_WX_TESTS_GUI_EDITWIDGETSSHOTS_H
#define PLOTWELL_WIDGETS_WX_TESTS_GUI_EDITWIDGETSSHOTS_H

#include "testsupport/wx/WxTestApp.h"

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <filesystem>
#include <memory>
#include <string>

namespace edit_widgets
{
   // Shows the frame and waits until it is on the screen.
   inline void show(wxWindow &frame)
   {
      frame.Show();
      testsupport::pump_wx_until([&] { return frame.IsShownOnScreen(); });
      testsupport::pump_wx();
   }

   // Repaints the window and leaves what it shows for a person to look at.
   inline void save_shot(wxWindow &window, std::string const &name)
   {
      testsupport::save_picture(window, WIDGETS_SCREENSHOT_DIR, name);
   }

   // A shown frame with an edit and an up-down of the given kind beside it.
   template <class UpDown>
   struct EditWithUpDown
   {
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame{new wxFrame(nullptr, wxID_ANY, "Up-down")};
      wxPanel *panel = new wxPanel(frame.get());
      wxTextCtrl *edit = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1));
      UpDown *upDown = new UpDown(panel);

      EditWithUpDown()
      {
         auto *row = new wxBoxSizer(wxHORIZONTAL);
         row->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
         row->Add(upDown, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
         panel->SetSizerAndFit(row);
         frame->SetClientSize(panel->GetBestSize());
         upDown->Arrows()->SetAutoRepeat(false);
         show(*frame);
      }

      // A click on an arrow as the user makes it, through the window system.
      void Click(bool up)
      {
         wxUIActionSimulator mouse;
         auto *arrows = upDown->Arrows();
         mouse.MouseMove(arrows->ClientToScreen(arrows->ArrowPoint(up)));
         testsupport::pump_wx();
         mouse.MouseClick();
      }
   };
}

#endif
