#ifndef PLOTWELL_RUNTIME_WINDOWMESSAGES_H
#define PLOTWELL_RUNTIME_WINDOWMESSAGES_H

#include "platform/MessageWindow.h"

#include <cstdint>
#include <string_view>

namespace Plotwell
{
   // The window message numbers the viewer's hidden windows answer, as the
   // platform it was made for numbers them.
   constexpr std::uint32_t WM_TIMER = 275;
   constexpr std::uint32_t WM_USER = 1024;

   // A hidden window of the calling thread, of a class of its own whose
   // procedure finds owner in the window's user data. Raises
   // std::runtime_error when the window cannot be made.
   platform::WindowHandle CreateHiddenWindow(std::string_view class_name, platform::WindowProc proc, void *owner);
   // The window and its class go; messages still queued for it are dropped.
   void DestroyHiddenWindow(platform::WindowHandle window, std::string_view class_name) noexcept;
   // The owner given at creation; none for a window no longer there.
   template <class Owner>
   Owner *HiddenWindowOwner(platform::WindowHandle window) noexcept
   {
      return reinterpret_cast<Owner *>(platform::window_user_data(window));
   }
}

#endif
