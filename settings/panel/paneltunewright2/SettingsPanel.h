#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_SETTINGSPANEL_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_SETTINGSPANEL_H

#include "settings/panel/paneltunewright2/TunewrightBase.h"

#include "core/StrAsc.h"

#include <wx/scrolwin.h>

class wxBoxSizer;

namespace PanelTunewright2
{
   // One page of the settings panel: the controls of its editors, one below
   // the other, scrolled. GUI thread only.
   class SettingsPanel: public wxScrolledWindow
   {
   public:
      // An empty tab name for the page of a panel without tabs.
      SettingsPanel(wxWindow *parent, Qel::StrAsc const &tab_name_);

      // Empties the sizer, destroys every control and forgets the editors.
      void clear();

      void add_editor(Qel::SharedPtr<CompEditorBase> const &editor);

      wxBoxSizer *get_sizer() const
      { return sizer; }
      Qel::StrAsc const &get_tab_name() const
      { return tab_name; }
      TunewrightBase::editors_type const &get_editors() const
      { return editors; }

   private:
      wxBoxSizer *sizer;
      Qel::StrAsc tab_name;
      // In placement order.
      TunewrightBase::editors_type editors;
   };
}

#endif
