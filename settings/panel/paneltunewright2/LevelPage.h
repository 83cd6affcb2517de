/*
 * A scrolled window that keeps a list of editors and the vertical sizer for their controls.
 * clear() empties the sizer, the child windows and the list in that order, after which the page
 * can be filled again.
 */
#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_LEVELPAGE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_LEVELPAGE_H

// Temporary: stands in for the panel's page (SettingsPanel) until that is
// merged; named apart so that the two never meet.

#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace PanelTunewright2
{
   class LevelPage: public wxScrolledWindow
   {
   public:
      LevelPage(wxWindow *parent, Qel::StrAsc const &):
         wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
            wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel"),
         sizer(new wxBoxSizer(wxVERTICAL))
      {
         SetSizerAndFit(sizer);
         SetScrollRate(5, 5);
      }
      void clear()
      {
         // Later items move down after each removal, so index 0 is the next one until none is
         // left.
         while(sizer->GetItemCount() != 0)
            sizer->Remove(0);
         // Removing a sizer item does not destroy its window, so the windows need this separate
         // step.
         DestroyChildren();
         editors.clear();
      }
      void add_editor(Qel::SharedPtr<CompEditorBase> const &editor)
      { editors.push_back(editor); }
      wxBoxSizer *get_sizer() const
      { return sizer; }
      TunewrightBase::editors_type const &get_editors() const
      { return editors; }

   private:
      wxBoxSizer *sizer;
      TunewrightBase::editors_type editors;
   };
}

#endif
