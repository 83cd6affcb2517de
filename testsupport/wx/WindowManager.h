#ifndef TESTSUPPORT_WX_WINDOWMANAGER_H
#define TESTSUPPORT_WX_WINDOWMANAGER_H

// For display tests that link X11 themselves. Xlib's short macro names
// (None, Bool, ...) would break headers included later: they are taken back
// at the end, as they stood before (a file that wants them includes Xlib
// before this header).

#pragma push_macro("None")
#pragma push_macro("Bool")
#pragma push_macro("Status")
#pragma push_macro("True")
#pragma push_macro("False")
#pragma push_macro("Always")
#pragma push_macro("Success")
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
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
