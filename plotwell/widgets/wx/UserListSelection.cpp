#include "plotwell/widgets/wx/UserListSelection.h"

#include <wx/listbox.h>

#include <memory>

namespace Plotwell
{
   void BindUserSelection(wxListBox *list, std::function<void(int index)> picked)
   {
      // A selection is the user's only while a press of the mouse or of a
      // key on the list is going on: GTK's own selection on taking the focus
      // can come at any later turn of the loop, with no press before it.
      struct State
      {
         bool pressed = false;
         int before = wxNOT_FOUND;
      };
      auto state = std::make_shared<State>();
      list->Bind(wxEVT_SET_FOCUS, [list, state](wxFocusEvent &event) {
         state->before = list->GetSelection();
         event.Skip();
      });
      auto const press = [state](wxEvent &event) {
         state->pressed = true;
         event.Skip();
      };
      auto const release = [list, state](wxEvent &event) {
         list->CallAfter([state] { state->pressed = false; });
         event.Skip();
      };
      list->Bind(wxEVT_LEFT_DOWN, press);
      list->Bind(wxEVT_LEFT_DCLICK, press);
      list->Bind(wxEVT_KEY_DOWN, press);
      list->Bind(wxEVT_LEFT_UP, release);
      list->Bind(wxEVT_KEY_UP, release);
      list->Bind(wxEVT_LISTBOX, [list, state, picked = std::move(picked)](wxCommandEvent &) {
         if(state->pressed)
         {
            state->before = list->GetSelection();
            picked(state->before);
         }
         else if(list->GetSelection() != state->before)
            list->SetSelection(state->before);
      });
   }
}
