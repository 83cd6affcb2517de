#ifndef TESTSUPPORT_WX_CONTROLEVENTS_H
#define TESTSUPPORT_WX_CONTROLEVENTS_H

#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/window.h>

namespace testsupport
{
   // A control's command event (a button's by default), handled as a
   // user's use of the control brings it: a check box's event carries its
   // value, and a list's selection follows a press on the list (the
   // program's lists take a selection as the user's only during a press).
   inline void click(wxWindow *control, wxEventType type = wxEVT_BUTTON)
   {
      if(type == wxEVT_LISTBOX)
      {
         wxMouseEvent press(wxEVT_LEFT_DOWN);
         press.SetEventObject(control);
         control->GetEventHandler()->ProcessEvent(press);
      }
      wxCommandEvent event(type, control->GetId());
      event.SetEventObject(control);
      if(auto *check = dynamic_cast<wxCheckBox *>(control))
         event.SetInt(check->GetValue() ? 1 : 0);
      control->GetEventHandler()->ProcessEvent(event);
   }
}

#endif
