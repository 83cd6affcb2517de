/*
 * Takes the stay-on-top flag off a form in the constructor and puts it back in the destructor; the
 * stored pointer itself records whether there is anything to put back.
 */
#include "plotwell/graphs/StayOnTopLift.h"

#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iViewController.h"

namespace Plotwell
{
   TStayOnTopLift::TStayOnTopLift(iGraphForm *form)
   {
      iViewController *const controller = ViewControl();
      if(form == nullptr || controller == nullptr || !controller->GetStayOnTop())
         return;
      lifted = form;
      form->SetStayOnTop(false);
   }

   TStayOnTopLift::~TStayOnTopLift()
   {
      if(lifted != nullptr)
         lifted->SetStayOnTop(true);
   }
}
