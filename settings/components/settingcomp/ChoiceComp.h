#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_CHOICECOMP_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_CHOICECOMP_H

#include "settings/components/settingcomp/ChoiceCompDesc.h"
#include "settings/components/settingcomp/StringComp.h"

namespace Qel::Prydon::SettingComp
{
   // A string whose text is the value of one of its description's items.
   class ChoiceComp: public StringComp
   {
   public:
      explicit ChoiceComp(SharedPtr<DescBase> const &desc_);

      void format(std::ostream &out, bool for_display) const override;
      void input(std::istream &in, bool for_display) override;

   protected:
      SharedPtr<ChoiceCompDesc> choice_desc;
   };
}

#endif
