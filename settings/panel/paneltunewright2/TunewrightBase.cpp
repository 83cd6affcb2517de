/*
 * Supplies the defaults for a window that has no session, namely no manager and an automatic
 * refresh that stays off, and looks settings up through whichever manager the window returns.
 */
#include "settings/panel/paneltunewright2/TunewrightBase.h"

#include "settings/panel/paneltunewright2/CompEditorBase.h"

#include "settings/model/Setting.h"
#include "settings/model/SettingsManager.h"

namespace PanelTunewright2
{
   TunewrightBase::~TunewrightBase() = default;

   Qel::SharedPtr<Qel::Prydon::SettingsManager> TunewrightBase::get_manager()
   { return Qel::SharedPtr<Qel::Prydon::SettingsManager>(); }

   bool TunewrightBase::set_auto_refresh(bool)
   { return false; }

   bool TunewrightBase::get_auto_refresh()
   { return false; }

   Qel::SharedPtr<Qel::Prydon::Setting> manager_setting(TunewrightBase &panel, std::uint16_t id)
   {
      // The local copy holds the manager while the lookup runs.
      Qel::SharedPtr<Qel::Prydon::SettingsManager> const manager = panel.get_manager();
      return manager->get_setting(id);
   }
}
