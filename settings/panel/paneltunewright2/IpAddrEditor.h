#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_IPADDREDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_IPADDREDITOR_H

#include "settings/panel/paneltunewright2/TextFieldEditorBase.h"

class MyIpAddressCtrl;

namespace PanelTunewright2
{
   // Edits an IPv4 address component in an address field; every text that
   // may still grow into an address is stored as the C library reads it.
   class IpAddrEditor: public TextFieldEditorBase
   {
   public:
      IpAddrEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      MyIpAddressCtrl *get_control() const;

   protected:
      MyTextCtrl *make_control(wxWindow *parent) override;
      wxString value_text() override;
      void store() override;
   };
}

#endif
