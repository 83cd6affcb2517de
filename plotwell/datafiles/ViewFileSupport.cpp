#include "plotwell/datafiles/ViewFileSupport.h"

namespace Plotwell
{
   namespace
   {
      IntfPtr<iViewController> &controller_slot()
      {
         static IntfPtr<iViewController> controller;
         return controller;
      }
   }

   iViewController *ViewControl() noexcept
   {
      return controller_slot().get();
   }

   void SetViewControl(iViewController *controller) noexcept
   {
      controller_slot() = IntfPtr<iViewController>(controller);
   }
}
