#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_ENUMEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_ENUMEDITOR_H

#include "settings/panel/paneltunewright2/ListEditorBase.h"

namespace PanelTunewright2
{
   // Edits an enumerated component ("enum", "enumi4", "enumi2") in a list of
   // the items its device version knows, each keyed by its value.
   class EnumEditor: public ListEditorBase
   {
   public:
      EnumEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void show_value() override;

   protected:
      void fill() override;
      void store() override;
   };
}

#endif
