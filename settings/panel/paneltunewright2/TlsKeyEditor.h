#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSKEYEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSKEYEDITOR_H

#include "settings/panel/paneltunewright2/TlsEditorBase.h"

namespace PanelTunewright2
{
   // Loads a device's RSA private key from a PEM file, or clears it.
   class TlsKeyEditor: public TlsEditorBase
   {
   public:
      TlsKeyEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);
   };
}

#endif
