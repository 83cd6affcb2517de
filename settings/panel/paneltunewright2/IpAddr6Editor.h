#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_IPADDR6EDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_IPADDR6EDITOR_H

#include "settings/panel/paneltunewright2/TextFieldEditorBase.h"

class MyIp6AddressCtrl;

namespace PanelTunewright2
{
   // Edits an IPv6 address component in an address field; a complete
   // address is stored, with the network size typed after "/" when the
   // component keeps one.
   class IpAddr6Editor: public TextFieldEditorBase
   {
   public:
      IpAddr6Editor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      MyIp6AddressCtrl *get_control() const;

   protected:
      MyTextCtrl *make_control(wxWindow *parent) override;
      wxString value_text() override;
      void store() override;
   };
}

#endif
