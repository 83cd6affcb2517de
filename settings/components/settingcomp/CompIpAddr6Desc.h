#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR6DESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPIPADDR6DESC_H

#include "settings/components/settingcomp/DescBase.h"

namespace Qel::Prydon::SettingComp
{
   // An "ipaddr6": an IPv6 address, with a network prefix length when
   // "include-net-size" is set, sent as text when "as-string" is set.
   class CompIpAddr6Desc: public DescBase
   {
   public:
      CompIpAddr6Desc():
         DescBase(type_ipaddr6),
         as_string(false),
         include_net_size(false)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;
      bool has_range() const override
      { return false; }

      bool get_as_string() const
      { return as_string; }
      bool get_include_net_size() const
      { return include_net_size; }

   protected:
      bool as_string;
      bool include_net_size;
   };
}

#endif
