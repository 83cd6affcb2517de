#include "messaging/DispatchServices.h"

#include "messaging/Event.h"
#include "messaging/MessageWindow.h"
#include "messaging/Win32Dispatch.h"

#include "core/Trace.h"

#include <exception>

namespace Qel
{
   DispatchServices::DispatchServices()
   {
      MessageWindow::initialise(nullptr, "Qel::MessageWindow::DefClassName");
      try
      {
         Event::set_dispatcher(new Win32Dispatch(true));
      }
      catch(...)
      {
         MessageWindow::uninitialise();
         throw;
      }
   }

   DispatchServices::~DispatchServices()
   {
      try
      {
         Event::set_dispatcher(nullptr);
         MessageWindow::uninitialise();
      }
      catch(std::exception const &e)
      {
         // the program is ending and its windows are gone: a trace is all that is left
         Qel::trace("shut-down: %s", e.what());
      }
   }
}
