/*
 * Ties platform windows to C++ objects. One window class is registered for the process; each
 * constructor then creates a window of that class and stores the object's address in the window's
 * user data. The window procedure reads the address back, has the InstanceValidator registry
 * confirm it and calls on_message, which by default hands the message to the platform. An
 * exception on the way is written to the report file and thrown on.
 */
#include "messaging/MessageWindow.h"

#include "messaging/ReportFile.h"
#include "platform/Mutex.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace Qel
{
   namespace
   {
      // State of the one window class that the whole process shares. The name outlives
      // uninitialise and is replaced by the next successful entry into initialise.
      struct ClassState
      {
         platform::Mutex lock;
         bool registered QEL_GUARDED_BY(lock) = false;
         void *module_instance QEL_GUARDED_BY(lock) = nullptr;
         std::string class_name QEL_GUARDED_BY(lock);
      };

      // Made on first use and never deleted, so that code running during static destruction can
      // still take the lock.
      ClassState &class_state()
      {
         static ClassState *const rtn = new ClassState;
         return *rtn;
      }

      // At most 255 characters, never cutting a UTF-8 sequence.
      std::string cut_class_name(char const *name)
      {
         std::string rtn(name ? name : "");
         std::size_t chars = 0;
         for(std::size_t i = 0; i < rtn.size(); ++i)
         {
            // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut
            // falls on the first byte of character 256. With 300 two-byte characters that is i =
            // 510, which leaves 255 whole ones.
            if((static_cast<unsigned char>(rtn[i]) & 0xC0) != 0x80 && ++chars > 255)
            {
               rtn.resize(i);
               break;
            }
         }
         return rtn;
      }

      // Follows the window's data only as far as it can be confirmed: the details need a live
      // window, and the object's class name needs an address the registry knows. When no report
      // file opens, nothing is written and the caller still rethrows.
      void write_report(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
      {
         std::FILE *out = open_report_file();
         if(out == nullptr)
            return;
         // The print macros used below take unsigned values; a negative lparam therefore shows as
         // its wrapped unsigned value.
         auto const lp = static_cast<std::uintptr_t>(lparam);
         std::fprintf(out, "////////////////////////////////////////////////////////////\n"
                           "MessageWindowWndProc caught a structured exception\n");
         std::fprintf(out, "  window_handle: %p\n", reinterpret_cast<void *>(static_cast<std::uintptr_t>(window)));
         std::fprintf(out, "  message: %" PRIu32 " (0x%" PRIx32 ")\n", message, message);
         std::fprintf(out, "  wparam: %" PRIuPTR " (0x%" PRIxPTR ")\n", wparam, wparam);
         std::fprintf(out, "  lparam: %" PRIuPTR " (0x%" PRIxPTR ")\n", lp, lp);
         std::fprintf(out, "Window details:\n");
         if(platform::is_window(window))
         {
            std::uintptr_t const user_data = platform::window_user_data(window);
            std::fprintf(out, "  user data: %" PRIuPTR " (0x%" PRIxPTR ")\n", user_data, user_data);
            std::fprintf(out, "  class name: %s\n", platform::window_class_name(window).c_str());
            std::fprintf(out, "  window text: %s\n", platform::window_text(window).c_str());
            if(user_data != 0)
            {
               auto const object = InstanceValidator::checked_cast<MessageWindow>(
                  reinterpret_cast<InstanceValidator *>(user_data));
               if(object != nullptr)
                  std::fprintf(out, "  user data type: %s\n", InstanceValidator::class_name_of(*object).c_str());
               else
                  std::fprintf(out, "  user data is NOT a valid instance of MessageWindow");
            }
         }
         else
            std::fprintf(out, "  window handle is NOT a window\n");
         std::fclose(out);
      }
   }

   void MessageWindow::initialise(void *module_instance, char const *class_name)
   {
      ClassState &s = class_state();
      platform::LockGuard guard(s.lock);
      // A repeated call changes nothing, and its arguments are ignored.
      if(s.registered)
         return;
      s.module_instance = module_instance;
      s.class_name = cut_class_name(class_name);
      s.registered = true;
      if(!platform::register_window_class(s.class_name, MessageWindowWndProc))
      {
         // Taken back so that a later initialise can try again instead of returning early.
         s.registered = false;
         throw Win32::OsException(0u, "Qel::MessageWindow::initialise() failed");
      }
   }

   void MessageWindow::uninitialise()
   {
      ClassState &s = class_state();
      platform::LockGuard guard(s.lock);
      if(!s.registered)
         return;
      // Cleared before the platform call: even when that fails and this throws, is_initialised
      // gives false and no new window can be constructed until the next initialise.
      s.registered = false;
      if(!platform::unregister_window_class(s.class_name))
         throw Win32::OsException(0u, "Qel::MessageWindow::uninitialise() failed");
   }

   bool MessageWindow::is_initialised()
   {
      ClassState &s = class_state();
      platform::LockGuard guard(s.lock);
      return s.registered;
   }

   MessageWindow::MessageWindow(char const *window_text):
      window_handle(platform::WindowHandle::none)
   {
      std::string class_name;
      {
         // The name is copied out so that the lock is released before the window is created.
         ClassState &s = class_state();
         platform::LockGuard guard(s.lock);
         if(!s.registered)
            throw ExcNotInitialised();
         class_name = s.class_name;
      }
      window_handle = platform::create_window(class_name, window_text ? window_text : "");
      if(window_handle == platform::WindowHandle::none)
         throw ExcCreateFailed();
      // The cast to InstanceValidator comes first because the window procedure reads the number
      // back as that type; the base may lie at another address than the whole object. Until this
      // call, a message that finds user data 0 gets the default handling.
      platform::set_window_user_data(
         window_handle, reinterpret_cast<std::uintptr_t>(static_cast<InstanceValidator *>(this)));
   }

   MessageWindow::~MessageWindow()
   {
      // The InstanceValidator base is still registered at this point. A message dispatched to the
      // object during the call would run MessageWindow's own on_message, since the derived parts
      // are already gone.
      platform::destroy_window(window_handle);
   }

   void MessageWindow::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      // A missing class or a dead window gives ExcNotInitialised; ExcPostFailed is left for a
      // message the platform would not accept.
      if(!is_initialised() || !platform::is_window(window_handle))
         throw ExcNotInitialised();
      if(!platform::post_message(window_handle, message, wparam, lparam))
         throw ExcPostFailed();
   }

   std::intptr_t MessageWindow::on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      return platform::default_window_proc(window_handle, message, wparam, lparam);
   }

   std::intptr_t MessageWindowWndProc(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      try
      {
         if(platform::is_window(window))
         {
            if(std::uintptr_t const user_data = platform::window_user_data(window); user_data != 0)
            {
               // The user data is an address that only the registry can vouch for.
               auto const object = InstanceValidator::checked_cast<MessageWindow>(
                  reinterpret_cast<InstanceValidator *>(user_data));
               // Being registered is not enough: the address may since have gone to another
               // MessageWindow, so the object must also own this very window.
               if(object != nullptr && object->get_window_handle() == window)
                  return object->on_message(message, wparam, lparam);
               // User data that names no matching object drops the message with result 0, without
               // the default handling.
               return 0;
            }
         }
         return platform::default_window_proc(window, message, wparam, lparam);
      }
      catch(...)
      {
         write_report(window, message, wparam, lparam);
         // Rethrows the same exception; the report does not count as handling it.
         throw;
      }
   }
}
