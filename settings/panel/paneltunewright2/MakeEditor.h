#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_MAKEEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_MAKEEDITOR_H

#include "settings/panel/paneltunewright2/TunewrightBase.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace PanelTunewright2
{
   // The editor of a component (null comp: of the whole setting) for the
   // window that shows it, by the component's type and read-only state;
   // empty for a hidden bit field, which nobody edits. Nothing is placed or
   // routed here.
   Qel::SharedPtr<CompEditorBase> new_editor(TunewrightBase *panel, Qel::SharedPtr<Qel::Prydon::Setting> const &setting,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos);

   // make_editor as the panel and the repeat-level dialog share it: the new
   // editor, when there is one, appended to their editor list.
   void make_editor(TunewrightBase *panel, TunewrightBase::editors_type &editors,
      Qel::SharedPtr<Qel::Prydon::Setting> const &setting,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos);
}

#endif
