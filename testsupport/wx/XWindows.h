#ifndef TESTSUPPORT_WX_XWINDOWS_H
#define TESTSUPPORT_WX_XWINDOWS_H

// For display tests that link X11 and look at another program's windows.
// Xlib's short macro names are taken back at the end, as they stood before
// (a file that wants them includes Xlib before this header).

#pragma push_macro("None")
#pragma push_macro("Bool")
#pragma push_macro("Status")
#pragma push_macro("True")
#pragma push_macro("False")
#pragma push_macro("Always")
#pragma push_macro("Success")
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <string>

namespace testsupport
{
   // The window below root whose title begins with the text, 0 when none.
   inline Window find_window(Display *display, Window root, std::string const &title)
   {
      Window parent_return = 0;
      Window root_return = 0;
      Window *children = nullptr;
      unsigned count = 0;
      if(!XQueryTree(display, root, &root_return, &parent_return, &children, &count))
         return 0;
      Window rtn = 0;
      for(unsigned i = 0; i < count && rtn == 0; ++i)
      {
         char *name = nullptr;
         if(XFetchName(display, children[i], &name) && name != nullptr)
         {
            if(std::string(name).rfind(title, 0) == 0)
               rtn = children[i];
            XFree(name);
         }
         if(rtn == 0)
            rtn = find_window(display, children[i], title);
      }
      if(children != nullptr)
         XFree(children);
      return rtn;
   }

   // What the window manager sends when the user closes a window.
   inline void ask_to_close(Display *display, Window window)
   {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
      XFlush(display);
   }
}

#undef None
#pragma pop_macro("None")
#undef Bool
#pragma pop_macro("Bool")
#undef Status
#pragma pop_macro("Status")
#undef True
#pragma pop_macro("True")
#undef False
#pragma pop_macro("False")
#undef Always
#pragma pop_macro("Always")
#undef Success
#pragma pop_macro("Success")

#endif
