// The keyboard's focus for the tests that press keys: given through the X
// server itself, so that it does not depend on a window manager's policy.
#include <X11/Xlib.h>

#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "testsupport/wx/WindowManager.h"

#include <wx/utils.h>

#include <unistd.h>

namespace dialog_tests
{
   void activate(wxTopLevelWindow &window)
   {
      testsupport::pump_wx_until([&] { return window.IsShownOnScreen(); });
      Display *const display = XOpenDisplay(nullptr);
      if(display == nullptr)
         return;
      ::Window const x_window = testsupport::find_window(
         display, DefaultRootWindow(display), window.GetTitle().utf8_string(), getpid());
      if(x_window != 0)
      {
         XRaiseWindow(display, x_window);
         XSetInputFocus(display, x_window, RevertToParent, CurrentTime);
         XSync(display, False);
      }
      XCloseDisplay(display);
      testsupport::pump_wx();
   }

   void settle()
   {
      for(int round = 0; round < 5; ++round)
      {
         XSync(wxGetX11Display(), False);
         while(wxTheApp->Pending())
            wxTheApp->Dispatch();
         wxTheApp->ProcessPendingEvents();
         while(wxTheApp->ProcessIdle())
         {
         }
      }
   }
}
