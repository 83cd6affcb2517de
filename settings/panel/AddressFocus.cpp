/*
 * Finishes a typed address when its field loses the focus, with the checking and completing rules
 * passed in as functions.
 */
#include "settings/panel/AddressFocus.h"

#include "settings/panel/Beep.h"
#include "settings/panel/FocusForwarding.h"

#include <wx/event.h>
#include <wx/textctrl.h>

std::string address_text_of(wxTextCtrl const *control)
{
   return control->GetValue().utf8_string();
}

void complete_address_on_focus_loss(wxTextCtrl *control, wxFocusEvent &event,
   std::function<bool(std::string const &)> const &partially_valid,
   std::function<std::string(std::string const &)> const &complete)
{
   // Comes first so that the early return after the beep also lets the toolkit handle the event.
   event.Skip();
   std::string const text = address_text_of(control);
   if(!partially_valid(text))
   {
      system_beep();
      return;
   }
   std::string const completed = complete(text);
   if(completed != text)
   {
      control->SetValue(wxString::FromUTF8(completed));
      wxWindow *const parent = control->GetParent();
      if(parent != nullptr && !control->IsBeingDeleted())
      {
         wxCommandEvent updated(wxEVT_TEXT, control->GetId());
         // The event carries the control's id but names the parent as its object, so handlers must
         // tell fields apart by id.
         updated.SetEventObject(parent);
         updated.SetString(control->GetValue());
         parent->GetEventHandler()->ProcessEvent(updated);
      }
   }
   report_focus_change(control, wxEVT_COMMAND_KILL_FOCUS);
}
