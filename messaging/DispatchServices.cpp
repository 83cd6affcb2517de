#include "messaging/DispatchServices.h"

#include "messaging/Event.h"
#include "messaging/MessageWindow.h"
#include "messaging/Win32Dispatch.h"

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
      catch(std::exception &)
      { }
   }
}
