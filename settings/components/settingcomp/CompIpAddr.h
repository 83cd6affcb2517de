#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/CompIpAddrDesc.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // An IPv4 address, first octet most significant. Its plain text is one
   // decimal number unless the description sends it as text; for display it
   // is dotted.
   class CompIpAddr: public CompBase
   {
   public:
      explicit CompIpAddr(SharedPtr<DescBase> const &desc_);

      void read(SharedPtr<Message> const &message) override;
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // Dotted text: empty or blank text gives 0.0.0.0 and leaves the
      // changed mark; anything else that is not four dotted numbers up to
      // 255 is std::invalid_argument (the name).
      void input(std::istream &in, bool for_display) override;
      std::uint32_t get_uint4() const override
      { return address; }
      void set_uint4(std::uint32_t v) override;
      void copy(CompBase const &other) override;

   protected:
      bool dotted(bool for_display) const;

      std::uint32_t address;
      SharedPtr<CompIpAddrDesc> typed_desc;
   };
}

#endif
