#include "zarvelgraph/app/MyComboBox.h"

wxBEGIN_EVENT_TABLE(MyComboBox, wxComboBox)
   EVT_SET_FOCUS(MyComboBox::on_set_focus)
   EVT_KILL_FOCUS(MyComboBox::on_kill_focus)
wxEND_EVENT_TABLE()

MyComboBox::MyComboBox(wxWindow *parent, wxWindowID id, wxString const &value, wxPoint const &pos,
   wxSize const &size, wxArrayString const &choices, long style, wxValidator const &validator,
   wxString const &name):
   wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{ }

wxSize MyComboBox::DoGetBestSize() const
{
   wxSize result(wxComboBox::DoGetBestSize());
   // Before the window has a height of its own the toolkit's is the only one.
   int const height = GetSize().GetHeight();
   if(height > 0)
      result.SetHeight(height);
   return result;
}

void MyComboBox::on_set_focus(wxFocusEvent &event)
{
   tell_parent(wxEVT_COMMAND_SET_FOCUS);
   event.Skip();
}

void MyComboBox::on_kill_focus(wxFocusEvent &event)
{
   tell_parent(wxEVT_COMMAND_KILL_FOCUS);
   event.Skip();
}

void MyComboBox::tell_parent(wxEventType type)
{
   // no notices while the window or its parent is being destroyed
   wxWindow *const parent = GetParent();
   if(parent == nullptr || IsBeingDeleted())
      return;
   wxCommandEvent notice(type, GetId());
   notice.SetEventObject(parent);
   parent->GetEventHandler()->ProcessEvent(notice);
}
