#include "plotwell/widgets/wx/UserListSelection.h"

#include <wx/listbox.h>

#include <memory>

namespace Plotwell
{
   void BindUserSelection(wxListBox *list, std::function<void(int index)> picked)
   {
      auto focusing = std::make_shared<bool>(false);
      list->Bind(wxEVT_SET_FOCUS, [list, focusing](wxFocusEvent &event) {
         *focusing = true;
         int const before = list->GetSelection();
         list->CallAfter([list, focusing, before] {
            *focusing = false;
            if(list->GetSelection() != before)
               list->SetSelection(before);
         });
         event.Skip();
      });
      list->Bind(wxEVT_LISTBOX, [list, focusing, picked = std::move(picked)](wxCommandEvent &) {
         if(!*focusing)
            picked(list->GetSelection());
      });
   }
}
