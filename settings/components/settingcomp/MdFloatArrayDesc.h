#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_MDFLOATARRAYDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_MDFLOATARRAYDESC_H

#include "settings/components/settingcomp/DescBase.h"

namespace Qel::Prydon::SettingComp
{
   // An "md-float-array": only the common attributes.
   class MdFloatArrayDesc: public DescBase
   {
   public:
      MdFloatArrayDesc():
         DescBase(type_md_float_array)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
   };
}

#endif
