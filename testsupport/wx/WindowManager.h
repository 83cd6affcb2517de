#ifndef TESTSUPPORT_WX_WINDOWMANAGER_H
#define TESTSUPPORT_WX_WINDOWMANAGER_H

// For display tests that link X11 themselves: a window manager, and the
// windows of another program found and closed. Xlib's short macro names
// (None, Bool, KeyPress, Button2, ...) would break headers included later: they are taken back
// at the end, as they stood before (a file that wants them includes Xlib
// before this header).

#pragma push_macro("None")
#pragma push_macro("Bool")
#pragma push_macro("Status")
#pragma push_macro("True")
#pragma push_macro("False")
#pragma push_macro("Always")
#pragma push_macro("Success")
#pragma push_macro("KeyPress")
#pragma push_macro("KeyRelease")
#pragma push_macro("Button1")
#pragma push_macro("Button2")
#pragma push_macro("Button3")
#pragma push_macro("Button4")
#pragma push_macro("Button5")
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
   // A window manager on the test's display while it lives: the one there
   // already, or openbox started for the test and ended with it.
   class WindowManager
   {
   public:
      WindowManager()
      {
         using namespace std::chrono_literals;
         Display *const display = XOpenDisplay(nullptr);
         if(display == nullptr)
            return;
         Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
         // The root's check property names the manager's own window, which
         // names itself again. A manager that ended can leave the property on
         // a display that is not reset, naming a window that is gone.
         auto window_named = [&](Window on, Window &named) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char *data = nullptr;
            int const status = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
               &after, &data);
            bool const found = status == Success && data != nullptr && type == XA_WINDOW && format == 32 && count == 1;
            if(found)
               named = *reinterpret_cast<Window *>(data);
            if(data != nullptr)
               XFree(data);
            return found;
         };
         auto managed = [&] {
            Window child = 0;
            if(!window_named(DefaultRootWindow(display), child))
               return false;
            auto const previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
            Window self = 0;
            bool const alive = window_named(child, self) && self == child;
            XSync(display, False);
            XSetErrorHandler(previous);
            return alive;
         };
         if(!managed())
         {
            char program[] = "openbox";
            char *argv[] = {program, nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            if(posix_spawnp(&pid, program, &quiet, nullptr, argv, environ) != 0)
               pid = 0;
            posix_spawn_file_actions_destroy(&quiet);
            // the manager owns the display once it says so on the root window
            for(int round = 0; pid != 0 && round < 10000 && !managed(); ++round)
               std::this_thread::sleep_for(1ms);
         }
         running = managed();
         XCloseDisplay(display);
      }

      ~WindowManager()
      {
         if(pid == 0)
            return;
         kill(pid, SIGTERM);
         int status = 0;
         waitpid(pid, &status, 0);
      }

      WindowManager(WindowManager const &) = delete;
      WindowManager &operator=(WindowManager const &) = delete;

      bool is_running() const { return running; }

   private:
      pid_t pid = 0;
      bool running = false;
   };

   // The process that made the window, by its _NET_WM_PID; 0 when it does not say.
   inline pid_t window_process(Display *display, Window window)
   {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char *data = nullptr;
      pid_t rtn = 0;
      if(XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
            &type, &format, &count, &after, &data) == Success
         && data != nullptr && type == XA_CARDINAL && format == 32 && count == 1)
         rtn = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data));
      if(data != nullptr)
         XFree(data);
      return rtn;
   }

   // The window below root whose title begins with the text, of the
   // process when one is given (a window this process let go of may still
   // be there until its connection is flushed), 0 when none.
   inline Window find_window(Display *display, Window root, std::string const &title, pid_t process = 0)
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
            if(std::string(name).rfind(title, 0) == 0
               && (process == 0 || window_process(display, children[i]) == process))
               rtn = children[i];
            XFree(name);
         }
         if(rtn == 0)
            rtn = find_window(display, children[i], title, process);
      }
      if(children != nullptr)
         XFree(children);
      return rtn;
   }

   // The state the window manager has given the window (WM_STATE: 1
   // normal, 3 iconic), 0 while it manages it not. Only the manager sets
   // it, so it tells what the manager has done; the toolkit's own state can
   // say iconised before the manager has even mapped the window, which then
   // comes back.
   constexpr long managed_normal = 1;
   constexpr long managed_iconic = 3;
   inline long managed_state(Display *display, Window window)
   {
      Atom const property = XInternAtom(display, "WM_STATE", False);
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char *data = nullptr;
      long rtn = 0;
      if(XGetWindowProperty(display, window, property, 0, 2, False, property, &type, &format, &count, &after, &data) ==
            Success
         && data != nullptr && type == property && format == 32 && count >= 1)
         rtn = *reinterpret_cast<long *>(data);
      if(data != nullptr)
         XFree(data);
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
#undef KeyPress
#pragma pop_macro("KeyPress")
#undef KeyRelease
#pragma pop_macro("KeyRelease")
#undef Button1
#pragma pop_macro("Button1")
#undef Button2
#pragma pop_macro("Button2")
#undef Button3
#pragma pop_macro("Button3")
#undef Button4
#pragma pop_macro("Button4")
#undef Button5
#pragma pop_macro("Button5")

#endif
