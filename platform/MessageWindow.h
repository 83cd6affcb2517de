#ifndef PLATFORM_MESSAGEWINDOW_H
#define PLATFORM_MESSAGEWINDOW_H

#include <cstdint>
#include <string>
#include <string_view>

namespace platform
{
   // Hidden message windows in place of the Windows ones: a window belongs to
   // the thread that created it, has a class whose procedure receives its
   // messages, a text and one word of user data. Messages posted to it from
   // any thread go to its thread's MessageLoop and reach the procedure when
   // that thread pumps. Handles are never reused, so a stale handle is simply
   // "not a window".
   enum class WindowHandle : std::uintptr_t { none = 0 };

   using WindowProc = std::intptr_t (*)(
      WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

   struct Message
   {
      WindowHandle window;
      std::uint32_t message;
      std::uintptr_t wparam;
      std::intptr_t lparam;
   };

   // Numbers from here up are handed out by register_window_message.
   constexpr std::uint32_t first_registered_message = 0xC000;

   // All of these are safe to call from any thread.

   // False when a class of that name exists already or the procedure is null.
   bool register_window_class(std::string_view class_name, WindowProc proc);

   // False when there is no such class or windows of it still exist.
   bool unregister_window_class(std::string_view class_name);

   // A new window of the class, owned by the calling thread; none when the
   // class is not registered.
   WindowHandle create_window(std::string_view class_name, std::string_view text);

   // Messages still queued for the window are dropped. False when it is not a window.
   bool destroy_window(WindowHandle window);

   bool is_window(WindowHandle window);

   // Gives one window a procedure of its own in place of its class's (null
   // is refused); returns the previous one, null when it is not a window.
   WindowProc set_window_proc(WindowHandle window, WindowProc proc);

   // Both return 0 when the handle is not a window; set returns the previous value.
   std::uintptr_t set_window_user_data(WindowHandle window, std::uintptr_t data);
   std::uintptr_t window_user_data(WindowHandle window);

   // Empty when the handle is not a window.
   std::string window_class_name(WindowHandle window);
   std::string window_text(WindowHandle window);

   // The id of the owning thread (platform::current_thread_id), 0 when not a window.
   std::uint32_t window_thread_id(WindowHandle window);

   // Queues the message for the window's thread. False when it is not a window.
   bool post_message(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

   // Calls the window's procedure at once on the calling thread (meant for the
   // owning thread); 0 when it is not a window. Exceptions pass through.
   std::intptr_t send_message(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

   // What a procedure returns for a message it does not handle.
   std::intptr_t default_window_proc(
      WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) noexcept;

   // One process-wide number per name (letters compared without case), from
   // first_registered_message up; 0 for an empty name or when the range is used up.
   std::uint32_t register_window_message(std::string_view name);

   // Asks the message loop of that thread to end; false when the thread has none.
   bool post_quit_message(std::uint32_t thread_id, int exit_code);

   // Hands a message taken from a queue to its window's procedure; a message
   // for a window destroyed meanwhile is dropped. Exceptions pass through.
   void dispatch_message(Message const &message);
}

#endif
