#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSCERTIFICATEEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TLSCERTIFICATEEDITOR_H

#include "settings/panel/paneltunewright2/TlsEditorBase.h"

namespace PanelTunewright2
{
   // Loads a device's certificates from a PEM file, or clears them.
   class TlsCertificateEditor: public TlsEditorBase
   {
   public:
      TlsCertificateEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);
   };
}

#endif
