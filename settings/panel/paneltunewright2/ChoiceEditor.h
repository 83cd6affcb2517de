#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_CHOICEEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_CHOICEEDITOR_H

#include "settings/panel/paneltunewright2/ListEditorBase.h"

namespace PanelTunewright2
{
   // Edits a choice component in a list of the names of the items its device
   // version knows; read-only choices show their item in a disabled list.
   class ChoiceEditor: public ListEditorBase
   {
   public:
      ChoiceEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void show_value() override;

   protected:
      void fill() override;
      void store() override;
   };
}

#endif
