#include "settings/panel/FocusForwarding.h"

#include <wx/event.h>
#include <wx/window.h>

void report_focus_change(wxWindow *control, int type)
{
   // The toolkit takes the focus from a window it is destroying: by then
   // the parent's handlers may belong to a half-destroyed object.
   wxWindow *const parent = control->GetParent();
   if(parent == nullptr || control->IsBeingDeleted())
      return;
   wxCommandEvent command(type, control->GetId());
   command.SetEventObject(parent);
   parent->GetEventHandler()->ProcessEvent(command);
}

void forward_focus_changes(wxWindow *inner, wxWindow *control)
{
   inner->Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent &event) {
      report_focus_change(control, wxEVT_COMMAND_SET_FOCUS);
      event.Skip();
   });
   inner->Bind(wxEVT_KILL_FOCUS, [control](wxFocusEvent &event) {
      report_focus_change(control, wxEVT_COMMAND_KILL_FOCUS);
      event.Skip();
   });
}

void forward_focus_changes(wxWindow *control)
{
   forward_focus_changes(control, control);
}

void forward_focus_gain(wxWindow *control)
{
   control->Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent &event) {
      report_focus_change(control, wxEVT_COMMAND_SET_FOCUS);
      event.Skip();
   });
}
