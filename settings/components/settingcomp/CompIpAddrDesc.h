/*
 * Describes an IPv4 address setting: besides the common description data it holds one flag, which
 * selects text over a number, and it reports no range.
 */
#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDRDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDRDESC_H

#include "settings/components/settingcomp/DescBase.h"

namespace Qel::Prydon::SettingComp
{
   // An "ipaddr": an IPv4 address, sent as text when "as-string" is set.
   class CompIpAddrDesc: public DescBase
   {
   public:
      // as_string starts false, so a description not yet read from an element stands for the
      // numeric form.
      CompIpAddrDesc():
         DescBase(type_ipaddr),
         as_string(false)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;
      bool has_range() const override
      { return false; }

      bool get_as_string() const
      { return as_string; }

   protected:
      bool as_string;
   };
}

#endif
