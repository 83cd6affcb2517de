/*
 * Builds a scrolled page around a vertical sizer and empties it again for reuse.
 */
#include "settings/panel/paneltunewright2/SettingsPanel.h"

#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include <wx/sizer.h>

namespace PanelTunewright2
{
   SettingsPanel::SettingsPanel(wxWindow *parent, Qel::StrAsc const &tab_name_):
      wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel"),
      sizer(new wxBoxSizer(wxVERTICAL)),
      tab_name(tab_name_)
   {
      SetSizerAndFit(sizer);
      SetScrollRate(5, 5);
   }

   void SettingsPanel::add_editor(Qel::SharedPtr<CompEditorBase> const &editor)
   {
      editors.push_back(editor);
   }

   void SettingsPanel::clear()
   {
      // Remove takes windows out of the sizer without destroying them, so DestroyChildren has to
      // follow; emptying the sizer first leaves it no pointers to dead windows.
      while(sizer->GetItemCount() != 0)
         sizer->Remove(0);
      DestroyChildren();
      editors.clear();
   }
}
