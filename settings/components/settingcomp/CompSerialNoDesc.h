/*
 * Reuses the unsigned 32-bit description under its own type code and overrides make_component, so
 * that the prefixed display form applies.
 */
#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSERIALNODESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSERIALNODESC_H

#include "settings/components/settingcomp/CompScalarDesc.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // A "serial-no" description: read and ranged as a "uint4".
   class CompSerialNoDesc: public CompScalarDesc<std::uint32_t>
   {
   public:
      // The code is passed explicitly because the default would be type_uint4.
      CompSerialNoDesc():
         CompScalarDesc<std::uint32_t>(type_serial_no)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
   };
}

#endif
