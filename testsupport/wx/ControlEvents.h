#ifndef TESTSUPPORT_WX_CONTROLEVENTS_H
#define TESTSUPPORT_WX_CONTROLEVENTS_H

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/event.h>
#include <wx/timectrl.h>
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

   // A key as the window gets it: wxEVT_KEY_DOWN with a key code, or
   // wxEVT_CHAR with a character.
   inline void press(wxWindow *window, wxEventType type, int code)
   {
      wxKeyEvent event(type);
      event.SetEventObject(window);
      event.m_keyCode = code;
      event.m_uniChar = code;
      window->GetEventHandler()->ProcessEvent(event);
   }

   // A key as the form's key preview sees it, before any control.
   inline void press_hook(wxWindow *form, int code)
   {
      wxKeyEvent event(wxEVT_CHAR_HOOK);
      event.m_keyCode = code;
      event.SetEventObject(form);
      form->ProcessWindowEvent(event);
   }

   // The user picks a value in a date or a time control.
   inline void pick_date(wxWindow *control, wxDateTime const &value)
   {
      if(auto *date = dynamic_cast<wxDatePickerCtrl *>(control))
      {
         date->SetValue(value);
         wxDateEvent event(date, value, wxEVT_DATE_CHANGED);
         date->GetEventHandler()->ProcessEvent(event);
      }
      else if(auto *clock = dynamic_cast<wxTimePickerCtrl *>(control))
      {
         clock->SetValue(value);
         wxDateEvent event(clock, value, wxEVT_TIME_CHANGED);
         clock->GetEventHandler()->ProcessEvent(event);
      }
   }
}

#endif
