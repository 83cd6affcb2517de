#ifndef PLOTWELL_WIDGETS_WX_TESTS_GUI_PICKEREVENTS_H
#define PLOTWELL_WIDGETS_WX_TESTS_GUI_PICKEREVENTS_H

#include "plotwell/runtime/TDateTime.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/timectrl.h>

namespace picker_events
{
   // The user picks a value in the control.
   inline void UserPicks(wxWindow *control, wxDateTime const &value)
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

   // A day count as the toolkit's date, to the second.
   inline wxDateTime WxDate(Plotwell::TDateTime value)
   {
      Plotwell::TDateParts const p = Plotwell::DecodeDateTime(value);
      return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(p.Day), static_cast<wxDateTime::Month>(p.Month - 1),
         static_cast<int>(p.Year), static_cast<wxDateTime::wxDateTime_t>(p.Hour),
         static_cast<wxDateTime::wxDateTime_t>(p.Minute), static_cast<wxDateTime::wxDateTime_t>(p.Second));
   }

   // The user picks the day count's date or time in the picker.
   inline void UserPicks(Plotwell::TQelDateTimePicker &picker, Plotwell::TDateTime value)
   {
      UserPicks(picker.Control(), WxDate(value));
   }
}

#endif
