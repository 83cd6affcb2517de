#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSSID_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSSID_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/CompSsidDesc.h"

namespace Qel::Prydon::SettingComp
{
   // The name of the wireless network a device joins.
   class CompSsid: public CompBase
   {
   public:
      explicit CompSsid(SharedPtr<DescBase> const &desc_);

      void read(SharedPtr<Message> const &message) override;
      // A name longer than 32 bytes is cut, for good, at a character
      // boundary first.
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      void input(std::istream &in, bool for_display) override;
      StrAsc format_str() const override;
      // The same name in other letter case changes nothing.
      void input_str(StrAsc const &text) override;
      void copy(CompBase const &other) override;

      StrAsc const &get_ssid() const
      { return ssid; }

   protected:
      StrAsc ssid;
      SharedPtr<CompSsidDesc> typed_desc;
   };
}

#endif
