/*
 * Passes the table row of the certificate caption to the shared base, which does all the button,
 * file and clearing work.
 */
#include "settings/panel/paneltunewright2/TlsCertificateEditor.h"

namespace PanelTunewright2
{
   TlsCertificateEditor::TlsCertificateEditor(TunewrightBase *panel_,
      Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      TlsEditorBase(panel_, setting_, comp_, comp_pos_, TlsStrings::set_certificate)
   { }
}
