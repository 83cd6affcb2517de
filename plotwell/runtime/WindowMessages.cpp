/*
 * Pairs the making and removal of a window class with its window, and stores the owner in the
 * window's user data, where HiddenWindowOwner finds it.
 */
#include "plotwell/runtime/WindowMessages.h"

#include <stdexcept>
#include <string>

namespace Plotwell
{
   platform::WindowHandle CreateHiddenWindow(std::string_view class_name, platform::WindowProc proc, void *owner)
   {
      platform::register_window_class(class_name, proc);
      platform::WindowHandle const window = platform::create_window(class_name, "");
      if(window == platform::WindowHandle::none)
         throw std::runtime_error("cannot create the hidden window " + std::string(class_name));
      // The owner is stored only once the window exists, so a procedure called during
      // create_window cannot find it yet.
      platform::set_window_user_data(window, reinterpret_cast<std::uintptr_t>(owner));
      return window;
   }

   void DestroyHiddenWindow(platform::WindowHandle window, std::string_view class_name) noexcept
   {
      platform::destroy_window(window);
      platform::unregister_window_class(class_name);
   }
}
