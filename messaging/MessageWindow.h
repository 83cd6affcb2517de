#ifndef MESSAGING_MESSAGEWINDOW_H
#define MESSAGING_MESSAGEWINDOW_H

#include "messaging/InstanceValidator.h"

#include "core/OsException.h"
#include "platform/MessageWindow.h"

#include <cstdint>
#include <exception>

namespace Qel
{
   // A hidden window of the one process-wide class, whose procedure forwards
   // every message to the object that owns the window. The socket connection
   // and the dispatcher are built on it. Made, used and destroyed on the GUI
   // thread; post may be called from any thread.
   class MessageWindow: public InstanceValidator
   {
   public:
      class ExcNotInitialised: public std::exception
      {
      public:
         char const *what() const noexcept override { return "Qel::MessageWindow not initialised"; }
      };

      class ExcPostFailed: public std::exception
      {
      public:
         char const *what() const noexcept override { return "Qel::MessageWindow post failed"; }
      };

      class ExcCreateFailed: public Win32::OsException
      {
      public:
         ExcCreateFailed(): OsException(0u, "QelMessageWindow creation failed") {}
      };

      // Registers the window class once per process; the module handle is
      // kept for the record only. Throws OsException
      // "Qel::MessageWindow::initialise() failed".
      static void initialise(void *module_instance, char const *class_name);

      // Throws OsException "Qel::MessageWindow::uninitialise() failed" while
      // windows of the class still exist.
      static void uninitialise();

      static bool is_initialised();

      explicit MessageWindow(char const *window_text);
      MessageWindow(MessageWindow const &) = delete;
      MessageWindow &operator=(MessageWindow const &) = delete;
      ~MessageWindow() override;

      // Queues a message for this window. Throws ExcNotInitialised when the
      // class is gone or the window is, ExcPostFailed when it cannot be queued.
      void post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

      platform::WindowHandle get_window_handle() const noexcept { return window_handle; }

      virtual std::intptr_t on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

   private:
      platform::WindowHandle window_handle;
   };

   // The procedure of the class. Every exception that leaves a window's
   // on_message appends a report block to the report file and is then thrown
   // on to the loop that pumped the message.
   std::intptr_t MessageWindowWndProc(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
}

#endif
