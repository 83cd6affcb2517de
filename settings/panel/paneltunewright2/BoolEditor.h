#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_BOOLEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_BOOLEDITOR_H

#include "settings/panel/paneltunewright2/ListEditorBase.h"

namespace PanelTunewright2
{
   // Edits a boolean component in a list of "False" (key 0) and "True" (1).
   class BoolEditor: public ListEditorBase
   {
   public:
      BoolEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void show_value() override;

   protected:
      void fill() override;
      void store() override;
   };
}

#endif
