#include "tunewright/app/KeyboardFocus.h"

#include <wx/toplevel.h>

#include <dlfcn.h>

namespace Tunewright
{
   bool has_keyboard_focus(wxTopLevelWindow &window)
   {
      // GTK's own answer, from the library the toolkit brought into the
      // process: the toolkit's headers do not name it
      using focus_getter = void *(*)(void *);
      static auto const get_focus = reinterpret_cast<focus_getter>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
      if(get_focus == nullptr || window.GetHandle() == nullptr)
         return wxWindow::FindFocus() != nullptr;
      return get_focus(window.GetHandle()) != nullptr;
   }
}
