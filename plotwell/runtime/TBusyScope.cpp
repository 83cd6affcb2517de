#include "plotwell/runtime/TBusyScope.h"

#include "plotwell/runtime/Trace.h"

#include <exception>
#include <string>

namespace Plotwell
{
   namespace
   {
      iBusyHandler *busy_handler = nullptr;
   }

   iBusyHandler *SetBusyHandler(iBusyHandler *handler) noexcept
   {
      iBusyHandler *const before = busy_handler;
      busy_handler = handler;
      return before;
   }

   iBusyHandler *BusyHandler() noexcept
   {
      return busy_handler;
   }

   // The handler of the begin hears the end, even when another is installed
   // in between.
   TBusyScope::TBusyScope(std::string const &text, std::int64_t total_):
      handler(busy_handler),
      total(total_ > 0 ? total_ : 0)
   {
      if(handler != nullptr)
         handler->BusyBegin(text, total);
   }

   TBusyScope::~TBusyScope()
   {
      if(handler == nullptr)
         return;
      try
      {
         handler->BusyEnd();
      }
      catch(std::exception const &e)
      {
         // A destructor that runs while an exception leaves must not throw.
         trace(std::string("Busy end failed: ") + e.what());
      }
      catch(...)
      {
         trace("Busy end failed");
      }
   }

   void TBusyScope::Step(std::int64_t done)
   {
      if(total > 0 && done > total)
         done = total;
      if(handler == nullptr || done <= reported)
         return;
      reported = done;
      handler->BusyStep(done);
   }

   void TBusyScope::AllowCancel()
   {
      if(handler != nullptr)
         handler->BusyCancellable();
   }

   bool TBusyScope::Cancelled() const
   {
      return handler != nullptr && handler->BusyCancelled();
   }

   TBusyPause::TBusyPause(): handler(busy_handler)
   {
      if(handler != nullptr)
         handler->BusyPause();
   }

   TBusyPause::~TBusyPause()
   {
      if(handler == nullptr)
         return;
      try
      {
         handler->BusyResume();
      }
      catch(std::exception const &e)
      {
         trace(std::string("Busy resume failed: ") + e.what());
      }
   }
}
