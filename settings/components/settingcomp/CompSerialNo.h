#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSERIALNO_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSERIALNO_H

#include "settings/components/settingcomp/CompScalar.h"
#include "settings/components/settingcomp/CompSerialNoDesc.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // A serial number: an unsigned 32-bit value whose top byte, when not
   // zero, is the character code of a prefix shown before the low 24 bits
   // (A100 is 65 * 2^24 + 100). Only the display form knows the prefix.
   class CompSerialNo: public CompScalar<std::uint32_t, CompSerialNoDesc>
   {
   public:
      explicit CompSerialNo(SharedPtr<DescBase> const &desc_):
         CompScalar(desc_)
      { }

      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      void input(std::istream &in, bool for_display) override;
   };
}

#endif
